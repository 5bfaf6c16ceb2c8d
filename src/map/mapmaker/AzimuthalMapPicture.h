// SPDX-License-Identifier: GPL-3.0-or-later
// The background picture of the map area: an azimuthal equidistant map centred on a locator,
// 3000 km at half its width unless another radius is asked for (up to the whole earth), as a
// 705 × 705, 24-bit BMP that records the locator and radius it was drawn for (MapPictureTag).
#pragma once

#include "map/MapRadius.h"
#include "map/mapmaker/MapOutlines.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Renders the map picture for a locator and writes it to path, tagged with the locator
/// (upper-cased) and the radius. The file is replaced only once the new picture is complete
/// (written beside it, then renamed over it).
///
/// Draws with Qt; when the process has no Qt application yet, one on the "offscreen"
/// platform lives for the duration of the call.
///
/// @param[in] locator a six- or four-character Maidenhead locator; its centre is the map's.
/// @param[in] path the BMP file to write.
/// @param[in] radiusKm the distance at half the picture's width (km, > 0); EarthMapRadiusKm
///   shows the whole earth, the antipode on the rim.
/// @throws VindroskError when the locator cannot be decoded, the radius is not above 0 and up
///   to EarthMapRadiusKm, or the file cannot be written.
void MakeAzimuthalMap(std::string_view locator, const std::string& path,
                      double radiusKm = MapRadiusKm);

/// The point that a map for the locator is centred on: the centre of its sub-square (six
/// characters) or of its square's sub-square LL (four), as LocatorToDegrees decodes it.
///
/// @param[in] locator field letters A..R, square digits, sub-square letters A..X; either case.
/// @return the centre (degrees).
/// @throws NotALocatorError when IsLocator refuses the locator.
[[nodiscard]] GeoPoint MapCentreOfLocator(std::string_view locator);
