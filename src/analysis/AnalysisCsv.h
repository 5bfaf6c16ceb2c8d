// The analysis list as a CSV file: a header line naming the seven fields, then the lines as
// they stand. The fields are already separated by ";", so the lines need no change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The header line, without its line end.
inline constexpr std::string_view AnalysisCsvHeader
    = "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg";

/// The header and the lines, each ended by "\n"; UTF-8 as the lines are.
[[nodiscard]] std::string AnalysisCsvText(const std::vector<std::string>& lines);
