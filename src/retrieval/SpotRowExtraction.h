// SPDX-License-Identifier: GPL-3.0-or-later
// Picking the spot rows of one date out of the lines of the spot database's HTML page. Plain
// text work on row markers and cell separators, no HTML parsing.
#pragma once

#include "retrieval/AnswerSpan.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view EvenRowMarker = "<tr id=\"evenrow\"><td align=left>&nbsp;";
inline constexpr std::string_view OddRowMarker = "<tr id=\"oddrow\"><td align=left>&nbsp;";
inline constexpr std::string_view LeftCellSeparator = "&nbsp;</td><td align=left>&nbsp";
inline constexpr std::string_view RightCellSeparator = "&nbsp;</td><td align=right>&nbsp";
/// Characters that close the last cell and the row: "&nbsp;</td></tr>".
inline constexpr std::size_t RowEndLength = 16;

/// The date text the filter compares with: "YYYY-MM-DD" with leading zeros.
[[nodiscard]] std::string DateText(int year, int month, int day);

/// Reduces a row line to its spot row: drops the first markerLength bytes, removes every
/// left-cell separator and then every right-cell separator of what is left (case-insensitive,
/// left to right, non-overlapping), then drops the last 16 bytes when at least 16 remain.
///
/// Both removals are done in one pass over the line wherever that gives the same text, which
/// it does for every line but those where a separator overlaps another or is completed by the
/// first removal; those take the two passes of PlainTransformRowLine.
[[nodiscard]] std::string TransformRowLine(std::string_view line, std::size_t markerLength);

/// TransformRowLine as the rule reads: one pass for each separator. The reference the one-pass
/// form is held to (a differential test, a fuzz target and the benchmarks' check).
[[nodiscard]] std::string PlainTransformRowLine(std::string_view line, std::size_t markerLength);

/// The spot rows of the given date, in page order. Each line is tested for the even-row
/// marker, then (as the first test left it) for the odd-row marker; a row is kept when the
/// date text occurs anywhere in it.
[[nodiscard]] std::vector<std::string> ExtractSpotRows(const std::vector<std::string>& pageLines,
                                                       std::string_view dateText);

/// The spot rows of one page line as SpotRowExtractor::rowsOf gives them, with
/// PlainTransformRowLine: the reference of the differential test and the fuzz target.
[[nodiscard]] std::vector<std::string> PlainRowsOf(std::string_view line,
                                                   std::string_view dateText);

/// What a page without a single table row is reported as: an error page or a body in a form
/// the program cannot read, not a day without spots (that page still holds the header row).
inline constexpr std::string_view NoSpotTableMessage = "the page holds no spot table";

/// Whether any line holds a table row's start tag: "<tr" (either case) followed by ">", a
/// blank or the end of the line. The header row counts, so a page with the table but no
/// spot rows holds one.
[[nodiscard]] bool PageHoldsTableRow(const std::vector<std::string>& pageLines);

/// Whether one line holds a table row's start tag, as PageHoldsTableRow looks for it.
[[nodiscard]] bool LineHoldsTableRow(std::string_view line);

/// ExtractSpotRows one page line at a time, with its buffers kept from line to line.
class SpotRowExtractor {
public:
    /// @param[in] dateText the date text rows are kept for; must outlive the extractor.
    explicit SpotRowExtractor(std::string_view dateText);

    /// The spot rows of one page line, as ExtractSpotRows gives them for it: none, one, or
    /// two (the even-row and then the odd-row transform).
    /// @param[out] rows the rows, valid until the next call.
    /// @return how many rows the line gives.
    int rowsOf(std::string_view line, std::string_view (&rows)[2]);

    /// The rows of every date that rowsOf has met so far, those it gave and those of other
    /// dates: the rows it would have given for the empty date text.
    [[nodiscard]] const AnswerSpan& span() const { return pageSpan; }

private:
    std::string_view dateText;
    AnswerSpan pageSpan;
    std::string scratch;
    std::string kept;
    std::string evenRow;
    std::string oddRow;
};
