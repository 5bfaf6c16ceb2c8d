// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis list as a CSV file: a header line naming the seven fields, then one line per
// analysis line. The fields are already separated by ";", so the line of a well-formed spot
// stands as it is; a cell a spreadsheet would misread is written so that it reads as text:
// quoted where it holds a separator, a quotation mark or a line end, and with a "'" before it
// where a text would start a formula.
#pragma once

#include "retrieval/SpotSide.h"

#include <string>
#include <string_view>
#include <vector>

/// The header line, without its line end.
inline constexpr std::string_view AnalysisCsvHeader
    = "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg";
/// The header line of the receiver's side, whose lines name the transmitters heard.
inline constexpr std::string_view ReceiverAnalysisCsvHeader
    = "time;transmitter;locator;snr_db;power_dbm;distance_km;bearing_deg";

/// The header line of a side's lines.
[[nodiscard]] constexpr std::string_view AnalysisCsvHeaderFor(SpotSide side) {
    return side == SpotSide::Receiver ? ReceiverAnalysisCsvHeader : AnalysisCsvHeader;
}

/// One analysis line as a CSV line, without its line end.
///
/// The cells are the fields up to the first six ";" and the rest of the line (as the map
/// reads a line). A text cell (time stamp, reporter, locator) starting with "=", "+", "-",
/// "@", a tab or a carriage return gets a "'" before it, and so does a number cell that is
/// not an integer; an integer (SNR, power, distance, bearing) is never changed. A cell holding
/// ";", "\"", a carriage return or a line feed is then put in double quotes, each "\"" in it
/// doubled.
///
/// @param[in] line the analysis line (UTF-8).
/// @return the CSV line; the line itself when no cell needs a change.
[[nodiscard]] std::string AnalysisCsvLine(std::string_view line);

/// The CSV lines of a text of analysis lines, each ended by "\n", in one text: each line as
/// AnalysisCsvLine writes it, ended by "\n".
[[nodiscard]] std::string AnalysisCsvLines(std::string_view lines);

/// The header and the lines, each ended by "\n"; UTF-8 as the lines are.
[[nodiscard]] std::string AnalysisCsvText(const std::vector<std::string>& lines,
                                          SpotSide side = SpotSide::Transmitter);
