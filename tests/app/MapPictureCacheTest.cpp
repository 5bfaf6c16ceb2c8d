// SPDX-License-Identifier: GPL-3.0-or-later
// The map picture kept between redraws: used again while the file's size and time stamp are
// those it was read with, and read anew when either changed, or when the file was changed
// too recently for its time stamp to tell a rewrite.
#include "AppTestSupport.h"

#include "app/MapPictureCache.h"

#include <chrono>
#include <filesystem>
#include <ostream>

namespace {

namespace fs = std::filesystem;

const QString PicturePath = TfrmMain::MapPicturePath;

// Sets the picture file's time stamp this far in the past.
void AgeFile(std::chrono::seconds age) {
    fs::last_write_time(PicturePath.toStdString(), fs::file_time_type::clock::now() - age);
}

TEST(MapPictureCacheTest, OldUnchangedFileIsDecodedOnce) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    AgeFile(std::chrono::hours(1));
    MapPictureCache cache;
    const QImage first = cache.picture(PicturePath, 3780, 3780);
    const QImage second = cache.picture(PicturePath, 3780, 3780);
    EXPECT_EQ(first.pixel(0, 0), PictureColour.rgb());
    EXPECT_EQ(first.dotsPerMeterX(), 3780);
    // The same pixels, not a second decoding.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST(MapPictureCacheTest, RecentFileUnchangedIsDecodedOnce) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    MapPictureCache cache;
    const QImage first = cache.picture(PicturePath, 3780, 3780);
    EXPECT_EQ(first.cacheKey(), cache.picture(PicturePath, 3780, 3780).cacheKey());
}

struct RewriteCase {
    const char* name;
    std::chrono::seconds ageFirst; // how old the first file's time stamp is when read
    std::chrono::seconds ageSecond; // the rewritten file's
    QSize sizeSecond;
};

void PrintTo(const RewriteCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class MapPictureRewriteTest : public ::testing::TestWithParam<RewriteCase> { };

TEST_P(MapPictureRewriteTest, RewrittenFileIsReadAnew) {
    const RewriteCase& testCase = GetParam();
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    const fs::file_time_type firstStamp = fs::file_time_type::clock::now() - testCase.ageFirst;
    fs::last_write_time(PicturePath.toStdString(), firstStamp);
    MapPictureCache cache;
    ASSERT_EQ(cache.picture(PicturePath, 3780, 3780).pixel(0, 0), PictureColour.rgb());

    QImage second(testCase.sizeSecond, QImage::Format_RGB32);
    second.fill(Qt::green);
    ASSERT_TRUE(second.save(PicturePath, "BMP"));
    fs::last_write_time(PicturePath.toStdString(),
                        firstStamp + testCase.ageFirst - testCase.ageSecond);
    const QImage shown = cache.picture(PicturePath, 3780, 3780);
    EXPECT_EQ(shown.size(), testCase.sizeSecond);
    EXPECT_EQ(shown.pixel(0, 0), QColor(Qt::green).rgb());
}

const RewriteCase RewriteCases[] = {
    {"OldFileNewTime", std::chrono::hours(1), std::chrono::minutes(59), {705, 705}},
    {"OldFileOtherSize", std::chrono::hours(1), std::chrono::hours(1), {100, 50}},
    // Within a step of a coarse file system clock: same size, same time, other bytes.
    {"RecentFileSameSizeAndTime", std::chrono::seconds(0), std::chrono::seconds(0), {705, 705}},
};

INSTANTIATE_TEST_SUITE_P(Pictures, MapPictureRewriteTest, ::testing::ValuesIn(RewriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
