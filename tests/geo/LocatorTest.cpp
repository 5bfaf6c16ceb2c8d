#include "geo/Locator.h"

#include "text/ConversionError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LocatorCase {
    const char* name;
    const char* locator;
    double longitudeDeg;
    double latitudeDeg;
};

// Every digit of the reference values is given, so they are compared exactly.
const LocatorCase locatorCases[] = {
    {"Oslo", "JO59JW", 10.79166666790843, 59.9375000204891},
    {"LowerCase", "jo59jw", 10.79166666790843, 59.9375000204891},
    {"OneSubSquareNorth", "JO59JX", 10.79166666790843, 59.97916664741933},
    {"London", "IO91WM", -0.1249999987582271, 51.520833333954215},
    {"Boston", "FN42LI", -71.0416666654249, 42.354166677221656},
    {"SouthWestCorner", "AA00AA", -179.95833333209157, -89.97916666604578},
    {"NorthEastCorner", "RR99XX", 179.95833333457512, 89.97916664741933},
    {"LettersBeyondRange", "ZZ99ZZ", 340.1250000012418, 170.06249996088445},
    {"DigitAtLetterPosition", "1A00AA", -199.95833333209157, -89.97916666604578},
    {"TooLong", "JO59JW12", -1.0, -1.0},
    {"Empty", "", -1.0, -1.0},
    {"FiveCharacters", "JO59J", -1.0, -1.0},
    {"TwoCharacters", "JO", -1.0, -1.0},
    // Four characters decode to the centre of the square.
    {"SquareBoston", "FN42", -71.0, 42.5},
    {"SquareDenmark", "JO31", 7.0, 51.5},
    {"SquareLowerCase", "jo31", 7.0, 51.5},
    {"SquareSouthWest", "AA00", -179.0, -89.5},
    {"SquareNorthEast", "RR99", 179.0, 89.5},
    {"SquareDigitAtLetterPosition", "1A00", -199.0, -89.5},
};

class LocatorDecoding : public testing::TestWithParam<LocatorCase> { };

TEST_P(LocatorDecoding, GivesReferenceCoordinates) {
    const LocatorCase& c = GetParam();
    EXPECT_EQ(LocatorToDegrees(c.locator, false), c.longitudeDeg);
    EXPECT_EQ(LocatorToDegrees(c.locator, true), c.latitudeDeg);
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorDecoding, testing::ValuesIn(locatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocatorSubSquare, NorthStepIsNotExactlyOneTwentyFourth) {
    EXPECT_EQ(LocatorToDegrees("JO59JX", true) - LocatorToDegrees("JO59JW", true),
              0.041666626930236816);
}

struct BadDigitCase {
    const char* name;
    const char* locator;
    bool latitude;
    const char* message;
};

const BadDigitCase badDigitCases[] = {
    {"LetterAtLongitudeDigit", "JOA9JW", false, "\"A\" is an invalid integer"},
    {"LetterAtLatitudeDigit", "JO5AJW", true, "\"A\" is an invalid integer"},
    {"BlankAtLatitudeDigit", "JO5 JW", true, "\" \" is an invalid integer"},
    {"SignAtLongitudeDigit", "JO+9JW", false, "\"+\" is an invalid integer"},
    {"SquareLetterAtDigit", "JOA9", false, "\"A\" is an invalid integer"},
    {"SquareBlankAtLatitudeDigit", "JO3 ", true, "\" \" is an invalid integer"},
};

class LocatorBadDigit : public testing::TestWithParam<BadDigitCase> { };

TEST_P(LocatorBadDigit, FailsWithTheCharacter) {
    const BadDigitCase& c = GetParam();
    try {
        (void)LocatorToDegrees(c.locator, c.latitude);
        FAIL() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorBadDigit, testing::ValuesIn(badDigitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocatorBadDigit, OtherCoordinateIsUnaffected) {
    // Only the three positions of the requested coordinate are read.
    EXPECT_EQ(LocatorToDegrees("JOA9JW", true), 59.9375000204891);
    EXPECT_EQ(LocatorToDegrees("JO5AJW", false), 10.79166666790843);
    EXPECT_EQ(LocatorToDegrees("JOA1", true), 51.5);
}

} // namespace
