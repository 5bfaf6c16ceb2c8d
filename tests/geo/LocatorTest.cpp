// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/Locator.h"

#include "text/ConversionError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks the decoding of Maidenhead locators at three levels of strictness. LocatorToDegrees takes
// letters by their index even when the result is off the earth, gives -1 for a wrong length and
// raises ConversionError for a bad digit. LocatorToPoint builds on the same coordinates but gives
// nothing for a wrong length or a place off the earth, and IsLocator just answers whether the text
// keeps to the letter and digit ranges. The tables overlap on purpose, so one text can be followed
// through all three.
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
    // Four characters decode to the centre of the square's sub-square LL: the same digits as
    // the six-character locator ending in LL (FN42LL, JO31LL, ...).
    {"SquareBoston", "FN42", -71.0416666654249, 42.479166677221656},
    {"SquareDenmark", "JO31", 6.958333334575087, 51.479166677221656},
    {"SquareLowerCase", "jo31", 6.958333334575087, 51.479166677221656},
    {"SquareSouthWest", "AA00", -179.0416666654249, -89.52083332277834},
    {"SquareNorthEast", "RR99", 178.95833333457512, 89.47916667722166},
    {"SquareDigitAtLetterPosition", "1A00", -199.0416666654249, -89.52083332277834},
};

class LocatorDecoding : public testing::TestWithParam<LocatorCase> { };

