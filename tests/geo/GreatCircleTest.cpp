// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/GreatCircle.h"
#include "geo/Locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks great-circle distance and initial bearing against tables of reference values, at the
// range limits and at degenerate points, then holds the combined distance-and-bearing call to the
// two single functions bit for bit. Each table feeds one parameterised test, and the case name
// becomes part of the test name. Many points come from locators by way of centreOf, so a change in
// locator decoding also moves the results here. A distance of -1 stands for a refused coordinate
// and a bearing of -1 for identical points.
struct Point {
    double latitudeDeg;
    double longitudeDeg;
};

// The flag picks the coordinate: true for latitude, false for longitude. Table rows call this
// while the arrays are initialised, before main, so a locator with a letter at a digit position
// would raise ConversionError there and end the program before a test runs.
Point centreOf(const char* locator) {
    return {LocatorToDegrees(locator, true), LocatorToDegrees(locator, false)};
}

struct PathCase {
    const char* name;
    Point start;
    Point end;
    double distanceKm;
    double distanceMiles;
    double bearingDeg;
};

// Reference values are given to three decimals.
constexpr double distanceToleranceKm = 0.0005;
constexpr double distanceToleranceMiles = 0.0005;
constexpr double bearingToleranceDeg = 0.0005;

const PathCase pathCases[] = {
    {"OsloToLondon", centreOf("JO59JW"), centreOf("IO91WM"), 1155.804, 718.182, 220.778},
    {"LondonToOslo", centreOf("IO91WM"), centreOf("JO59JW"), 1155.804, 718.182, 31.723},
    {"OsloToKP20LE", centreOf("JO59JW"), centreOf("KP20LE"), 785.123, 487.852, 81.839},
    {"OsloToBoston", centreOf("JO59JW"), centreOf("FN42LI"), 5618.707, 3491.296, 288.632},
    {"OsloToPM95VQ", centreOf("JO59JW"), centreOf("PM95VQ"), 8405.372, 5222.846, 40.670},
    {"OsloToQF56OD", centreOf("JO59JW"), centreOf("QF56OD"), 15944.771, 9907.602, 62.551},
    {"OneSubSquareNorth", centreOf("JO59JW"), centreOf("JO59JX"), 4.633, 2.879, 0.000},
    {"IdenticalPoints", centreOf("JO59JW"), centreOf("JO59JW"), 0.0, 0.0, -1.0},
    {"ToMinusOneMinusOne", centreOf("JO59JW"), {-1.0, -1.0}, 6852.726, 4258.078, 193.428},
    {"OutOfRangeEnd", centreOf("JO59JW"), centreOf("ZZ99ZZ"), -1.0, -1.0, 31.503},
    {"DueNorth", {10.0, 20.0}, {30.0, 20.0}, 2223.8985, 1381.8638, 0.0},
    {"DueSouth", {30.0, 20.0}, {10.0, 20.0}, 2223.8985, 1381.8638, 180.0},
};

class GreatCirclePath : public testing::TestWithParam<PathCase> { };

TEST_P(GreatCirclePath, GivesReferenceDistanceAndBearing) {
    const PathCase& c = GetParam();
    const Point& p = c.start;
    const Point& q = c.end;
    EXPECT_NEAR(
        GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, true),
        c.distanceKm, distanceToleranceKm);
    EXPECT_NEAR(
        GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, false),
        c.distanceMiles, distanceToleranceMiles);
    // The comparison is linear, not modulo 360, so a due-north row passes only if the result comes
    // out at the end of the scale that the table names.
    EXPECT_NEAR(InitialBearing(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg),
                c.bearingDeg, bearingToleranceDeg);
}

