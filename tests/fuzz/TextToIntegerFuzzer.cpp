// SPDX-License-Identifier: GPL-3.0-or-later
// TextToInteger over arbitrary text, checked against a plain reading of its documented
// grammar: leading blanks and tabs, an optional sign, an optional radix prefix, then digits
// of that radix to the end; the value must fit the signed 32-bit range. The only exception
// it may raise is ConversionError, whose message quotes the whole text.
#include "FuzzCheck.h"

#include "text/ConversionError.h"
#include "text/NumberText.h"
#include "text/VisibleText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

int referenceDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

/// The value the text stands for, or nothing when it is not an integer text.
std::optional<std::int32_t> referenceValue(std::string_view text) {
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    int radix = 10;
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        radix = 16;
        pos += 2;
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        radix = 16;
        pos += 1;
    } else if (rest.starts_with("%")) {
        radix = 2;
        pos += 1;
    } else if (rest.starts_with("&")) {
        radix = 8;
        pos += 1;
    }
    if (pos >= text.size())
        return std::nullopt;
    // Saturates just above the largest magnitude any result can have (2^31).
    constexpr std::int64_t ceiling = (std::int64_t{1} << 31) + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = referenceDigit(text[pos]);
        if (digit >= radix)
            return std::nullopt;
        magnitude = magnitude * radix + digit;
        if (magnitude > ceiling)
            magnitude = ceiling;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    const std::optional<std::int32_t> expected = referenceValue(text);

    std::optional<std::int32_t> value;
    try {
        value = TextToInteger(text);
    } catch (const ConversionError& error) {
        const std::string message = QuotedText(text) + " is an invalid integer";
        FuzzRequire(SameMessage(error, message), "the message quotes the whole text");
    }
    FuzzRequire(value.has_value() == expected.has_value(), "accepted exactly the integer texts");
    if (!value)
        return 0;
    FuzzRequire(*value == *expected, "the value the digits stand for");

    // What the analysis writes must read back as the same number.
    FuzzRequire(TextToInteger(IntegerToText(*value)) == *value, "decimal text reads back");
    return 0;
}
