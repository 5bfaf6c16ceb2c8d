// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP writer's layout, byte by byte on a picture small enough to check by hand.
#include "map/mapmaker/Bmp24.h"

#include "TemporaryFolder.h"
#include "text/VindroskError.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::uint32_t read32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t read16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

TEST(Bmp24Test, RowBytesArePaddedToFour) {
    const struct {
        std::uint32_t width;
        std::uint32_t bytes;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {705, 2116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Bmp24RowBytes(c.width), c.bytes);
    }
}

// 3 × 2 pixels: rows of 9 bytes padded to 12, the bottom row first, blue green red.
TEST(Bmp24Test, WritesHeadersAndBottomUpRows) {
    const std::vector<unsigned char> rgb = {
        1,  2,  3,  4,  5,  6,  7,  8,  9, // top row
        10, 11, 12, 13, 14, 15, 16, 17, 18, // bottom row
    };
    const std::vector<unsigned char> file = EncodeBmp24(3, 2, rgb);
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(read32(file, 2), file.size());
    EXPECT_EQ(read32(file, 10), 54u);
    EXPECT_EQ(read32(file, 14), 40u);
    EXPECT_EQ(read32(file, 18), 3u);
    EXPECT_EQ(read32(file, 22), 2u);
    EXPECT_EQ(read16(file, 26), 1u);
    EXPECT_EQ(read16(file, 28), 24u);
    EXPECT_EQ(read32(file, 30), 0u);
    EXPECT_EQ(read32(file, 34), 24u);
    const std::vector<unsigned char> pixels(file.begin() + 54, file.end());
    const std::vector<unsigned char> expected = {
        12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, // bottom row
        3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0, // top row
    };
    EXPECT_EQ(pixels, expected);
}

// A block between the headers and the pixels (the map picture's tag) moves the pixel offset
// and the file size, and nothing else.
TEST(Bmp24Test, PutsABlockBeforeThePixels) {
    const std::vector<unsigned char> rgb(18, 7);
    const std::vector<unsigned char> block = {0xAA, 0xBB, 0xCC, 0xDD};
    const std::vector<unsigned char> plain = EncodeBmp24(3, 2, rgb);
    const std::vector<unsigned char> tagged = EncodeBmp24(3, 2, rgb, block);
    ASSERT_EQ(tagged.size(), plain.size() + 4);
    EXPECT_EQ(read32(tagged, 2), tagged.size());
    EXPECT_EQ(read32(tagged, 10), 58u);
    EXPECT_EQ(std::vector<unsigned char>(tagged.begin() + 14, tagged.begin() + 54),
              std::vector<unsigned char>(plain.begin() + 14, plain.begin() + 54));
    EXPECT_EQ(std::vector<unsigned char>(tagged.begin() + 54, tagged.begin() + 58), block);
    EXPECT_EQ(std::vector<unsigned char>(tagged.begin() + 58, tagged.end()),
              std::vector<unsigned char>(plain.begin() + 54, plain.end()));
    EXPECT_TRUE(BmpHoldsAllRows(tagged, tagged.size()));
    EXPECT_FALSE(BmpHoldsAllRows(tagged, tagged.size() - 1));
}

// The readers the pictures meet find the pixels through the pixel offset: Qt's BMP reader
// (the map area's) and ImageMagick's read the picture with a block as without one.
class Bmp24ReadersTest : public ::testing::Test {
protected:
    // 5 × 3 pixels, each of its own colour.
    static std::vector<unsigned char> pixels() {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < 15; ++i)
            rgb.insert(rgb.end(),
                       {static_cast<unsigned char>(i * 16), static_cast<unsigned char>(255 - i * 8),
                        static_cast<unsigned char>(i * 5 + 3)});
        return rgb;
    }
    const std::vector<unsigned char> rgb = pixels();
    const std::vector<unsigned char> block = std::vector<unsigned char>(32, 0x5A);
    const std::vector<unsigned char> plain = EncodeBmp24(5, 3, rgb);
    const std::vector<unsigned char> tagged = EncodeBmp24(5, 3, rgb, block);
};

