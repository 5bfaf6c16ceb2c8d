// SPDX-License-Identifier: GPL-3.0-or-later
// The written map picture as the main window reads it: a 705 × 705, 24-bit BMP with the
// locator at the centre, land and sea where they are, and files replaced only when complete.
#include "map/mapmaker/AzimuthalMapPicture.h"

#include "TemporaryFolder.h"
#include "map/MapPictureTag.h"
#include "map/MapRadius.h"
#include "map/mapmaker/AzimuthalEquidistantMap.h"
#include "map/mapmaker/MakeMapCommand.h"
#include "map/mapmaker/MapPalette.h"
#include "text/VindroskError.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

// Found by argument-dependent lookup, so it lives beside Rgb in the global namespace.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

namespace {

constexpr std::size_t rowBytes = 2116; // 705 × 3 padded to four
// The headers, then the tag of the locator and radius.
constexpr std::size_t pixelOffset = 54 + MapPictureTagBytes;
constexpr std::size_t pictureFileBytes = pixelOffset + rowBytes * 705;

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::uint32_t read32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

// The pixel at (x, y) from the top-left corner of a 705 × 705 bottom-up BMP.
Rgb pixelAt(const std::vector<unsigned char>& bmp, int x, int y) {
    const std::size_t at = pixelOffset + std::size_t(704 - y) * rowBytes + std::size_t(x) * 3;
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

class AzimuthalMapPictureTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TemporaryFolder>();
        MakeAzimuthalMap("JO59JW", (folder->path() / "jo59jw.bmp").string());
        picture = readFile(folder->path() / "jo59jw.bmp");
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<TemporaryFolder> folder;
    static std::vector<unsigned char> picture;
};

std::unique_ptr<TemporaryFolder> AzimuthalMapPictureTest::folder;
std::vector<unsigned char> AzimuthalMapPictureTest::picture;

TEST_F(AzimuthalMapPictureTest, IsA705By705TwentyFourBitBmp) {
    ASSERT_EQ(picture.size(), pictureFileBytes);
    EXPECT_EQ(picture[0], 'B');
    EXPECT_EQ(picture[1], 'M');
    EXPECT_EQ(read32(picture, 2), pictureFileBytes);
    EXPECT_EQ(read32(picture, 10), pixelOffset);
    EXPECT_EQ(read32(picture, 14), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(read32(picture, 18), 705u); // width
    EXPECT_EQ(read32(picture, 22), 705u); // height, positive: bottom-up
    EXPECT_EQ(picture[28] | picture[29] << 8, 24); // bits per pixel
    EXPECT_EQ(read32(picture, 30), 0u); // no compression
    for (int y = 0; y < 705; ++y)
        ASSERT_EQ(picture[pixelOffset + std::size_t(y) * rowBytes + rowBytes - 1], 0)
            << "row " << y;
}

// The picture that ships with the program is the generator's 3000 km picture for JO59JW, byte
// for byte: drawing at other radii has not moved a pixel of it.
TEST_F(AzimuthalMapPictureTest, IsTheShippedPictureForJO59JW) {
    const std::vector<unsigned char> shipped = readFile(VINDROSK_SHIPPED_MAP_PICTURE);
    ASSERT_EQ(shipped.size(), pictureFileBytes);
    EXPECT_TRUE(picture == shipped);
}

TEST_F(AzimuthalMapPictureTest, MarksTheCentrePixel) {
    // The centre cross is drawn in the caption colour through (352, 352); its arms end six
    // pixels out, where JO59JW's own land shows.
    ASSERT_EQ(picture.size(), pictureFileBytes);
    const Rgb centre = pixelAt(picture, 352, 352);
    EXPECT_LT(int(centre.red) + centre.green + centre.blue, 300) << centre;
    for (auto [x, y] : {std::pair{352, 345}, {352, 359}, {345, 352}, {359, 352}})
        EXPECT_LT(int(pixelAt(picture, x, y).green), 200) << "arm at " << x << ", " << y;
    EXPECT_EQ(pixelAt(picture, 342, 342), MapPalette::Land) << pixelAt(picture, 342, 342);
}

TEST_F(AzimuthalMapPictureTest, LandAndSeaWhereTheyAre) {
    ASSERT_EQ(picture.size(), pictureFileBytes);
    const struct {
        const char* name;
        GeoPoint place;
        Rgb colour;
    } cases[] = {
        {"London", {51.51, -0.13}, MapPalette::Land},
        {"NorthSea", {56.5, 3.0}, MapPalette::Sea},
        {"NorwegianSea", {66.0, 2.0}, MapPalette::Sea},
        {"Madrid", {40.42, -3.70}, MapPalette::Land},
        {"Uppsala", {59.86, 17.64}, MapPalette::Land},
        {"Helsinki", {60.25, 25.0}, MapPalette::Land},
        {"CentralBaltic", {56.8, 19.0}, MapPalette::Sea},
        // Latitudes that rings stepping across the antimeridian (Chukotka, Wrangel Island)
        // could flip to land all round the world.
        {"BarentsSea", {73.5, 38.0}, MapPalette::Sea},
        {"GreenlandSea", {71.0, -5.0}, MapPalette::Sea},
    };
    const AzimuthalEquidistantMap map(MapCentreOfLocator("JO59JW"), MapPictureSizePx,
                                      ComputeMapCentre(MapPictureSizePx, MapPictureSizePx));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapPosition at = map.Forward(c.place);
        const int x = int(std::lround(at.xPx));
        const int y = int(std::lround(at.yPx));
        ASSERT_TRUE(x >= 0 && x < 705 && y >= 0 && y < 705);
        EXPECT_EQ(pixelAt(picture, x, y), c.colour)
            << "pixel " << x << ", " << y << " is " << pixelAt(picture, x, y);
    }
}

// Stockholm's coordinates fall into the 1:50m outline's inlet of Saltsjön, on the coastline's
// stroke: the town's land shows right beside it.
TEST_F(AzimuthalMapPictureTest, StockholmIsOnLandWithinOnePixel) {
    ASSERT_EQ(picture.size(), pictureFileBytes);
    const AzimuthalEquidistantMap map(MapCentreOfLocator("JO59JW"), MapPictureSizePx,
                                      ComputeMapCentre(MapPictureSizePx, MapPictureSizePx));
    const MapPosition stockholm = map.Forward({59.33, 18.07});
    const int x = int(std::lround(stockholm.xPx));
    const int y = int(std::lround(stockholm.yPx));
    int landPixels = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            landPixels += pixelAt(picture, x + dx, y + dy) == MapPalette::Land;
    EXPECT_GE(landPixels, 2) << "around pixel " << x << ", " << y;
}

TEST_F(AzimuthalMapPictureTest, DrawsTheMapIntoTheCorners) {
    // Beyond 3000 km the square still shows the map: the far north-west corner from JO59JW
    // lies over Greenland's ice or the sea around it, the south-east corner over the Middle
    // East; neither is left blank.
    ASSERT_EQ(picture.size(), pictureFileBytes);
    for (auto [x, y] : {std::pair{3, 700}, {700, 3}, {60, 690}}) {
        const Rgb c = pixelAt(picture, x, y);
        EXPECT_TRUE(c == MapPalette::Land || c == MapPalette::Sea)
            << "corner pixel " << x << ", " << y << " is " << c;
    }
}

TEST_F(AzimuthalMapPictureTest, AnotherLocatorGivesAnotherPicture) {
    const auto path = folder->path() / "fn42li.bmp";
    MakeAzimuthalMap("FN42LI", path.string());
    const std::vector<unsigned char> boston = readFile(path);
    ASSERT_EQ(boston.size(), pictureFileBytes);
    EXPECT_NE(boston, picture);
    // Seen from FN42LI the centre pixel's surroundings are New England, and the place that
    // is the North Sea on JO59JW's map is the Atlantic off Cape Cod.
    const AzimuthalEquidistantMap map(MapCentreOfLocator("FN42LI"), MapPictureSizePx,
                                      ComputeMapCentre(MapPictureSizePx, MapPictureSizePx));
    const MapPosition atlantic = map.Forward({40.0, -66.0});
    EXPECT_EQ(pixelAt(boston, int(std::lround(atlantic.xPx)), int(std::lround(atlantic.yPx))),
              MapPalette::Sea);
    const MapPosition ohio = map.Forward({40.0, -83.0});
    EXPECT_EQ(pixelAt(boston, int(std::lround(ohio.xPx)), int(std::lround(ohio.yPx))),
              MapPalette::Land);
}

TEST_F(AzimuthalMapPictureTest, FourCharacterAndLowerCaseLocators) {
    const auto lower = folder->path() / "lower.bmp";
    MakeAzimuthalMap("jo59jw", lower.string());
    EXPECT_EQ(readFile(lower), picture);
    const auto square = folder->path() / "square.bmp";
    MakeAzimuthalMap("JO59", square.string());
    const std::vector<unsigned char> squarePicture = readFile(square);
    EXPECT_EQ(squarePicture.size(), pictureFileBytes);
    EXPECT_NE(squarePicture, picture);
}

TEST_F(AzimuthalMapPictureTest, ReplacesAnExistingFile) {
    const TemporaryFolder own;
    const auto path = own.path() / "old.bmp";
    writeFile(path, "an older picture");
    MakeAzimuthalMap("JO59JW", path.string());
    EXPECT_EQ(readFile(path), picture);
    EXPECT_EQ(own.entries(), std::vector<std::string>{"old.bmp"});
}

TEST(AzimuthalMapPictureErrors, BadLocatorsThrowAndWriteNothing) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "map.bmp";
    writeFile(path, "keep me");
    for (const char* locator :
         {"", "JO5", "JO59J", "JO59JW1", "JO59JW12", "SO59JW", "JS59JW", "JOA9JW", "J059JW",
          "JO5AJW", "JO59YW", "JO59JY", "JO 9JW", "ZZ99ZZ", "ZZ99", "jo59j!"}) {
        SCOPED_TRACE(locator);
        try {
            MakeAzimuthalMap(locator, path.string());
            ADD_FAILURE() << "no error";
        } catch (const VindroskError& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(locator) + "\""),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(readFile(path), (std::vector<unsigned char>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"map.bmp"});
}

// Writes that fail leave what was there and no half-written file beside it.
TEST(AzimuthalMapPictureErrors, FailedWritesLeaveTheFolderAsItWas) {
    const TemporaryFolder folder;
    const auto existing = folder.path() / "map.bmp";
    writeFile(existing, "the old picture");
    std::filesystem::create_directory(folder.path() / "a-folder");
    const auto expectFailure = [&](const std::filesystem::path& target) {
        try {
            MakeAzimuthalMap("JO59JW", target.string());
            ADD_FAILURE() << "no error";
        } catch (const VindroskError& error) {
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos)
                << error.what();
        }
    };
    {
        SCOPED_TRACE("MissingFolder");
        expectFailure(folder.path() / "no-such-folder" / "map.bmp");
    }
    {
        SCOPED_TRACE("TargetIsAFolder");
        expectFailure(folder.path() / "a-folder");
    }
    {
        // The disk "fills up" part-way through the new picture: the file size limit makes
        // the write fail even for root.
        SCOPED_TRACE("WriteCutShort");
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 100000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        expectFailure(existing);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(readFile(existing).size(), std::string("the old picture").size());
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"a-folder", "map.bmp"}));
}

