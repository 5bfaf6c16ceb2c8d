// The headless "Hent logg": fetch (or read) the spot page, keep the rows of one date, analyse
// them, and write the analysis lines. With the source wspr.live the answer holds the rows of
// the date alone; a page file is then a saved wspr.live answer.
#pragma once

#include "cli/CliOptions.h"
#include "retrieval/HttpGetPage.h"

#include <iosfwd>

/// Runs the log command.
///
/// @param[in] options the parsed command line.
/// @param[out] out receives the analysis lines, one a line, after the CSV header line when
///   options.csv is set, and nothing else; the lines analysed before a failure stay written.
/// @param[out] err receives the message of a failure.
/// @return 0 on success; 1 when the fetch fails (at the HTTP level or below), the page file
///   cannot be read, the analysis meets a conversion error, or the output cannot be written.
/// @param[in] fetchOptions the choices of the fetch; the program keeps the defaults, tests set
///   a shorter no-data limit.
[[nodiscard]] int RunLogCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                                const HttpFetchOptions& fetchOptions = {});
