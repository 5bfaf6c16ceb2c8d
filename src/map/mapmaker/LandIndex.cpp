// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/LandIndex.h"

#include "geo/Angles.h"

#include <algorithm>
#include <cmath>

namespace {

// Which side of the line through a and b the point p lies on: > 0 left, < 0 right.
double orientation(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

void LandIndex::addRing(const std::vector<GeoPoint>& ring) {
    if (ring.size() < 3)
        return;
    // Natural Earth's rings may step across the antimeridian (Chukotka, Fiji) or run once
    // round a pole (Antarctica). Make their longitudes continuous: every step is the short
    // way round, so a ring may reach beyond -180..180.
    std::vector<GeoPoint> plane;
    plane.reserve(ring.size() + 4);
    plane.push_back(ring.front());
    for (std::size_t i = 1; i <= ring.size(); ++i) {
        const GeoPoint& next = ring[i % ring.size()];
        const double step = NormalisedLongitudeDeg(next.lonDeg - ring[i - 1].lonDeg);
        plane.push_back({next.latDeg, plane.back().lonDeg + step});
    }
    // plane.back() is the first point again, shifted by the turns the ring makes round the
    // pole. A ring that goes round a pole is closed through that pole.
    const double turnDeg = plane.back().lonDeg - plane.front().lonDeg;
    if (std::abs(turnDeg) > 180.0) {
        double latitudeSum = 0.0;
        for (const GeoPoint& p : ring)
            latitudeSum += p.latDeg;
        const double poleLat = latitudeSum < 0.0 ? -90.0 : 90.0;
        plane.push_back({poleLat, plane.back().lonDeg});
        plane.push_back({poleLat, plane.front().lonDeg});
    }
    double west = plane.front().lonDeg;
    double east = west;
    for (const GeoPoint& p : plane) {
        west = std::min(west, p.lonDeg);
        east = std::max(east, p.lonDeg);
    }
    // The parts beyond -180..180 come back into it as copies a full turn away.
    for (const double shift : {-360.0, 0.0, 360.0}) {
        if (east + shift <= -180.0 || west + shift >= 180.0)
            continue;
        for (std::size_t i = 0; i + 1 < plane.size(); ++i)
            addEdge(plane[i], plane[i + 1], shift);
        addEdge(plane.back(), plane.front(), shift);
    }
}

void LandIndex::addEdge(GeoPoint a, GeoPoint b, double shiftDeg) {
    if (a.latDeg != b.latDeg || a.lonDeg != b.lonDeg)
        edges.push_back({a.lonDeg + shiftDeg, a.latDeg, b.lonDeg + shiftDeg, b.latDeg});
}

double LandIndex::referenceLon(int column) {
    return column - 180.0 + 0.5 + referenceOffsetDeg;
}

double LandIndex::referenceLat(int row) {
    return row - 90.0 + 0.5 + referenceOffsetDeg * 0.61803;
}

int LandIndex::columnOf(double lonDeg) {
    return std::clamp(int(std::floor(lonDeg + 180.0)), 0, columns - 1);
}

int LandIndex::rowOf(double latDeg) {
    return std::clamp(int(std::floor(latDeg + 90.0)), 0, rows - 1);
}

LandIndex::LandIndex(const std::vector<std::vector<GeoPoint>>& landRings) {
    for (const auto& ring : landRings)
        addRing(ring);

    // Bucket the edges by the cells their bounding boxes touch (counting pass, then filling).
    const int cellCount = columns * rows;
    std::vector<std::uint32_t> counts(cellCount + 1, 0);
    auto forEachCell = [](const Edge& e, auto&& visit) {
        const int c1 = columnOf(std::min(e.lon1, e.lon2));
        const int c2 = columnOf(std::max(e.lon1, e.lon2));
        const int r1 = rowOf(std::min(e.lat1, e.lat2));
        const int r2 = rowOf(std::max(e.lat1, e.lat2));
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                visit(r * columns + c);
    };
    for (const Edge& e : edges)
        forEachCell(e, [&](int cell) { ++counts[cell + 1]; });
    for (int c = 0; c < cellCount; ++c)
        counts[c + 1] += counts[c];
    cellStart = counts;
    cellEdges.resize(counts[cellCount]);
    for (std::uint32_t i = 0; i < edges.size(); ++i)
        forEachCell(edges[i], [&](int cell) { cellEdges[counts[cell]++] = i; });

    // Each cell's reference point by a ray due east. A crossing counts when the edge's ends
    // lie on different sides of the point's latitude, an end on it taken as below, so that a
    // ring's vertex on the ray is counted once or not at all, never half.
    cellCentreIsLand.assign(cellCount, false);
    for (int r = 0; r < rows; ++r) {
        const double lat = referenceLat(r);
        std::vector<double> crossings;
        for (const Edge& e : edges) {
            if ((e.lat1 > lat) != (e.lat2 > lat))
                crossings.push_back(e.lon1
                                    + (lat - e.lat1) * (e.lon2 - e.lon1) / (e.lat2 - e.lat1));
        }
        std::sort(crossings.begin(), crossings.end());
        for (int c = 0; c < columns; ++c) {
            const double lon = referenceLon(c);
            const auto east
                = crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), lon);
            cellCentreIsLand[r * columns + c] = (east % 2) == 1;
        }
    }
}

bool LandIndex::IsLand(GeoPoint point) const {
    const double px = std::clamp(point.lonDeg, -180.0, 180.0);
    const double py = std::clamp(point.latDeg, -90.0, 90.0);
    const int column = columnOf(px);
    const int row = rowOf(py);
    const int cell = row * columns + column;
    const double cx = referenceLon(column);
    const double cy = referenceLat(row);
    bool land = cellCentreIsLand[cell];
    // Each edge that the segment from the point to the cell's reference point crosses flips
    // the answer. Touching counts by a one-sided rule (a zero orientation counts as the
    // right-hand side), so two edges meeting on the segment flip it twice or not at all.
    for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        const Edge& e = edges[cellEdges[k]];
        const bool pSide = orientation(e.lon1, e.lat1, e.lon2, e.lat2, px, py) > 0.0;
        const bool cSide = orientation(e.lon1, e.lat1, e.lon2, e.lat2, cx, cy) > 0.0;
        if (pSide == cSide)
            continue;
        const bool aSide = orientation(px, py, cx, cy, e.lon1, e.lat1) > 0.0;
        const bool bSide = orientation(px, py, cx, cy, e.lon2, e.lat2) > 0.0;
        if (aSide != bSide)
            land = !land;
    }
    return land;
}
