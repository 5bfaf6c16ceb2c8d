// SPDX-License-Identifier: GPL-3.0-or-later
// Maidenhead locator decoding: the latitude or longitude of the centre of the sub-square that
// a locator names (a four-character locator counts as its sub-square "LL"), and the one rule
// for what is a locator, which every caller asks.
#pragma once

#include "geo/GeoPoint.h"
#include "text/VindroskError.h"

#include <optional>
#include <string_view>

/// Decodes one coordinate of a Maidenhead locator.
///
/// Six characters give the centre of the sub-square, with the centring offsets and the
/// single-precision latitude term of the original tables (so JO59JW gives latitude
/// 59.9375000204891, longitude 10.79166666790843). Four characters give the centre of the
/// square's sub-square "LL", exactly as the six-character locator ending in "LL" (1/24 degree
/// west and 1/48 degree south of the square's centre), as the spot database places them.
/// Letters count by their index in A..Z after ASCII upper-casing, any other character at a
/// letter position counts -1; only the three positions of the requested coordinate are read.
///
/// @param[in] locator the locator text (bytes).
/// @param[in] latitude true for the latitude, false for the longitude.
/// @return the coordinate in degrees (north and east positive), or -1.0 for a locator whose
///   length is neither four nor six.
/// @throws ConversionError when the digit position of the requested coordinate holds
///   anything but "0".."9".
[[nodiscard]] double LocatorToDegrees(std::string_view locator, bool latitude);

/// The point that the spot analysis measures from and to: both coordinates of a locator.
///
/// @param[in] locator the locator text (bytes).
/// @return the latitude and longitude of LocatorToDegrees, or no point when the locator
///   cannot be decoded: its length is neither four nor six, or a coordinate lies outside
///   -90..90 (latitude) or -180..180 (longitude), as for letters far beyond the Maidenhead
///   range (ZZ99ZZ).
/// @throws ConversionError as LocatorToDegrees does: latitude first, then longitude.
[[nodiscard]] std::optional<GeoPoint> LocatorToPoint(std::string_view locator);

/// Whether a text is a Maidenhead locator: four or six characters, field letters A..R, square
/// digits 0..9, sub-square letters A..X, letters in either case.
[[nodiscard]] bool IsLocator(std::string_view text);

/// Raised for a text that IsLocator refuses where a locator is needed (a map's centre).
class NotALocatorError : public VindroskError {
public:
    /// @param[in] text the refused text; the message is the text quoted (control bytes shown
    ///   visibly) followed by " is not a Maidenhead locator such as JO59 or JO59JW".
    explicit NotALocatorError(std::string_view text);
};
