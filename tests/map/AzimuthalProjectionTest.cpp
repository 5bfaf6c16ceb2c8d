#include "map/AzimuthalProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr std::int32_t MapSizePx = 705;

struct CentreCase {
    const char* name;
    std::int32_t widthPx;
    std::int32_t heightPx;
    MapCentre centre;
};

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
    EXPECT_EQ(PolarToPixel(c.distanceKm, c.bearingDeg, MapSizePx, centre), c.point);
}

INSTANTIATE_TEST_SUITE_P(Table, PolarToPixelProjection, testing::ValuesIn(projectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolarToPixelProjection, CentreDistancesForEveryBearing) {
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    for (std::int32_t bearing = 0; bearing <= 360; ++bearing) {
        SCOPED_TRACE(bearing);
        EXPECT_EQ(PolarToPixel(0, bearing, MapSizePx, centre), (PixelPoint{352, 352}));
        EXPECT_EQ(PolarToPixel(-1, bearing, MapSizePx, centre), (PixelPoint{352, 352}));
    }
}

TEST(PolarToPixelProjection, QuadrantsAgreeWithClosedForm) {
    // Away from rounding halves the quadrant rows equal x = cx + r sin b, y = cy - r cos b.
    const MapCentre centre = ComputeMapCentre(MapSizePx, MapSizePx);
    for (std::int32_t bearing = 0; bearing <= 360; bearing += 7) {
        SCOPED_TRACE(bearing);
        const double r = 1234 / (3000 / (MapSizePx * 0.5));
        const double b = bearing * 0.017453292519943295;
        const PixelPoint p = PolarToPixel(1234, bearing, MapSizePx, centre);
        EXPECT_NEAR(p.x, 352 + r * std::sin(b), 0.5 + 1e-9);
        EXPECT_NEAR(p.y, 352 - r * std::cos(b), 0.5 + 1e-9);
    }
}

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
    EXPECT_EQ(PolarToPixel(3000, 180, 300, centre), (PixelPoint{150, 300}));
}

} // namespace
