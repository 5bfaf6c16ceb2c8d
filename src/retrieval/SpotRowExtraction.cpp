#include "retrieval/SpotRowExtraction.h"

#include <cstdio>
#include <cstring>

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether text at position i starts with pattern, ASCII letters compared without case.
bool matchesAt(std::string_view text, std::size_t i, std::string_view pattern) {
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        if (asciiLower(text[i + j]) != asciiLower(pattern[j]))
            return false;
    }
    return true;
}

/// Removes every occurrence of pattern (which starts with a non-letter), left to right and
/// without overlapping, ignoring ASCII case. One pass: the kept text is copied once.
std::string removeIgnoringCase(std::string_view text, std::string_view pattern) {
    std::string kept;
    kept.reserve(text.size());
    const char first = pattern.front();
    std::size_t copiedUpTo = 0;
    std::size_t i = 0;
    while (i + pattern.size() <= text.size()) {
        const void* found
            = std::memchr(text.data() + i, first, text.size() - pattern.size() + 1 - i);
        if (!found)
            break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (matchesAt(text, i, pattern)) {
            kept.append(text, copiedUpTo, i - copiedUpTo);
            i += pattern.size();
            copiedUpTo = i;
        } else {
            ++i;
        }
    }
    kept.append(text, copiedUpTo);
    return kept;
}

} // namespace

std::string DateText(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string TransformRowLine(std::string_view line, std::size_t markerLength) {
    line.remove_prefix(markerLength < line.size() ? markerLength : line.size());
    std::string row = removeIgnoringCase(line, LeftCellSeparator);
    row = removeIgnoringCase(row, RightCellSeparator);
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
