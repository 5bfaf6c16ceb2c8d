// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of wspr.live's answer over the HTTP client, apart from the reading of an answer
// (WsprLiveAnswer.h), which needs no client.
#pragma once

#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What a fetch from wspr.live brought.
struct WsprLiveAnswer {
    std::string body; ///< the body as received
    std::vector<std::string> spotRows; ///< its spot rows
    /// How many rows the question finds, its limit aside (WsprLiveAnswerReader::rowsBeforeLimit).
    std::optional<std::uint64_t> rowsBeforeLimit;
};

/// Fetches the answer to a question and reads its spot rows, as WsprLiveAnswerReader reads
/// them: every row must be for the asked date, sender, band and reporter, and an answer longer
/// than the rows asked for may take ends there.
///
/// @param[in] address the question's address (BuildWsprLiveQueryAddress).
/// @param[in] question the question asked there.
/// @param[out] answer cleared first; filled only on success.
/// @param[out] errorText set to empty text first; on failure the message: the fetch's own for
///   a failure at the HTTP level, WsprLiveRefusalText for a status other than 200, a
///   WsprLiveAnswerError's for an answer of the wrong shape.
/// @param[in] fetchOptions the fetch's choices (HttpGetPage); the body of an answer with
///   another status is always read, for its reason.
/// @return true on success.
/// @throws NetworkError as HttpGetPage, for a server that cannot be reached.
bool FetchWsprLiveAnswer(const std::string& address, const WsprLiveQuestion& question,
                         WsprLiveAnswer& answer, std::string& errorText,
                         const HttpFetchOptions& fetchOptions = {});
