// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/DifferenceColours.h"

#include "map/MarkerColours.h"

#include <algorithm>
#include <cmath>

int DifferenceClass(double differenceDb) {
    // Class k holds (k - 5) * 2 dB - 1 dB < d < ... + 1 dB; a difference on a boundary (a
    // multiple of 0.5 dB can be one) goes to the class farther from 0.
    const double steps = differenceDb / DifferenceClassStepDb;
    const double away = std::copysign(std::floor(std::abs(steps) + 0.5), steps);
    return std::clamp(static_cast<int>(away) + DifferenceClassCount / 2, 0,
                      DifferenceClassCount - 1);
}

QColor DifferenceClassColour(int differenceClass) {
    // Red where B is weaker, blue where it is stronger: the classes of the diverging scale.
    static_assert(DifferenceClassCount == DivergingClassCount);
    const MarkerColour colour = DivergingClassColour(differenceClass);
    return {colour.red, colour.green, colour.blue};
}