QImage decoded(const std::vector<unsigned char>& file) {
    return QImage::fromData(QByteArray(reinterpret_cast<const char*>(file.data()),
                                       static_cast<qsizetype>(file.size())),
                            "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(Bmp24ReadersTest, QtReadsThePixelsAfterTheBlock) {
    const QImage picture = decoded(tagged);
    ASSERT_EQ(picture.size(), QSize(5, 3));
    EXPECT_EQ(picture, decoded(plain));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::size_t at = std::size_t(y * 5 + x) * 3;
            EXPECT_EQ(picture.pixel(x, y), qRgb(rgb[at], rgb[at + 1], rgb[at + 2]))
                << "at " << x << "," << y;
        }
}

TEST_F(Bmp24ReadersTest, ImageMagickReadsThePixelsAfterTheBlock) {
    const QString compare = QStandardPaths::findExecutable(QStringLiteral("compare"));
    if (compare.isEmpty())
        GTEST_SKIP() << "ImageMagick's compare is not installed";
    const TemporaryFolder folder;
    const auto write = [&folder](const char* name, const std::vector<unsigned char>& bytes) {
        const std::filesystem::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString(path.string());
    };
    const QString plainPath = write("plain.bmp", plain);
    const QString taggedPath = write("tagged.bmp", tagged);
    QProcess process;
    process.start(compare,
                  {QStringLiteral("-metric"), QStringLiteral("AE"), plainPath, taggedPath,
                   QStringLiteral("null:")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The count of differing pixels, on standard error.
    EXPECT_EQ(process.readAllStandardError().trimmed().toStdString(), "0");
}

TEST(Bmp24Test, RefusesPixelsThatDoNotFitTheSize) {
    const std::vector<unsigned char> twelve(12, 0);
    const struct {
        const char* name;
        std::int32_t width;
        std::int32_t height;
    } cases[] = {
        {"TooFewPixels", 3, 2}, {"TooMany", 1, 1}, {"ZeroWidth", 0, 4}, {"NegativeHeight", 4, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)EncodeBmp24(c.width, c.height, twelve), VindroskError);
    }
}

// A file holds all its rows when its size reaches the pixel offset plus the padded rows.
TEST(Bmp24Test, TellsAFileCutShortFromAWholeOne) {
    const std::vector<unsigned char> whole = EncodeBmp24(3, 2, std::vector<unsigned char>(18, 9));
    std::vector<unsigned char> topDown = whole;
    topDown[25] = 0xFF; // height -2 (0xFFFFFFFE): rows top first, the same size
    topDown[22] = 0xFE;
    topDown[23] = topDown[24] = 0xFF;
    std::vector<unsigned char> huge = whole;
    huge[21] = huge[25] = 0x7F; // width and height near 2^31: more than any file holds
    std::vector<unsigned char> compressed = whole;
    compressed[30] = 1; // run-length coded: the header gives no length to check
    const struct {
        const char* name;
        std::vector<unsigned char> file;
        std::uint64_t fileBytes;
        bool holdsAll;
    } cases[] = {
        {"Whole", whole, whole.size(), true},
        {"LongerThanNeeded", whole, whole.size() + 100, true},
        // Rows of 9 pixel bytes padded to 12: one byte short of the second row's padding.
        {"LastPaddingByteMissing", whole, whole.size() - 1, false},
        {"OnlyTheHeaders", whole, Bmp24HeaderBytes, false},
        {"ShorterThanThePixelOffset", whole, Bmp24HeaderBytes - 1, false},
        {"TopDownWhole", topDown, whole.size(), true},
        {"TopDownCut", topDown, whole.size() - 12, false},
        {"HugeSizes", huge, std::uint64_t(1) << 40, false},
        {"Compressed", compressed, Bmp24HeaderBytes, true},
        {"HeadTooShort", {whole.begin(), whole.begin() + BmpHeadBytes - 1}, whole.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BmpHoldsAllRows(c.file, c.fileBytes), c.holdsAll);
    }
}

} // namespace
