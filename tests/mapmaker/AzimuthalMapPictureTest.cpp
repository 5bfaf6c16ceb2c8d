// The written map picture as the main window reads it: a 705 × 705, 24-bit BMP with the
// locator at the centre, land and sea where they are, and files replaced only when complete.
#include "map/mapmaker/AzimuthalMapPicture.h"

#include "TemporaryFolder.h"
#include "map/mapmaker/AzimuthalEquidistantMap.h"
#include "map/mapmaker/MakeMapCommand.h"
#include "map/mapmaker/MapPalette.h"
#include "text/VindroskError.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

// Found by argument-dependent lookup, so it lives beside Rgb in the global namespace.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

namespace {

constexpr std::size_t rowBytes = 2116; // 705 × 3 padded to four
constexpr std::size_t pictureFileBytes = 54 + rowBytes * 705;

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
    const std::size_t at = 54 + std::size_t(704 - y) * rowBytes + std::size_t(x) * 3;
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
    EXPECT_EQ(read32(picture, 10), 54u);
    EXPECT_EQ(read32(picture, 14), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(read32(picture, 18), 705u); // width
    EXPECT_EQ(read32(picture, 22), 705u); // height, positive: bottom-up
    EXPECT_EQ(picture[28] | picture[29] << 8, 24); // bits per pixel
    EXPECT_EQ(read32(picture, 30), 0u); // no compression
    for (int y = 0; y < 705; ++y)
        ASSERT_EQ(picture[54 + std::size_t(y) * rowBytes + rowBytes - 1], 0) << "row " << y;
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
