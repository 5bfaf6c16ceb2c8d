// SPDX-License-Identifier: GPL-3.0-or-later
// AnalyseSpotRows over arbitrary spot rows: the input split at LF, one row per piece. The
// only exception allowed is ConversionError (a bad SNR, power or locator digit), which stops
// the analysis at that row. AddressSanitizer watches the table's records.
//
// Checked: no more lines than rows, and one line per row when nothing failed; each line
// belongs to the record of its row, whose fields are the row's fields 1, 4, 6, 7, 9 and 10;
// a line has seven fields, and the map's and the calculator's cuts read back its numbers:
// distance -1 or 0..20016 km, bearing -1 or 0..360 degrees.
#include "FuzzCheck.h"

#include "analysis/AnalysisLineFields.h"
#include "analysis/SpotAnalysis.h"
#include "text/ConversionError.h"
#include "text/NumberText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// The longest great-circle distance, half the circumference of a 6371 km sphere, rounded up.
constexpr int LongestDistanceKm = 20016;

void checkLine(const std::string& line, const LinjeType& record) {
    FuzzRequire(line == AnalysisLine(record), "the line is that of the row's record");
    FuzzRequire(std::count(line.begin(), line.end(), ';') == 6, "seven fields");

    const MapLineFields map = MapFieldsOfLine(line);
    const std::int32_t distance = TextToInteger(map.distanceText);
    const std::int32_t bearing = TextToInteger(map.bearingText);
    FuzzRequire(distance == -1 || (distance >= 0 && distance <= LongestDistanceKm),
                "distance -1 or within half the circumference");
    FuzzRequire(bearing == -1 || (bearing >= 0 && bearing <= 360), "bearing -1 or within 0..360");

    // The hand-over skips one blank or ";" after the time stamp, which shifts the fields of
    // a line whose callsign is empty or starts with a blank; other lines read back whole.
    if (record.Reporter.empty() || record.Reporter.front() == ' ')
        return;
    HandOverFields fields;
    FuzzRequire(HandOverFieldsOfLine(line, fields), "a line with a callsign hands over");
    FuzzRequire(fields.callsign == record.Reporter, "hand-over callsign");
    FuzzRequire(fields.locator == record.ReporterGrid, "hand-over locator");
    FuzzRequire(TextToInteger(fields.snrText) == record.Snr, "hand-over SNR");
    FuzzRequire(TextToInteger(fields.powerText) == record.PowerDbm, "hand-over power");
    FuzzRequire(fields.distanceText == map.distanceText, "hand-over distance");
    FuzzRequire(fields.bearingText == map.bearingText, "hand-over bearing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string_view text = FuzzText(data, size);
    std::vector<std::string> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        rows.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }

    SpotTable table;
    std::vector<std::string> lines;
    std::size_t locatorsRead = 0;
    AnalysisSink sink;
    sink.locatorRead = [&](const std::string& grid) {
        FuzzRequire(locatorsRead == lines.size(), "the locator of the row being analysed");
        FuzzRequire(grid == SpotField(rows[locatorsRead], 6), "the locator is field 6");
        ++locatorsRead;
    };
    sink.lineAnalysed = [&](const std::string& line) { lines.push_back(line); };

    bool failed = false;
    try {
        AnalyseSpotRows(rows, table, sink);
    } catch (const ConversionError&) {
        failed = true;
    }

    FuzzRequire(lines.size() <= rows.size(), "no more lines than rows");
    FuzzRequire(failed || lines.size() == rows.size(), "one line per row without a failure");
    FuzzRequire(table.size() >= std::max(SpotTable::InitialCapacity, lines.size()),
                "a record for every analysed row");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LinjeType& record = table[i];
        const std::string& row = rows[i];
        FuzzRequire(record.TimeStamp == SpotField(row, 1), "time stamp is field 1");
        FuzzRequire(record.Grid == SpotField(row, 6), "grid is field 6");
        FuzzRequire(record.Reporter == SpotField(row, 9), "reporter is field 9");
        FuzzRequire(record.ReporterGrid == SpotField(row, 10), "reporter's grid is field 10");
        FuzzRequire(record.Snr == TextToInteger(SpotField(row, 4)), "SNR is field 4");
        FuzzRequire(record.PowerDbm == TextToInteger(SpotField(row, 7)), "power is field 7");
        checkLine(lines[i], record);
    }
    if (failed && lines.size() < rows.size() && lines.size() < table.size()) {
        // The failing row's record holds the time stamp at least: it is stored first.
        FuzzRequire(table[lines.size()].TimeStamp == SpotField(rows[lines.size()], 1),
                    "the failing row's time stamp is stored");
    }
    return 0;
}
