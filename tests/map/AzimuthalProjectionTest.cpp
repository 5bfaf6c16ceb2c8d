// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/AzimuthalProjection.h"
#include "map/MapRadius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks how a distance and bearing from the map's middle become a pixel. ComputeMapCentre gives
// the middle from the map size, and PolarToPixel takes that centre with the width and a radius in
// kilometres that falls on the rim. The tables fix exact pixels, while the sweeps compare with the
// plain sine and cosine formula to within the half pixel of rounding. An odd size such as 705 puts
// the rim at 352.5 pixels, so the rounding of halves matters in many rows.
constexpr std::int32_t MapSizePx = 705;

struct CentreCase {
    const char* name;
    std::int32_t widthPx;
    std::int32_t heightPx;
    MapCentre centre;
};

// The odd sizes show that the two coordinates treat a half differently: x drops it and y rounds it
// to the even number. For 703 the half is 351.5, giving x 351 and y 352; for 3 it is 1.5, giving 1
// and 2. Using one formula for both would break these rows.
const CentreCase centreCases[] = {
    {"Map705", 705, 705, {352, 352}}, {"Map703", 703, 703, {351, 352}},
    {"Map704", 704, 704, {352, 352}}, {"Map1", 1, 1, {0, 0}},
    {"Map3", 3, 3, {1, 2}},           {"WideMap", 800, 600, {400, 300}},
};

class MapCentreComputation : public testing::TestWithParam<CentreCase> { };

TEST_P(MapCentreComputation, UsesEachFormula) {
    const CentreCase& c = GetParam();
    const MapCentre centre = ComputeMapCentre(c.widthPx, c.heightPx);
    EXPECT_EQ(centre.MapCentreX, c.centre.MapCentreX);
    EXPECT_EQ(centre.MapCentreY, c.centre.MapCentreY);
}

