// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between numbers and the texts the spot lists carry: integers parsed from spot
// rows and analysis lines, integers and rounded doubles written into analysis lines.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

/// Converts a text to a signed 32-bit integer.
///
/// Accepted: leading blanks and tabs, then an optional "+" or "-", then an optional radix
/// prefix ("$", "x", "X", "0x", "0X" for base 16, "%" for base 2, "&" for base 8), then at
/// least one digit of that radix, up to the end of the text. The value, sign included, must
/// lie in the signed 32-bit range for every radix.
///
/// @param[in] text the text to convert.
/// @return the value.
/// @throws ConversionError for any other text, the empty text and out-of-range values.
[[nodiscard]] std::int32_t TextToInteger(std::string_view text);

/// Writes an integer in plain decimal: a minus sign for negative values, no plus sign, no
/// leading zeros.
[[nodiscard]] std::string IntegerToText(std::int64_t value);

/// Writes a double in fixed notation without decimals, rounded to the nearest whole number
/// with halves away from zero ("1156" for 1155.804, "-3" for -2.5, "-1" for -1.0). A value
/// that rounds to zero is written "0", never "-0".
[[nodiscard]] std::string RoundedToText(double value);

/// Appends IntegerToText(value) to text.
void AppendIntegerText(std::string& text, std::int64_t value);

/// Appends RoundedToText(value) to text.
void AppendRoundedText(std::string& text, double value);

/// The whole number RoundedToText writes for value: rounded with halves away from zero, never
/// -0.
[[nodiscard]] inline double RoundedForText(double value) {
    const double rounded = std::round(value); // halves away from zero
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

/// Whether RoundedToText writes the rounded value as a 64-bit integer.
[[nodiscard]] constexpr bool FitsIntegerText(double rounded) {
    constexpr double int64Bound = 9223372036854775808.0; // 2^63
    return rounded > -int64Bound && rounded < int64Bound;
}
