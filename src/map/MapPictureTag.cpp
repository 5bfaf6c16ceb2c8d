// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapPictureTag.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "map/AzimuthalProjection.h"
#include "map/MapRadius.h"
#include "text/AsciiText.h"
#include "text/VindroskError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Turns a map picture's centre and radius into a 32-byte block, finds and checks that block in a
// BMP file's first bytes, and judges whether the picture still suits a transmitter. Encoding and
// reading share the constants and the byte helpers below, so a change of layout must be made in
// both and in LayoutVersion. Reading yields a tag only after every check has passed; the fit test
// then takes that tag and measures in the picture's own pixels.
constexpr char Signature[] = "VNDRSKMP";
constexpr std::size_t SignatureBytes = 8;
constexpr std::uint16_t LayoutVersion = 1;
constexpr std::size_t LocatorBytes = 8;
// The radii are whole kilometres or the whole earth; half a kilometre tells them apart.
constexpr double RadiusToleranceKm = 0.5;
constexpr std::size_t FileHeaderBytes = 14;

// Goes from the highest byte down, so the bytes 20 00 (hex) at the offset give 32. The caller must
// have checked that at + bytes lies within the span.
std::uint64_t get(std::span<const unsigned char> in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[at + i];
    return value;
}

void put(unsigned char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

std::array<unsigned char, MapPictureTagBytes> EncodeMapPictureTag(const MapPictureTag& tag) {
    if (!IsLocator(tag.locator))
        throw NotALocatorError(tag.locator);
    // Written as a negated comparison so that NaN is refused too.
    if (!(tag.radiusKm > 0.0))
        throw VindroskError("A map picture's radius must be above 0 km, not "
                            + std::to_string(tag.radiusKm));
    // Zeroed first: this pads a short locator with NULs and leaves the last four bytes zero.
    std::array<unsigned char, MapPictureTagBytes> block{};
    std::memcpy(block.data(), Signature, SignatureBytes);
    put(block.data() + 8, MapPictureTagBytes, 2);
    put(block.data() + 10, LayoutVersion, 2);
    const std::string locator = AsciiUpperCopy(tag.locator);
    std::memcpy(block.data() + 12, locator.data(), locator.size());
    put(block.data() + 20, std::bit_cast<std::uint64_t>(tag.radiusKm), 8);
    return block;
}

std::optional<MapPictureTag> ReadMapPictureTag(std::span<const unsigned char> head) {
    if (head.size() < FileHeaderBytes + 4 || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    // The size check above covers both reads, which end at byte 18. In 64 bits the sums below
    // can't wrap, however large the header's numbers are.
    const std::uint64_t pixelOffset = get(head, 10, 4);
    const std::uint64_t blockAt = FileHeaderBytes + get(head, 14, 4);
    // With a 40-byte info header the block starts at 54, so the pixels may start at 86 at the
    // earliest.
    if (pixelOffset < blockAt + MapPictureTagBytes || head.size() < blockAt + MapPictureTagBytes)
        return std::nullopt;
    const std::span<const unsigned char> block = head.subspan(blockAt, MapPictureTagBytes);
    if (std::memcmp(block.data(), Signature, SignatureBytes) != 0
        || get(block, 8, 2) != MapPictureTagBytes || get(block, 10, 2) != LayoutVersion)
        return std::nullopt;
    MapPictureTag tag;
    for (std::size_t i = 0; i < LocatorBytes && block[12 + i] != 0; ++i)
        tag.locator.push_back(static_cast<char>(block[12 + i]));
    tag.radiusKm = std::bit_cast<double>(get(block, 20, 8));
    // A radius of NaN fails the range test. The tolerance admits a whole-earth radius that was
    // computed slightly differently.
    if (!IsLocator(tag.locator) || tag.locator != AsciiUpperCopy(tag.locator)
        || !(tag.radiusKm > 0.0 && tag.radiusKm <= EarthMapRadiusKm + RadiusToleranceKm))
        return std::nullopt;
    return tag;
}

MapPictureFit FitOfMapPicture(const MapPictureTag& tag, std::string_view locator, double radiusKm,
                              int widthPx) {
    const std::optional<GeoPoint> centre = LocatorToPoint(tag.locator);
    const std::optional<GeoPoint> transmitter = LocatorToPoint(locator);
    if (!centre || !transmitter)
        return MapPictureFit::OtherCentre;
    // The transmitter's point where the picture shows it.
    const double distanceKm = GreatCircleDistance(centre->latDeg, centre->lonDeg,
                                                  transmitter->latDeg, transmitter->lonDeg, true);
    const double bearingDeg
        = InitialBearing(centre->latDeg, centre->lonDeg, transmitter->latDeg, transmitter->lonDeg);
    const MapCentre pixelCentre = ComputeMapCentre(widthPx, widthPx);
    // Distance and bearing are rounded to whole kilometres and degrees before projecting; a
    // negative bearing counts as north.
    const PixelPoint shown
        = PolarToPixel(static_cast<std::int32_t>(std::lround(distanceKm)),
                       static_cast<std::int32_t>(std::lround(std::max(bearingDeg, 0.0))), widthPx,
                       pixelCentre, tag.radiusKm);
    const double offsetPx
        = std::hypot(shown.x - pixelCentre.MapCentreX, shown.y - pixelCentre.MapCentreY);
    // At 3000 km and 705 pixels a pixel is about 8.5 km, so centres up to roughly 17 km apart
    // still match.
    if (offsetPx > MapPictureCentreTolerancePx)
        return MapPictureFit::OtherCentre;
    if (std::fabs(tag.radiusKm - radiusKm) > RadiusToleranceKm)
        return MapPictureFit::OtherRadius;
    return MapPictureFit::Fits;
}
