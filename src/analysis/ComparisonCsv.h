// SPDX-License-Identifier: GPL-3.0-or-later
// A comparison of two signals (SignalComparison.h) as ";"-separated text with a header line:
// the table of its groups and the list of its pairs, as vindrosk-cli writes them and as a
// window exports them. Numbers are written with "." as the decimal point, whatever the locale.
#pragma once

#include "analysis/SignalComparison.h"

#include <string>
#include <string_view>

/// The header line of the table, without its line end.
inline constexpr std::string_view ComparisonTableHeader
    = "group;pairs;reporters;median_db;ci95_low_db;ci95_high_db;only_a;only_b";

/// The header line of the pairs, without its line end.
inline constexpr std::string_view ComparisonPairsHeader
    = "time;reporter;locator;distance_km;bearing_deg;snr_a_db;power_a_dbm;snr_b_db;power_b_dbm;"
      "diff_db";

/// A group's name in the table: "all"; the sector's name (N ... NNW); the band's name with
/// an ASCII hyphen ("0-1000 km" ... "over 10000 km"); the hour with two digits ("00" ... "23").
[[nodiscard]] std::string ComparisonGroupName(const ComparisonGroup& group);

/// A figure in dB with one decimal ("2.5", "-0.5", "3.0").
[[nodiscard]] std::string DecibelText(double valueDb);

/// The table: the header, then one line per group that is not empty, in the order all, the
/// sectors from N clockwise, the bands from the nearest, the hours from 00. A group without a
/// pair has an empty median; one without an interval two empty cells. Each line ends in "\n".
[[nodiscard]] std::string ComparisonTableText(const ComparisonResult& result);

/// The pairs: the header, then one line per pair in the result's order (by slot, then
/// reporter), the time stamp, reporter and locator as they stand, the numbers whole. Each line
/// ends in "\n".
[[nodiscard]] std::string ComparisonPairsText(const ComparisonResult& result);
