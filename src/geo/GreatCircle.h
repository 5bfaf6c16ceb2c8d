// SPDX-License-Identifier: GPL-3.0-or-later
// Great-circle distance and initial bearing on a spherical earth.
#pragma once

/// Mean earth radius used for every distance (km).
inline constexpr double EarthRadiusKm = 6371.0;
/// Statute miles per kilometre.
inline constexpr double MilesPerKm = 0.62137;

/// Great-circle distance by the spherical law of cosines.
///
/// @param[in] lat1 start latitude (degrees, -90..90 inclusive).
/// @param[in] lon1 start longitude (degrees, -180..180 inclusive).
/// @param[in] lat2 end latitude (degrees, -90..90 inclusive).
/// @param[in] lon2 end longitude (degrees, -180..180 inclusive).
/// @param[in] kilometres true for kilometres, false for statute miles.
/// @return the distance, or -1.0 when any coordinate lies outside its range. Identical
///   points give 0 and antipodal points 6371.0 × π km: the cosine of the angular distance is
///   clamped into -1..1 before its arccosine.
[[nodiscard]] double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2,
                                         bool kilometres);

/// Initial bearing (forward azimuth) from the start point towards the end point.
///
/// No range check is made. Degenerate cases: a cosine of exactly 0 gives an angular distance
/// of π/2; a north component of exactly 0 gives 90° or 270° by the sign of the east
/// component (0° when both are 0).
///
/// @param[in] lat1 start latitude (degrees).
/// @param[in] lon1 start longitude (degrees).
/// @param[in] lat2 end latitude (degrees).
/// @param[in] lon2 end longitude (degrees).
/// @return the bearing in degrees clockwise from true north, in 0 up to 360, or -1.0 when
///   the two points are identical (exact comparison).
[[nodiscard]] double InitialBearing(double lat1, double lon1, double lat2, double lon2);

/// A start point prepared for many GreatCircleDistanceAndBearing calls: the trigonometry of
/// its latitude is done once.
struct GreatCircleStart {
    double lat = 0.0; ///< degrees
    double lon = 0.0; ///< degrees
    double latRad = 0.0;
    double lonRad = 0.0;
    double cosLat = 1.0;
    double sinLat = 0.0;
};

/// The start point for GreatCircleDistanceAndBearing.
[[nodiscard]] GreatCircleStart PrepareGreatCircleStart(double lat, double lon);

/// GreatCircleDistance in kilometres and InitialBearing from a start point.
struct DistanceAndBearing {
    double distanceKm = 0.0;
    double bearing = 0.0;
};

/// Both GreatCircleDistance(start, end, true) and InitialBearing(start, end), bit for bit the
/// same values, with each sine and cosine the two share evaluated once.
[[nodiscard]] DistanceAndBearing GreatCircleDistanceAndBearing(const GreatCircleStart& start,
                                                               double lat2, double lon2);