INSTANTIATE_TEST_SUITE_P(Table, MapCentreComputation, testing::ValuesIn(centreCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProjectionCase {
    const char* name;
    std::int32_t distanceKm;
    std::int32_t bearingDeg;
    PixelPoint point;
};

// At 705 pixels, 1000 km is 1000 × 352.5 / 3000 = 117.5 pixels, which rounds to the even 118: east
// is 352 + 118 = 470 and north is 352 - 118 = 234. A distance past the rim runs off the map (4000
// km is 470 pixels, so y = -118), and a negative one goes the opposite way.
const ProjectionCase projectionCases[] = {
    {"Centre", 0, 0, {352, 352}},
    {"North1000", 1000, 0, {352, 234}},
    {"NorthEast1000", 1000, 45, {435, 269}},
    {"East1000", 1000, 90, {470, 352}},
    {"South1000", 1000, 180, {352, 470}},
    {"West1000", 1000, 270, {234, 352}},
    {"FullTurn1000", 1000, 360, {352, 234}},
    {"Bearing30At500", 500, 30, {381, 301}},
    {"Bearing135At1500", 1500, 135, {477, 477}},
    {"Bearing200At2000", 2000, 200, {272, 573}},
    {"Bearing300At2500", 2500, 300, {98, 205}},
    {"EdgeNorth", 3000, 0, {352, 0}},
    {"EdgeEast", 3000, 90, {704, 352}},
    {"EdgeSouth", 3000, 180, {352, 704}},
    {"EdgeWest", 3000, 270, {0, 352}},
    {"BeyondEdgeNotClamped", 4000, 0, {352, -118}},
    {"NegativeDistanceMirrors", -100, 0, {352, 364}},
};

class PolarToPixelProjection : public testing::TestWithParam<ProjectionCase> { };

TEST_P(PolarToPixelProjection, GivesPoint) {
    const ProjectionCase& c = GetParam();
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    // The radius is left out here, so these rows also fix the default.
    EXPECT_EQ(PolarToPixel(c.distanceKm, c.bearingDeg, MapSizePx, centre), c.point);
}

INSTANTIATE_TEST_SUITE_P(Table, PolarToPixelProjection, testing::ValuesIn(projectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolarToPixelProjection, CentreDistancesForEveryBearing) {
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    for (std::int32_t bearing = 0; bearing <= 360; ++bearing) {
        SCOPED_TRACE(bearing);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(PolarToPixel(0, bearing, MapSizePx, centre), (PixelPoint{352, 352}));
        // One kilometre is about 0.12 pixel, so even a negative distance this small must round to
        // the centre.
        EXPECT_EQ(PolarToPixel(-1, bearing, MapSizePx, centre), (PixelPoint{352, 352}));
    }
}

TEST(PolarToPixelProjection, QuadrantsAgreeWithClosedForm) {
    // Away from rounding halves the quadrant rows equal x = cx + r sin b, y = cy - r cos b.
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    for (std::int32_t bearing = 0; bearing <= 360; bearing += 7) {
        SCOPED_TRACE(bearing);
        // The scale is 3000 / 352.5 = 8.51 km per pixel, so r is about 145 pixels.
        const double r = 1234 / (3000 / (MapSizePx * 0.5));
        const double b = bearing * 0.017453292519943295;
        const PixelPoint p = PolarToPixel(1234, bearing, MapSizePx, centre);
        EXPECT_NEAR(p.x, 352 + r * std::sin(b), 0.5 + 1e-9);
        // The cosine is subtracted because y grows downwards on the map while bearing 0 points up.
        // The tolerance is the half pixel of rounding plus a little for floating-point error.
        EXPECT_NEAR(p.y, 352 - r * std::cos(b), 0.5 + 1e-9);
    }
}

// A bearing outside 0 to 360 gives the same pixel as the one a full turn away: -90 acts as 270 and
// 450 as 90.
TEST(PolarToPixelProjection, BearingsOutsideTurnUseClosedForm) {
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    EXPECT_EQ(PolarToPixel(1000, -90, MapSizePx, centre), (PixelPoint{234, 352}));
    EXPECT_EQ(PolarToPixel(1000, 450, MapSizePx, centre), (PixelPoint{470, 352}));
    EXPECT_EQ(PolarToPixel(1000, -1, MapSizePx, centre),
              PolarToPixel(1000, 359, MapSizePx, centre));
}

TEST(PolarToPixelProjection, ScaleFollowsWidth) {
    // 3000 km at half the width of a 300-pixel map: 1500 km is 75 pixels.
    const MapCentre centre = ComputeMapCentre(300, 300);
    EXPECT_EQ(PolarToPixel(1500, 90, 300, centre), (PixelPoint{225, 150}));
    // The result y = 300 is one past the last row, 299, of a 300-pixel map. The projection does
    // not clamp, so code that draws has to allow for it.
    EXPECT_EQ(PolarToPixel(3000, 180, 300, centre), (PixelPoint{150, 300}));
}

} // namespace

// The other map radii. The expected pixels are worked by hand: r = d × 352.5 / R pixels,
// rounded half to even; a rim point lies at r = 352.5, which rounds to 352.
struct RadiusCase {
    const char* name;
    double radiusKm;
    std::int32_t distanceKm;
    std::int32_t bearingDeg;
    PixelPoint point;
};

// EarthMapRadiusKm is slightly more than 20015, so the whole-kilometre rim rows fall just short of
// the rim, at 352.4985, and round down without a tie. The 6000 and 10000 km rims lie on the tie at
// 352.5 and depend on rounding to even.
const RadiusCase radiusCases[] = {
    {"Radius3000East1000", 3000.0, 1000, 90, {470, 352}},
    {"Radius6000Centre", 6000.0, 0, 0, {352, 352}},
    {"Radius6000RimNorth", 6000.0, 6000, 0, {352, 0}},
    {"Radius6000RimEast", 6000.0, 6000, 90, {704, 352}},
    {"Radius6000RimSouth", 6000.0, 6000, 180, {352, 704}},
    {"Radius6000RimWest", 6000.0, 6000, 270, {0, 352}},
    {"Radius6000East1000", 6000.0, 1000, 90, {411, 352}}, // r = 58.75
    {"Radius6000North5920", 6000.0, 5920, 0, {352, 4}}, // r = 347.8
    {"Radius6000Beyond", 6000.0, 12000, 90, {1057, 352}}, // r = 705
    {"Radius10000Centre", 10000.0, 0, 0, {352, 352}},
    {"Radius10000RimNorth", 10000.0, 10000, 0, {352, 0}},
    {"Radius10000RimEast", 10000.0, 10000, 90, {704, 352}},
    {"Radius10000RimSouth", 10000.0, 10000, 180, {352, 704}},
    {"Radius10000RimWest", 10000.0, 10000, 270, {0, 352}},
    {"Radius10000East1000", 10000.0, 1000, 90, {387, 352}}, // r = 35.25
    {"Radius10000East5920", 10000.0, 5920, 90, {561, 352}}, // r = 208.68
    {"EarthCentre", EarthMapRadiusKm, 0, 0, {352, 352}},
    {"EarthRimNorth", EarthMapRadiusKm, 20015, 0, {352, 0}}, // r = 352.4985
    {"EarthRimEast", EarthMapRadiusKm, 20015, 90, {704, 352}},
    {"EarthRimSouth", EarthMapRadiusKm, 20015, 180, {352, 704}},
    {"EarthRimWest", EarthMapRadiusKm, 20015, 270, {0, 352}},
    {"EarthEast1000", EarthMapRadiusKm, 1000, 90, {370, 352}}, // r = 17.6117
    {"EarthNorth5920", EarthMapRadiusKm, 5920, 0, {352, 248}}, // r = 104.2614
};

class PolarToPixelAtRadius : public testing::TestWithParam<RadiusCase> { };

TEST_P(PolarToPixelAtRadius, GivesPoint) {
    const RadiusCase& c = GetParam();
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    EXPECT_EQ(PolarToPixel(c.distanceKm, c.bearingDeg, MapSizePx, centre, c.radiusKm), c.point);
}

INSTANTIATE_TEST_SUITE_P(Table, PolarToPixelAtRadius, testing::ValuesIn(radiusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolarToPixelAtRadius, EveryChoiceAgreesWithClosedForm) {
    // x = cx + d (W/2) / R sin b, y = cy - d (W/2) / R cos b, in long double and without the
    // quadrants, within the half pixel of the rounding.
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    // Going through the list of choices means that a radius added to it is tested without a change
    // here.
    for (const double radiusKm : MapRadiusChoicesKm) {
        // The distances run up to 19720 km for each radius, so the smaller maps are also tested
        // far beyond their rim.
        for (std::int32_t distance = 0; distance <= 20015; distance += 493) {
            for (std::int32_t bearing = 0; bearing <= 360; bearing += 11) {
                SCOPED_TRACE(testing::Message() << radiusKm << " km, " << distance << " km at "
                                                << bearing << " degrees");
                const long double r = distance * (MapSizePx * 0.5L) / radiusKm;
                const long double b = bearing * 3.14159265358979323846264338327950288L / 180;
                const PixelPoint p = PolarToPixel(distance, bearing, MapSizePx, centre, radiusKm);
                // The margin of 1e-6 takes up the difference between the reference in long double
                // and the projection's own result, which matters where a value lies close to a
                // rounding half.
                EXPECT_NEAR(p.x, static_cast<double>(352 + r * std::sin(b)), 0.5 + 1e-6);
                EXPECT_NEAR(p.y, static_cast<double>(352 - r * std::cos(b)), 0.5 + 1e-6);
            }
        }
    }
}

TEST(PolarToPixelAtRadius, DefaultRadiusIsThe3000KmMap) {
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    // The same table runs again with the radius given as 3000.0, so the default and the explicit
    // call cannot drift apart unnoticed.
    for (const ProjectionCase& c : projectionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PolarToPixel(c.distanceKm, c.bearingDeg, MapSizePx, centre, 3000.0), c.point);
    }
}
