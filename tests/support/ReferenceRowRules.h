// The spot row rules written out plainly, one byte at a time: the reference that the fuzz
// target and the differential check hold the fast row extraction against. Header only, so
// that the fuzz build (which links no test support) can use it too.
#pragma once

#include "retrieval/SpotRowExtraction.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

/// The text with every occurrence of pattern removed, left to right, without overlap and
/// without regard to ASCII case.
inline std::string ReferenceRemove(std::string_view text, std::string_view pattern) {
    std::string kept;
    std::size_t i = 0;
    while (i + pattern.size() <= text.size()) {
        if (EqualIgnoringAsciiCase(text.substr(i, pattern.size()), pattern)) {
            i += pattern.size();
        } else {
            kept += text[i];
            ++i;
        }
    }
    kept.append(text.substr(i));
    return kept;
}

/// A row line as the row rules reduce it: the marker cut, both cell separators removed, the
/// row end cut.
inline std::string ReferenceTransform(std::string_view line, std::size_t markerLength) {
    line.remove_prefix(std::min(markerLength, line.size()));
    std::string row = ReferenceRemove(ReferenceRemove(line, LeftCellSeparator), RightCellSeparator);
    if (row.size() >= RowEndLength)
        row.resize(row.size() - RowEndLength);
    return row;
}

/// The spot rows of one page line: the even row first, then the odd one, each kept when it
/// holds the date text.
inline std::vector<std::string> ReferenceRowsOf(const std::string& line,
                                                std::string_view dateText) {
    std::vector<std::string> rows;
    std::string s = line;
    if (s.find(EvenRowMarker) != std::string::npos) {
        s = ReferenceTransform(s, EvenRowMarker.size());
        if (s.find(dateText) != std::string::npos)
            rows.push_back(s);
    }
    if (s.find(OddRowMarker) != std::string::npos) {
        s = ReferenceTransform(s, OddRowMarker.size());
        if (s.find(dateText) != std::string::npos)
            rows.push_back(s);
    }
    return rows;
}
