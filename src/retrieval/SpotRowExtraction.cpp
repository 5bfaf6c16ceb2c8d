// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/SpotRowExtraction.h"

#include "text/AsciiText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

/// A separator prepared for a case-insensitive comparison eight bytes at a time: the pattern
/// in lower case, and a mask with 0x20 at the letter positions. A text byte at a letter
/// position matches when it ORed with 0x20 gives the lower-case letter (only the upper- and
/// lower-case letter do); every other position must match exactly.
struct FoldedPattern {
    static constexpr std::size_t MaxLength = 40;
    char lowered[MaxLength] = {};
    char foldMask[MaxLength] = {};
    std::size_t length = 0;

    explicit constexpr FoldedPattern(std::string_view pattern) : length(pattern.size()) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            lowered[i] = AsciiLower(c);
            foldMask[i] = IsAsciiLetter(c) ? 0x20 : 0;
        }
    }
};

std::uint64_t load8(const char* p) {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

/// Whether the eight bytes of text at offset at match the pattern's there.
inline bool chunkMatches(const char* text, const FoldedPattern& pattern, std::size_t at) {
    return (load8(text + at) | load8(pattern.foldMask + at)) == load8(pattern.lowered + at);
}

/// Whether text starts with the pattern, letters compared without case, in four chunks of
/// eight bytes: at 0, 8, 16 and the last eight (which overlaps the chunk before it). The
/// pattern is 24 to 32 bytes long.
inline bool matchesFolded(const char* text, const FoldedPattern& pattern) {
    return chunkMatches(text, pattern, 0) && chunkMatches(text, pattern, 8)
        && chunkMatches(text, pattern, 16) && chunkMatches(text, pattern, pattern.length - 8);
}

constexpr FoldedPattern FoldedLeftSeparator{LeftCellSeparator};
constexpr FoldedPattern FoldedRightSeparator{RightCellSeparator};

/// Writes text to kept with every occurrence of pattern removed, left to right and without
/// overlapping, letters compared without regard to ASCII case. The pattern's first byte is no
/// letter, so an occurrence can only start where that byte is.
void removeIgnoringCase(std::string_view text, std::string_view pattern, std::string& kept) {
    kept.clear();
    std::size_t copiedUpTo = 0;
    for (std::size_t at = text.find(pattern.front()); at != std::string_view::npos;
         at = text.find(pattern.front(), at)) {
        if (EqualIgnoringAsciiCase(text.substr(at, pattern.size()), pattern)) {
            kept.append(text.substr(copiedUpTo, at - copiedUpTo));
            at += pattern.size();
            copiedUpTo = at;
        } else {
            ++at;
        }
    }
    kept.append(text.substr(copiedUpTo));
}

/// The plain TransformRowLine into row, with scratch for the text between the two removals.
void plainTransformRowLine(std::string_view line, std::size_t markerLength, std::string& scratch,
                           std::string& row) {
    line.remove_prefix(markerLength < line.size() ? markerLength : line.size());
    removeIgnoringCase(line, LeftCellSeparator, scratch);
    removeIgnoringCase(scratch, RightCellSeparator, row);
    if (row.size() >= RowEndLength)
        row.resize(row.size() - RowEndLength);
}

static_assert(!IsAsciiLetter(LeftCellSeparator.front())
              && !IsAsciiLetter(RightCellSeparator.front()));

/// Whether the length bytes at text are the first length bytes of the right-cell separator,
/// letters compared without case, eight bytes at a time. length is below the separator's
/// length, and text holds at least 7 bytes more than length.
bool startsRightSeparator(const char* text, std::size_t length) {
    for (std::size_t k = 0; k < length; k += 8) {
        std::uint64_t difference = (load8(text + k) | load8(FoldedRightSeparator.foldMask + k))
            ^ load8(FoldedRightSeparator.lowered + k);
        if (length - k < 8) // only the first bytes count (the lowest, as loaded)
            difference &= (std::uint64_t{1} << (8 * (length - k))) - 1;
        if (difference != 0)
            return false;
    }
    return true;
}

/// Which separator starts at text: the left one, else the right one when rightFits (the text
/// holds its length), else none. The two share their first sixteen bytes, which are compared
/// once.
enum class Separator { None, Left, Right };
constexpr std::size_t SharedSeparatorStart = 16;
static_assert(LeftCellSeparator.substr(0, SharedSeparatorStart)
              == RightCellSeparator.substr(0, SharedSeparatorStart));

inline Separator separatorAt(const char* text, bool rightFits) {
    if (!chunkMatches(text, FoldedLeftSeparator, 0) || !chunkMatches(text, FoldedLeftSeparator, 8))
        return Separator::None;
    if (chunkMatches(text, FoldedLeftSeparator, 16)
        && chunkMatches(text, FoldedLeftSeparator, FoldedLeftSeparator.length - 8))
        return Separator::Left;
    if (rightFits && chunkMatches(text, FoldedRightSeparator, 16)
        && chunkMatches(text, FoldedRightSeparator, FoldedRightSeparator.length - 8))
        return Separator::Right;
    return Separator::None;
}

/// The offset of the right-cell separator's second "&" ("&nbsp" at its end).
constexpr std::size_t RightInnerAmpersand = RightCellSeparator.rfind('&');
static_assert(RightCellSeparator.find('&', 1) == RightInnerAmpersand);
static_assert(LeftCellSeparator.size() < RightCellSeparator.size());

/// The two removals of TransformRowLine (every left-cell separator, then every right-cell
/// separator of what is left) in one pass over the text, taking at each "&" the left
/// separator, else the right one. That gives the same text unless
///   (a) a left separator starts inside a right separator taken here (at its second "&"):
///       the first removal would have taken the left one, or
///   (b) the first removal joins text that ends in the start of a right separator to text
///       that completes it: the second removal would take one that the text never held.
/// Both are looked for; when either is possible the result is npos and out is of no use.
/// Otherwise the kept text is in out, which has room for text.size() bytes, and its length is
/// the result.
/// For (b) the text before a removed left separator, back to the previous one, must not end
/// in the start of a right separator; such a start begins at a kept "&", the last one or the
/// one 27 bytes before it (the separator's own two "&").
std::size_t removeSeparatorsInOnePass(std::string_view text, char* const out) {
    constexpr std::size_t LeftLength = LeftCellSeparator.size();
    constexpr std::size_t RightLength = RightCellSeparator.size();
    constexpr std::size_t None = std::string_view::npos;
    const char* const in = text.data();
    std::size_t i = 0; // the text before i is done
    std::size_t written = 0; // out holds what is kept of it
    std::size_t afterLeft = 0; // where the text after the last removed left separator starts
    std::size_t lastAmpersand = None; // the last "&" that the first removal would keep
    const auto mayEndInRightStart = [&](std::size_t end) {
        if (lastAmpersand == None || lastAmpersand < afterLeft
            || end - lastAmpersand >= RightLength)
            return false;
        if (startsRightSeparator(in + lastAmpersand, end - lastAmpersand))
            return true;
        const std::size_t earlier = lastAmpersand - RightInnerAmpersand;
        return lastAmpersand >= afterLeft + RightInnerAmpersand && end - earlier < RightLength
            && startsRightSeparator(in + earlier, end - earlier);
    };
    if (text.size() >= LeftLength) {
        // A separator can start at 0 .. limit - 1.
        const std::size_t limit = text.size() - LeftLength + 1;
        while (i < limit) {
            const void* const found = std::memchr(in + i, '&', limit - i);
            const std::size_t ampersand
                = found ? static_cast<std::size_t>(static_cast<const char*>(found) - in) : limit;
            std::memcpy(out + written, in + i, ampersand - i);
            written += ampersand - i;
            i = ampersand;
            if (ampersand == limit)
                break;
            const char* const at = in + i;
            const Separator separator = separatorAt(at, i + RightLength <= text.size());
            if (separator == Separator::Left) {
                if (mayEndInRightStart(i))
                    return None; // (b)
                i += LeftLength;
                afterLeft = i;
            } else if (separator == Separator::Right) {
                if (i + RightInnerAmpersand + LeftLength <= text.size()
                    && matchesFolded(at + RightInnerAmpersand, FoldedLeftSeparator))
                    return None; // (a)
                lastAmpersand = i + RightInnerAmpersand;
                i += RightLength;
            } else {
                lastAmpersand = i;
                out[written++] = '&';
                ++i;
            }
        }
    }
    std::memcpy(out + written, in + i, text.size() - i);
    return written + (text.size() - i);
}

/// TransformRowLine into row (its first bytes; the rest of its size is room), with scratch
/// and kept for the plain removals when the text cannot be done in one pass.
/// @return the row's length.
std::size_t transformRowLine(std::string_view line, std::size_t markerLength, std::string& scratch,
                             std::string& kept, std::string& row) {
    std::string_view text = line;
    text.remove_prefix(markerLength < text.size() ? markerLength : text.size());
    if (row.size() < text.size())
        row.resize(text.size());
    std::size_t length = removeSeparatorsInOnePass(text, row.data());
    if (length == std::string_view::npos) {
        plainTransformRowLine(line, markerLength, scratch, kept);
        std::memcpy(row.data(), kept.data(), kept.size());
        return kept.size();
    }
    return length >= RowEndLength ? length - RowEndLength : length;
}

static_assert(LeftCellSeparator.size() >= 24 && LeftCellSeparator.size() <= 32);
static_assert(RightCellSeparator.size() >= 24 && RightCellSeparator.size() <= 32);
static_assert(LeftCellSeparator.front() == '&' && RightCellSeparator.front() == '&');

} // namespace

