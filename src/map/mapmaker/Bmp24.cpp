// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/Bmp24.h"

#include "text/VindroskError.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// 72 dots per inch, the usual resolution field of screen pictures (pixels per metre).
constexpr std::uint32_t pixelsPerMetre = 2835;

// Stores the low byte first whatever the host's byte order, as BMP fields require. Neither put16
// nor put32 checks bounds, so out must already reach past the field.
void put16(std::vector<unsigned char>& out, std::size_t at, std::uint16_t value) {
    out[at] = value & 0xFF;
    out[at + 1] = value >> 8;
}

void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = (value >> (8 * i)) & 0xFF;
}

std::uint32_t get16(std::span<const unsigned char> in, std::size_t at) {
    return std::uint32_t(in[at]) | std::uint32_t(in[at + 1]) << 8;
}

// Joins two little-endian halves. get16 returns 32 bits, so the upper half can be shifted by 16
// without losing bits.
std::uint32_t get32(std::span<const unsigned char> in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

} // namespace

// The length test has to come first: the furthest read below, the compression field, takes bytes
// 30 to 33, exactly the end of a BmpHeadBytes head.
bool BmpHoldsAllRows(std::span<const unsigned char> head, std::uint64_t fileBytes) {
    if (head.size() < BmpHeadBytes)
        return false;
    constexpr std::uint32_t InfoHeaderSize = 40; // BITMAPINFOHEADER and its successors
    constexpr std::uint32_t Uncompressed = 0, BitFields = 3;
    const std::uint32_t compression = get32(head, 30);
    if (get32(head, 14) < InfoHeaderSize
        || (compression != Uncompressed && compression != BitFields))
        return true; // nothing to check the length against
    // Negative heights are top-down rows, negative widths are refused by readers; both count
    // by their size.
    const std::int64_t width = static_cast<std::int32_t>(get32(head, 18));
    // The cast to 32 bits restores the sign, so 0xFFFFFD3F becomes -705. Holding it in 64 bits
    // lets llabs take even the lowest 32-bit value.
    const std::int64_t height = static_cast<std::int32_t>(get32(head, 22));
    const std::uint64_t bitsPerPixel = get16(head, 28);
    // Rounds the row's bits up to whole 32-bit words: 705 pixels of 24 bits are 16920 bits, hence
    // 529 words or 2116 bytes.
    const std::uint64_t rowBytes = (std::uint64_t(std::llabs(width)) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(std::llabs(height));
    const std::uint64_t offset = get32(head, 10);
    // Without this test the unsigned subtraction below would wrap to a huge number and a cut file
    // would pass.
    if (fileBytes < offset)
        return false;
    // Compared by division: rows × rowBytes can exceed 64 bits, no file can.
    return rows == 0 || (fileBytes - offset) / rows >= rowBytes;
}

std::vector<unsigned char> EncodeBmp24(std::int32_t widthPx, std::int32_t heightPx,
                                       std::span<const unsigned char> rgb,
                                       std::span<const unsigned char> block) {
    // The signs are tested before the casts, which would turn a negative size into a huge one.
    if (widthPx <= 0 || heightPx <= 0
        || rgb.size() != std::size_t(widthPx) * std::size_t(heightPx) * 3)
        throw VindroskError("A " + std::to_string(widthPx) + " x " + std::to_string(heightPx)
                            + " BMP picture cannot hold " + std::to_string(rgb.size())
                            + " bytes of pixels");
    const std::uint32_t rowBytes = Bmp24RowBytes(std::uint32_t(widthPx));
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(heightPx);
    const auto pixelOffset = static_cast<std::uint32_t>(Bmp24HeaderBytes + block.size());
    // Zero filling also supplies the row padding and the header fields not set below.
    std::vector<unsigned char> out(pixelOffset + imageBytes, 0);

    // BITMAPFILEHEADER
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, pixelOffset + imageBytes);
    put32(out, 10, pixelOffset);
    // BITMAPINFOHEADER
    put32(out, 14, 40);
    put32(out, 18, std::uint32_t(widthPx));
    put32(out, 22, std::uint32_t(heightPx)); // positive: bottom row first
    put16(out, 26, 1); // planes
    put16(out, 28, 24); // bits per pixel
    put32(out, 30, 0); // BI_RGB, no compression
    put32(out, 34, imageBytes);
    put32(out, 38, pixelsPerMetre);
    put32(out, 42, pixelsPerMetre);
    std::copy(block.begin(), block.end(), out.begin() + Bmp24HeaderBytes);

    for (std::int32_t y = 0; y < heightPx; ++y) {
        const unsigned char* source = rgb.data() + std::size_t(y) * widthPx * 3;
        // Picture row y goes to file row heightPx - 1 - y, so the top row lands last. Stepping by
        // rowBytes rather than widthPx * 3 skips the padding.
        unsigned char* row = out.data() + pixelOffset + std::size_t(heightPx - 1 - y) * rowBytes;
        for (std::int32_t x = 0; x < widthPx; ++x) {
            row[3 * x] = source[3 * x + 2]; // blue
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
    }
    return out;
}
