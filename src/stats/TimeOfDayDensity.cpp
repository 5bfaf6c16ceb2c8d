// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/TimeOfDayDensity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinutesPerDay = 24 * 60;

} // namespace

TimeOfDayDensity CountTimeOfDayDensity(const std::vector<TimeOfDayPoint>& points, std::int32_t low,
                                       std::int32_t high, std::int32_t valueStep) {
    TimeOfDayDensity density;
    // At least 1, as the step is a divisor below.
    density.valueStep = std::max<std::int32_t>(valueStep, 1);
    density.firstValue = low;
    // 00:00 to 24:00 both: a time late in the last slot lies nearest the centre at 24:00.
    density.columns = MinutesPerDay / TimeOfDaySlotMinutes + 1;
    // Taken in 64 bits because the difference of two 32-bit values can overflow; high below low
    // counts as an empty span and leaves one row.
    const std::int64_t span = std::max<std::int64_t>(std::int64_t{high} - low, 0);
    // Rounds up, then adds row 0: low -30, high 5 and step 10 give 5 rows, centred on -30 to 10.
    density.rows = static_cast<int>((span + density.valueStep - 1) / density.valueStep) + 1;
    density.counts.assign(
        static_cast<std::size_t>(density.columns) * static_cast<std::size_t>(density.rows), 0);
    for (const TimeOfDayPoint& point : points) {
        // 23.99 hours is slot 719.7, which rounds to 720, the last of 721 columns.
        const auto column
            = std::clamp(static_cast<int>(std::lround(point.hours * 60.0 / TimeOfDaySlotMinutes)),
                         0, density.columns - 1);
        // Half a step is added to round to the nearest centre: with step 10, 14 above low falls in
        // row 1 and 15 in row 2. Values outside the range land in the edge rows.
        const std::int64_t above = std::int64_t{point.value} - low;
        const auto row = static_cast<int>(std::clamp<std::int64_t>(
            (above + density.valueStep / 2) / density.valueStep, 0, density.rows - 1));
        // The same row-by-row layout that count() reads.
        int& cell
            = density
                  .counts[static_cast<std::size_t>(row) * static_cast<std::size_t>(density.columns)
                          + static_cast<std::size_t>(column)];
        ++cell;
        density.most = std::max(density.most, cell);
    }
    return density;
}
