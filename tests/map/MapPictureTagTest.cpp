// SPDX-License-Identifier: GPL-3.0-or-later
// The map picture's tag: its bytes, the files that have none, and when a picture fits the
// transmitter's locator and the map radius.
#include "map/MapPictureTag.h"

#include "geo/Locator.h"
#include "map/MapRadius.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A BMP file's head: file header, BITMAPINFOHEADER, then the block, the pixels at offset.
std::vector<unsigned char> headWith(std::span<const unsigned char> block, std::uint32_t offset) {
    // The vector starts zeroed, so only the fields set below are filled and the rest of the
    // header, width and height included, stays 0. 54 is the 14-byte file header plus the 40-byte
    // info header.
    std::vector<unsigned char> head(54 + block.size(), 0);
    std::copy(block.begin(), block.end(), head.begin() + 54);
    head[0] = 'B';
    head[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        // Both fields are little-endian 32-bit numbers. An offset of 86 (54 + 32) puts 86 in byte
        // 10 and 0 in bytes 11 to 13.
        head[10 + i] = (offset >> (8 * i)) & 0xFF;
        head[14 + i] = (40u >> (8 * i)) & 0xFF;
    }
    return head;
}

// Pins the 32 bytes at fixed places: signature at 0, length at 8, version at 10, locator at 12,
// radius at 20, zeros from 28. The lower-case locator given here must be stored in upper case.
TEST(MapPictureTagTest, BlockLayout) {
    const auto block = EncodeMapPictureTag({"jo59jw", 3000.0});
    EXPECT_EQ(std::string(block.begin(), block.begin() + 8), "VNDRSKMP");
    EXPECT_EQ(block[8] | block[9] << 8, 32);
    EXPECT_EQ(block[10] | block[11] << 8, 1);
    // The explicit length 8 keeps the two padding zeros in the expected string; without it the
    // string would end at the first zero, after six characters.
    EXPECT_EQ(std::string(block.begin() + 12, block.begin() + 20), std::string("JO59JW\0\0", 8));
    double radiusKm = 0.0;
    // Copying the bytes out avoids reading a double through a pointer that may not be aligned for
    // it.
    std::memcpy(&radiusKm, block.data() + 20, 8); // little-endian host
    EXPECT_EQ(radiusKm, 3000.0);
    // Comparing whole vectors checks the length too, so the block cannot grow past 32 bytes
    // unnoticed.
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + 28, block.end()),
              std::vector<unsigned char>(4, 0));
}

// The locators are in upper case because the encoder stores them so, and a lower-case one would
// not compare equal afterwards. FN42 must come back with four characters, its padding dropped.
TEST(MapPictureTagTest, ReadsWhatWasWritten) {
    const MapPictureTag cases[]
        = {{"JO59JW", 3000.0}, {"FN42", 6000.0}, {"RR99XX", EarthMapRadiusKm}};
    for (const MapPictureTag& tag : cases) {
        SCOPED_TRACE(tag.locator);
        const auto block = EncodeMapPictureTag(tag);
        EXPECT_EQ(ReadMapPictureTag(headWith(block, 54 + MapPictureTagBytes)), tag);
    }
}

TEST(MapPictureTagTest, RefusesToTagWhatIsNoMap) {
    EXPECT_THROW((void)EncodeMapPictureTag({"JO59J", 3000.0}), NotALocatorError);
    EXPECT_THROW((void)EncodeMapPictureTag({"JO59JW", 0.0}), VindroskError);
}

struct UntaggedCase {
    const char* name;
    // Changes a readable head in place, each case in one respect.
    std::function<void(std::vector<unsigned char>&)> spoil;
};

class MapPictureUntaggedTest : public ::testing::TestWithParam<UntaggedCase> { };

// Pictures from elsewhere, and damaged blocks, tell no centre.
TEST_P(MapPictureUntaggedTest, HasNoTag) {
    // The same tag and head read back in ReadsWhatWasWritten, so a missing tag here comes from the
    // spoiling alone.
    const auto block = EncodeMapPictureTag({"JO59JW", 3000.0});
    std::vector<unsigned char> head = headWith(block, 54 + MapPictureTagBytes);
    GetParam().spoil(head);
    EXPECT_FALSE(ReadMapPictureTag(head).has_value());
}

// Writes the radius straight into the finished head, since EncodeMapPictureTag throws on a radius
// such as 0.
void setRadius(std::vector<unsigned char>& head, double radiusKm) {
    std::memcpy(head.data() + 54 + 20, &radiusKm, 8);
}

