// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's answer to the question of WsprLiveQuery, turned into spot rows of the same shape
// the extraction gives for the query page, so that the analysis, the map and the hand-over
// read them unchanged. The answer is ClickHouse's JSONCompact, read as it arrives by
// WsprLiveAnswerReader.
#pragma once

#include "retrieval/WsprLiveQuery.h"
#include "text/VindroskError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// An answer that is not what the question asked for. The message begins with "Unexpected
/// answer from wspr.live: " and names what was wrong.
class WsprLiveAnswerError : public VindroskError {
public:
    explicit WsprLiveAnswerError(const std::string& what);
};

/// The spot rows of a JSONCompact answer, in the answer's order.
///
/// Each row holds the 14 cells of a query page row joined by ";": the time stamp
/// "yyyy-mm-dd hh:mm", the sender, the frequency in MHz with six decimals, SNR, drift, the
/// sender's locator, the power in dBm with its sign ("+37"), the power in watts with three
/// decimals, the reporter, the reporter's locator, the distance in km, in miles (whole), the
/// mode (empty: the database has no such column) and the version.
///
/// Integers are JSON numbers, or quoted decimal texts in a column whose type is a 64-bit one
/// (as ClickHouse writes those). The time is a calendar time "YYYY-MM-DD hh:mm:ss".
///
/// @param[in] body the answer's body.
/// @param[in] limit the number of rows asked for.
/// @throws WsprLiveAnswerError, the first fault of: a body that is not JSON, not of
///   JSONCompact's shape, whose columns are not WsprLiveColumns in that order, a row past the
///   limit ("at least N rows, more than the L asked for": the rest is not read), a row with a
///   missing, extra or mistyped cell ("row N is not a time (...)" for the time), a text cell
///   holding ";" or a control character (it would move the analysis's fields).
[[nodiscard]] std::vector<std::string> WsprLiveSpotRows(std::string_view body, std::size_t limit);

/// The message for an answer with a status other than 200: "wspr.live refused the query: "
/// and the first line of the body (ClickHouse's reason), cut at 400 characters, its control
/// bytes written visibly (VisibleText). When that line is empty, fallback (the fetch's
/// message) stands in its place.
[[nodiscard]] std::string WsprLiveRefusalText(std::string_view body, std::string_view fallback);
