// The radii the map can be drawn at, and the name of each one's background picture.
#pragma once

#include "geo/GreatCircle.h"

#include <numbers>
#include <string>

/// The whole earth (km): π × the earth's radius, the antipode on the map's rim.
inline constexpr double EarthMapRadiusKm = std::numbers::pi * EarthRadiusKm;

/// The radii offered in the map's "Kartradius" menu (km), the default first.
inline constexpr double MapRadiusChoicesKm[] = {3000.0, 6000.0, 10000.0, EarthMapRadiusKm};

/// The file name of the background picture for a map radius, as the map area looks for it in
/// the working directory.
///
/// @param[in] radiusKm the map radius (km, > 0).
/// @return "AzimuthalMapEarth705x705.bmp" for EarthMapRadiusKm, otherwise
///   "AzimuthalMap<R>km705x705.bmp" with R the radius rounded to whole km
///   ("AzimuthalMap3000km705x705.bmp" for 3000).
[[nodiscard]] std::string MapPictureFileName(double radiusKm);
