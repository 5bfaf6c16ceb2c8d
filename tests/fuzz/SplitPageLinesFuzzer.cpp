// SPDX-License-Identifier: GPL-3.0-or-later
// SplitPageLines over arbitrary bodies, with and without a byte-order mark. The first input
// byte chooses the prefix (none, UTF-8, UTF-16 LE, UTF-16 BE); the rest is the body text.
//
// Checked: no line holds a CR or an LF; a body without a byte-order mark splits exactly as a
// plain byte-by-byte reading of the line-end rules does, and its lines, each ended by LF,
// split again into the same lines; UTF-16 bodies give valid UTF-8 with one line per line
// end counted in code units.
#include "FuzzCheck.h"

#include "retrieval/PageLines.h"
#include "support/ReferencePageLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Prefixes[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};

/// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < shortest[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::u16string codeUnits(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return units;
}

/// Code units to UTF-8: surrogate pairs joined, any unpaired surrogate as U+FFFD.
std::string toUtf8(const std::u16string& units) {
    std::string out;
    const auto append = [&out](std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            append(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            append(high || low ? 0xFFFD : unit);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t prefixChoice = data[0] % 4;
    const std::string_view rest = FuzzText(data + 1, size - 1);
    const std::string body = std::string(Prefixes[prefixChoice]) + std::string(rest);

    const std::vector<std::string> lines = SplitPageLines(body);
    for (const std::string& line : lines)
        FuzzRequire(line.find_first_of("\r\n") == std::string::npos, "no line holds CR or LF");

    // The prefix chosen may be "none" while the text itself starts with a mark; what counts
    // is how the body starts.
    std::size_t markLength = 0;
    bool utf16 = false;
    bool bigEndian = false;
    if (body.starts_with(Prefixes[1])) {
        markLength = 3;
    } else if (body.starts_with(Prefixes[2]) || body.starts_with(Prefixes[3])) {
        markLength = 2;
        utf16 = true;
        bigEndian = body.starts_with(Prefixes[3]);
    }

    if (!utf16) {
        const std::string text = body.substr(markLength);
        FuzzRequire(lines == ReferencePageLines(text), "lines as the line-end rules give them");
        if (markLength == 0) {
            std::string joined;
            for (const std::string& line : lines)
                joined += line + "\n";
            FuzzRequire(SplitPageLines(joined) == lines, "joined lines split the same again");
        }
        return 0;
    }

    // A lone last byte reads as U+FFFD, which is no line end.
    const std::string_view encoded = std::string_view(body).substr(2);
    std::u16string units = codeUnits(encoded, bigEndian);
    if (encoded.size() % 2 != 0)
        units += u'\uFFFD';
    const std::vector<std::u16string> expected = ReferencePageLines(units);
    FuzzRequire(lines.size() == expected.size(), "one line per line end in code units");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FuzzRequire(isValidUtf8(lines[i]), "UTF-16 text comes out as valid UTF-8");
        FuzzRequire(lines[i] == toUtf8(expected[i]), "each line is its code units in UTF-8");
    }
    return 0;
}
