// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's projection against the markers' PolarToPixel: a place drawn on the map must lie
// where the marker of a spot at that place is put.
#include "map/mapmaker/AzimuthalEquidistantMap.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "map/AzimuthalProjection.h"
#include "map/MapRadius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr std::int32_t mapWidthPx = 705;
constexpr double degree = std::numbers::pi / 180.0;

GeoPoint locatorCentre(const char* locator) {
    return {LocatorToDegrees(locator, true), LocatorToDegrees(locator, false)};
}

AzimuthalEquidistantMap mapAround(GeoPoint centre) {
    return AzimuthalEquidistantMap(centre, mapWidthPx, ComputeMapCentre(mapWidthPx, mapWidthPx));
}

// The point at a distance and bearing from a start point on the 6371 km sphere (the direct
// problem, written here independently of the code under test).
GeoPoint destination(GeoPoint start, double distanceKm, double bearingDeg) {
    const double delta = distanceKm / EarthRadiusKm;
    const double theta = bearingDeg * degree;
    const double phi1 = start.latDeg * degree;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta)
                                  + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const double lambda2 = start.lonDeg * degree
        + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                     std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    return {phi2 / degree, std::remainder(lambda2 / degree, 360.0)};
}

struct PolarCase {
    const char* name;
    const char* centreLocator;
    int distanceKm;
    int bearingDeg;
};

void PrintTo(const PolarCase& c, std::ostream* out) {
    *out << c.name << " (" << c.distanceKm << " km at " << c.bearingDeg << " deg from "
         << c.centreLocator << ")";
}

class ProjectionAgreement : public testing::TestWithParam<PolarCase> { };

// A place at whole distance d and bearing b lands, by the picture's projection, on the pixel
// of PolarToPixel(d, b) or next to it.
TEST_P(ProjectionAgreement, MatchesPolarToPixelWithinOnePixel) {
    const PolarCase& c = GetParam();
    const GeoPoint centre = locatorCentre(c.centreLocator);
    const GeoPoint place = destination(centre, c.distanceKm, c.bearingDeg);
    const MapPosition drawn = mapAround(centre).Forward(place);
    const PixelPoint marker = PolarToPixel(c.distanceKm, c.bearingDeg, mapWidthPx,
                                           ComputeMapCentre(mapWidthPx, mapWidthPx));
    EXPECT_NEAR(drawn.distanceKm, c.distanceKm, 1e-6);
    EXPECT_NEAR(drawn.xPx, marker.x, 1.0);
    EXPECT_NEAR(drawn.yPx, marker.y, 1.0);
}

const PolarCase polarCases[] = {
    {"CentreItself", "JO59JW", 0, 0},
    {"North1000", "JO59JW", 1000, 0},
    {"NorthEast1000", "JO59JW", 1000, 45},
    {"East1000", "JO59JW", 1000, 90},
    {"South1000", "JO59JW", 1000, 180},
    {"West1000", "JO59JW", 1000, 270},
    {"Bearing360", "JO59JW", 1000, 360},
    {"Short500At30", "JO59JW", 500, 30},
    {"SouthEast1500", "JO59JW", 1500, 135},
    {"SouthSouthWest2000", "JO59JW", 2000, 200},
    {"NorthWest2500", "JO59JW", 2500, 300},
    {"EdgeNorth3000", "JO59JW", 3000, 0},
    {"EdgeEast3000", "JO59JW", 3000, 90},
    {"EdgeSouth3000", "JO59JW", 3000, 180},
    {"EdgeWest3000", "JO59JW", 3000, 270},
    {"CornerNorthEast4243", "JO59JW", 4243, 45},
    {"CornerSouthWest4243", "JO59JW", 4243, 225},
    {"PastThePoleFromFN42", "FN42LI", 2900, 5},
    {"SouthFromFN42", "FN42LI", 2200, 170},
    {"AcrossTheAntimeridian", "QP66", 1800, 95},
    {"SouthernHemisphere", "QF56OD", 2700, 233},
    {"OverTheSouthPole", "JB10", 1500, 180},
};

INSTANTIATE_TEST_SUITE_P(MapPlaces, ProjectionAgreement, testing::ValuesIn(polarCases),
                         [](const testing::TestParamInfo<PolarCase>& info) {
                             return std::string(info.param.name);
                         });

struct Place {
    const char* name;
    GeoPoint point;
};

