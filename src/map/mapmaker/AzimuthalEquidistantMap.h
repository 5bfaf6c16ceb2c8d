// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the map picture: the azimuthal equidistant projection of the sphere on which
// the distances are computed, centred on the transmitter, with the same centre pixel and scale
// as the spot markers (the map radius at half the width, 3000 km by default). A place at
// distance d and bearing b from the centre lies where PolarToPixel(d, b, ...) puts its marker.
#pragma once

#include "map/AzimuthalProjection.h"
#include "map/mapmaker/MapOutlines.h"

#include <cstdint>

/// A place on the map: its position in pixels (not rounded; the pixel (i, j) is the one at
/// whole coordinates i, j, as for the markers) and its great-circle distance from the centre.
struct MapPosition {
    double xPx = 0.0;
    double yPx = 0.0;
    double distanceKm = 0.0;
};

class AzimuthalEquidistantMap {
public:
    /// @param[in] centre the map's centre point (degrees).
    /// @param[in] widthPx the map's width (pixels, > 0); radiusKm lies at half of it.
    /// @param[in] pixelCentre the centre pixel, as ComputeMapCentre gives it.
    /// @param[in] radiusKm the map radius (km, > 0); EarthMapRadiusKm puts the antipode on the
    ///   rim.
    AzimuthalEquidistantMap(GeoPoint centre, std::int32_t widthPx, MapCentre pixelCentre,
                            double radiusKm = MapRadiusKm);

    /// Forward projection of a point on the sphere.
    ///
    /// @param[in] point the place (degrees).
    /// @return its position and distance. The centre's antipode has no single position; it is
    ///   put due south of the centre at 6371.0 × π km.
    [[nodiscard]] MapPosition Forward(GeoPoint point) const;

    /// Inverse projection: the place shown at a position of the picture.
    ///
    /// @param[in] xPx horizontal position (pixels, from the left).
    /// @param[in] yPx vertical position (pixels, from the top).
    /// @return the place (degrees, longitude in -180 up to 180). Positions beyond half the
    ///   earth's circumference wrap round the sphere; IsOnEarth tells them apart.
    [[nodiscard]] GeoPoint Inverse(double xPx, double yPx) const;

    /// Whether a position of the picture shows a place at all: its distance from the centre
    /// is at most half the earth's circumference (π × 6371.0 km), the antipode on the rim.
    ///
    /// @param[in] xPx horizontal position (pixels, from the left).
    /// @param[in] yPx vertical position (pixels, from the top).
    [[nodiscard]] bool IsOnEarth(double xPx, double yPx) const;

    /// Kilometres per pixel.
    [[nodiscard]] double KmPerPixel() const { return kmPerPixel; }

private:
    double phi0; // centre latitude (radians)
    double lambda0; // centre longitude (radians)
    double sinPhi0;
    double cosPhi0;
    double kmPerPixel;
    double centreX;
    double centreY;
};
