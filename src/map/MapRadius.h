// SPDX-License-Identifier: GPL-3.0-or-later
// The radii the map can be drawn at, the size of the map area and of its background pictures,
// and the name of each radius's picture.
#pragma once

#include "geo/GreatCircle.h"
#include "map/AzimuthalProjection.h"

#include <cstdint>

#include <numbers>
#include <string>

/// The whole earth (km): π × the earth's radius, the antipode on the map's rim.
inline constexpr double EarthMapRadiusKm = std::numbers::pi * EarthRadiusKm;

/// The radii offered in the map's "Kartradius" menu (km), the default first.
inline constexpr double MapRadiusChoicesKm[] = {MapRadiusKm, 6000.0, 10000.0, EarthMapRadiusKm};

/// Width and height of the map area and of its background pictures (pixels).
inline constexpr std::int32_t MapPictureSizePx = 705;

/// The file name of the background picture for a map radius, as the map area looks for it in
/// the working directory.
///
/// @param[in] radiusKm the map radius (km, > 0).
/// @return "AzimuthalMapEarth705x705.bmp" for EarthMapRadiusKm, otherwise
///   "AzimuthalMap<R>km705x705.bmp" with R the radius rounded to whole km
///   ("AzimuthalMap3000km705x705.bmp" for 3000).
[[nodiscard]] std::string MapPictureFileName(double radiusKm);
