// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotAnalysis.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "retrieval/SpotRowField.h"
#include "text/NumberText.h"

#include <array>
#include <optional>
#include <utility>

namespace {

/// The fields 1..10 the analysis reads, each ended by a ";"; found in one pass over the row.
/// fields[k - 1] is field k, empty when fewer than k semicolons exist.
constexpr int FieldsRead = static_cast<int>(SpotRowIndex(SpotRowField::ReporterLocator)) + 1;

std::array<std::string_view, FieldsRead> leadingFields(std::string_view row) {
    std::array<std::string_view, FieldsRead> fields{};
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        const std::size_t semicolon = row.find(';', start);
        if (semicolon == std::string_view::npos)
            break;
        field = row.substr(start, semicolon - start);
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

DistanceAndBearing ReporterDistanceAndBearing(const GreatCircleStart* start,
                                              std::string_view reporterGrid) {
    const std::optional<GeoPoint> reporter = LocatorToPoint(reporterGrid);
    if (start != nullptr && reporter)
        return GreatCircleDistanceAndBearing(*start, reporter->latDeg, reporter->lonDeg);
    // A locator that names no place on the earth: the mark of a rejected input for both.
    return {-1.0, -1.0};
}

std::string AnalysisLine(const LinjeType& record) {
    std::string line;
    line.reserve(record.TimeStamp.size() + record.Reporter.size() + record.ReporterGrid.size()
                 + 32);
    AppendAnalysisLine(line, record);
    return line;
}

void AppendAnalysisLine(std::string& text, const LinjeType& record) {
    text += record.TimeStamp;
    text += ';';
    text += record.Reporter;
    text += ';';
    text += record.ReporterGrid;
    text += ';';
    AppendIntegerText(text, record.Snr);
    text += ';';
    AppendIntegerText(text, record.PowerDbm);
    text += ';';
    AppendRoundedText(text, record.DistanceKm);
    text += ';';
    AppendRoundedText(text, record.Azimuth);
}

void AnalysisText::append(const LinjeType& record) {
    AppendAnalysisLine(text, record);
    text += '\n';
}

SpotRowAnalyser::SpotRowAnalyser(SpotSide side)
    : stationGridField(side == SpotSide::Receiver ? SpotRowField::ReporterLocator
                                                  : SpotRowField::SenderLocator),
      otherCallsignField(side == SpotSide::Receiver ? SpotRowField::Sender
                                                    : SpotRowField::Reporter),
      otherGridField(side == SpotSide::Receiver ? SpotRowField::SenderLocator
                                                : SpotRowField::ReporterLocator) { }

DistanceAndBearing SpotRowAnalyser::reporterResult(std::string_view grid) {
    const auto compute = [this, grid]() {
        return ReporterDistanceAndBearing(startPoint ? &start : nullptr, grid);
    };
    std::string key(grid);
    if (const auto kept = reporterResults.find(key); kept != reporterResults.end())
        return kept->second;
    // A locator that fails to convert throws here and is not kept: it fails every time.
    const DistanceAndBearing result = compute();
    reporterResults.emplace(std::move(key), result);
    return result;
}

void SpotRowAnalyser::analyse(std::string_view row, LinjeType& record,
                              const std::function<void(const std::string& grid)>& locatorRead) {
    const auto fields = leadingFields(row);

    // Fields in row order; a failing conversion leaves the earlier ones stored.
    const auto field = [&fields](SpotRowField name) { return fields[SpotRowIndex(name)]; };
    record.TimeStamp = field(SpotRowField::TimeStamp);
    record.Snr = TextToInteger(field(SpotRowField::SnrDb));
    record.Grid = field(stationGridField);
    if (locatorRead)
        locatorRead(record.Grid);
    record.PowerDbm = TextToInteger(field(SpotRowField::PowerDbm));
    record.Reporter = field(otherCallsignField);
    record.ReporterGrid = field(otherGridField);

    // The decoding is a pure function of the locator: the same locator gives the same point,
    // or none, or fails the same way, every time; so does a reporter's distance and bearing
    // from the same start.
    if (!haveStart || record.Grid != startGrid) {
        haveStart = false;
        startPoint = LocatorToPoint(record.Grid);
        if (startPoint)
            start = PrepareGreatCircleStart(startPoint->latDeg, startPoint->lonDeg);
        startGrid = record.Grid;
        haveStart = true;
        reporterResults.clear();
    }
    const DistanceAndBearing result = reporterResult(record.ReporterGrid);
    record.DistanceKm = result.distanceKm;
    record.Azimuth = result.bearing;
}

void AnalyseSpotRows(const std::vector<std::string>& spotRows, SpotTable& table,
                     const AnalysisSink& sink) {
    SpotRowAnalyser analyser;
    std::string line;
    for (std::size_t i = 0; i < spotRows.size(); ++i) {
        LinjeType& record = table.recordFor(i);
        analyser.analyse(spotRows[i], record, sink.locatorRead);
        if (sink.lineAnalysed) {
            line.clear();
            AppendAnalysisLine(line, record);
            sink.lineAnalysed(line);
        }
    }
}
