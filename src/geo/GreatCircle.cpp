// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/GreatCircle.h"

#include "geo/Angles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 2.0 * Pi;
constexpr double HalfPi = Pi / 2;

bool inRange(double value, double bound) {
    // Written so that NaN fails too.
    return value >= -bound && value <= bound;
}

/// The terms both formulas are written in: a, c the start's and the end's latitude, b, d their
/// longitudes (radians).
struct Terms {
    double b, d;
    double cosA, sinA, cosC, sinC, cosBMinusD;
};

Terms termsOf(double cosA, double sinA, double b, double c, double d) {
    return {b, d, cosA, sinA, std::cos(c), std::sin(c), std::cos(b - d)};
}

/// The angular distance σ (radians), the distance's formula.
double angularDistance(const Terms& t) {
    double s = t.cosBMinusD * (t.cosC * t.cosA) + t.sinC * t.sinA;
    // Rounding can push s a step beyond ±1 for identical or antipodal points.
    s = std::clamp(s, -1.0, 1.0);
    if (s == 1.0)
        return 0.0;
    if (s == -1.0)
        return Pi;
    return std::atan2(std::sqrt((1.0 - s) * (1.0 + s)), s);
}

/// The initial bearing θ (radians, 0 up to 2π), the bearing's formula.
double bearingAngle(const Terms& t) {
    double s = t.cosC * (t.cosA * t.cosBMinusD) + t.sinC * t.sinA;
    s = std::clamp(s, -1.0, 1.0);

    // Angular distance δ = arccos s, by the arctangent.
    double delta;
    if (s == 0.0) {
        delta = HalfPi; // Prevent division by zero: a quarter circle apart.
    } else {
        delta = std::atan(std::fabs(std::sqrt(1.0 - s * s) / s));
        if (s < 0.0)
            delta = Pi - delta;
    }

    const double y = t.cosA * (t.cosC * std::sin(t.d - t.b));
    const double x = t.sinC - std::cos(delta) * t.sinA;

    if (x == 0.0) {
        // Prevent division by zero: due east or west in the sense of the great circle.
        if (y > 0.0)
            return HalfPi;
        if (y < 0.0)
            return 3.0 * HalfPi;
        return 0.0;
    }
    double theta = std::atan(std::fabs(y / x));
    if (x < 0.0)
        theta = Pi - theta;
    if (y < 0.0)
        theta = -theta;
    if (theta < 0.0)
        theta = theta + TwoPi;
    return theta;
}

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2, bool kilometres) {
    if (!inRange(lat1, 90.0) || !inRange(lon1, 180.0) || !inRange(lat2, 90.0)
        || !inRange(lon2, 180.0))
        return -1.0;

    const double a = DegreesToRadians(lat1);
    const Terms terms = termsOf(std::cos(a), std::sin(a), DegreesToRadians(lon1),
                                DegreesToRadians(lat2), DegreesToRadians(lon2));
    const double distanceKm = EarthRadiusKm * angularDistance(terms);
    return kilometres ? distanceKm : distanceKm * MilesPerKm;
}

double InitialBearing(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2)
        return -1.0;

    const double a = DegreesToRadians(lat1);
    const Terms terms = termsOf(std::cos(a), std::sin(a), DegreesToRadians(lon1),
                                DegreesToRadians(lat2), DegreesToRadians(lon2));
    return RadiansToDegrees(bearingAngle(terms));
}

GreatCircleStart PrepareGreatCircleStart(double lat, double lon) {
    GreatCircleStart start;
    start.lat = lat;
    start.lon = lon;
    start.latRad = DegreesToRadians(lat);
    start.lonRad = DegreesToRadians(lon);
    start.cosLat = std::cos(start.latRad);
    start.sinLat = std::sin(start.latRad);
    return start;
}

// The two computations of GreatCircleDistance and InitialBearing on terms evaluated once.
DistanceAndBearing GreatCircleDistanceAndBearing(const GreatCircleStart& start, double lat2,
                                                 double lon2) {
    const bool inRanges = inRange(start.lat, 90.0) && inRange(start.lon, 180.0)
        && inRange(lat2, 90.0) && inRange(lon2, 180.0);
    const bool identical = start.lat == lat2 && start.lon == lon2;
    DistanceAndBearing result{-1.0, -1.0};
    if (!inRanges && identical)
        return result;

    const Terms terms = termsOf(start.cosLat, start.sinLat, start.lonRad, DegreesToRadians(lat2),
                                DegreesToRadians(lon2));
    if (inRanges)
        result.distanceKm = EarthRadiusKm * angularDistance(terms);
    if (!identical)
        result.bearing = RadiansToDegrees(bearingAngle(terms));
    return result;
}
