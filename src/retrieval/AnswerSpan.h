// SPDX-License-Identifier: GPL-3.0-or-later
// How far back in time an answer of a spot source reaches: how many spot rows it holds, of
// every date, and the oldest time stamp among them. The query page answers with the newest
// spots of a callsign whatever their date, wspr.live with the newest of the date asked for; a
// full answer whose oldest spot lies on the chosen date or after it has left spots of that
// date out, which the window and vindrosk-cli say (CutDay).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AnswerSpan {
    /// The spot rows of the answer, of every date: for the query page, every row the
    /// extraction takes for the empty date text.
    std::size_t rows = 0;
    /// The oldest time stamp of those rows, "yyyy-mm-dd hh:mm": the least of the rows' first
    /// fields that start in that shape (digits in place of the letters), to the minute; empty
    /// when no row's does.
    std::string oldestTimeStamp;
    /// How many rows the source holds for the question, its limit aside, when it says so
    /// (wspr.live's rows_before_limit_at_least); nothing otherwise.
    std::optional<std::uint64_t> totalRows;

    /// Counts one spot row (fields joined by ";", the time stamp first) in.
    void add(std::string_view spotRow);
    /// Counts the rows of another span in (a later slice of the same page).
    void join(const AnswerSpan& other);

    friend bool operator==(const AnswerSpan&, const AnswerSpan&) = default;
};

/// The first 16 bytes of a text that starts as a time stamp "yyyy-mm-dd hh:mm" (ASCII digits
/// in place of the letters); empty for any other text. Only the shape is looked at, so that
/// time stamps of one shape compare as texts in the order of their times.
[[nodiscard]] std::string_view TimeStampPrefix(std::string_view text);
