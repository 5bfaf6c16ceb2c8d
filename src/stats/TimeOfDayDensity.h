// SPDX-License-Identifier: GPL-3.0-or-later
// The points of the time-of-day chart counted by cell, for a day with too many points to draw
// one by one: 200 000 dots cover the chart as one block, where the counts still show when the
// spots came and at which values. A cell is one WSPR cycle of time (two minutes) wide and a
// fixed step of values high; the chart shades each cell by its count.
#pragma once

#include "analysis/SpotStatistics.h"

#include <cstdint>
#include <vector>

/// The width of a cell (minutes): one WSPR cycle, the resolution of the spots' times.
inline constexpr int TimeOfDaySlotMinutes = 2;

/// The count of points in each cell of a time-of-day chart.
struct TimeOfDayDensity {
    /// Cell columns, the first centred on 00:00 and one every TimeOfDaySlotMinutes, up to 24:00.
    int columns = 0;
    /// Cell rows, the first centred on firstValue and one every valueStep.
    int rows = 0;
    std::int32_t firstValue = 0; ///< the value at the centre of row 0 (dB or km)
    std::int32_t valueStep = 1; ///< between the centres of two rows (dB or km), at least 1
    std::vector<int> counts; ///< columns × rows, row by row from row 0
    int most = 0; ///< the highest count of a cell

    [[nodiscard]] int count(int column, int row) const {
        return counts[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)
                      + static_cast<std::size_t>(column)];
    }
    /// The time (hours) at the centre of a column.
    [[nodiscard]] double columnHours(int column) const {
        return column * TimeOfDaySlotMinutes / 60.0;
    }
    /// The value (dB or km) at the centre of a row.
    [[nodiscard]] double rowValue(int row) const {
        return static_cast<double>(firstValue) + static_cast<double>(row) * valueStep;
    }
};

/// Counts the points by cell: a point goes to the cell whose centre lies nearest.
///
/// @param[in] points the chart's points (time of day in hours 0 to under 24, value).
/// @param[in] low the lowest value the rows cover, at most every point's value.
/// @param[in] high the highest value the rows cover, at least every point's value.
/// @param[in] valueStep the rows' step (dB or km, at least 1).
/// @return the counts; the rows run from low up to the first centre at or above high.
[[nodiscard]] TimeOfDayDensity CountTimeOfDayDensity(const std::vector<TimeOfDayPoint>& points,
                                                     std::int32_t low, std::int32_t high,
                                                     std::int32_t valueStep);
