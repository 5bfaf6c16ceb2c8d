// SPDX-License-Identifier: GPL-3.0-or-later
// The headless antenna test: fetch the spots of signal A (--call) and of signal B (--compare
// CALL_B), or of the one callsign switched on alternate slots (--alternate), through the same
// fetch, extraction and analysis as the log command, compare them spot by spot
// (SignalComparison.h) and write the table of the groups or the pairs (ComparisonCsv.h).
//
// The query page holds the newest spots of each callsign, so its two answers may reach back to
// different times: only the time both span is compared, and a note on the error output says
// which. wspr.live's answers are cut the same way when one of them holds as many spots as
// --lines asks for.
#pragma once

#include "cli/CliOptions.h"
#include "cli/TextOutput.h"
#include "retrieval/http/HttpGetPage.h"

/// Whether the command line asks for the comparison.
[[nodiscard]] inline bool CompareCommandAsked(const CliOptions& options) {
    return options.compareCall || options.alternate || options.alternateSwap;
}

/// Runs the comparison.
///
/// @param[in] options the parsed command line (CompareCommandAsked).
/// @param[out] out receives the table or the pairs, and nothing else.
/// @param[out] err receives the notes ("vindrosk-cli: note: ...") and the message of a failure.
/// @param[in] fetchOptions the choices of the fetches; the program keeps the defaults.
/// @return 0 on success, a comparison without a pair included; 1 when a fetch fails, a page
///   holds no spot table, the analysis meets a conversion error, or the output cannot be
///   written.
[[nodiscard]] int RunCompareCommand(const CliOptions& options, TextOutput& out, TextOutput& err,
                                    const HttpFetchOptions& fetchOptions = {});