std::string DateText(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string TransformRowLine(std::string_view line, std::size_t markerLength) {
    std::string scratch;
    std::string kept;
    std::string row;
    row.resize(transformRowLine(line, markerLength, scratch, kept, row));
    return row;
}

std::string PlainTransformRowLine(std::string_view line, std::size_t markerLength) {
    std::string scratch;
    std::string row;
    plainTransformRowLine(line, markerLength, scratch, row);
    return row;
}

SpotRowExtractor::SpotRowExtractor(std::string_view dateText) : dateText(dateText) { }

namespace {

/// Whether the row holds the date text; a row of the page starts with it.
bool holdsDate(std::string_view row, std::string_view dateText) {
    return row.starts_with(dateText) || row.find(dateText) != std::string_view::npos;
}

} // namespace

int SpotRowExtractor::rowsOf(std::string_view line, std::string_view (&rows)[2]) {
    int count = 0;
    std::string_view s = line;
    if (s.find(EvenRowMarker) != std::string_view::npos) {
        const std::size_t length
            = transformRowLine(s, EvenRowMarker.size(), scratch, kept, evenRow);
        s = {evenRow.data(), length};
        pageSpan.add(s);
        if (holdsDate(s, dateText))
            rows[count++] = s;
    }
    // The odd-row test sees the line as the even-row transform left it.
    if (s.find(OddRowMarker) != std::string_view::npos) {
        const std::size_t length = transformRowLine(s, OddRowMarker.size(), scratch, kept, oddRow);
        s = {oddRow.data(), length};
        pageSpan.add(s);
        if (holdsDate(s, dateText))
            rows[count++] = s;
    }
    return count;
}

std::vector<std::string> PlainRowsOf(std::string_view line, std::string_view dateText) {
    std::vector<std::string> rows;
    std::string s(line);
    if (s.find(EvenRowMarker) != std::string::npos) {
        s = PlainTransformRowLine(s, EvenRowMarker.size());
        if (s.find(dateText) != std::string::npos)
            rows.push_back(s);
    }
    if (s.find(OddRowMarker) != std::string::npos) {
        s = PlainTransformRowLine(s, OddRowMarker.size());
        if (s.find(dateText) != std::string::npos)
            rows.push_back(s);
    }
    return rows;
}

std::vector<std::string> ExtractSpotRows(const std::vector<std::string>& pageLines,
                                         std::string_view dateText) {
    std::vector<std::string> spotRows;
    SpotRowExtractor extractor(dateText);
    std::string_view rows[2];
    for (const std::string& line : pageLines) {
        const int count = extractor.rowsOf(line, rows);
        for (int r = 0; r < count; ++r)
            spotRows.emplace_back(rows[r]);
    }
    return spotRows;
}

bool LineHoldsTableRow(std::string_view line) {
    const auto isRowStart = [](std::string_view line, std::size_t at) {
        if (line.size() - at < 3 || line[at] != '<' || (line[at + 1] | 0x20) != 't'
            || (line[at + 2] | 0x20) != 'r')
            return false;
        if (line.size() - at == 3)
            return true;
        const char next = line[at + 3];
        return next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n'
            || next == '\f' || next == '/';
    };
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1))
        if (isRowStart(line, at))
            return true;
    return false;
}

bool PageHoldsTableRow(const std::vector<std::string>& pageLines) {
    for (const std::string& line : pageLines)
        if (LineHoldsTableRow(line))
            return true;
    return false;
}
