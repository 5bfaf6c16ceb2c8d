// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/VisibleText.h"

namespace {

// Makes outside bytes fit to show in a message and cuts texts between characters. FirstCharacters
// copies nothing: its result is a view into the caller's text and lives no longer than that.
constexpr char HexDigits[] = "0123456789abcdef";

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

} // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            visible += "\\x";
            visible += HexDigits[byte >> 4];
            visible += HexDigits[byte & 0x0f];
        } else {
            visible += c;
        }
    }
    return visible;
}

std::string QuotedText(std::string_view text) {
    return "\"" + VisibleText(text) + "\"";
}

std::string_view FirstCharacters(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        // Bytes of the form 10xxxxxx continue a character: over C3 A9 i moves by two while count
        // moves by one.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}
