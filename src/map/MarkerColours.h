// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the map's markers besides the red ring: by the SNR margin over the chosen
// mode's threshold, by band, and by age. The scales are chosen to be told apart with the
// common forms of colour blindness: the margin's is ColorBrewer's diverging red-blue "RdBu"
// (blue above the threshold, red below it), the age's the sequential "Blues" (newest darkest),
// and the bands' Paul Tol's "muted" and "light" qualitative schemes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// A colour on the screen, 8 bits a channel.
struct MarkerColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const MarkerColour&, const MarkerColour&) = default;
};

/// What the markers' colour says.
enum class MarkerColouring { Red, SnrMargin, Band, Age };

/// The setting value of a colouring: "red", "snr-margin", "band", "age".
[[nodiscard]] std::string_view MarkerColouringValue(MarkerColouring colouring);
/// The colouring a setting value names; nothing for any other text.
[[nodiscard]] std::optional<MarkerColouring> MarkerColouringOfValue(std::string_view value);

/// The red of the plain ring.
inline constexpr MarkerColour MarkerRed{255, 0, 0};

/// The margin scale's end (dB): a margin of this much or more above the threshold takes the
/// darkest blue, as much below it the darkest red.
inline constexpr double SnrMarginScaleEndDb = 20.0;

/// The colour of an SNR margin (dB above the threshold; negative below it): interpolated
/// linearly between the scale's eleven steps, white-grey at 0, clamped at ±SnrMarginScaleEndDb.
[[nodiscard]] MarkerColour SnrMarginColour(double marginDb);

/// The colour of a band by its position in the band list (1 LF … 14 4m); grey for position 0
/// ("All") and any position outside the list.
[[nodiscard]] MarkerColour BandColour(int bandPosition);

/// The band list position (1 LF … 14 4m) of a frequency (MHz) within an amateur band of the
/// list; nothing outside them.
[[nodiscard]] std::optional<int> BandPositionOfFrequency(double frequencyMhz);

/// The colour of a spot's age: ageFraction 0 for the newest spot of the list (darkest), 1 for
/// the oldest (lightest), clamped to [0, 1].
[[nodiscard]] MarkerColour AgeColour(double ageFraction);
