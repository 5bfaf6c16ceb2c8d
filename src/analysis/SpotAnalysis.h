// Turning spot rows into spot records and analysis lines.
#pragma once

#include "analysis/LinjeType.h"
#include "analysis/SpotTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Field k (from 1) of a ";"-separated spot row: the text between the (k-1)-th and the k-th
/// ";". Empty text when the row holds fewer than k semicolons.
[[nodiscard]] std::string SpotField(std::string_view row, int k);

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
