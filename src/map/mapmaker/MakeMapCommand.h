// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line form of the map picture generator: vindrosk-cli --make-map LOCATOR --out
// FILE writes the background picture for a transmitter's locator.
#pragma once

#include "map/AzimuthalProjection.h"

#include <string>

/// Writes the map picture for a locator and reports any failure on standard error.
///
/// @param[in] locator a six- or four-character Maidenhead locator.
/// @param[in] outPath the BMP file to write (replaced only when the new picture is complete).
/// @param[in] radiusKm the map radius (km at half the picture's width).
/// @return 0 when the picture was written, 1 after a failure.
[[nodiscard]] int RunMakeMap(const std::string& locator, const std::string& outPath,
                             double radiusKm = MapRadiusKm);
