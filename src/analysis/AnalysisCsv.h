// The analysis list as a CSV file: a header line naming the seven fields, then the lines as
// they stand. The fields are already separated by ";", so the lines need no change.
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

/// The header and the lines, each ended by "\n"; UTF-8 as the lines are.
[[nodiscard]] std::string AnalysisCsvText(const std::vector<std::string>& lines,
                                          SpotSide side = SpotSide::Transmitter);