// JO59JW by hand: longitude 9 × 20 - 180 + 5 × 2 + 9 × 5/60 + 1/24 = 10.791667, latitude 14 × 10 -
// 90 + 9 + 22 × 2.5/60 + 1/48 = 59.9375. The expected values differ from this in the later
// decimals, and the exact comparison holds those too. A digit in a letter's place counts as index
// -1: 1A00AA starts at -1 × 20 - 180 = -200.
TEST_P(LocatorDecoding, GivesReferenceCoordinates) {
    const LocatorCase& c = GetParam();
    EXPECT_EQ(LocatorToDegrees(c.locator, false), c.longitudeDeg);
    EXPECT_EQ(LocatorToDegrees(c.locator, true), c.latitudeDeg);
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorDecoding, testing::ValuesIn(locatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SquareCase {
    const char* name;
    const char* square;
    double westEdgeDeg; ///< the square's west edge
    double southEdgeDeg; ///< the square's south edge
};

// The corner follows from the letters and digits alone: FN42 has its west edge at 5 × 20 - 180 + 4
// × 2 = -72 and its south edge at 13 × 10 - 90 + 2 = 42.
const SquareCase squareCases[] = {
    {"Boston", "FN42", -72.0, 42.0},    {"Denmark", "JO31", 6.0, 51.0},
    {"LowerCase", "en35", -94.0, 45.0}, {"SouthWest", "AA00", -180.0, -90.0},
    {"NorthEast", "RR99", 178.0, 89.0},
};

class LocatorSquare : public testing::TestWithParam<SquareCase> { };

// The spot database places a four-character locator as if "LL" were appended: 11 sub-squares
// east and north of the square's corner, at that sub-square's centre.
TEST_P(LocatorSquare, IsTheCentreOfItsSubSquareLL) {
    const SquareCase& c = GetParam();
    const std::string subSquare = std::string(c.square) + "LL";
    // Exact equality means the short form has to yield the same doubles as the long one, not just
    // a place nearby.
    EXPECT_EQ(LocatorToDegrees(c.square, false), LocatorToDegrees(subSquare, false));
    EXPECT_EQ(LocatorToDegrees(c.square, true), LocatorToDegrees(subSquare, true));
    // 11 × 5/60 + 1/24 degree east and 11 × 2.5/60 + 1/48 degree north of the corner; the
    // tables' single-precision offsets stay within 1e-7 degree (about a centimetre).
    EXPECT_NEAR(LocatorToDegrees(c.square, false), c.westEdgeDeg + 11 * 5 / 60.0 + 1 / 24.0, 1e-7);
    // For JO31 this is 51 + 0.458333 + 0.020833 = 51.479167, about 1e-8 from the decoded value.
    // The divisors must stay floating point, since 1 / 48 in integers is 0.
    EXPECT_NEAR(LocatorToDegrees(c.square, true), c.southEdgeDeg + 11 * 2.5 / 60.0 + 1 / 48.0,
                1e-7);
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorSquare, testing::ValuesIn(squareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The step is about 4e-8 degree short of 1/24. Replacing the offsets by computed fractions would
// fail here and in the exact tables.
TEST(LocatorSubSquare, NorthStepIsNotExactlyOneTwentyFourth) {
    EXPECT_EQ(LocatorToDegrees("JO59JX", true) - LocatorToDegrees("JO59JW", true),
              0.041666626930236816);
}

struct BadDigitCase {
    const char* name;
    const char* locator;
    // Chooses the coordinate to ask for, which has to be the one whose digit is bad; the other
    // would decode without an error.
    bool latitude;
    const char* message;
};

// The message quotes the single character and not the locator, because each digit is converted by
// itself. A lone blank or plus sign fails as well: an integer text may begin with either, but a
// digit must follow.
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
        // Reached only when nothing was raised. The try block is used instead of EXPECT_THROW
        // because the message has to be compared too.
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
    // Longitude reads characters 1, 3 and 5, here J, 5 and J, so the A at position 4 goes unseen.
    EXPECT_EQ(LocatorToDegrees("JO5AJW", false), 10.79166666790843);
    // The same holds for four characters: O, 1 and the implied sub-square letter L give the
    // latitude of JO31.
    EXPECT_EQ(LocatorToDegrees("JOA1", true), 51.479166677221656);
}

struct PointCase {
    const char* name;
    const char* locator;
    bool decoded;
};

// A point exactly when the locator has four or six characters and lands on the earth; letters
// beyond the Maidenhead range that still land on it count by their index.
const PointCase pointCases[] = {
    {"SixCharacters", "JO59JW", true},
    {"FourCharacters", "JO31", true},
    {"LowerCase", "io91wm", true},
    {"SubSquareLettersBeyondX", "JO59ZZ", true},
    {"PunctuationAtSubSquareLetter", "JO59J!", true},
    {"Empty", "", false},
    {"FiveCharacters", "JO59J", false},
    {"EightCharacters", "JO59JW12", false},
    {"LettersFarBeyondRange", "ZZ99ZZ", false},
    {"FieldLetterS", "SA00AA", false},
    {"DigitAtFieldLetter", "1A00AA", false},
};

class LocatorPoint : public testing::TestWithParam<PointCase> { };

// SA00AA lands at 18 × 20 - 180 + 1/24 = 180.04 degrees east and gives no point, while JO59ZZ
// stays on the earth at longitude 10 + 25 × 5/60 + 1/24 = 12.125 and gives one.
TEST_P(LocatorPoint, IsGivenOnlyOnTheEarth) {
    const PointCase& c = GetParam();
    const std::optional<GeoPoint> point = LocatorToPoint(c.locator);
    ASSERT_EQ(point.has_value(), c.decoded);
    if (point) {
        EXPECT_EQ(point->latDeg, LocatorToDegrees(c.locator, true));
        EXPECT_EQ(point->lonDeg, LocatorToDegrees(c.locator, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorPoint, testing::ValuesIn(pointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad digit is an exception and not an empty result, so callers have both outcomes to handle.
// The first text has it in the latitude, the second in the longitude.
TEST(LocatorPoint, BadDigitRaisesAsTheCoordinatesDo) {
    EXPECT_THROW((void)LocatorToPoint("JO5xJW"), ConversionError);
    EXPECT_THROW((void)LocatorToPoint("JOx9"), ConversionError);
}

struct RuleCase {
    const char* name;
    const char* text;
    bool isLocator;
};

// The limits come from the grid: 18 field letters (A to R) of 20 degrees make 360, and 24
// sub-square letters (A to X) of 5 minutes make the 2 degrees of a square. JO59ZZ and JO59J! are
// refused here although they decode to points, and JOA9JW gives false where decoding raises. The
// byte 0xC3 is negative where char is signed and must be refused all the same.
const RuleCase ruleCases[] = {
    {"SixCharacters", "JO59JW", true},
    {"FourCharacters", "JO59", true},
    {"LowerCase", "jo59jw", true},
    {"MixedCase", "Jo59jW", true},
    {"HighestLetters", "RR99XX", true},
    {"LowestLetters", "AA00AA", true},
    {"SubSquareBeyondX", "JO59ZZ", false},
    {"SubSquareY", "JO59JY", false},
    {"PunctuationAtSubSquare", "JO59J!", false},
    {"FieldBeyondR", "SO59JW", false},
    {"SecondFieldBeyondR", "JS59JW", false},
    {"DigitAtField", "J059JW", false},
    {"LetterAtSquareDigit", "JOA9JW", false},
    {"BlankAtSquareDigit", "JO5 ", false},
    {"Empty", "", false},
    {"ThreeCharacters", "JO5", false},
    {"FiveCharacters", "JO59J", false},
    {"SevenCharacters", "JO59JW1", false},
    {"NonAscii", "JO59J\xC3", false},
};

class LocatorRule : public testing::TestWithParam<RuleCase> { };

TEST_P(LocatorRule, AcceptsOnlyMaidenheadLocators) {
    EXPECT_EQ(IsLocator(GetParam().text), GetParam().isLocator);
}

INSTANTIATE_TEST_SUITE_P(Table, LocatorRule, testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotALocatorError, QuotesTheTextVisibly) {
    EXPECT_STREQ(NotALocatorError("JO59ZZ").what(),
                 "\"JO59ZZ\" is not a Maidenhead locator such as JO59 or JO59JW");
    // The length is passed because a string_view made from the pointer alone would end at the NUL,
    // after JO. The message has to show that byte as visible text, or what() would stop there when
    // read as a C string; the 9 after \x00 is the last character of the input.
    EXPECT_STREQ(NotALocatorError(std::string_view("JO\0"
                                                   "9",
                                                   4))
                     .what(),
                 "\"JO\\x009\" is not a Maidenhead locator such as JO59 or JO59JW");
}

} // namespace
