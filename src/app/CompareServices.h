// SPDX-License-Identifier: GPL-3.0-or-later
// What the comparison window "Sammenlign" needs of the application: the program's message
// boxes and file dialogs, and the map's background picture by the main map's rules.
#pragma once

#include "compare/u_frmCompare.h"

/// The services of the application for the comparison window.
[[nodiscard]] CompareWindowServices ApplicationCompareServices();

/// The background of the comparison's map for A's locator and a map radius (km), as the main
/// map draws it from the working folder: the picture for the radius; null (white) with the
/// reason in note when it is missing or cannot be read, or when its tag says it was made for
/// another centre or radius than the locator and the radius.
[[nodiscard]] QImage ComparisonMapPicture(const QString& locator, double radiusKm, QString& note);
