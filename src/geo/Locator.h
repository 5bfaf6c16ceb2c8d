// Maidenhead locator decoding: the latitude or longitude of the centre of the sub-square
// (six characters) or square (four characters) that a locator names.
#pragma once

#include <string_view>

/// Decodes one coordinate of a Maidenhead locator.
///
/// Six characters give the centre of the sub-square, with the centring offsets and the
/// single-precision latitude term of the original tables (so JO59JW gives latitude
/// 59.9375000204891, longitude 10.79166666790843). Four characters give the centre of the
/// square. Letters count by their index in A..Z after ASCII upper-casing, any other
/// character at a letter position counts -1; only the three positions of the requested
/// coordinate are read.
///
/// @param[in] locator the locator text (bytes).
/// @param[in] latitude true for the latitude, false for the longitude.
/// @return the coordinate in degrees (north and east positive), or -1.0 for a locator whose
///   length is neither four nor six.
/// @throws ConversionError when the digit position of the requested coordinate holds
///   anything but "0".."9".
[[nodiscard]] double LocatorToDegrees(std::string_view locator, bool latitude);
