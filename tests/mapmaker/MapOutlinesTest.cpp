// SPDX-License-Identifier: GPL-3.0-or-later
// The compact outline file: a hand-made file decodes to the points it encodes, damaged files
// are refused, and the embedded data holds the world.
#include "map/mapmaker/MapOutlines.h"

#include "text/VindroskError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void appendDouble(std::vector<unsigned char>& out, double value) {
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8); // the test machine is little-endian, as the file is
    out.insert(out.end(), bytes, bytes + 8);
}

// Grid of 0.5 degree, offset (-180, -90). One ring of three points (the second point's deltas
// are -2 and +3, the third's +129 and -1: zigzag and multi-byte varints), one border of two.
std::vector<unsigned char> smallFile() {
    std::vector<unsigned char> out = {'V', 'M', 'A', 'P', 'N', 'E', '5', '0'};
    appendDouble(out, 0.5);
    appendDouble(out, 0.5);
    appendDouble(out, -180.0);
    appendDouble(out, -90.0);
    const unsigned char sections[] = {
        1, // one ring
        3, // three points
        10,   20, // (10, 20)
        3,    6, // (-2, +3) -> (8, 23)
        0x82, 2,  1, // (+129, -1) -> (137, 22)
        1, // one border line
        2, // two points
        0x80, 1,  0, // (128, 0)
        0,    2, // (0, +1) -> (128, 1)
    };
    out.insert(out.end(), std::begin(sections), std::end(sections));
    return out;
}

TEST(MapOutlinesTest, DecodesPointsFromTheGrid) {
    const MapOutlines outlines = DecodeMapOutlines(smallFile());
    ASSERT_EQ(outlines.landRings.size(), 1u);
    ASSERT_EQ(outlines.landRings[0].size(), 3u);
    const double expected[3][2] = {{-80.0, -175.0}, {-78.5, -176.0}, {-79.0, -111.5}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(outlines.landRings[0][i].latDeg, expected[i][0]);
        EXPECT_DOUBLE_EQ(outlines.landRings[0][i].lonDeg, expected[i][1]);
    }
    ASSERT_EQ(outlines.borderLines.size(), 1u);
    ASSERT_EQ(outlines.borderLines[0].size(), 2u);
    EXPECT_DOUBLE_EQ(outlines.borderLines[0][1].latDeg, -89.5);
    EXPECT_DOUBLE_EQ(outlines.borderLines[0][1].lonDeg, -116.0);
}

TEST(MapOutlinesTest, RefusesDamagedFiles) {
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> wrongMagic = smallFile();
    wrongMagic[0] = 'X';
    std::vector<unsigned char> truncated = smallFile();
    truncated.pop_back();
    std::vector<unsigned char> trailing = smallFile();
    trailing.push_back(0);
    std::vector<unsigned char> hugeCount = smallFile();
    hugeCount.resize(40); // magic and grid only
    hugeCount.insert(hugeCount.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    const Damage damages[] = {
        {"Empty", {}},
        {"WrongMagic", wrongMagic},
        {"Truncated", truncated},
        {"TrailingBytes", trailing},
        {"HugeLineCount", hugeCount},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        EXPECT_THROW((void)DecodeMapOutlines(damage.bytes), VindroskError);
    }
}

TEST(MapOutlinesTest, EmbeddedDataHoldsTheWorld) {
    const MapOutlines outlines = DecodeMapOutlines(EmbeddedMapData());
    EXPECT_GT(outlines.landRings.size(), 1000u);
    EXPECT_GT(outlines.borderLines.size(), 300u);
    double south = 0.0, north = 0.0, west = 0.0, east = 0.0;
    for (const auto& ring : outlines.landRings) {
        for (const GeoPoint& p : ring) {
            south = std::min(south, p.latDeg);
            north = std::max(north, p.latDeg);
            west = std::min(west, p.lonDeg);
            east = std::max(east, p.lonDeg);
        }
    }
    EXPECT_LT(south, -89.0);
    EXPECT_GT(north, 83.0);
    EXPECT_NEAR(west, -180.0, 0.01);
    EXPECT_NEAR(east, 180.0, 0.01);
}

} // namespace