// A symlink is written through: its target gets the picture, the link stays a link.
TEST(AzimuthalMapPictureErrors, WritesThroughSymlinks) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        bool targetExists;
    } cases[] = {{"LinkToFile", true}, {"DanglingLink", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        const fs::path target = folder.path() / "target.bmp";
        if (c.targetExists)
            writeFile(target, "an older picture");
        fs::create_symlink("target.bmp", folder.path() / "link.bmp");
        MakeAzimuthalMap("JO59JW", (folder.path() / "link.bmp").string());
        EXPECT_EQ(fs::symlink_status(folder.path() / "link.bmp").type(), fs::file_type::symlink);
        EXPECT_EQ(readFile(target).size(), pictureFileBytes);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"link.bmp", "target.bmp"}));
    }
}

// Only a missing target or a regular file is written; whatever else the name leads to is left
// as it was, with nothing beside it. Nothing here opens the FIFO.
TEST(AzimuthalMapPictureErrors, RefusesWhatIsNotARegularFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const fs::path& folder)> make; // makes folder / "target"
        fs::file_type type; // of the target itself, as lstat sees it
    } cases[] = {
        {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "target").c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"LinkToFifo",
         [](const fs::path& f) {
             ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", f / "target");
         },
         fs::file_type::symlink},
        {"Folder", [](const fs::path& f) { fs::create_directory(f / "target"); },
         fs::file_type::directory},
        {"LinkToFolder",
         [](const fs::path& f) {
             fs::create_directory(f / "inner");
             fs::create_symlink("inner", f / "target");
         },
         fs::file_type::symlink},
        {"LinkLoop",
         [](const fs::path& f) {
             fs::create_symlink("other", f / "target");
             fs::create_symlink("target", f / "other");
         },
         fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        c.make(folder.path());
        const std::vector<std::string> before = folder.entries();
        const std::string target = (folder.path() / "target").string();
        try {
            MakeAzimuthalMap("JO59JW", target);
            ADD_FAILURE() << "no error";
        } catch (const VindroskError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "will not replace " + target + ": it is not a regular file");
        }
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
        EXPECT_EQ(folder.entries(), before);
    }
}

