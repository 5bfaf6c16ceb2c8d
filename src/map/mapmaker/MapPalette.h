// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the map picture. They are calm and light, so that the spot markers drawn on
// top (red rings, 255 0 0, with numbers on white) stand out everywhere; none of them is red.
#pragma once

#include <cstdint>

/// A colour as red, green and blue bytes.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace MapPalette {
inline constexpr Rgb Sea{200, 221, 238};
inline constexpr Rgb Land{236, 232, 212};
inline constexpr Rgb Coastline{98, 124, 150};
inline constexpr Rgb Border{158, 112, 138};
inline constexpr Rgb RangeRing{84, 96, 124};
inline constexpr Rgb BearingMark{84, 96, 124};
inline constexpr Rgb Caption{40, 48, 66};
inline constexpr Rgb Halo{255, 255, 255};
/// The corners of a picture whose radius reaches past the antipode: no place lies there.
inline constexpr Rgb BeyondTheEarth{255, 255, 255};
} // namespace MapPalette
