// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/AzimuthalEquidistantMap.h"

#include "geo/Angles.h"
#include "geo/GreatCircle.h"
#include "map/MapRadius.h"

#include <algorithm>
#include <cmath>

AzimuthalEquidistantMap::AzimuthalEquidistantMap(GeoPoint centre, std::int32_t widthPx,
                                                 MapCentre pixelCentre, double radiusKm)
    : phi0(DegreesToRadians(centre.latDeg)),
      lambda0(DegreesToRadians(centre.lonDeg)),
      sinPhi0(std::sin(phi0)),
      cosPhi0(std::cos(phi0)),
      // The markers' scale: the map radius at half the width.
      kmPerPixel(radiusKm / (widthPx * 0.5)),
      centreX(pixelCentre.MapCentreX),
      centreY(pixelCentre.MapCentreY) { }

MapPosition AzimuthalEquidistantMap::Forward(GeoPoint point) const {
    const double phi = DegreesToRadians(point.latDeg);
    const double deltaLambda = DegreesToRadians(point.lonDeg) - lambda0;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cosDeltaLambda = std::cos(deltaLambda);
    // East and north components of the direction to the point, and the cosine of the angular
    // distance; the two-argument arctangent keeps the distance accurate near 0 and π, where
    // an arccosine loses digits.
    const double east = cosPhi * std::sin(deltaLambda);
    const double north = cosPhi0 * sinPhi - sinPhi0 * cosPhi * cosDeltaLambda;
    const double cosC = sinPhi0 * sinPhi + cosPhi0 * cosPhi * cosDeltaLambda;
    const double sinC = std::hypot(east, north);
    const double c = std::atan2(sinC, cosC);
    // Prevent an undefined direction at the antipode, where both components vanish (to
    // rounding) and atan2 of their noise would point anywhere: due south reads best there.
    const double theta = (sinC < 1e-12 && cosC < 0.0) ? Pi : std::atan2(east, north);
    const double distanceKm = EarthRadiusKm * c;
    const double rPx = distanceKm / kmPerPixel;
    return {centreX + rPx * std::sin(theta), centreY - rPx * std::cos(theta), distanceKm};
}

GeoPoint AzimuthalEquidistantMap::Inverse(double xPx, double yPx) const {
    const double dx = xPx - centreX;
    const double dy = centreY - yPx;
    const double delta = std::hypot(dx, dy) * kmPerPixel / EarthRadiusKm;
    const double theta = std::atan2(dx, dy);
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double sinPhi
        = std::clamp(sinPhi0 * cosDelta + cosPhi0 * sinDelta * std::cos(theta), -1.0, 1.0);
    const double phi = std::asin(sinPhi);
    const double lambda
        = lambda0 + std::atan2(std::sin(theta) * sinDelta * cosPhi0, cosDelta - sinPhi0 * sinPhi);
    return {RadiansToDegrees(phi), NormalisedLongitudeDeg(RadiansToDegrees(lambda))};
}

bool AzimuthalEquidistantMap::IsOnEarth(double xPx, double yPx) const {
    return std::hypot(xPx - centreX, centreY - yPx) * kmPerPixel <= EarthMapRadiusKm;
}
