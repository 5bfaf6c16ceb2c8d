// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumberText.h"

#include "text/AsciiText.h"
#include "text/ConversionError.h"

#include <charconv>
#include <cstdio>
#include <limits>

// Turns texts into 32-bit integers and numbers into decimal texts. The parser moves one position
// through blanks, sign, radix prefix and digits, and at the first thing that does not fit it
// throws ConversionError with the whole text it was given. Both writers of doubles go through
// RoundedForText and FitsIntegerText, so the returning and the appending form give the same text.
std::int32_t TextToInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    int radix = 10;
    const std::string_view rest = text.substr(pos);
    // This must come before the switch: "0" alone is no prefix there, so "0x1F" would be read as
    // decimal and fail at the x.
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        radix = 16;
        pos += 2;
    } else if (!rest.empty()) {
        switch (rest.front()) {
        case '$':
        case 'x':
        case 'X':
            radix = 16;
            ++pos;
            break;
        case '%':
            radix = 2;
            ++pos;
            break;
        case '&':
            radix = 8;
            ++pos;
            break;
        default:
            break;
        }
    }

    // A sign or prefix with nothing after it, such as "-" or "$", ends here.
    if (pos == text.size())
        throw ConversionError(text);

    // The magnitude may reach 2^31 for a negative value; anything beyond fails at once, so
    // the accumulator never overflows.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0 || digit >= radix)
            throw ConversionError(text);
        magnitude = magnitude * radix + digit;
        if (magnitude > limit)
            throw ConversionError(text);
    }
    if (!negative && magnitude == limit)
        throw ConversionError(text);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string IntegerToText(std::int64_t value) {
    return std::to_string(value);
}

std::string RoundedToText(double value) {
    const double rounded = RoundedForText(value);
    if (FitsIntegerText(rounded))
        return std::to_string(static_cast<std::int64_t>(rounded));
    // Beyond the 64-bit range, infinite or not a number.
    char buffer[400];
    // The largest double has 309 digits, so 400 bytes hold it with sign and terminator.
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

void AppendIntegerText(std::string& text, std::int64_t value) {
    // The longest 64-bit value takes 20 characters; to_chars writes no terminator, so written.ptr
    // marks the end.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, written.ptr);
}

void AppendRoundedText(std::string& text, double value) {
    const double rounded = RoundedForText(value);
    if (FitsIntegerText(rounded))
        AppendIntegerText(text, static_cast<std::int64_t>(rounded));
    else
        text += RoundedToText(value);
}