TEST(AzimuthalMapPictureErrors, RadiusOutOfRangeThrowsAndWritesNothing) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "map.bmp";
    for (const double radiusKm :
         {0.0, -3000.0, EarthMapRadiusKm * 1.001, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(radiusKm);
        EXPECT_THROW(MakeAzimuthalMap("JO59JW", path.string(), radiusKm), VindroskError);
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST(AzimuthalMapPictureErrors, RunMakeMapReportsOnStandardError) {
    const TemporaryFolder folder;
    const auto path = (folder.path() / "map.bmp").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMakeMap("JO59JW", path), 0);
    // Qt may note things about its environment there; the command itself says nothing.
    const std::string quiet = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet.find("vindrosk-cli"), std::string::npos) << quiet;
    EXPECT_EQ(readFile(path).size(), pictureFileBytes);

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMakeMap("XX", path), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("\"XX\""), std::string::npos) << message;
    EXPECT_EQ(message.back(), '\n');
}

// Where a place lies on a picture of the given radius, computed here on its own in double
// precision from the textbook formulas of the azimuthal equidistant projection on the
// 6371 km sphere: angular distance c and azimuth Az from the centre, ρ = 6371 c / k with k
// the km per pixel (the radius at half the width), x = cx + ρ sin Az, y = cy − ρ cos Az.
struct PicturePlace {
    int x = 0;
    int y = 0;
    double rimFraction = 0.0; // ρ / half the width
};

