// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of a difference in dB between two signals, B against A: ColorBrewer's diverging
// scale RdBu in eleven classes, which readers with any common colour-vision deficiency tell
// apart. It is centred on 0 dB (a light grey), blue where B is stronger, red where it is
// weaker; each class is DifferenceClassStepDb wide, the outer ones open.
#pragma once

#include <QColor>

/// The classes of the scale, from the most negative.
inline constexpr int DifferenceClassCount = 11;
/// The width of a class (dB); the middle class holds -1 dB < d < +1 dB.
inline constexpr double DifferenceClassStepDb = 2.0;

/// The class of a difference: 0 for d <= -9 dB ... 5 for |d| < 1 dB ... 10 for d >= +9 dB.
[[nodiscard]] int DifferenceClass(double differenceDb);

/// The colour of a class (0 to DifferenceClassCount - 1).
[[nodiscard]] QColor DifferenceClassColour(int differenceClass);

/// The colour of a difference (dB).
[[nodiscard]] inline QColor DifferenceColour(double differenceDb) {
    return DifferenceClassColour(DifferenceClass(differenceDb));
}

/// The middle of a class (dB): -10, -8, ..., +10.
[[nodiscard]] inline double DifferenceClassMiddleDb(int differenceClass) {
    return (differenceClass - DifferenceClassCount / 2) * DifferenceClassStepDb;
}
