// SPDX-License-Identifier: GPL-3.0-or-later
// The page's line-end rules written out plainly, one unit at a time: the reference that the
// fuzz target and the differential check hold the line splitting against. Header only, so
// that the fuzz build (which links no test support) can use it too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// The lines of a text without a byte-order mark: CR LF, lone LF and lone CR end a line; a
/// last line without a line end counts, a line end at the very end adds nothing. Text is any
/// string or string view; its units may be bytes or UTF-16 code units.
template <typename Text>
std::vector<std::basic_string<typename Text::value_type>> ReferencePageLines(const Text& text) {
    using Unit = typename Text::value_type;
    std::vector<std::basic_string<Unit>> lines;
    std::basic_string<Unit> line;
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Unit unit = text[i];
        if (unit == '\r' || unit == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (unit == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += unit;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(line);
    return lines;
}
