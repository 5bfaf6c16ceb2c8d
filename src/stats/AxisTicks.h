// SPDX-License-Identifier: GPL-3.0-or-later
// The ticks of the statistics' value axes. Every axis there counts or measures in whole
// numbers (spots, dB, km, hours), so its ticks are whole numbers too, a step of 1, 2 or 5 times
// a power of ten apart, and no two of them alike: a few spots give the ticks 0, 1, 2, never
// 0, 0.25, 0.5 printed as "0, 0, 0".
#pragma once

/// Whole-number ticks that cover a range of values.
struct AxisTicks {
    int first = 0; ///< the lowest tick, at or below the lowest value
    int step = 1; ///< between two ticks, at least 1
    int count = 2; ///< the number of ticks, at least 2
    [[nodiscard]] int last() const { return first + step * (count - 1); }
};

/// The ticks for values from low to high.
/// @param[in] low the lowest value to show.
/// @param[in] high the highest value to show, at least low.
/// @param[in] maxSteps at most this many steps from the first tick to the last (at least 1).
/// @return the finest ticks that cover [low, high] in at most maxSteps steps; for low ==
///   high one step above it.
[[nodiscard]] AxisTicks WholeNumberTicks(int low, int high, int maxSteps = 5);
