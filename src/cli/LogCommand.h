// SPDX-License-Identifier: GPL-3.0-or-later
// The headless "Hent logg": fetch (or read) the spot page, keep the rows of one date, analyse
// them, and write the analysis lines. With the source wspr.live the answer holds the rows of
// the date alone; a page file is then a saved wspr.live answer.
//
// Either way the page goes through SpotPagePipeline and LogCommandOutput writes what it gives.
#pragma once

#include "cli/CliOptions.h"
#include "cli/TextOutput.h"
#include "retrieval/http/HttpGetPage.h"

#include <iosfwd>

/// Whether the log command fetches its page, which it does unless it reads a page file.
[[nodiscard]] inline bool LogCommandFetches(const CliOptions& options) {
    return !options.pageFile;
}

/// Runs the log command.
///
/// @param[in] options the parsed command line.
/// @param[out] out receives the analysis lines, one a line, after the CSV header line when
///   options.csv is set, and nothing else; the lines analysed before a failure stay written.
/// @param[out] err receives the message of a failure.
/// @param[in] fetchOptions the choices of the fetch; the program keeps the defaults, tests set
///   a shorter no-data limit.
/// @return 0 on success; 1 when the fetch fails (at the HTTP level or below), the page file
///   cannot be read, the analysis meets a conversion error, or the output cannot be written.
[[nodiscard]] int RunLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err,
                                const HttpFetchOptions& fetchOptions = {});

/// RunLogCommand writing to streams.
[[nodiscard]] int RunLogCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                                const HttpFetchOptions& fetchOptions = {});

/// RunLogCommand for a command that reads a page file (options.pageFile is set).
[[nodiscard]] int RunPageFileLogCommand(const CliOptions& options, TextOutput& out,
                                        TextOutput& err);