// Real places from JO59JW: the marker of a spot there (distance and bearing by the analysis's
// own routines, rounded to whole numbers as the analysis list shows them) and the place on
// the picture agree, within one pixel plus what the rounding of the two numbers moves the
// marker: half a kilometre along the radius and half a degree across it.
TEST(AzimuthalEquidistantMapTest, PlacesMeetTheirSpotMarkers) {
    const Place places[] = {
        {"London", {51.51, -0.13}}, {"Stockholm", {59.33, 18.07}}, {"Reykjavik", {64.15, -21.94}},
        {"Rome", {41.90, 12.50}},   {"Madrid", {40.42, -3.70}},    {"Moscow", {55.76, 37.62}},
        {"Tromso", {69.65, 18.96}}, {"Athens", {37.98, 23.73}},    {"Longyearbyen", {78.22, 15.65}},
        {"Nuuk", {64.18, -51.72}},
    };
    const GeoPoint centre = locatorCentre("JO59JW");
    const AzimuthalEquidistantMap map = mapAround(centre);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const double d = GreatCircleDistance(centre.latDeg, centre.lonDeg, place.point.latDeg,
                                             place.point.lonDeg, true);
        const double b
            = InitialBearing(centre.latDeg, centre.lonDeg, place.point.latDeg, place.point.lonDeg);
        const PixelPoint marker
            = PolarToPixel(std::int32_t(std::lround(d)), std::int32_t(std::lround(b)), mapWidthPx,
                           ComputeMapCentre(mapWidthPx, mapWidthPx));
        const MapPosition drawn = map.Forward(place.point);
        const double rPx = d / map.KmPerPixel();
        const double allowedPx = 1.0 + 0.5 / map.KmPerPixel() + rPx * 0.5 * degree;
        EXPECT_NEAR(drawn.distanceKm, d, 1e-6);
        EXPECT_LE(std::hypot(drawn.xPx - marker.x, drawn.yPx - marker.y), allowedPx)
            << "drawn at " << drawn.xPx << ", " << drawn.yPx << "; marker at " << marker.x << ", "
            << marker.y;
    }
}

