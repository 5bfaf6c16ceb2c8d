// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a fetched page body into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The byte-order marks a page body may start with: UTF-8, UTF-16 little-endian and
/// big-endian.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view Utf16LeByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view Utf16BeByteOrderMark = "\xFE\xFF";

/// Whether a body starts with a byte-order mark of UTF-16: it is then converted whole.
[[nodiscard]] inline bool StartsWithUtf16ByteOrderMark(std::string_view body) {
    return body.starts_with(Utf16LeByteOrderMark) || body.starts_with(Utf16BeByteOrderMark);
}

/// Splits a page body into lines at CR LF, lone LF and lone CR (LF followed by CR is two line
/// ends). A last line without a line end still forms a line; a line end at the very end adds
/// no empty line. A byte-order mark at the start selects the encoding (UTF-8, UTF-16 LE or
/// BE) and is not part of the first line; UTF-16 text is returned as UTF-8. A body without a
/// byte-order mark is taken as UTF-8 bytes, unchanged.
[[nodiscard]] std::vector<std::string> SplitPageLines(std::string_view body);

/// The lines of SplitPageLines for a body that arrives in pieces, one line at a time and
/// without holding the body: only a line cut by the end of a piece is copied. A body with a
/// UTF-16 byte-order mark is collected whole and converted when it ends.
///
///     PageLineSplitter splitter;
///     for (each piece) { splitter.feed(piece); while (splitter.next(line)) use(line); }
///     splitter.finish(); while (splitter.next(line)) use(line);
class PageLineSplitter {
public:
    /// The tag of a splitter for text that continues a body right after one of its line
    /// feeds: no byte-order mark is looked for, the text is UTF-8 bytes, split as the rest of
    /// the body would be.
    struct ContinuedBody { };

    PageLineSplitter() = default;
    explicit PageLineSplitter(ContinuedBody) : mode(Mode::Plain) { }

    /// Hands over the next piece of the body. The piece must stay valid until next() has
    /// returned false.
    void feed(std::string_view piece);
    /// Marks the end of the body; the lines still held come out of next().
    void finish();
    /// The next whole line; valid until the next call of any member.
    /// @return false when the pieces fed so far hold no further whole line.
    bool next(std::string_view& line);

private:
    enum class Mode { Detecting, Plain, Utf16Le, Utf16Be };

    void decide(std::string_view start);
    void setPiece(std::string_view piece);

    Mode mode = Mode::Detecting;
    bool finished = false;
    /// The byte after the last line end of the previous piece was not yet seen, and that line
    /// end was a CR: an LF first in the next piece belongs to it.
    bool skipLf = false;
    /// The carried line was handed out and is cleared on the next call.
    bool carryHandedOut = false;
    /// The unread rest of the current piece, with the next CR and LF in it (end when none;
    /// before begin when not yet searched).
    const char* begin = nullptr;
    const char* end = nullptr;
    const char* nextCr = nullptr;
    const char* nextLf = nullptr;
    /// The start of a line cut by the end of a piece.
    std::string carry;
    /// The first bytes while fewer than a byte-order mark's length have come.
    std::string head;
    /// A UTF-16 body, collected whole, and its UTF-8 text.
    std::string utf16;
    std::string converted;
};
