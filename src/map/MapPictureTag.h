// SPDX-License-Identifier: GPL-3.0-or-later
// The centre and radius a map picture was drawn for, as the picture file itself records them:
// a small tagged block between the BMP file's headers and its pixel array. BMP readers find
// the pixels through the pixel-data offset of the file header (bfOffBits) and pass over the
// block; the tag travels with the file through any copy or rename.
//
// The block, at file offset 14 + the info header's size (54 for BITMAPINFOHEADER), all
// numbers little-endian:
//
//   offset  bytes  content
//        0      8  "VNDRSKMP", the signature
//        8      2  the block's length in bytes, MapPictureTagBytes (32)
//       10      2  the layout version, 1
//       12      8  the locator, ASCII upper case, four or six characters, NUL-padded
//       20      8  the map radius (km), an IEEE 754 binary64
//       28      4  zero
//
// A file whose pixel offset leaves no room for the block, or whose bytes there are not such a
// block, has no tag: its centre is unknown.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Bytes of the tag block.
inline constexpr std::size_t MapPictureTagBytes = 32;

/// What a map picture was drawn for.
struct MapPictureTag {
    std::string locator; ///< four or six characters, upper case
    double radiusKm = 0.0; ///< the distance at half the picture's width (km, > 0)
    friend bool operator==(const MapPictureTag&, const MapPictureTag&) = default;
};

/// The block for a tag.
/// @param[in] tag a locator that IsLocator accepts (upper-cased here) and a radius above 0.
/// @throws NotALocatorError for another locator; VindroskError for a radius not above 0.
[[nodiscard]] std::array<unsigned char, MapPictureTagBytes>
EncodeMapPictureTag(const MapPictureTag& tag);

/// The tag of a BMP file, read from its first bytes.
/// @param[in] head the file's first bytes: its headers and the block (MapPictureTagHeadBytes
///   are always enough).
/// @return the tag; none when the file is not a BMP file, its pixel offset leaves no room for
///   the block after the info header, or the block is not one of a known version with a
///   locator and a radius above 0 up to the whole earth.
[[nodiscard]] std::optional<MapPictureTag> ReadMapPictureTag(std::span<const unsigned char> head);

/// Bytes of a file's start that hold the block of any BMP header kind (the largest info
/// header is 124 bytes).
inline constexpr std::size_t MapPictureTagHeadBytes = 14 + 124 + MapPictureTagBytes;

/// How a picture's tag fits the map to be drawn.
enum class MapPictureFit {
    Fits, ///< drawn for this centre, within MapPictureCentreTolerancePx, and this radius
    OtherCentre, ///< drawn for a centre further away
    OtherRadius, ///< drawn for the centre, at another radius
};

/// How far from the picture's centre the transmitter may lie, at the picture's scale
/// (pixels).
inline constexpr double MapPictureCentreTolerancePx = 2.0;

/// Whether a picture fits the transmitter's locator and the map radius: the locator's point,
/// projected with the picture's centre and radius onto a picture widthPx wide, lies within
/// MapPictureCentreTolerancePx of the centre pixel, and the radii agree within half a
/// kilometre.
/// @param[in] tag the picture's tag, its locator one that IsLocator accepts.
/// @param[in] locator the transmitter's locator, one that IsLocator accepts.
/// @param[in] radiusKm the map radius (km).
/// @param[in] widthPx the picture's width (pixels).
/// @return OtherCentre before OtherRadius when both differ.
[[nodiscard]] MapPictureFit FitOfMapPicture(const MapPictureTag& tag, std::string_view locator,
                                            double radiusKm, int widthPx);
