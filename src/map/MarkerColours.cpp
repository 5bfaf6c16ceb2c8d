// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MarkerColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// ColorBrewer "RdBu", 11 classes, from red (below the threshold) to blue (above it).
constexpr std::array<MarkerColour, 11> RdBu = {{{103, 0, 31},
                                                {178, 24, 43},
                                                {214, 96, 77},
                                                {244, 165, 130},
                                                {253, 219, 199},
                                                {247, 247, 247},
                                                {209, 229, 240},
                                                {146, 197, 222},
                                                {67, 147, 195},
                                                {33, 102, 172},
                                                {5, 48, 97}}};

// ColorBrewer "Blues", 9 classes; the two lightest are left out, so that every marker stands
// out from a white map. Lightest first.
constexpr std::array<MarkerColour, 7> Blues = {{{158, 202, 225},
                                                {107, 174, 214},
                                                {66, 146, 198},
                                                {33, 113, 181},
                                                {8, 81, 156},
                                                {8, 48, 107},
                                                {3, 19, 60}}};

// Paul Tol's "muted" (nine colours) then "light" (five of its colours): the 14 bands.
constexpr std::array<MarkerColour, 14> BandColours = {{{204, 102, 119},
                                                       {51, 34, 136},
                                                       {221, 204, 119},
                                                       {17, 119, 51},
                                                       {136, 204, 238},
                                                       {136, 34, 85},
                                                       {68, 170, 153},
                                                       {153, 153, 51},
                                                       {170, 68, 153},
                                                       {119, 170, 221},
                                                       {238, 136, 102},
                                                       {238, 221, 136},
                                                       {255, 170, 187},
                                                       {170, 170, 0}}};

// Stands for "no colour applies": a NaN margin or age, or a band position outside the list.
constexpr MarkerColour Grey{128, 128, 128};

// The amateur bands of the band list, by position (MHz, inclusive).
struct BandRange {
    double lowMhz;
    double highMhz;
};
// The order is the band position less one and must stay in step with BandColours. The ranges don't
// overlap, so a frequency matches one entry at most.
constexpr std::array<BandRange, 14> BandRanges = {{{0.1357, 0.1378},
                                                   {0.472, 0.479},
                                                   {1.8, 2.0},
                                                   {3.5, 4.0},
                                                   {5.25, 5.45},
                                                   {7.0, 7.3},
                                                   {10.1, 10.15},
                                                   {14.0, 14.35},
                                                   {18.068, 18.168},
                                                   {21.0, 21.45},
                                                   {24.89, 24.99},
                                                   {28.0, 29.7},
                                                   {50.0, 54.0},
                                                   {70.0, 71.0}}};

// Spreads the fractions 0 to 1 evenly over the N colours and mixes the two neighbours channel by
// channel. Callers must filter out NaN first: clamp passes it on, and converting it to an index is
// undefined.
template <std::size_t N>
MarkerColour interpolated(const std::array<MarkerColour, N>& scale, double fraction) {
    const double at = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(N - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    // At fraction 1 low is already the last entry; the limit keeps high inside the array, and t is
    // 0 there.
    const std::size_t high = std::min(low + 1, N - 1);
    const double t = at - static_cast<double>(low);
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        // The difference is taken in int, so a channel that falls from low to high gives a
        // negative step rather than wrapping.
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    return {mix(scale[low].red, scale[high].red), mix(scale[low].green, scale[high].green),
            mix(scale[low].blue, scale[high].blue)};
}

} // namespace

// Red leaves the switch by break and shares the final return, which also catches a value outside
// the enumeration. These strings are what MarkerColouringOfValue compares against, so changing one
// makes settings stored under the old text unreadable.
std::string_view MarkerColouringValue(MarkerColouring colouring) {
    switch (colouring) {
    case MarkerColouring::SnrMargin:
        return "snr-margin";
    case MarkerColouring::Band:
        return "band";
    case MarkerColouring::Age:
        return "age";
    case MarkerColouring::Red:
        break;
    }
    return "red";
}

// Searches by turning each colouring into its text, so the spellings live in one place. A new
// colouring must be added to this list as well as to the switch, or its setting value is not
// recognised. The match is exact, including case.
std::optional<MarkerColouring> MarkerColouringOfValue(std::string_view value) {
    for (const MarkerColouring colouring : {MarkerColouring::Red, MarkerColouring::SnrMargin,
                                            MarkerColouring::Band, MarkerColouring::Age}) {
        if (MarkerColouringValue(colouring) == value)
            return colouring;
    }
    return std::nullopt;
}

MarkerColour SnrMarginColour(double marginDb) {
    if (std::isnan(marginDb))
        return Grey;
    // Maps -20 to +20 dB onto 0 to 1. A margin of 5 dB gives 25 / 40 = 0.625, which is 6.25 on the
    // scale: a quarter of the way from entry 6 to entry 7, or (193, 221, 236).
    return interpolated(RdBu, (marginDb + SnrMarginScaleEndDb) / (2 * SnrMarginScaleEndDb));
}

// Positions count from 1 while the array counts from 0. The range check comes before the cast,
// since position 0 would otherwise become a huge index.
MarkerColour BandColour(int bandPosition) {
    if (bandPosition < 1 || bandPosition > static_cast<int>(BandColours.size()))
        return Grey;
    return BandColours[static_cast<std::size_t>(bandPosition - 1)];
}

std::optional<int> BandPositionOfFrequency(double frequencyMhz) {
    for (std::size_t k = 0; k < BandRanges.size(); ++k) {
        // Both edges belong to the band. 14.074 MHz falls in the entry at index 7 and gives
        // position 8; NaN fails every comparison and ends as nothing.
        if (frequencyMhz >= BandRanges[k].lowMhz && frequencyMhz <= BandRanges[k].highMhz)
            return static_cast<int>(k + 1);
    }
    return std::nullopt;
}

// An age of 0.25 becomes 0.75 and lands at 4.5 of the 0 to 6 scale, halfway between its entries 4
// and 5: (8, 65, 132). Ages outside 0 to 1 take the end colours through the clamp in interpolated.
MarkerColour AgeColour(double ageFraction) {
    if (std::isnan(ageFraction))
        return Grey;
    // Blues runs lightest first; the newest (0) is the darkest.
    return interpolated(Blues, 1.0 - ageFraction);
}
