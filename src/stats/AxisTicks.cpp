// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/AxisTicks.h"

#include <array>
#include <cstdint>

namespace {

// Rounds down and up to a multiple of step (step > 0), negative values included.
std::int64_t floorTo(std::int64_t value, std::int64_t step) {
    const std::int64_t quotient = value / step;
    // Division truncates toward zero, so a negative value between multiples needs one step down:
    // -7 with step 5 gives quotient -1, and as -5 lies above -7 the result is -10.
    return (quotient * step > value ? quotient - 1 : quotient) * step;
}

std::int64_t ceilTo(std::int64_t value, std::int64_t step) {
    const std::int64_t quotient = value / step;
    return (quotient * step < value ? quotient + 1 : quotient) * step;
}

} // namespace

AxisTicks WholeNumberTicks(int low, int high, int maxSteps) {
    if (maxSteps < 1)
        maxSteps = 1;
    if (high < low)
        high = low;
    constexpr std::array<std::int64_t, 3> Mantissas = {1, 2, 5};
    // Steps are tried in rising order, so the first that fits is the finest: 0 to 23 with maxSteps
    // 5 needs 23 steps of 1 or 12 of 2, but 5 of 5.
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t mantissa : Mantissas) {
            const std::int64_t step = mantissa * power;
            const std::int64_t first = floorTo(low, step);
            std::int64_t last = ceilTo(high, step);
            // Keeps count at 2 or more: low = high = 3 gives the ticks 3 and 4.
            if (last == first)
                last += step;
            if ((last - first) / step <= maxSteps)
                return {static_cast<int>(first), static_cast<int>(step),
                        static_cast<int>((last - first) / step + 1)};
        }
    }
}