// Every pixel of the square, the far corners included, maps back to itself.
TEST(AzimuthalEquidistantMapTest, InverseUndoesForward) {
    for (const char* locator : {"JO59JW", "FN42LI", "RR99XX", "AA00AA"}) {
        SCOPED_TRACE(locator);
        const AzimuthalEquidistantMap map = mapAround(locatorCentre(locator));
        for (int y = 0; y < mapWidthPx; y += 32) {
            for (int x = 0; x < mapWidthPx; x += 32) {
                const MapPosition back = map.Forward(map.Inverse(x, y));
                ASSERT_NEAR(back.xPx, x, 1e-6) << "pixel " << x << ", " << y;
                ASSERT_NEAR(back.yPx, y, 1e-6) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST(AzimuthalEquidistantMapTest, InverseGivesNormalisedLongitudes) {
    // From a centre next to the antimeridian, the eastern half of the map lies past it.
    const AzimuthalEquidistantMap map = mapAround(locatorCentre("RR99XX"));
    for (int x = 0; x < mapWidthPx; x += 50) {
        const GeoPoint p = map.Inverse(x, 352);
        EXPECT_GE(p.lonDeg, -180.0);
        EXPECT_LT(p.lonDeg, 180.0);
        EXPECT_GE(p.latDeg, -90.0);
        EXPECT_LE(p.latDeg, 90.0);
    }
}

struct RadiusCase {
    const char* name;
    const char* centreLocator;
    double radiusKm;
    double distanceKm;
    double bearingDeg;
};

void PrintTo(const RadiusCase& c, std::ostream* out) {
    *out << c.name << " (" << c.distanceKm << " km at " << c.bearingDeg << " deg from "
         << c.centreLocator << ", radius " << c.radiusKm << " km)";
}

class ProjectionAtRadius : public testing::TestWithParam<RadiusCase> { };

// At any radius a place at distance d and bearing b lies d / k pixels from the centre pixel in
// the direction b, with k = radius / (705 × 0.5) km per pixel.
TEST_P(ProjectionAtRadius, PlacesLieAtTheirScaledDistance) {
    const RadiusCase& c = GetParam();
    const GeoPoint centre = locatorCentre(c.centreLocator);
    const AzimuthalEquidistantMap map(centre, mapWidthPx, ComputeMapCentre(mapWidthPx, mapWidthPx),
                                      c.radiusKm);
    const double kmPerPixel = c.radiusKm / (mapWidthPx * 0.5);
    EXPECT_DOUBLE_EQ(map.KmPerPixel(), kmPerPixel);
    const MapPosition drawn = map.Forward(destination(centre, c.distanceKm, c.bearingDeg));
    const double rPx = c.distanceKm / kmPerPixel;
    EXPECT_NEAR(drawn.distanceKm, c.distanceKm, 1e-6);
    EXPECT_NEAR(drawn.xPx, 352.0 + rPx * std::sin(c.bearingDeg * degree), 1e-6);
    EXPECT_NEAR(drawn.yPx, 352.0 - rPx * std::cos(c.bearingDeg * degree), 1e-6);
}

const RadiusCase radiusCases[] = {
    {"SixThousandRimNorth", "JO59JW", 6000.0, 6000.0, 0.0},
    {"SixThousand1000East", "JO59JW", 6000.0, 1000.0, 90.0},
    {"SixThousandDx", "JO59JW", 6000.0, 5920.0, 287.0},
    {"TenThousandRimEast", "FN31PR", 10000.0, 10000.0, 90.0},
    {"TenThousand1000East", "FN31PR", 10000.0, 1000.0, 90.0},
    {"TenThousandCorner", "FN31PR", 10000.0, 14142.0, 225.0},
    {"EarthHalfWay", "JO59JW", EarthMapRadiusKm, 10007.5, 120.0},
    {"Earth1000East", "JO59JW", EarthMapRadiusKm, 1000.0, 90.0},
    {"EarthNearTheAntipode", "JO59JW", EarthMapRadiusKm, 20000.0, 200.0},
    {"EarthJustShortOfTheRim", "QF56OD", EarthMapRadiusKm, 20014.0, 333.0},
    {"ThreeThousandAsBefore", "JO59JW", 3000.0, 3000.0, 270.0},
};

INSTANTIATE_TEST_SUITE_P(Radii, ProjectionAtRadius, testing::ValuesIn(radiusCases),
                         [](const testing::TestParamInfo<RadiusCase>& info) {
                             return std::string(info.param.name);
                         });

// On the whole-earth map every pixel of the disc maps back to itself, up to the rim where the
// antipode lies; the corners beyond it show no place.
TEST(AzimuthalEquidistantMapTest, WholeEarthInverseUndoesForward) {
    for (const char* locator : {"JO59JW", "FN31PR", "AA00AA", "RE78IR"}) {
        SCOPED_TRACE(locator);
        const AzimuthalEquidistantMap map(locatorCentre(locator), mapWidthPx,
                                          ComputeMapCentre(mapWidthPx, mapWidthPx),
                                          EarthMapRadiusKm);
        int onEarth = 0;
        for (int y = 0; y < mapWidthPx; y += 8) {
            for (int x = 0; x < mapWidthPx; x += 8) {
                if (!map.IsOnEarth(x, y))
                    continue;
                ++onEarth;
                const MapPosition back = map.Forward(map.Inverse(x, y));
                ASSERT_NEAR(back.xPx, x, 1e-6) << "pixel " << x << ", " << y;
                ASSERT_NEAR(back.yPx, y, 1e-6) << "pixel " << x << ", " << y;
            }
        }
        // The disc holds π / 4 of the square.
        EXPECT_NEAR(onEarth / (89.0 * 89.0), std::numbers::pi / 4.0, 0.02);
    }
}

TEST(AzimuthalEquidistantMapTest, IsOnEarthUpToTheAntipode) {
    const struct {
        const char* name;
        double radiusKm;
        double xPx;
        double yPx;
        bool onEarth;
    } cases[] = {
        {"EarthCentre", EarthMapRadiusKm, 352.0, 352.0, true},
        {"EarthLastPixelWest", EarthMapRadiusKm, 0.0, 352.0, true},
        {"EarthAtTheRim", EarthMapRadiusKm, 352.0 - 352.499, 352.0, true},
        {"EarthPastTheRim", EarthMapRadiusKm, 352.0 - 352.6, 352.0, false},
        {"EarthCorner", EarthMapRadiusKm, 0.0, 0.0, false},
        {"ThreeThousandCorner", 3000.0, 704.0, 704.0, true},
        {"TenThousandCorner", 10000.0, 0.0, 704.0, true},
        {"FifteenThousandCorner", 15000.0, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AzimuthalEquidistantMap map(locatorCentre("JO59JW"), mapWidthPx,
                                          ComputeMapCentre(mapWidthPx, mapWidthPx), c.radiusKm);
        EXPECT_EQ(map.IsOnEarth(c.xPx, c.yPx), c.onEarth);
    }
}

TEST(AzimuthalEquidistantMapTest, AntipodeLiesDueSouthHalfTheWorldAway) {
    const GeoPoint centre{59.9375, 10.791666};
    const MapPosition antipode = mapAround(centre).Forward({-centre.latDeg, centre.lonDeg - 180.0});
    EXPECT_NEAR(antipode.distanceKm, EarthRadiusKm * std::numbers::pi, 1e-6);
    EXPECT_NEAR(antipode.xPx, 352.0, 1e-6);
    EXPECT_GT(antipode.yPx, 352.0);
}

} // namespace
