// SPDX-License-Identifier: GPL-3.0-or-later
// The markers' colour scales: their ends, their middle, their order, and the bands.
#include "map/MarkerColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Perceived lightness of a colour, enough to order a sequential scale.
double luminance(const MarkerColour& c) {
    // The weights add up to 1, so a grey of 128 gives 128. They are applied to the channels as
    // stored, without undoing gamma, which suffices for comparing shades of one scale.
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
}

} // namespace

TEST(MarkerColours, SettingValuesRoundTrip) {
    for (const MarkerColouring colouring : {MarkerColouring::Red, MarkerColouring::SnrMargin,
                                            MarkerColouring::Band, MarkerColouring::Age}) {
        const std::string_view value = MarkerColouringValue(colouring);
        SCOPED_TRACE(std::string(value));
        EXPECT_EQ(MarkerColouringOfValue(value), colouring);
    }
    // The match is case-sensitive, and an unknown value gives no colouring instead of a default.
    EXPECT_EQ(MarkerColouringOfValue("Red"), std::nullopt);
    EXPECT_EQ(MarkerColouringOfValue(""), std::nullopt);
}

TEST(MarkerColours, SnrMarginScaleIsDivergingAroundZero) {
    const MarkerColour zero = SnrMarginColour(0.0);
    EXPECT_EQ(zero, (MarkerColour{247, 247, 247}));
    // Above the threshold blue, below it red, each end clamped.
    EXPECT_EQ(SnrMarginColour(20.0), (MarkerColour{5, 48, 97}));
    // Margins beyond 20 dB either way take the end colour, which is five steps of 4 dB from zero.
    EXPECT_EQ(SnrMarginColour(55.0), SnrMarginColour(20.0));
    EXPECT_EQ(SnrMarginColour(-20.0), (MarkerColour{103, 0, 31}));
    EXPECT_EQ(SnrMarginColour(-99.0), SnrMarginColour(-20.0));
    const MarkerColour above = SnrMarginColour(6.0);
    const MarkerColour below = SnrMarginColour(-6.0);
    EXPECT_GT(above.blue, above.red);
    EXPECT_GT(below.red, below.blue);
    // Halfway between two steps of 4 dB each: the channels' mean.
    const MarkerColour mid = SnrMarginColour(2.0);
    // Red 228 is midway between 247 at zero and about 209 at the 4 dB step.
    EXPECT_EQ(mid, (MarkerColour{228, 238, 244}));
    // NaN has no place on the scale and clamping would not give it one, so it gets a neutral grey.
    EXPECT_EQ(SnrMarginColour(std::numeric_limits<double>::quiet_NaN()),
              (MarkerColour{128, 128, 128}));
}

TEST(MarkerColours, AgeScaleDarkensTowardsTheNewest) {
    // A negative value marks that there is no colour to compare with yet.
    double previous = -1.0;
    // Runs from oldest to newest. 0.125 is exact in binary, so the loop does reach 0.0 and checks
    // nine colours.
    for (double fraction = 1.0; fraction >= 0.0; fraction -= 0.125) {
        const double l = luminance(AgeColour(fraction));
        if (previous >= 0.0) {
            EXPECT_LT(l, previous) << fraction;
        }
        previous = l;
    }
    EXPECT_EQ(AgeColour(-3.0), AgeColour(0.0));
    EXPECT_EQ(AgeColour(7.0), AgeColour(1.0));
}

// Compares all 91 pairs of the 14 positions. Positions just outside, 0 and 15, share one grey.
TEST(MarkerColours, BandsHaveColoursOfTheirOwn) {
    for (int a = 1; a <= 14; ++a) {
        for (int b = a + 1; b <= 14; ++b)
            EXPECT_NE(BandColour(a), BandColour(b)) << a << " " << b;
    }
    EXPECT_EQ(BandColour(0), (MarkerColour{128, 128, 128}));
    EXPECT_EQ(BandColour(15), (MarkerColour{128, 128, 128}));
}

TEST(MarkerColours, FrequencyToBand) {
    struct Case {
        const char* name;
        double mhz;
        // The position counts from 1, as BandColour takes it; a frequency in no band has none.
        std::optional<int> position;
    };
    const Case cases[] = {
        {"LF", 0.137612, 1},         {"MF", 0.475712, 2},    {"160m", 1.838112, 3},
        {"80m", 3.570112, 4},        {"60m", 5.288712, 5},   {"40m", 7.040112, 6},
        {"30m", 10.140212, 7},       {"20m", 14.097112, 8},  {"17m", 18.106112, 9},
        {"15m", 21.096112, 10},      {"12m", 24.926112, 11}, {"10m", 28.126112, 12},
        {"6m", 50.294512, 13},       {"4m", 70.092512, 14},  {"between", 12.0, std::nullopt},
        {"zero", 0.0, std::nullopt},
    };
    // 12.0 MHz lies between the 30 m and 20 m bands and must not be drawn to the nearer one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BandPositionOfFrequency(c.mhz), c.position);
    }
}
