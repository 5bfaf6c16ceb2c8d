// SPDX-License-Identifier: GPL-3.0-or-later
// Builders of spot-database pages for tests and benchmarks, in the database's 14-cell row
// layout.
#pragma once

#include <string>
#include <vector>

/// The cells of one page row, in page order.
struct SpotPageRow {
    std::string timeStamp = "2022-05-10 12:22";
    std::string call = "QX9ZZQ";
    std::string frequencyMhz = "3.570104";
    std::string snr = "-21";
    std::string drift = "0";
    std::string grid = "JO59JW";
    std::string powerDbm = "+37";
    std::string powerW = "5.012";
    std::string reporter = "QX7RPT";
    std::string reporterGrid = "IO91WM";
    std::string km = "1156";
    std::string az = "221";
    std::string mode = "2";
    std::string version = "1.4A Kiwi";
};

/// One row line as the page writes it, with the even-row or odd-row marker.
[[nodiscard]] std::string SpotRowLine(const SpotPageRow& row, bool evenRow);

/// A whole page: head, table header, the rows (alternating even and odd), foot; lines end in
/// CR LF.
[[nodiscard]] std::string SpotPage(const std::vector<SpotPageRow>& rows);

/// n generated rows with varied reporters and locators, all of the given date.
[[nodiscard]] std::vector<SpotPageRow> GeneratedRows(int n, const std::string& date = "2022-05-10");

/// n rows as the query page lists a beacon's newest spots: newest first, one every two
/// minutes back from the time stamp newest ("yyyy-mm-dd hh:mm"), across midnight into the days
/// before; the other cells are SpotPageRow's defaults.
[[nodiscard]] std::vector<SpotPageRow> RowsBackFrom(const std::string& newest, int n);
