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

/// Whether text starts with the pattern, letters compared without case. The pattern is at
/// least eight bytes long; the last chunk overlaps the one before it.
bool matchesFolded(const char* text, const FoldedPattern& pattern) {
    const std::size_t n = pattern.length;
    for (std::size_t i = 0;; i += 8) {
        const std::size_t at = i + 8 <= n ? i : n - 8;
        if ((load8(text + at) | load8(pattern.foldMask + at)) != load8(pattern.lowered + at))
            return false;
        if (at + 8 >= n)
            return true;
    }
}

/// Removes every occurrence of the pattern, left to right and without overlapping, ignoring
/// ASCII case. One pass: the kept text is copied once.
std::string removeIgnoringCase(std::string_view text, const FoldedPattern& pattern) {
    std::string kept;
    kept.reserve(text.size());
    const char first = pattern.lowered[0]; // "&", not a letter
    const std::size_t n = pattern.length;
    std::size_t copiedUpTo = 0;
    std::size_t i = 0;
    while (i + n <= text.size()) {
        const void* found = std::memchr(text.data() + i, first, text.size() - n + 1 - i);
        if (!found)
            break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (matchesFolded(text.data() + i, pattern)) {
            kept.append(text, copiedUpTo, i - copiedUpTo);
            i += n;
            copiedUpTo = i;
        } else {
            ++i;
        }
    }
    kept.append(text, copiedUpTo);
    return kept;
}

constexpr FoldedPattern FoldedLeftSeparator{LeftCellSeparator};
constexpr FoldedPattern FoldedRightSeparator{RightCellSeparator};
static_assert(LeftCellSeparator.size() >= 8
              && LeftCellSeparator.size() <= FoldedPattern::MaxLength);
static_assert(RightCellSeparator.size() >= 8
              && RightCellSeparator.size() <= FoldedPattern::MaxLength);
static_assert(LeftCellSeparator.front() == '&' && RightCellSeparator.front() == '&');

} // namespace

std::string DateText(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string TransformRowLine(std::string_view line, std::size_t markerLength) {
    line.remove_prefix(markerLength < line.size() ? markerLength : line.size());
    std::string row = removeIgnoringCase(line, FoldedLeftSeparator);
    row = removeIgnoringCase(row, FoldedRightSeparator);
    if (row.size() >= RowEndLength)
        row.resize(row.size() - RowEndLength);
    return row;
}

std::vector<std::string> ExtractSpotRows(const std::vector<std::string>& pageLines,
                                         std::string_view dateText) {
    std::vector<std::string> spotRows;
    std::string transformed;
    for (const std::string& line : pageLines) {
        std::string_view s = line; // copied only when a row line is transformed
        if (s.find(EvenRowMarker) != std::string_view::npos) {
            transformed = TransformRowLine(s, EvenRowMarker.size());
            s = transformed;
            if (s.find(dateText) != std::string_view::npos)
                spotRows.emplace_back(s);
        }
        // The odd-row test sees the line as the even-row transform left it.
        if (s.find(OddRowMarker) != std::string_view::npos) {
            transformed = TransformRowLine(s, OddRowMarker.size());
            s = transformed;
            if (s.find(dateText) != std::string_view::npos)
                spotRows.emplace_back(s);
        }
    }
    return spotRows;
}

bool PageHoldsTableRow(const std::vector<std::string>& pageLines) {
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
    for (const std::string& line : pageLines)
        for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1))
            if (isRowStart(line, at))
                return true;
    return false;
}
