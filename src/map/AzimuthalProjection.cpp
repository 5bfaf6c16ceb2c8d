// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/AzimuthalProjection.h"

#include "geo/Angles.h"

#include <cmath>
#include <utility>

namespace {

/// Nearest integer, halves to the even neighbour (the default rounding mode).
std::int32_t roundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

} // namespace

MapCentre ComputeMapCentre(std::int32_t widthPx, std::int32_t heightPx) {
    // The two formulas differ on purpose: 703 pixels give 351 and 352.
    return {widthPx / 2, roundHalfEven(heightPx * 0.5)};
}

PixelPoint PolarToPixel(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t widthPx,
                        const MapCentre& centre, double radiusKm) {
    // Half the width is taken in floating point, not from the integer centre: 703 pixels and a
    // radius of 3000 km give 3000 / 351.5, about 8.53 km per pixel.
    const double kmPerPixel = radiusKm / (widthPx * 0.5);
    const double r = distanceKm / kmPerPixel;
    const std::int32_t cx = centre.MapCentreX;
    const std::int32_t cy = centre.MapCentreY;

    const auto sinCos = [](std::int32_t thetaDeg) {
        const double theta = DegreesToRadians(thetaDeg);
        return std::pair{std::sin(theta), std::cos(theta)};
    };

    // Each quadrant reduces the bearing to 0..90 degrees and carries the direction in the signs
    // around the rounded offsets. The boundaries 90, 180 and 270 belong to the quadrant that ends
    // there.
    if (bearingDeg >= 0 && bearingDeg <= 90) {
        const auto [s, c] = sinCos(bearingDeg);
        return {cx + roundHalfEven(r * s), cy - roundHalfEven(r * c)};
    }
    if (bearingDeg > 90 && bearingDeg <= 180) {
        // Measured from east instead of north, so sine and cosine change places: bearing 180
        // becomes 90, the cosine term rounds away and the point lies straight below the centre.
        const auto [s, c] = sinCos(bearingDeg - 90);
        return {cx + roundHalfEven(r * c), cy + roundHalfEven(r * s)};
    }
    if (bearingDeg > 180 && bearingDeg <= 270) {
        const auto [s, c] = sinCos(bearingDeg - 180);
        return {cx - roundHalfEven(r * s), cy + roundHalfEven(r * c)};
    }
    if (bearingDeg > 270 && bearingDeg <= 360) {
        const auto [s, c] = sinCos(bearingDeg - 270);
        return {cx - roundHalfEven(r * c), cy - roundHalfEven(r * s)};
    }
    // No quadrant takes this bearing: the closed form of all four.
    const auto [s, c] = sinCos(bearingDeg);
    // Reached for negative bearings and those above 360; -90 gives sine -1 and lands left of the
    // centre, as 270 does.
    return {cx + roundHalfEven(r * s), cy - roundHalfEven(r * c)};
}
