// SPDX-License-Identifier: GPL-3.0-or-later
// ExtractSpotRows and TransformRowLine over arbitrary page lines. Input: one byte that gives
// an extra marker length to try, then the date text up to the first LF, then the page lines
// separated by LF (a CR stays inside its line).
//
// Checked: every spot row holds the date text; a line gives at most two rows; both routines
// agree with their plain forms (PlainRowsOf, PlainTransformRowLine: one pass per separator).
#include "FuzzCheck.h"

#include "retrieval/SpotRowExtraction.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> referenceRows(const std::vector<std::string>& lines,
                                       std::string_view dateText) {
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        const std::vector<std::string> lineRows = PlainRowsOf(line, dateText);
        rows.insert(rows.end(), lineRows.begin(), lineRows.end());
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t extraMarkerLength = data[0];
    std::string_view text = FuzzText(data + 1, size - 1);

    const std::size_t dateEnd = text.find('\n');
    const std::string dateText(text.substr(0, dateEnd));
    text = dateEnd == std::string_view::npos ? std::string_view{} : text.substr(dateEnd + 1);
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }

    const std::vector<std::string> rows = ExtractSpotRows(lines, dateText);
    FuzzRequire(rows.size() <= 2 * lines.size(), "at most two rows per line");
    for (const std::string& row : rows)
        FuzzRequire(row.find(dateText) != std::string::npos, "every row holds the date text");
    FuzzRequire(rows == referenceRows(lines, dateText), "rows as the row rules give them");

    for (const std::string& line : lines) {
        // The row rules' own lengths are exercised through ExtractSpotRows above.
        for (const std::size_t markerLength : {std::size_t{0}, extraMarkerLength}) {
            const std::string row = TransformRowLine(line, markerLength);
            FuzzRequire(row == PlainTransformRowLine(line, markerLength),
                        "a row line reduced as the row rules say");
        }
    }
    return 0;
}
