// SPDX-License-Identifier: GPL-3.0-or-later
// Land and sea: the even-odd test over the rings, on hand-made rings whose answers are plain,
// and on the embedded Natural Earth data at places whose answer everyone knows.
#include "map/mapmaker/LandIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LandCase {
    const char* name;
    GeoPoint point;
    bool land;
};

void expectCases(const LandIndex& index, std::initializer_list<LandCase> cases) {
    for (const LandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index.IsLand(c.point), c.land)
            << "at " << c.point.latDeg << ", " << c.point.lonDeg;
    }
}

std::vector<GeoPoint> box(double south, double west, double north, double east) {
    return {{south, west}, {south, east}, {north, east}, {north, west}};
}

TEST(LandIndexTest, IslandWithALake) {
    // Spans many one-degree cells, with edges through cell centres' rows (lat 10.5).
    const LandIndex index({box(10.5, 20.0, 30.0, 40.0), box(15.0, 25.0, 20.0, 30.0)});
    expectCases(index,
                {
                    {"InsideNearTheCorner", {10.6, 20.1}, true},
                    {"InsideFarFromEdges", {25.3, 35.7}, true},
                    {"InTheLake", {17.5, 27.5}, false},
                    {"JustOutsideTheLake", {14.9, 27.5}, true},
                    {"SouthOfTheIsland", {10.4, 30.0}, false},
                    {"EastOfTheIsland", {20.0, 40.2}, false},
                    {"FarAway", {-45.0, -120.0}, false},
                });
}

TEST(LandIndexTest, VerticesOnACellCentresRow) {
    // A diamond whose side corners lie exactly on the latitude of the cell centres' rays.
    const LandIndex index({{{0.5, 10.5}, {5.5, 15.5}, {10.5, 10.5}, {5.5, 5.5}}});
    expectCases(index,
                {
                    {"Middle", {5.5, 10.5}, true},
                    {"OnTheCornersRowInside", {5.5, 14.9}, true},
                    {"OnTheCornersRowOutside", {5.5, 16.5}, false},
                    {"OnTheCornersRowWest", {5.5, 4.5}, false},
                    {"NextToTheTopCorner", {10.4, 10.5}, true},
                    {"AboveTheTopCorner", {10.6, 10.5}, false},
                });
}

TEST(LandIndexTest, RingSteppingAcrossTheAntimeridian) {
    // Natural Earth steps from 179.9 straight to -180 and on, as round Chukotka.
    const LandIndex index({{{60.0, 170.0},
                            {60.0, 179.9},
                            {60.1, -180.0},
                            {60.0, -170.0},
                            {70.0, -170.0},
                            {70.0, 170.0}}});
    expectCases(index,
                {
                    {"WestPart", {65.0, 175.0}, true},
                    {"EastPart", {65.0, -175.0}, true},
                    {"OnTheAntimeridian", {65.0, 180.0}, true},
                    {"HalfTheWorldAway", {65.0, 0.0}, false},
                    {"EastOfIt", {65.0, -160.0}, false},
                    {"WestOfIt", {65.0, 160.0}, false},
                });
}

TEST(LandIndexTest, RingRoundTheSouthPole) {
    // A coast that runs once round the pole, as Antarctica's does: the land is on its pole side.
    std::vector<GeoPoint> coast;
    for (int lon = -180; lon < 180; lon += 10)
        coast.push_back({-70.0 + (lon % 20 == 0 ? 1.0 : -1.0), double(lon)});
    const LandIndex index({coast});
    expectCases(index,
                {
                    {"NearThePole", {-89.5, 45.0}, true},
                    {"InlandAtGreenwich", {-80.0, 0.0}, true},
                    {"InlandAtTheAntimeridian", {-80.0, 179.5}, true},
                    {"SouthernOcean", {-60.0, 100.0}, false},
                    {"Equator", {0.0, 0.0}, false},
                });
}

TEST(LandIndexTest, NaturalEarthPlaces) {
    const LandIndex index(DecodeMapOutlines(EmbeddedMapData()).landRings);
    expectCases(index,
                {
                    {"Uppsala", {59.86, 17.64}, true},
                    {"London", {51.51, -0.13}, true},
                    {"Oslo", {59.94, 10.79}, true},
                    {"NorthSea", {56.5, 3.0}, false},
                    {"NorwegianSea", {66.0, 2.0}, false},
                    {"CaspianSea", {42.0, 50.5}, false},
                    {"Chukotka", {65.5, -175.0}, true},
                    {"WrangelIsland", {71.2, -179.9}, true},
                    {"BeringSea", {60.0, -178.0}, false},
                    {"Antarctica", {-80.0, 0.0}, true},
                    {"SouthPole", {-89.9, 0.0}, true},
                    {"SouthernOcean", {-60.0, 0.0}, false},
                    {"Sahara", {23.0, 10.0}, true},
                    {"NorthPole", {89.9, 0.0}, false},
                });
}

} // namespace
