#include "analysis/SpotAnalysis.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "text/NumberText.h"

#include <array>
#include <optional>

namespace {

/// The fields 1..10 the analysis reads, each ended by a ";"; found in one pass over the row.
/// fields[k - 1] is field k, empty when fewer than k semicolons exist.
constexpr int FieldsRead = 10;

std::array<std::string_view, FieldsRead> leadingFields(std::string_view row) {
    std::array<std::string_view, FieldsRead> fields{};
    std::size_t start = 0;
    for (int k = 0; k < FieldsRead; ++k) {
        const std::size_t semicolon = row.find(';', start);
        if (semicolon == std::string_view::npos)
            break;
        fields[k] = row.substr(start, semicolon - start);
        start = semicolon + 1;
    }
    return fields;
}

} // namespace

std::string SpotField(std::string_view row, int k) {
    if (k < 1)
        return {};
    std::size_t start = 0;
    for (int field = 1;; ++field) {
        const std::size_t semicolon = row.find(';', start);
        if (semicolon == std::string_view::npos)
            return {};
        if (field == k)
            return std::string(row.substr(start, semicolon - start));
        start = semicolon + 1;
    }
}

std::string AnalysisLine(const LinjeType& record) {
    std::string line;
    line.reserve(record.TimeStamp.size() + record.Reporter.size() + record.ReporterGrid.size()
                 + 32);
    line += record.TimeStamp;
    line += ';';
    line += record.Reporter;
    line += ';';
    line += record.ReporterGrid;
    line += ';';
    line += IntegerToText(record.Snr);
    line += ';';
    line += IntegerToText(record.PowerDbm);
    line += ';';
    line += RoundedToText(record.DistanceKm);
    line += ';';
    line += RoundedToText(record.Azimuth);
    return line;
}

void AnalyseSpotRows(const std::vector<std::string>& spotRows, SpotTable& table,
                     const AnalysisSink& sink) {
    for (std::size_t i = 0; i < spotRows.size(); ++i) {
        const auto fields = leadingFields(spotRows[i]);
        LinjeType& record = table.recordFor(i);

        // Fields in row order; a failing conversion leaves the earlier ones stored.
        record.TimeStamp = fields[0];
        record.Snr = TextToInteger(fields[3]);
        record.Grid = fields[5];
        if (sink.locatorRead)
            sink.locatorRead(record.Grid);
        record.PowerDbm = TextToInteger(fields[6]);
        record.Reporter = fields[8];
        record.ReporterGrid = fields[9];

        const std::optional<GeoPoint> transmitter = LocatorToPoint(record.Grid);
        const std::optional<GeoPoint> reporter = LocatorToPoint(record.ReporterGrid);
        if (transmitter && reporter) {
            record.DistanceKm = GreatCircleDistance(transmitter->latDeg, transmitter->lonDeg,
                                                    reporter->latDeg, reporter->lonDeg, true);
            record.Azimuth = InitialBearing(transmitter->latDeg, transmitter->lonDeg,
                                            reporter->latDeg, reporter->lonDeg);
        } else {
            // A locator that names no place on the earth: the mark of a rejected input for
            // both, never a distance to wherever its characters happen to point.
            record.DistanceKm = -1.0;
            record.Azimuth = -1.0;
        }

        if (sink.lineAnalysed)
            sink.lineAnalysed(AnalysisLine(record));
    }
}
