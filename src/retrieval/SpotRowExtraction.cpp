#include "retrieval/SpotRowExtraction.h"

#include "text/AsciiText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// The offset of the first "&" in text[from, limit), or limit. Sixteen bytes at a time where
/// SSE2 is there; text must hold at least limit + 15 bytes.
std::size_t findAmpersand(const char* text, std::size_t from, std::size_t limit) {
#if defined(__SSE2__)
    const __m128i ampersands = _mm_set1_epi8('&');
    while (from < limit) {
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from)); // NOLINT
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, ampersands)));
        if (limit - from < 16)
            mask &= (1u << (limit - from)) - 1;
        if (mask != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(mask));
        from += 16;
    }
    return limit;
#else
    const void* found = std::memchr(text + from, '&', limit - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : limit;
#endif
}

/// Copies text[from, ...) to out[written, ...) up to the first "&" before limit, sixteen bytes
/// at a time where SSE2 is there, and advances from and written past the copied bytes (with
/// no "&" before the limit, possibly a few bytes past the limit).
/// @return the offset of the "&", or limit when there is none; text must hold at least
///   limit + 15 bytes, and out room for 16 bytes at each step's written.
std::size_t copyUpToAmpersand(const char* text, std::size_t& from, std::size_t limit, char* out,
                              std::size_t& written) {
#if defined(__SSE2__)
    const __m128i ampersands = _mm_set1_epi8('&');
    const auto copyBlock = [&]() {
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from)); // NOLINT
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), block); // NOLINT
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, ampersands)));
    };
    const auto advance = [&](unsigned mask) {
        const auto step = static_cast<std::size_t>(__builtin_ctz(mask));
        from += step;
        written += step;
        return from;
    };
    for (; from + 16 <= limit; from += 16, written += 16) {
        const unsigned mask = copyBlock();
        if (mask != 0)
            return advance(mask);
    }
    if (from < limit) {
        const unsigned mask = copyBlock() & ((1u << (limit - from)) - 1);
        if (mask != 0)
            return advance(mask);
        // The block reached past the limit; those bytes are copied and counted.
        from += 16;
        written += 16;
    }
    return limit;
#else
    const std::size_t ampersand = findAmpersand(text, from, limit);
    std::memcpy(out + written, text + from, ampersand - from);
    written += ampersand - from;
    from = ampersand;
    return ampersand;
#endif
}

/// Removes every occurrence of the pattern, left to right and without overlapping, ignoring
/// ASCII case, writing the kept text to kept (its capacity reused). One pass: the kept text
/// is copied once. The pattern is a template argument so that its comparison is unrolled
/// with the pattern's bytes as constants.
template <const FoldedPattern& pattern>
void removeIgnoringCase(std::string_view text, std::string& kept) {
    const std::size_t n = pattern.length;
    kept.resize(text.size());
    char* const out = kept.data();
    std::size_t written = 0;
    std::size_t copiedUpTo = 0;
    if (text.size() >= n) {
        // A match can start at 0 .. limit - 1; the pattern's length (at least 24) leaves the
        // bytes findAmpersand reads beyond the limit inside the text.
        const std::size_t limit = text.size() - n + 1;
        std::size_t i = 0;
        while ((i = findAmpersand(text.data(), i, limit)) < limit) {
            if (matchesFolded(text.data() + i, pattern)) {
                std::memcpy(out + written, text.data() + copiedUpTo, i - copiedUpTo);
                written += i - copiedUpTo;
                i += n;
                copiedUpTo = i;
            } else {
                ++i;
            }
        }
    }
    std::memcpy(out + written, text.data() + copiedUpTo, text.size() - copiedUpTo);
    written += text.size() - copiedUpTo;
    kept.resize(written);
}

/// Whether text contains the pattern (case-sensitive), by Boyer-Moore-Horspool: the row
/// markers are long, so most bytes of a line are skipped.
class MarkerSearch {
public:
    explicit MarkerSearch(std::string_view pattern) : pattern(pattern) {
        for (std::size_t& s : shift)
            s = pattern.size();
        for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
            shift[static_cast<unsigned char>(pattern[i])] = pattern.size() - 1 - i;
    }

    [[nodiscard]] bool foundIn(std::string_view text) const {
        const std::size_t n = pattern.size();
        if (text.size() < n)
            return false;
        const char first = pattern[0];
        const char last = pattern[n - 1];
        for (std::size_t at = 0; at + n <= text.size();) {
            const char c = text[at + n - 1];
            if (c == last && text[at] == first
                && std::memcmp(text.data() + at + 1, pattern.data() + 1, n - 2) == 0)
                return true;
            at += shift[static_cast<unsigned char>(c)];
        }
        return false;
    }

private:
    std::string_view pattern;
    std::size_t shift[256];
};

const MarkerSearch EvenRowSearch{EvenRowMarker};
const MarkerSearch OddRowSearch{OddRowMarker};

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
        // A separator can start at 0 .. limit - 1. The text is copied sixteen bytes at a time
        // as it is searched for "&": a block starting before the limit lies inside the text
        // (the separator's length leaves 30 bytes after the limit), and since written never
        // passes i, it lands inside out's text.size() bytes.
        const std::size_t limit = text.size() - LeftLength + 1;
        while (i < limit) {
            const std::size_t ampersand = copyUpToAmpersand(in, i, limit, out, written);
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
/// for the texts between the two removals when they cannot be done in one pass.
/// @return the row's length.
std::size_t transformRowLine(std::string_view line, std::size_t markerLength, std::string& scratch,
                             std::string& row) {
    line.remove_prefix(markerLength < line.size() ? markerLength : line.size());
    if (row.size() < line.size())
        row.resize(line.size());
    std::size_t length = removeSeparatorsInOnePass(line, row.data());
    if (length == std::string_view::npos) {
        std::string kept;
        removeIgnoringCase<FoldedLeftSeparator>(line, scratch);
        removeIgnoringCase<FoldedRightSeparator>(scratch, kept);
        std::memcpy(row.data(), kept.data(), kept.size());
        length = kept.size();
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
    std::string row;
    row.resize(transformRowLine(line, markerLength, scratch, row));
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
    if (EvenRowSearch.foundIn(s)) {
        const std::size_t length = transformRowLine(s, EvenRowMarker.size(), scratch, evenRow);
        s = {evenRow.data(), length};
        if (holdsDate(s, dateText))
            rows[count++] = s;
    }
    // The odd-row test sees the line as the even-row transform left it.
    if (OddRowSearch.foundIn(s)) {
        const std::size_t length = transformRowLine(s, OddRowMarker.size(), scratch, oddRow);
        s = {oddRow.data(), length};
        if (holdsDate(s, dateText))
            rows[count++] = s;
    }
    return count;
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
