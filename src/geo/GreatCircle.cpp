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

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2, bool kilometres) {
    if (!inRange(lat1, 90.0) || !inRange(lon1, 180.0) || !inRange(lat2, 90.0)
        || !inRange(lon2, 180.0))
        return -1.0;

    const double a = DegreesToRadians(lat1);
    const double b = DegreesToRadians(lon1);
    const double c = DegreesToRadians(lat2);
    const double d = DegreesToRadians(lon2);

    double s = std::cos(b - d) * (std::cos(c) * std::cos(a)) + std::sin(c) * std::sin(a);
    // Rounding can push s a step beyond ±1 for identical or antipodal points.
    s = std::clamp(s, -1.0, 1.0);

    double sigma;
    if (s == 1.0)
        sigma = 0.0;
    else if (s == -1.0)
        sigma = Pi;
    else
        sigma = std::atan2(std::sqrt((1.0 - s) * (1.0 + s)), s);

    const double distanceKm = EarthRadiusKm * sigma;
    return kilometres ? distanceKm : distanceKm * MilesPerKm;
}

double InitialBearing(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2)
        return -1.0;

    const double a = DegreesToRadians(lat1);
    const double b = DegreesToRadians(lon1);
    const double c = DegreesToRadians(lat2);
    const double d = DegreesToRadians(lon2);

    double s = std::cos(c) * (std::cos(a) * std::cos(b - d)) + std::sin(c) * std::sin(a);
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

    const double y = std::cos(a) * (std::cos(c) * std::sin(d - b));
    const double x = std::sin(c) - std::cos(delta) * std::sin(a);

    double theta;
    if (x == 0.0) {
        // Prevent division by zero: due east or west in the sense of the great circle.
        if (y > 0.0)
            theta = HalfPi;
        else if (y < 0.0)
            theta = 3.0 * HalfPi;
        else
            theta = 0.0;
    } else {
        theta = std::atan(std::fabs(y / x));
        if (x < 0.0)
            theta = Pi - theta;
        if (y < 0.0)
            theta = -theta;
        if (theta < 0.0)
            theta = theta + TwoPi;
    }
    return RadiansToDegrees(theta);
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

// The two computations of GreatCircleDistance and InitialBearing, step for step, in the same
// order of operations; only the evaluations of cos(a), sin(a), cos(c), sin(c) and cos(b - d)
// are shared.
DistanceAndBearing GreatCircleDistanceAndBearing(const GreatCircleStart& start, double lat2,
                                                 double lon2) {
    const bool inRanges = inRange(start.lat, 90.0) && inRange(start.lon, 180.0)
        && inRange(lat2, 90.0) && inRange(lon2, 180.0);
    const bool identical = start.lat == lat2 && start.lon == lon2;
    DistanceAndBearing result{-1.0, -1.0};
    if (!inRanges && identical)
        return result;

    const double b = start.lonRad;
    const double c = DegreesToRadians(lat2);
    const double d = DegreesToRadians(lon2);
    const double cosA = start.cosLat;
    const double sinA = start.sinLat;
    const double cosC = std::cos(c);
    const double sinC = std::sin(c);
    const double cosBMinusD = std::cos(b - d);

    if (inRanges) {
        double s = cosBMinusD * (cosC * cosA) + sinC * sinA;
        s = std::clamp(s, -1.0, 1.0);
        double sigma;
        if (s == 1.0)
            sigma = 0.0;
        else if (s == -1.0)
            sigma = Pi;
        else
            sigma = std::atan2(std::sqrt((1.0 - s) * (1.0 + s)), s);
        result.distanceKm = EarthRadiusKm * sigma;
    }

    if (!identical) {
        double s = cosC * (cosA * cosBMinusD) + sinC * sinA;
        s = std::clamp(s, -1.0, 1.0);
        double delta;
        if (s == 0.0) {
            delta = HalfPi;
        } else {
            delta = std::atan(std::fabs(std::sqrt(1.0 - s * s) / s));
            if (s < 0.0)
                delta = Pi - delta;
        }
        const double y = cosA * (cosC * std::sin(d - b));
        const double x = sinC - std::cos(delta) * sinA;
        double theta;
        if (x == 0.0) {
            if (y > 0.0)
                theta = HalfPi;
            else if (y < 0.0)
                theta = 3.0 * HalfPi;
            else
                theta = 0.0;
        } else {
            theta = std::atan(std::fabs(y / x));
            if (x < 0.0)
                theta = Pi - theta;
            if (y < 0.0)
                theta = -theta;
            if (theta < 0.0)
                theta = theta + TwoPi;
        }
        result.bearing = RadiansToDegrees(theta);
    }
    return result;
}