// The offset cases patch only byte 10, which is enough because 86 fits in one byte: 54 leaves no
// room for a block, and 85 ends one byte short of it. NaN needs its own case because every ordered
// comparison with it is false, so a check that only rejects values too small or too large would
// let it pass.
const UntaggedCase UntaggedCases[] = {
    {"PixelsRightAfterTheHeaders", [](auto& head) { head[10] = 54; }},
    {"PixelsWithinTheBlock", [](auto& head) { head[10] = 54 + 31; }},
    {"HeadCutShort", [](auto& head) { head.resize(54 + 31); }},
    {"NoBmp", [](auto& head) { head[0] = 'X'; }},
    {"OtherSignature", [](auto& head) { head[54] = 'X'; }},
    {"OtherVersion", [](auto& head) { head[54 + 10] = 2; }},
    {"OtherLength", [](auto& head) { head[54 + 8] = 16; }},
    {"NoLocator", [](auto& head) { head[54 + 12] = 'Z'; }},
    {"LowerCaseLocator", [](auto& head) { head[54 + 16] = 'j'; }},
    {"ZeroRadius", [](auto& head) { setRadius(head, 0.0); }},
    {"NotANumber", [](auto& head) { setRadius(head, std::numeric_limits<double>::quiet_NaN()); }},
    {"BeyondTheEarth", [](auto& head) { setRadius(head, 30000.0); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapPictureUntaggedTest, ::testing::ValuesIn(UntaggedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapPictureTagTest, BlockAfterALargerInfoHeader) {
    // A BITMAPV5HEADER of 124 bytes: the block follows it.
    const auto block = EncodeMapPictureTag({"FN42HN", 3000.0});
    // The buffer must hold at least 14 + 124 + 32 = 170 bytes, or the copy below would write past
    // its end.
    std::vector<unsigned char> head(MapPictureTagHeadBytes, 0);
    std::copy(block.begin(), block.end(), head.begin() + 14 + 124);
    head[0] = 'B';
    head[1] = 'M';
    head[10] = static_cast<unsigned char>(14 + 124 + MapPictureTagBytes);
    // The reader has to take the block's place from this size: 14 + 124 = 138. At the usual 54 it
    // would find only zeros.
    head[14] = 124;
    EXPECT_EQ(ReadMapPictureTag(head), (MapPictureTag{"FN42HN", 3000.0}));
}

struct FitCase {
    const char* name;
    // The tag is what the picture says of itself; the locator and radius after it are what the map
    // is wanted for.
    MapPictureTag tag;
    const char* locator;
    double radiusKm;
    MapPictureFit fit;
};

class MapPictureFitTest : public ::testing::TestWithParam<FitCase> { };

// The centre may be off by about two pixels, not by a fixed distance. JO58JW lies 111 km south,
// 1.96 pixels of 56.8 km, and fits; JP50JE lies a quarter of a degree or 27.8 km north, 3.3 pixels
// of 8.5 km, and does not. When centre and radius both differ, the centre is reported.
TEST_P(MapPictureFitTest, FitsTheTransmitter) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitOfMapPicture(c.tag, c.locator, c.radiusKm, MapPictureSizePx), c.fit);
}

// At 3000 km a pixel is 8.5 km, at the whole earth 56.8 km; a sub-square of JO59 is 4.6 km
// high and 4.6 km wide, its square 111 km high.
const FitCase FitCases[] = {
    {"SameLocator", {"JO59JW", 3000.0}, "JO59JW", 3000.0, MapPictureFit::Fits},
    {"LowerCaseSender", {"FN42HN", 3000.0}, "fn42hn", 3000.0, MapPictureFit::Fits},
    {"FourCharactersAreTheirSubSquareLL", {"JO59", 3000.0}, "JO59LL", 3000.0, MapPictureFit::Fits},
    {"NeighbourSubSquareWithinAPixel", {"JO59JW", 3000.0}, "JO59JX", 3000.0, MapPictureFit::Fits},
    {"ThreePixelsNorth", {"JO59JW", 3000.0}, "JP50JE", 3000.0, MapPictureFit::OtherCentre},
    {"AnotherContinent", {"JO59JW", 3000.0}, "FN42HN", 3000.0, MapPictureFit::OtherCentre},
    {"SquareSouthWithinTwoEarthPixels",
     {"JO59JW", EarthMapRadiusKm},
     "JO58JW",
     EarthMapRadiusKm,
     MapPictureFit::Fits},
    {"OtherRadius", {"JO59JW", 6000.0}, "JO59JW", 3000.0, MapPictureFit::OtherRadius},
    {"RadiusWithinHalfAKm", {"JO59JW", 3000.2}, "JO59JW", 3000.0, MapPictureFit::Fits},
    {"CentreBeforeRadius", {"JO59JW", 6000.0}, "FN42HN", 3000.0, MapPictureFit::OtherCentre},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapPictureFitTest, ::testing::ValuesIn(FitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
