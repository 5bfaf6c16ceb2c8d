// SPDX-License-Identifier: GPL-3.0-or-later
#include "DifferenceColours.h"

#include <algorithm>
#include <array>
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
    // ColorBrewer RdBu, eleven classes, red (B weaker) to blue (B stronger).
    static const std::array<QColor, DifferenceClassCount> Colours
        = {QColor(0x67, 0x00, 0x1f), QColor(0xb2, 0x18, 0x2b), QColor(0xd6, 0x60, 0x4d),
           QColor(0xf4, 0xa5, 0x82), QColor(0xfd, 0xdb, 0xc7), QColor(0xf7, 0xf7, 0xf7),
           QColor(0xd1, 0xe5, 0xf0), QColor(0x92, 0xc5, 0xde), QColor(0x43, 0x93, 0xc3),
           QColor(0x21, 0x66, 0xac), QColor(0x05, 0x30, 0x61)};
    return Colours.at(
        static_cast<std::size_t>(std::clamp(differenceClass, 0, DifferenceClassCount - 1)));
}