PicturePlace placeOnPicture(GeoPoint centre, GeoPoint place, double radiusKm) {
    constexpr double radian = std::numbers::pi / 180.0;
    const double phi0 = centre.latDeg * radian;
    const double phi = place.latDeg * radian;
    const double deltaLambda = (place.lonDeg - centre.lonDeg) * radian;
    const double cosC
        = std::sin(phi0) * std::sin(phi) + std::cos(phi0) * std::cos(phi) * std::cos(deltaLambda);
    const double c = std::acos(std::clamp(cosC, -1.0, 1.0));
    const double azimuth = std::atan2(std::sin(deltaLambda) * std::cos(phi),
                                      std::cos(phi0) * std::sin(phi)
                                          - std::sin(phi0) * std::cos(phi) * std::cos(deltaLambda));
    const double halfWidthPx = 705 * 0.5;
    const double rhoPx = 6371.0 * c / (radiusKm / halfWidthPx);
    return {int(std::lround(352 + rhoPx * std::sin(azimuth))),
            int(std::lround(352 - rhoPx * std::cos(azimuth))), rhoPx / halfWidthPx};
}

// Pictures at several radii, each drawn once for the suite.
class MapRadiusPictureTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TemporaryFolder>();
        const auto draw = [](const char* locator, double radiusKm) {
            const auto path = folder->path() / (std::string(locator) + ".bmp");
            MakeAzimuthalMap(locator, path.string(), radiusKm);
            return readFile(path);
        };
        earthFromJO59JW = draw("JO59JW", EarthMapRadiusKm);
        threeThousandFromJO59JW = draw("JO59JW", 3000.0);
        tenThousandFromFN31pr = draw("FN31pr", 10000.0);
        sixThousandFromJO59JW = draw("JO59JW", 6000.0);
        tenThousandFromJO59JW = draw("JO59JW", 10000.0);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<TemporaryFolder> folder;
    static std::vector<unsigned char> earthFromJO59JW;
    static std::vector<unsigned char> threeThousandFromJO59JW;
    static std::vector<unsigned char> tenThousandFromFN31pr;
    static std::vector<unsigned char> sixThousandFromJO59JW;
    static std::vector<unsigned char> tenThousandFromJO59JW;
};

