// SPDX-License-Identifier: GPL-3.0-or-later
// The road from a question to a comparison of two signals (SignalComparison.h): the spots of
// one callsign fetched from the query page or wspr.live and analysed through the page's
// pipeline, as the log lists them, then paired. The command line and the window "Sammenlign"
// both go this way, so they compare the same spots.
#pragma once

#include "analysis/SignalComparison.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// Where and what a comparison asks: the source, its prepared base address
/// (PrepareServerBaseAddress) and the question; the question's sender is replaced by each
/// callsign fetched, and its reporter is not asked.
struct SignalQuestion {
    SpotSource source = SpotSource::WsprNet;
    std::string baseAddress;
    WsprLiveQuestion question;
};

/// The spots of one callsign, as the log would list them.
struct FetchedSignal {
    std::vector<ComparedSpot> spots;
    std::string locator; ///< the transmitter's locator of the last row, as the window shows it
    std::size_t rows = 0; ///< the spot rows the answer held for the date
    int unreadLines = 0; ///< analysis lines the comparison cannot read
};

/// Fetches and analyses one callsign's spots through the page's pipeline, as the log does.
///
/// @param[in] asked the source and the question.
/// @param[in] callsign the callsign whose spots are fetched.
/// @param[in] fetchOptions the fetch's choices (HttpGetPage).
/// @param[out] fetched filled on success.
/// @param[out] errorText on failure the message: the fetch's, or NoSpotTableMessage for a page
///   without a spot table.
/// @return true on success.
/// @throws ConversionError as the analysis of a spot row; WsprLiveQueryError for a question
///   that cannot be asked; NetworkError as HttpGetPage.
bool FetchSignal(const SignalQuestion& asked, const std::string& callsign,
                 const HttpFetchOptions& fetchOptions, FetchedSignal& fetched,
                 std::string& errorText);

/// How the spots are paired.
enum class SignalPairing {
    Simultaneous, ///< two callsigns heard at the same time
    AlternateAInMinutesZeroFourEight, ///< one callsign, A in the slots at minutes 0, 4, 8, ...
    AlternateAInMinutesTwoSixTen ///< one callsign, A in the slots at minutes 2, 6, 10, ...
};

/// A comparison of fetched signals and how its span was chosen.
struct FetchedComparison {
    ComparisonResult result;
    /// Only the time both answers span was compared: answers of the query page, which hold
    /// the newest spots of each callsign whatever their date, or wspr.live's when one of them
    /// reached the limit.
    bool commonSpanOnly = false;
    bool cutAtLimit = false; ///< wspr.live's answers, one holding as many spots as the limit
    /// Spots left out without a time of day or a whole power: both fetches' and the pairing's.
    int unreadSpots = 0;
};

/// Compares the fetched signals.
///
/// @param[in] asked the question they were fetched for (its source and limit).
/// @param[in] a signal A's spots; with an alternate pairing, the one callsign's.
/// @param[in] b signal B's spots; ignored with an alternate pairing.
/// @param[in] pairing how the spots are paired.
/// @throws ConversionError as CompareSimultaneous; WsprLiveQueryError for a limit outside its
///   list.
[[nodiscard]] FetchedComparison CompareFetchedSignals(const SignalQuestion& asked,
                                                      const FetchedSignal& a,
                                                      const FetchedSignal& b, SignalPairing pairing,
                                                      ComparisonOptions options = {});
