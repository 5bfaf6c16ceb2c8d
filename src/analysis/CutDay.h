// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a fetch's answer holds the whole chosen date or was cut at the number of spots
// asked for. The query page answers with the newest spots of a callsign, whatever their date,
// and the list keeps those of the date; wspr.live with the newest spots of the date. So an
// answer of as many spots as asked for has left older spots out: of the date itself when its
// oldest spot is still on the date, all of them when its oldest spot lies after the date. The
// window's map and vindrosk-cli say so, each in its own words, from what FindCutDay finds.
#pragma once

#include "retrieval/AnswerSpan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CutDay {
    enum class Kind {
        /// The answer holds every spot of the date, or nothing shows it does not: fewer spots
        /// than asked for, spots before the date among them, no date chosen, no limit asked
        /// for, or as many as the source says it holds.
        WholeDay,
        /// As many spots as asked for, the oldest still on the date: the date's spots before
        /// it are not in the answer.
        CutWithinDay,
        /// As many spots as asked for, all after the date: none of the date's is in the answer.
        AfterDate,
    };

    Kind kind = Kind::WholeDay;
    /// The answer's spots, of every date (AnswerSpan::rows): as many as were asked for unless
    /// the kind is WholeDay.
    std::size_t spotCount = 0;
    /// The oldest spot's time stamp "yyyy-mm-dd hh:mm" (AnswerSpan::oldestTimeStamp).
    std::string oldestTimeStamp;
    /// The chosen date "yyyy-mm-dd".
    std::string dateText;
    /// The spots the source holds for the question in all, when it says so (wspr.live); with
    /// CutWithinDay more than spotCount.
    std::optional<std::uint64_t> totalSpots;

    /// The oldest spot's time of day "hh:mm".
    [[nodiscard]] std::string_view oldestTimeOfDay() const {
        return std::string_view(oldestTimeStamp).substr(oldestTimeStamp.size() < 11 ? 0 : 11);
    }

    friend bool operator==(const CutDay&, const CutDay&) = default;
};

/// Whether an answer holds the whole chosen date.
///
/// @param[in] span what the answer holds, of every date.
/// @param[in] dateText the chosen date "yyyy-mm-dd"; empty: none chosen (every spot kept), and
///   then the answer is the newest spots asked for, with nothing cut from a day (WholeDay).
/// @param[in] askedSpots how many spots the fetch asked for (AskedSpotCount); nothing when it
///   set no limit (WholeDay).
/// @return CutWithinDay or AfterDate when the answer holds exactly askedSpots rows and its
///   oldest time stamp's date is the chosen date or a later one, unless the source's total
///   (AnswerSpan::totalRows) is no more than the rows at hand; WholeDay otherwise, among it an
///   answer of more rows than asked for (a server that keeps no limit: where it cut is not
///   known) and one whose rows carry no time stamp.
[[nodiscard]] CutDay FindCutDay(const AnswerSpan& span, std::string_view dateText,
                                std::optional<std::size_t> askedSpots);