std::unique_ptr<TemporaryFolder> MapRadiusPictureTest::folder;
std::vector<unsigned char> MapRadiusPictureTest::earthFromJO59JW;
std::vector<unsigned char> MapRadiusPictureTest::threeThousandFromJO59JW;
std::vector<unsigned char> MapRadiusPictureTest::tenThousandFromFN31pr;
std::vector<unsigned char> MapRadiusPictureTest::sixThousandFromJO59JW;
std::vector<unsigned char> MapRadiusPictureTest::tenThousandFromJO59JW;

struct PlaceCase {
    const char* name;
    GeoPoint place;
    Rgb colour;
};

void expectPlaces(const std::vector<unsigned char>& picture, const char* locator, double radiusKm,
                  const std::vector<PlaceCase>& cases) {
    ASSERT_EQ(picture.size(), pictureFileBytes);
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlace at = placeOnPicture(MapCentreOfLocator(locator), c.place, radiusKm);
        ASSERT_TRUE(at.x >= 0 && at.x < 705 && at.y >= 0 && at.y < 705);
        EXPECT_EQ(pixelAt(picture, at.x, at.y), c.colour)
            << "pixel " << at.x << ", " << at.y << " is " << pixelAt(picture, at.x, at.y);
    }
}

TEST_F(MapRadiusPictureTest, WholeEarthFromJO59JW) {
    // The cities' points lie some 50 km inland, off their coastlines' strokes: a pixel is 57 km
    // along the radius here.
    expectPlaces(earthFromJO59JW, "JO59JW", EarthMapRadiusKm,
                 {
                     {"Sydney", {-33.70, 150.30}, MapPalette::Land},
                     {"BuenosAires", {-34.80, -59.20}, MapPalette::Land},
                     {"Tokyo", {35.90, 139.30}, MapPalette::Land},
                     {"MidPacific", {5.0, -160.0}, MapPalette::Sea},
                     {"NorthPacific", {35.0, -150.0}, MapPalette::Sea},
                     {"SouthPacific", {-25.0, -120.0}, MapPalette::Sea},
                     {"Johannesburg", {-26.2, 28.05}, MapPalette::Land},
                     {"IndianOcean", {-20.0, 80.0}, MapPalette::Sea},
                 });
}

TEST_F(MapRadiusPictureTest, AntarcticaTowardsTheRim) {
    const struct {
        const char* name;
        GeoPoint place;
    } cases[] = {
        {"QueenMaudLand", {-80.0, 0.0}},
        {"MarieByrdLand", {-78.0, -130.0}},
        {"EastAntarcticPlateau", {-78.0, 100.0}},
        {"WilkesLand", {-72.0, 120.0}},
    };
    const GeoPoint centre = MapCentreOfLocator("JO59JW");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlace at = placeOnPicture(centre, c.place, EarthMapRadiusKm);
        EXPECT_GT(at.rimFraction, 0.75);
        EXPECT_EQ(pixelAt(earthFromJO59JW, at.x, at.y), MapPalette::Land)
            << "pixel " << at.x << ", " << at.y << " is " << pixelAt(earthFromJO59JW, at.x, at.y);
    }
}

// The disc of the earth fills the picture up to its rim, and nothing lies beyond it.
TEST_F(MapRadiusPictureTest, WholeEarthEndsAtTheRim) {
    ASSERT_EQ(earthFromJO59JW.size(), pictureFileBytes);
    // Between the ticks, which stand every 10°, starting on north.
    for (const int bearingDeg : {45, 135, 225, 315}) {
        SCOPED_TRACE(bearingDeg);
        const double b = bearingDeg * std::numbers::pi / 180.0;
        const auto pixelAtRadius = [&](double rPx) {
            return pixelAt(earthFromJO59JW, int(std::floor(352.5 + rPx * std::sin(b))),
                           int(std::floor(352.5 - rPx * std::cos(b))));
        };
        EXPECT_NE(pixelAtRadius(348.0), MapPalette::BeyondTheEarth);
        EXPECT_EQ(pixelAtRadius(357.0), MapPalette::BeyondTheEarth);
    }
    for (auto [x, y] : {std::pair{0, 0}, {704, 0}, {0, 704}, {60, 60}, {640, 620}})
        EXPECT_EQ(pixelAt(earthFromJO59JW, x, y), MapPalette::BeyondTheEarth)
            << "corner pixel " << x << ", " << y;
}

