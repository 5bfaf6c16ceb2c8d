// SPDX-License-Identifier: GPL-3.0-or-later
// Turning spot rows into spot records and analysis lines.
#pragma once

#include "analysis/LinjeType.h"
#include "analysis/SpotTable.h"
#include "geo/GeoPoint.h"
#include "geo/GreatCircle.h"
#include "retrieval/SpotRowField.h"
#include "retrieval/SpotSide.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Field k (from 1) of a ";"-separated spot row: the text between the (k-1)-th and the k-th
/// ";". Empty text when the row holds fewer than k semicolons.
[[nodiscard]] std::string SpotField(std::string_view row, int k);

/// The distance and bearing from a transmitter to a reporter's locator, as the analysis
/// computes them for a spot.
///
/// @param[in] start the transmitter's prepared point; null when the transmitter's locator
///   names no place on the earth (LocatorToPoint gives none).
/// @param[in] reporterGrid the reporter's locator as it stands.
/// @return GreatCircleDistanceAndBearing from the start to the reporter's point; -1.0 for both
///   (the mark of a rejected input) when either locator names no place on the earth, never a
///   distance to wherever its characters happen to point.
/// @throws ConversionError as LocatorToPoint does for the reporter's locator.
[[nodiscard]] DistanceAndBearing ReporterDistanceAndBearing(const GreatCircleStart* start,
                                                            std::string_view reporterGrid);

/// The analysis line of a record: TimeStamp;Reporter;ReporterGrid;Snr;PowerDbm;distance;
/// bearing, the last two rounded to whole numbers with halves away from zero.
[[nodiscard]] std::string AnalysisLine(const LinjeType& record);

/// What the analysis reports as it goes, row by row.
struct AnalysisSink {
    /// The transmitter's locator of the row being analysed, as soon as it has been read.
    std::function<void(const std::string& grid)> locatorRead;
    /// The analysis line of a row, once the row is complete.
    std::function<void(const std::string& line)> lineAnalysed;
};

/// Analyses the rows in order into records 0..n-1 of the table.
///
/// @throws ConversionError at the first row whose SNR, power or a locator digit is not an
///   integer; the lines of the earlier rows have been reported, no line is reported for the
///   failing row, and its record keeps the fields stored before the failure.
void AnalyseSpotRows(const std::vector<std::string>& spotRows, SpotTable& table,
                     const AnalysisSink& sink);

/// Appends the analysis line of a record, as AnalysisLine writes it, to text.
void AppendAnalysisLine(std::string& text, const LinjeType& record);

/// The analysis lines of many records, each ended by a line feed, in one text.
class AnalysisText {
public:
    /// Appends the record's analysis line, as AppendAnalysisLine writes it, and a line feed.
    void append(const LinjeType& record);
    /// Makes room for at least bytes bytes of lines in all.
    void reserve(std::size_t bytes) { text.reserve(bytes); }
    [[nodiscard]] std::string_view view() const { return text; }
    [[nodiscard]] std::size_t size() const { return text.size(); }
    void clear() { text.clear(); }

private:
    std::string text;
};

/// AnalyseSpotRows one row at a time, into a record of the caller's. The transmitter's
/// locator is decoded once for as long as it stays the same from row to row, and each
/// reporter's distance and bearing are computed once for as long as it does.
///
/// On the receiver's side (SpotSide::Receiver) the roles change places: the record's Grid is
/// the reporter's locator (the receiving station's), its Reporter and ReporterGrid the
/// transmitter's callsign and locator, and the distance and bearing run from the receiver to
/// the transmitter. The fields are read in the same order of the record either way.
class SpotRowAnalyser {
public:
    explicit SpotRowAnalyser(SpotSide side = SpotSide::Transmitter);
    SpotRowAnalyser(const SpotRowAnalyser&) = delete;
    SpotRowAnalyser& operator=(const SpotRowAnalyser&) = delete;

    /// Analyses one row into the record, as AnalyseSpotRows analyses each of its rows.
    ///
    /// @param[in] locatorRead called, when set, with the transmitter's locator as soon as it
    ///   has been read.
    /// @throws ConversionError as AnalyseSpotRows does; the record keeps the fields stored
    ///   before the failure.
    void analyse(std::string_view row, LinjeType& record,
                 const std::function<void(const std::string& grid)>& locatorRead = {});

private:
    /// Distance and bearing from the start to a reporter's locator.
    DistanceAndBearing reporterResult(std::string_view grid);

    /// Where the record's three station fields come from, by the side.
    SpotRowField stationGridField;
    SpotRowField otherCallsignField;
    SpotRowField otherGridField;
    bool haveStart = false;
    std::string startGrid;
    std::optional<GeoPoint> startPoint;
    GreatCircleStart start;
    /// The distance and bearing of the reporters' locators met since the start last changed.
    std::unordered_map<std::string, DistanceAndBearing> reporterResults;
};
