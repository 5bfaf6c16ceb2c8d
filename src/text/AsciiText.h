// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-wise helpers for the ASCII parts of texts the program reads: protocol words, option
// values, digits. Bytes outside ASCII are never folded or taken for digits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Whether the byte is one of A..Z.
[[nodiscard]] constexpr bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

/// Whether the byte is one of a..z.
[[nodiscard]] constexpr bool IsAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}

/// Whether the byte is one of A..Z and a..z.
[[nodiscard]] constexpr bool IsAsciiLetter(char c) {
    return IsAsciiUpper(c) || IsAsciiLower(c);
}

/// Whether the byte is one of 0..9.
[[nodiscard]] constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The byte with A..Z turned into a..z; every other byte unchanged.
[[nodiscard]] constexpr char AsciiLower(char c) {
    return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The byte with a..z turned into A..Z; every other byte unchanged.
[[nodiscard]] constexpr char AsciiUpper(char c) {
    return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The text with a..z turned into A..Z; every other byte unchanged.
[[nodiscard]] inline std::string AsciiUpperCopy(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

/// A text as part of a file name: ASCII letters, digits and "-" kept, every other byte "_" (the
/// "/" of a callsign such as LA/QX9ZZQ would name a folder).
[[nodiscard]] inline std::string FileNamePart(std::string_view text) {
    std::string part(text);
    for (char& c : part) {
        if (!IsAsciiUpper(c) && !IsAsciiLower(c) && !IsAsciiDigit(c) && c != '-')
            c = '_';
    }
    return part;
}

/// Whether two texts are equal when A..Z and a..z count as the same letter.
[[nodiscard]] constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

/// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other byte.
[[nodiscard]] constexpr int HexDigitValue(char c) {
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