// GoogleTest needs these names to be unique within the table and made of letters, digits or
// underscores, so a case name may hold no blank or hyphen.
INSTANTIATE_TEST_SUITE_P(Table, GreatCirclePath, testing::ValuesIn(pathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GreatCircleDistance, MilesAreKilometresTimesFactor) {
    const Point p = centreOf("JO59JW");
    const Point q = centreOf("IO91WM");
    const double km
        = GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, true);
    // Exact equality requires miles to be the finished kilometre value times 0.62137 (1155.804 km
    // gives 718.182); another order of the arithmetic could differ in the last bit.
    EXPECT_EQ(
        GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, false),
        km * 0.62137);
}

struct BoundCase {
    const char* name;
    double lat1;
    double lon1;
    double lat2;
    double lon2;
    bool accepted;
};

// The limits of 90 and 180 degrees themselves are accepted and one ten-millionth of a degree more
// is refused. NaN compares false with everything, so a range check has to be written so that a
// failed comparison refuses the value.
const BoundCase boundCases[] = {
    {"NorthPoleStart", 90.0, 0.0, 0.0, 0.0, true},
    {"SouthPoleEnd", 0.0, 0.0, -90.0, 0.0, true},
    {"DateLineEastStart", 0.0, 180.0, 0.0, 0.0, true},
    {"DateLineWestEnd", 0.0, 0.0, 0.0, -180.0, true},
    {"StartLatitudeAbove", 90.0000001, 0.0, 0.0, 0.0, false},
    {"StartLatitudeBelow", -90.0000001, 0.0, 0.0, 0.0, false},
    {"StartLongitudeAbove", 0.0, 180.0000001, 0.0, 0.0, false},
    {"EndLatitudeAbove", 0.0, 0.0, 90.0000001, 0.0, false},
    {"EndLongitudeBelow", 0.0, 0.0, 0.0, -180.0000001, false},
    {"NotANumber", 0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN(), false},
};

class GreatCircleBounds : public testing::TestWithParam<BoundCase> { };

