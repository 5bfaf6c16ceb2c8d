// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapRadius.h"

#include <gtest/gtest.h>

namespace {

struct FileNameCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    double radiusKm;
    const char* fileName;
};

// The radius is rounded, not cut off: 4499.6 gives 4500. The whole earth gets a word in place of
// its 20015 km.
const FileNameCase fileNameCases[] = {
    {"Default", 3000.0, "AzimuthalMap3000km705x705.bmp"},
    {"SixThousand", 6000.0, "AzimuthalMap6000km705x705.bmp"},
    {"TenThousand", 10000.0, "AzimuthalMap10000km705x705.bmp"},
    {"WholeEarth", EarthMapRadiusKm, "AzimuthalMapEarth705x705.bmp"},
    {"RoundedToWholeKm", 4499.6, "AzimuthalMap4500km705x705.bmp"},
};

class MapPictureFileNames : public testing::TestWithParam<FileNameCase> { };

TEST_P(MapPictureFileNames, FollowTheRadius) {
    EXPECT_EQ(MapPictureFileName(GetParam().radiusKm), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Radii, MapPictureFileNames, testing::ValuesIn(fileNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapRadiusChoices, EndWithTheWholeEarth) {
    // Half the circumference of a 6371 km sphere, π × 6371, the distance to the antipode.
    EXPECT_DOUBLE_EQ(EarthMapRadiusKm, 20015.086796020572);
    EXPECT_EQ(MapRadiusChoicesKm[0], 3000.0);
}

} // namespace
