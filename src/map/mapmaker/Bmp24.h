// SPDX-License-Identifier: GPL-3.0-or-later
// An uncompressed 24-bit BMP file (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded
// to four bytes), written by hand so the depth and layout never depend on an image library;
// and the one check of a BMP file's header that image readers leave out, whether the file
// holds every pixel row the header announces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Bytes of one BMP row of widthPx pixels, padding included.
[[nodiscard]] constexpr std::uint32_t Bmp24RowBytes(std::uint32_t widthPx) {
    return (widthPx * 3 + 3) / 4 * 4;
}

/// Size of the two headers in bytes.
inline constexpr std::uint32_t Bmp24HeaderBytes = 14 + 40;

/// Bytes of a BMP file's start that BmpHoldsAllRows reads: the file header and the info
/// header up to its compression field.
inline constexpr std::size_t BmpHeadBytes = 34;

/// Whether an uncompressed BMP file holds all the pixel rows its header announces. Image
/// readers accept a file cut short and leave the missing rows blank; a cut file is a broken
/// picture.
///
/// @param[in] head the file's first bytes, at least BmpHeadBytes of them.
/// @param[in] fileBytes the whole file's size (bytes).
/// @return false for a head shorter than BmpHeadBytes or a file shorter than the pixel offset
///   plus the rows (padding included); true when the header is of an older kind (an info header
///   shorter than 40 bytes) or announces compressed pixels, whose length the header does not
///   give.
[[nodiscard]] bool BmpHoldsAllRows(std::span<const unsigned char> head, std::uint64_t fileBytes);

/// Encodes a picture as a 24-bit BMP file.
///
/// @param[in] widthPx picture width (pixels, > 0).
/// @param[in] heightPx picture height (pixels, > 0).
/// @param[in] rgb the pixels top row first, left to right, three bytes each: red, green, blue;
///   exactly widthPx × heightPx × 3 bytes.
/// @param[in] block bytes put between the headers and the pixel array (none by default), such
///   as the map picture's tag; the pixel offset in the file header passes over them.
/// @return the whole file.
/// @throws VindroskError when the sizes do not fit the pixels.
[[nodiscard]] std::vector<unsigned char> EncodeBmp24(std::int32_t widthPx, std::int32_t heightPx,
                                                     std::span<const unsigned char> rgb,
                                                     std::span<const unsigned char> block = {});