TEST_F(MapRadiusPictureTest, TenThousandKmFromFN31pr) {
    expectPlaces(tenThousandFromFN31pr, "FN31pr", 10000.0,
                 {
                     {"Ohio", {40.0, -83.0}, MapPalette::Land},
                     {"MexicoCity", {19.43, -99.13}, MapPalette::Land},
                     {"Madrid", {40.42, -3.70}, MapPalette::Land},
                     {"SaoPaulo", {-23.30, -47.00}, MapPalette::Land},
                     {"Sahara", {23.0, 10.0}, MapPalette::Land},
                     {"MidAtlantic", {35.0, -40.0}, MapPalette::Sea},
                     {"GulfOfMexico", {25.0, -90.0}, MapPalette::Sea},
                     {"PacificOffMexico", {12.0, -105.0}, MapPalette::Sea},
                     {"HudsonBay", {60.0, -85.0}, MapPalette::Sea},
                 });
    // At 10000 km even the corners lie on the earth.
    for (auto [x, y] : {std::pair{0, 0}, {704, 704}})
        EXPECT_NE(pixelAt(tenThousandFromFN31pr, x, y), MapPalette::BeyondTheEarth);
}

// The share of a circle's pixels round the centre that are covered by something other than
// plain land or sea (rings, coastlines, borders, labels).
double markedShare(const std::vector<unsigned char>& picture, double rPx) {
    constexpr int samples = 1440;
    int marked = 0;
    for (int i = 0; i < samples; ++i) {
        const double b = 2.0 * std::numbers::pi * i / samples;
        const Rgb c = pixelAt(picture, int(std::floor(352.5 + rPx * std::sin(b))),
                              int(std::floor(352.5 - rPx * std::cos(b))));
        marked += c != MapPalette::Land && c != MapPalette::Sea;
    }
    return double(marked) / samples;
}

// The distance rings lie at the spacing chosen for the radius, and only there: a circle along a
// ring is mostly covered (a dashed line), one halfway between two rings mostly not.
TEST_F(MapRadiusPictureTest, DistanceRingsAtTheSpacingOfTheRadius) {
    const struct {
        const char* name;
        const std::vector<unsigned char>* picture;
        double radiusKm;
        double stepKm;
    } cases[] = {
        {"ThreeThousand", &threeThousandFromJO59JW, 3000.0, 500.0},
        {"SixThousand", &sixThousandFromJO59JW, 6000.0, 1000.0},
        {"TenThousand", &tenThousandFromJO59JW, 10000.0, 2000.0},
        {"WholeEarth", &earthFromJO59JW, EarthMapRadiusKm, 5000.0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.picture->size(), pictureFileBytes);
        const double kmPerPixel = c.radiusKm / 352.5;
        // Every step up to half a step short of the rim (the rim is drawn as well).
        for (double km = c.stepKm; km <= c.radiusKm - c.stepKm / 2; km += c.stepKm) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(km)) + " km");
            EXPECT_GT(markedShare(*c.picture, km / kmPerPixel), 0.6);
            EXPECT_LT(markedShare(*c.picture, (km - c.stepKm / 2) / kmPerPixel), 0.4);
        }
    }
}

// Inside the running program the program's own application is used and stays.
TEST(AzimuthalMapPictureErrors, UsesAnExistingGuiApplication) {
    const TemporaryFolder folder;
    char name[] = "test";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, platformOption, platform, nullptr};
    int argc = 3;
    QGuiApplication application(argc, argv);
    MakeAzimuthalMap("JO59JW", (folder.path() / "map.bmp").string());
    EXPECT_EQ(QGuiApplication::instance(), &application);
    EXPECT_EQ(readFile(folder.path() / "map.bmp").size(), pictureFileBytes);
}

} // namespace
