// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapPictureFile.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

/// The name under which the main window reads its background.
constexpr const char* PictureName = "AzimuthalMap3000km705x705.bmp";
constexpr int PictureSizePx = 705;

void putLe(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// A 705 × 705 bottom-up 24-bit BMP: pale blue sea, a few grey rings, rows padded to four
/// bytes as the format wants.
std::vector<char> generatedPicture() {
    constexpr std::uint32_t HeaderBytes = 14 + 40;
    constexpr std::uint32_t RowBytes = (PictureSizePx * 3 + 3) / 4 * 4;
    constexpr std::uint32_t PixelBytes = RowBytes * PictureSizePx;
    std::vector<char> bmp;
    bmp.reserve(HeaderBytes + PixelBytes);
    bmp.push_back('B');
    bmp.push_back('M');
    putLe(bmp, HeaderBytes + PixelBytes, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, HeaderBytes, 4);
    putLe(bmp, 40, 4);
    putLe(bmp, PictureSizePx, 4);
    putLe(bmp, PictureSizePx, 4);
    putLe(bmp, 1, 2);
    putLe(bmp, 24, 2);
    putLe(bmp, 0, 4); // no compression
    putLe(bmp, PixelBytes, 4);
    putLe(bmp, 2835, 4); // 72 dpi
    putLe(bmp, 2835, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 0, 4);
    constexpr int Centre = PictureSizePx / 2;
    for (int row = 0; row < PictureSizePx; ++row) {
        const int y = PictureSizePx - 1 - row - Centre;
        for (int x = 0; x < PictureSizePx; ++x) {
            const int dx = x - Centre;
            const int squared = dx * dx + y * y;
            const bool ring = squared % 14000 < 700;
            bmp.push_back(static_cast<char>(ring ? 0x80 : 0xF0)); // blue
            bmp.push_back(static_cast<char>(ring ? 0x80 : 0xE0)); // green
            bmp.push_back(static_cast<char>(ring ? 0x80 : 0xC8)); // red
        }
        for (std::uint32_t pad = PictureSizePx * 3; pad < RowBytes; ++pad)
            bmp.push_back(0);
    }
    return bmp;
}

} // namespace

std::string PlaceMapPicture(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(folder) / PictureName;
    const fs::path source = fs::path(VINDROSK_SOURCE_DIR) / "data" / PictureName;
    std::string origin = "source tree";
    std::error_code error;
    if (fs::is_regular_file(source, error)) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
        if (error)
            throw std::runtime_error("cannot copy " + source.string() + ": " + error.message());
    } else {
        origin = "generated";
        const std::vector<char> bmp = generatedPicture();
        std::ofstream out(target, std::ios::binary);
        out.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + target.string());
    }
    // Dated as a picture that was in place before the program started, not one written just
    // now, which the map checks by its bytes (MapPictureCache::RecentChangeS).
    fs::last_write_time(target, fs::file_time_type::clock::now() - std::chrono::hours(1), error);
    if (error)
        throw std::runtime_error("cannot date " + target.string() + ": " + error.message());
    return origin;
}