TEST_P(GreatCircleBounds, AreInclusive) {
    const BoundCase& c = GetParam();
    const double km = GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2, true);
    if (c.accepted)
        EXPECT_GE(km, 0.0);
    else
        EXPECT_EQ(km, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, GreatCircleBounds, testing::ValuesIn(boundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Latitude 100 is beyond the limit that makes the distance -1, yet the bearing is worked out as if
// the meridian ran on over the pole. This plain TEST can share the suite name because the
// parameterised suite is registered with the prefix Table/.
TEST(GreatCircleBounds, BearingChecksNoRange) {
    EXPECT_NEAR(InitialBearing(0.0, 0.0, 100.0, 0.0), 0.0, bearingToleranceDeg);
}

// Degenerate inputs where s reaches ±1 or the divisors of the bearing become 0.
struct DegenerateCase {
    const char* name;
    Point start;
    Point end;
    double distanceKm;
    // For the antipodal rows this value is not compared, since any direction leads to the
    // antipode.
    double bearingDeg;
};

constexpr double Pi = 3.141592653589793;

// The distances are parts of the half circumference 6371 × π = 20015.087 km: a quarter circle is
// 10007.543 km and 10 degrees are 1111.949 km. The east and west rows differ only in the sign of
// the longitude difference, which must turn 90 into 270.
const DegenerateCase degenerateCases[] = {
    // Identical points: s comes out as 1, one step below (a tiny distance) or one step above
    // (clamped to 1, distance 0).
    {"IdenticalOslo",
     {59.9375000204891, 10.79166666790843},
     {59.9375000204891, 10.79166666790843},
     0.0,
     -1.0},
    {"IdenticalLondon",
     {51.520833333954215, -0.1249999987582271},
     {51.520833333954215, -0.1249999987582271},
     0.0,
     -1.0},
    {"IdenticalCosineAboveOne",
     {-89.180800000000005, -178.46080000000001},
     {-89.180800000000005, -178.46080000000001},
     0.0,
     -1.0},
    {"AntipodesOnEquator", {0.0, 0.0}, {0.0, 180.0}, 6371.0 * Pi, 90.0},
    {"AntipodesOblique", {45.0, 45.0}, {-45.0, -135.0}, 6371.0 * Pi, 180.0},
    {"PoleToPole", {90.0, 0.0}, {-90.0, 0.0}, 6371.0 * Pi, 180.0},
    // Here the cosine s of the angular distance comes out as exactly 0.
    {"QuarterCircleSouth", {2.1, 0.0}, {2.1 - 90.0, 0.0}, 6371.0 * Pi / 2, 180.0},
    {"EquatorQuarterEast", {0.0, 0.0}, {0.0, 90.0}, 6371.0 * Pi / 2, 90.0},
    {"EquatorQuarterWest", {0.0, 0.0}, {0.0, -90.0}, 6371.0 * Pi / 2, 270.0},
    {"EquatorEast", {0.0, 10.0}, {0.0, 20.0}, 6371.0 * Pi / 18, 90.0},
    {"EquatorWest", {0.0, 20.0}, {0.0, 10.0}, 6371.0 * Pi / 18, 270.0},
};

class GreatCircleDegenerate : public testing::TestWithParam<DegenerateCase> { };

TEST_P(GreatCircleDegenerate, HasDefinedResult) {
    const DegenerateCase& c = GetParam();
    const Point& p = c.start;
    const Point& q = c.end;
    // s one step below 1 leaves under 0.0001 km; no NaN anywhere.
    const double km
        = GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, true);
    EXPECT_FALSE(std::isnan(km));
    // With s one step below 1 (1 - 1.1e-16) the angle is about sqrt(2.2e-16) = 1.49e-8 radian, or
    // 0.000095 km, just inside this tolerance.
    EXPECT_NEAR(km, c.distanceKm, 0.0001);
    const double bearing
        = InitialBearing(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg);
    EXPECT_FALSE(std::isnan(bearing));
    // Antipodal bearings are not unique; a tolerance of 1e-6 degree otherwise.
    if (c.distanceKm != 6371.0 * Pi) {
        // The condition above can compare doubles exactly because the antipodal rows are written
        // with the same expression, 6371.0 * Pi.
        EXPECT_NEAR(bearing, c.bearingDeg, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GreatCircleDegenerate, testing::ValuesIn(degenerateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GreatCircleDegenerate, ClampedCosineGivesExactEnds) {
    // Unclamped, s is 1.0000000000000002 here and the square root has no real value.
    EXPECT_EQ(GreatCircleDistance(-89.180800000000005, -178.46080000000001, -89.180800000000005,
                                  -178.46080000000001, true),
              0.0);
    EXPECT_EQ(GreatCircleDistance(0.0, 0.0, 0.0, 180.0, true), 6371.0 * Pi);
    EXPECT_EQ(GreatCircleDistance(90.0, 0.0, -90.0, 0.0, true), 6371.0 * Pi);
}

// The meridians lie 180 degrees apart and the short way crosses the pole (30 + 40 = 70 degrees of
// arc), so both bearings are due north. Rounding decides whether north comes out near 0 or near
// 360, and callers must take either.
TEST(InitialBearingOppositeMeridian, DueNorthMayBeThreeSixty) {
    EXPECT_NEAR(InitialBearing(60.0, 10.0, 50.0, -170.0), 360.0, bearingToleranceDeg);
    const double other = InitialBearing(60.0, -170.0, 50.0, 10.0);
    EXPECT_GE(other, 0.0);
    EXPECT_LT(other, 0.5);
}

/// Whether two doubles are the same bits (a NaN equal to the same NaN).
bool sameBits(double a, double b) {
    // Unlike ==, this also tells -0.0 from 0.0.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// GreatCircleDistanceAndBearing against the two single functions, bit for bit.
void expectSharedTrigonometrySame(const Point& p, const Point& q) {
    // The start is prepared apart from the end so that its part can be reused. A rearranged
    // formula on either side fails here even if it is off by a single last bit.
    const DistanceAndBearing both = GreatCircleDistanceAndBearing(
        PrepareGreatCircleStart(p.latitudeDeg, p.longitudeDeg), q.latitudeDeg, q.longitudeDeg);
    const double km
        = GreatCircleDistance(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg, true);
    const double bearing
        = InitialBearing(p.latitudeDeg, p.longitudeDeg, q.latitudeDeg, q.longitudeDeg);
    EXPECT_TRUE(sameBits(both.distanceKm, km)) << both.distanceKm << " against " << km;
    EXPECT_TRUE(sameBits(both.bearing, bearing)) << both.bearing << " against " << bearing;
}

struct PairCase {
    const char* name;
    Point start;
    Point end;
};

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// No expected values are needed, as the single functions are the reference. The rows aim at the
// special paths: {95, 200} twice is both out of range and identical, so the order of those checks
// shows, and MinusZero has points that are equal but differ in their bits.
const PairCase pairCases[] = {
    {"OsloToLondon", centreOf("JO59JW"), centreOf("IO91WM")},
    {"Identical", centreOf("JO59JW"), centreOf("JO59JW")},
    {"IdenticalCosineAboveOne",
     {-89.180800000000005, -178.46080000000001},
     {-89.180800000000005, -178.46080000000001}},
    {"ToMinusOneMinusOne", centreOf("JO59JW"), {-1.0, -1.0}},
    {"OutOfRangeEnd", centreOf("JO59JW"), centreOf("ZZ99ZZ")},
    {"OutOfRangeStart", centreOf("ZZ99ZZ"), centreOf("JO59JW")},
    {"OutOfRangeIdentical", {95.0, 200.0}, {95.0, 200.0}},
    {"AntipodesOnEquator", {0.0, 0.0}, {0.0, 180.0}},
    {"PoleToPole", {90.0, 0.0}, {-90.0, 0.0}},
    {"QuarterCircleSouth", {2.1, 0.0}, {2.1 - 90.0, 0.0}},
    {"EquatorQuarterWest", {0.0, 0.0}, {0.0, -90.0}},
    {"DueNorth", {10.0, 20.0}, {30.0, 20.0}},
    {"OppositeMeridian", {60.0, 10.0}, {50.0, -170.0}},
    {"NanEnd", {10.0, 20.0}, {Nan, 20.0}},
    {"NanStart", {Nan, Nan}, {10.0, 20.0}},
    {"InfiniteEnd", {10.0, 20.0}, {10.0, Inf}},
    {"MinusZero", {-0.0, -0.0}, {0.0, 0.0}},
};

class GreatCircleSharedTrigonometry : public testing::TestWithParam<PairCase> { };

TEST_P(GreatCircleSharedTrigonometry, SameAsSingleFunctions) {
    expectSharedTrigonometrySame(GetParam().start, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Table, GreatCircleSharedTrigonometry, testing::ValuesIn(pairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GreatCircleSharedTrigonometry, SameOverLocatorGrid) {
    // Squares and sub-squares over the whole globe, both ways.
    std::vector<std::string> locators;
    // The steps give 6 longitude letters (A to P) and 9 latitude letters (A to Q), so 54 fields
    // with two locators each: 108 locators and 11664 ordered pairs. Pairs of a locator with itself
    // are among them.
    for (char field = 'A'; field <= 'R'; field += 3) {
        for (char row = 'A'; row <= 'R'; row += 2) {
            locators.push_back({field, row, '5', '0'});
            locators.push_back({field, row, '0', '9', 'X', 'A'});
        }
    }
    for (const std::string& from : locators) {
        for (const std::string& to : locators) {
            SCOPED_TRACE(from + " to " + to);
            expectSharedTrigonometrySame(centreOf(from.c_str()), centreOf(to.c_str()));
        }
    }
}

} // namespace
