// An uncompressed 24-bit BMP file (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded
// to four bytes), written by hand so the depth and layout never depend on an image library.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Bytes of one BMP row of widthPx pixels, padding included.
[[nodiscard]] constexpr std::uint32_t Bmp24RowBytes(std::uint32_t widthPx) {
    return (widthPx * 3 + 3) / 4 * 4;
}

/// Size of the two headers in bytes.
inline constexpr std::uint32_t Bmp24HeaderBytes = 14 + 40;

/// Encodes a picture as a 24-bit BMP file.
///
/// @param[in] widthPx picture width (pixels, > 0).
/// @param[in] heightPx picture height (pixels, > 0).
/// @param[in] rgb the pixels top row first, left to right, three bytes each: red, green, blue;
///   exactly widthPx × heightPx × 3 bytes.
/// @return the whole file.
/// @throws VindroskError when the sizes do not fit the pixels.
[[nodiscard]] std::vector<unsigned char> EncodeBmp24(std::int32_t widthPx, std::int32_t heightPx,
                                                     std::span<const unsigned char> rgb);
