// SPDX-License-Identifier: GPL-3.0-or-later
// Tells land from sea for any point on the sphere, by the even-odd rule over the land rings
// (so the rings of inland seas such as the Caspian cut holes). The rings are taken as plane
// polygons in longitude and latitude; rings that step across the antimeridian or run round a
// pole are first made continuous and closed.
//
// A grid of one-degree cells keeps the test fast enough for every pixel of a picture: each
// cell knows whether its reference point (next to its centre) is land and which ring edges
// pass through it, so a query only counts the edges that cross the short way from the point
// to that reference point.
#pragma once

#include "map/mapmaker/MapOutlines.h"

#include <cstdint>
#include <vector>

class LandIndex {
public:
    /// @param[in] landRings closed rings in degrees (the last point joins the first).
    explicit LandIndex(const std::vector<std::vector<GeoPoint>>& landRings);

    /// @param[in] point latitude -90..90 and longitude -180..180 (degrees); values beyond
    ///   are taken as the nearest edge of that range.
    /// @return true when the point lies on land.
    [[nodiscard]] bool IsLand(GeoPoint point) const;

private:
    struct Edge {
        double lon1, lat1, lon2, lat2;
    };

    static constexpr int columns = 360; // one cell per degree of longitude
    static constexpr int rows = 180; // one cell per degree of latitude
    // The reference points sit this far off the cell centres, so that no outline drawn on
    // whole or half degrees (hand-made rings, borders along parallels) runs through one,
    // where inside and outside could not be told apart.
    static constexpr double referenceOffsetDeg = 3.7e-6;

    [[nodiscard]] static double referenceLon(int column);
    [[nodiscard]] static double referenceLat(int row);

    void addRing(const std::vector<GeoPoint>& ring);
    void addEdge(GeoPoint a, GeoPoint b, double shiftDeg);

    [[nodiscard]] static int columnOf(double lonDeg);
    [[nodiscard]] static int rowOf(double latDeg);

    std::vector<Edge> edges;
    std::vector<std::uint32_t> cellStart; // cell c's edges are cellEdges[cellStart[c] ..
    std::vector<std::uint32_t> cellEdges; //   cellStart[c + 1])
    std::vector<bool> cellCentreIsLand; // of each cell's reference point
};
