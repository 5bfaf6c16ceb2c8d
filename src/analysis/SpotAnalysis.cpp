#include "analysis/SpotAnalysis.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "text/NumberText.h"

#include <array>
#include <charconv>
#include <cstring>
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
    AppendAnalysisLine(line, record);
    return line;
}

void AppendAnalysisLine(std::string& text, const LinjeType& record) {
    const double distance = RoundedForText(record.DistanceKm);
    const double bearing = RoundedForText(record.Azimuth);
    if (!FitsIntegerText(distance) || !FitsIntegerText(bearing)) {
        // Beyond the 64-bit range, infinite or not a number: written as RoundedToText does.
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
        return;
    }
    // The four numbers are written into a local buffer, then the whole line is copied into
    // the text, grown once.
    char numbers[4 * 21];
    char* end = numbers;
    const auto integer = [&end, &numbers](std::int64_t value) {
        *end++ = ';';
        end = std::to_chars(end, numbers + sizeof numbers, value).ptr;
    };
    integer(record.Snr);
    integer(record.PowerDbm);
    integer(static_cast<std::int64_t>(distance));
    integer(static_cast<std::int64_t>(bearing));
    const std::size_t numbersLength = static_cast<std::size_t>(end - numbers);
    const std::size_t start = text.size();
    text.resize(start + record.TimeStamp.size() + record.Reporter.size()
                + record.ReporterGrid.size() + 2 + numbersLength);
    char* at = text.data() + start;
    const auto put = [&at](const char* bytes, std::size_t length) {
        std::memcpy(at, bytes, length);
        at += length;
    };
    put(record.TimeStamp.data(), record.TimeStamp.size());
    *at++ = ';';
    put(record.Reporter.data(), record.Reporter.size());
    *at++ = ';';
    put(record.ReporterGrid.data(), record.ReporterGrid.size());
    put(numbers, numbersLength);
}

void SpotRowAnalyser::analyse(std::string_view row, LinjeType& record,
                              const std::function<void(const std::string& grid)>& locatorRead) {
    const auto fields = leadingFields(row);

    // Fields in row order; a failing conversion leaves the earlier ones stored.
    record.TimeStamp = fields[0];
    record.Snr = TextToInteger(fields[3]);
    record.Grid = fields[5];
    if (locatorRead)
        locatorRead(record.Grid);
    record.PowerDbm = TextToInteger(fields[6]);
    record.Reporter = fields[8];
    record.ReporterGrid = fields[9];

    // The decoding is a pure function of the locator: the same locator gives the same point,
    // or none, or fails the same way, every time.
    if (!haveStart || record.Grid != startGrid) {
        haveStart = false;
        startPoint = LocatorToPoint(record.Grid);
        if (startPoint)
            start = PrepareGreatCircleStart(startPoint->latDeg, startPoint->lonDeg);
        startGrid = record.Grid;
        haveStart = true;
    }
    const std::optional<GeoPoint> reporter = LocatorToPoint(record.ReporterGrid);
    if (startPoint && reporter) {
        const DistanceAndBearing result
            = GreatCircleDistanceAndBearing(start, reporter->latDeg, reporter->lonDeg);
        record.DistanceKm = result.distanceKm;
        record.Azimuth = result.bearing;
    } else {
        // A locator that names no place on the earth: the mark of a rejected input for
        // both, never a distance to wherever its characters happen to point.
        record.DistanceKm = -1.0;
        record.Azimuth = -1.0;
    }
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
