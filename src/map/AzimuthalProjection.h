// SPDX-License-Identifier: GPL-3.0-or-later
// The map's azimuthal equidistant projection: the transmitter at the centre of the square map
// area, the map radius (3000 km unless another is chosen) at half its width, north up,
// bearings clockwise.
#pragma once

#include <cstdint>

/// Kilometres at half the map area's width, unless another map radius is chosen.
inline constexpr std::int32_t MapRadiusKm = 3000;

/// A pixel of the map area, from its top-left corner; y grows downwards.
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

/// The map centre as the projection uses it.
struct MapCentre {
    std::int32_t MapCentreX = 0; ///< width / 2 in integer arithmetic
    std::int32_t MapCentreY = 0; ///< height × 0.5 rounded half to even
};

/// Computes the centre for a map area of the given size (pixels).
[[nodiscard]] MapCentre ComputeMapCentre(std::int32_t widthPx, std::int32_t heightPx);

/// Projects (distance, bearing) to a pixel of the map area.
///
/// @param[in] distanceKm distance from the centre (whole km); negative mirrors the point.
/// @param[in] bearingDeg bearing clockwise from north (whole degrees). 0..360 uses the four
///   quadrant formulas; any other bearing uses the closed form x = cx + round(r sin b),
///   y = cy − round(r cos b).
/// @param[in] widthPx the map area's width (pixels, > 0).
/// @param[in] centre the stored centre.
/// @param[in] radiusKm the map radius, the distance at half the width (km, > 0); the scale is
///   radiusKm / (widthPx × 0.5) km per pixel.
/// @return the point, unclamped: distances beyond the map radius lie outside the area.
[[nodiscard]] PixelPoint PolarToPixel(std::int32_t distanceKm, std::int32_t bearingDeg,
                                      std::int32_t widthPx, const MapCentre& centre,
                                      double radiusKm = MapRadiusKm);
