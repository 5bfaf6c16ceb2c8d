// SPDX-License-Identifier: GPL-3.0-or-later
// Degrees and radians, and longitudes brought into one turn: the one place for these
// conversions, used by the geometry, the projection and the map picture generator. Public
// geometry takes degrees; radians stay inside the computations.
#pragma once

#include <cmath>
#include <numbers>

/// π, as the nearest double.
inline constexpr double Pi = std::numbers::pi;
/// Radians in one degree (π/180, the double 0.017453292519943295).
inline constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

/// @param[in] degrees an angle (degrees).
/// @return the angle in radians: degrees × π/180.
[[nodiscard]] constexpr double DegreesToRadians(double degrees) {
    return degrees * RadiansPerDegree;
}

/// @param[in] radians an angle (radians).
/// @return the angle in degrees: radians / π × 180, in that order (the bearing's digits
///   depend on it).
[[nodiscard]] constexpr double RadiansToDegrees(double radians) {
    return radians / Pi * 180.0;
}

/// Brings a longitude, or a difference of two longitudes, into one turn.
///
/// @param[in] lonDeg a longitude or a difference of longitudes (degrees, finite).
/// @return the same direction in -180 up to but excluding 180 degrees: lonDeg plus or minus
///   a whole number of turns, computed exactly (std::remainder).
[[nodiscard]] inline double NormalisedLongitudeDeg(double lonDeg) {
    const double inTurn = std::remainder(lonDeg, 360.0);
    return inTurn >= 180.0 ? inTurn - 360.0 : inTurn;
}
