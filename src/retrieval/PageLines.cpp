// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/PageLines.h"

#include <cstdint>
#include <cstring>

namespace {

/// U+FFFD, written for an unpaired surrogate or a lone last byte.
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

/// UTF-16 (after its byte-order mark) to UTF-8.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const std::uint32_t unit = unitAt(2 * u);
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
            const std::uint32_t low = unitAt(2 * (u + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++u;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            out += ReplacementCharacter;
        else
            appendUtf8(out, unit);
    }
    if (bytes.size() % 2 != 0)
        out += ReplacementCharacter;
    return out;
}

/// The first occurrence of c at or after from, or end.
const char* findByte(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    const char* const end = text.data() + text.size();
    const char* lineStart = text.data();
    // The next CR and the next LF are each searched again only once passed, so every byte is
    // looked at a bounded number of times even when the text has only one kind of line end.
    const char* nextCr = findByte(lineStart, end, '\r');
    const char* nextLf = findByte(lineStart, end, '\n');
    while (lineStart != end) {
        if (nextCr < lineStart)
            nextCr = findByte(lineStart, end, '\r');
        if (nextLf < lineStart)
            nextLf = findByte(lineStart, end, '\n');
        const char* lineEnd = nextCr < nextLf ? nextCr : nextLf;
        lines.emplace_back(lineStart, lineEnd);
        if (lineEnd == end)
            break;
        lineStart = lineEnd + 1;
        if (*lineEnd == '\r' && lineStart != end && *lineStart == '\n')
            ++lineStart; // CR LF is one line end
    }
    return lines;
}

} // namespace

std::vector<std::string> SplitPageLines(std::string_view body) {
    // The whole body at once, without the splitter's bookkeeping for pieces: the same lines.
    if (body.starts_with(Utf8ByteOrderMark))
        return splitLines(body.substr(Utf8ByteOrderMark.size()));
    if (body.starts_with(Utf16LeByteOrderMark))
        return splitLines(utf16ToUtf8(body.substr(Utf16LeByteOrderMark.size()), false));
    if (body.starts_with(Utf16BeByteOrderMark))
        return splitLines(utf16ToUtf8(body.substr(Utf16BeByteOrderMark.size()), true));
    return splitLines(body);
}

void PageLineSplitter::feed(std::string_view piece) {
    switch (mode) {
    case Mode::Detecting:
        if (head.empty() && piece.size() >= Utf8ByteOrderMark.size()) {
            decide(piece);
        } else {
            head.append(piece);
            if (head.size() >= Utf8ByteOrderMark.size())
                decide(head);
        }
        break;
    case Mode::Plain:
        setPiece(piece);
        break;
    case Mode::Utf16Le:
    case Mode::Utf16Be:
        utf16.append(piece);
        break;
    }
}

void PageLineSplitter::finish() {
    finished = true;
    if (mode == Mode::Detecting)
        decide(head); // fewer bytes than a UTF-8 byte-order mark
    if (mode == Mode::Utf16Le || mode == Mode::Utf16Be) {
        converted = utf16ToUtf8(utf16, mode == Mode::Utf16Be);
        utf16 = std::string();
        mode = Mode::Plain;
        setPiece(converted);
    }
}

void PageLineSplitter::decide(std::string_view start) {
    if (start.starts_with(Utf8ByteOrderMark)) {
        mode = Mode::Plain;
        setPiece(start.substr(Utf8ByteOrderMark.size()));
    } else if (start.starts_with(Utf16LeByteOrderMark)) {
        mode = Mode::Utf16Le;
        utf16.assign(start.substr(Utf16LeByteOrderMark.size()));
    } else if (start.starts_with(Utf16BeByteOrderMark)) {
        mode = Mode::Utf16Be;
        utf16.assign(start.substr(Utf16BeByteOrderMark.size()));
    } else {
        mode = Mode::Plain;
        setPiece(start);
    }
}

void PageLineSplitter::setPiece(std::string_view piece) {
    begin = piece.data();
    end = piece.data() + piece.size();
    nextCr = nullptr;
    nextLf = nullptr;
}

bool PageLineSplitter::next(std::string_view& line) {
    if (carryHandedOut) {
        carry.clear();
        carryHandedOut = false;
    }
    if (skipLf && begin != end) {
        skipLf = false;
        if (*begin == '\n')
            ++begin; // the LF of a CR LF cut by the end of the previous piece
    }
    // A carried line is handed out as the carry itself; a line wholly inside the piece as a
    // view of the piece.
    const auto handOut = [&](const char* lineEnd) {
        if (carry.empty()) {
            line = std::string_view(begin, static_cast<std::size_t>(lineEnd - begin));
        } else {
            carry.append(begin, lineEnd);
            line = carry;
            carryHandedOut = true;
        }
    };
    if (begin == end) {
        if (finished && !carry.empty()) {
            handOut(end);
            return true;
        }
        return false;
    }
    // The next CR and the next LF are each searched again only once passed, so every byte is
    // looked at a bounded number of times even when the text has only one kind of line end.
    if (nextCr == nullptr || nextCr < begin)
        nextCr = findByte(begin, end, '\r');
    if (nextLf == nullptr || nextLf < begin)
        nextLf = findByte(begin, end, '\n');
    const char* const lineEnd = nextCr < nextLf ? nextCr : nextLf;
    if (lineEnd == end) {
        if (!finished) {
            carry.append(begin, end); // the line goes on in the next piece
            begin = end;
            return false;
        }
        handOut(end);
        begin = end;
        return true;
    }
    handOut(lineEnd);
    begin = lineEnd + 1;
    if (*lineEnd == '\r') {
        if (begin != end) {
            if (*begin == '\n')
                ++begin; // CR LF is one line end
        } else if (!finished) {
            skipLf = true;
        }
    }
    return true;
}
