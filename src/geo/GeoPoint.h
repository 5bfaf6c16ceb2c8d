// SPDX-License-Identifier: GPL-3.0-or-later
// A point on the earth, as every layer that deals with places passes it: the geometry, the
// projection and the map picture generator.
#pragma once

/// A point on the earth's surface. Latitude before longitude, both in degrees.
struct GeoPoint {
    double latDeg = 0.0; ///< latitude (degrees, north positive, -90..90)
    double lonDeg = 0.0; ///< longitude (degrees, east positive, -180..180)
};
