// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/SpotRowExtraction.h"

#include "support/SpotPage.h"

#include "retrieval/PageLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The cells of the worked example after the row marker.
const std::string exampleCells
    = "2022-05-10 11:22&nbsp;</td><td align=left>&nbsp;QX9ZZQ&nbsp;</td><td "
      "align=right>&nbsp;-21&nbsp;</td><td align=left>&nbsp;&nbsp;</td><td "
      "align=left>&nbsp;JO59JW&nbsp;</td></tr>";
// The cell between -21 and JO59JW is empty and comes out as an empty field, two semicolons side by
// side, so the fields after it keep their places.
const std::string exampleRow = "2022-05-10 11:22;QX9ZZQ;-21;;JO59JW";
const std::string evenLine = std::string(EvenRowMarker) + exampleCells;
const std::string oddLine = std::string(OddRowMarker) + exampleCells;

// The cases below give marker lengths as plain numbers, so a changed marker has to show here. The
// markers end with a whole "&nbsp;", but the separators, 31 and 32 characters long, stop before
// the last ";" of theirs. That semicolon stays behind as the field delimiter: "a", separator, ";b"
// becomes "a;b".
TEST(SpotRowMarkers, HaveTheirLengths) {
    EXPECT_EQ(EvenRowMarker.size(), 38u);
    EXPECT_EQ(OddRowMarker.size(), 37u);
    EXPECT_EQ(LeftCellSeparator.size(), 31u);
    EXPECT_EQ(RightCellSeparator.size(), 32u);
}

// The numbers of a date and the text DateText must give for them. The year is filled up to four
// digits, month and day to two, so 999, 1, 2 gives 0999-01-02.
struct DateCase {
    const char* name;
    int year;
    int month;
    int day;
    const char* text;
};

const DateCase dateCases[] = {
    {"Default", 2022, 5, 10, "2022-05-10"},
    {"LeadingZeros", 999, 1, 2, "0999-01-02"},
    {"EndOfYear", 9999, 12, 31, "9999-12-31"},
};

class SpotRowDateText : public testing::TestWithParam<DateCase> { };

TEST_P(SpotRowDateText, IsIsoForm) {
    const DateCase& c = GetParam();
    EXPECT_EQ(DateText(c.year, c.month, c.day), c.text);
}

// GoogleTest puts the returned text into the test's name, so the names within a table must differ
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, SpotRowDateText, testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TransformCase {
    const char* name;
    std::string line;
    // Count of characters dropped from the front of the line, wherever the marker really stands.
    // With two blanks before the odd-row marker, dropping 37 leaves the marker's last two
    // characters, "p;", at the head of the row.
    std::size_t markerLength;
    std::string row;
};

// The row end "&nbsp;</td></tr>" has 16 characters and is removed by length. What follows the
// marker may be shorter: "short row end" has 13 characters and stays whole, exactly 16 give an
// empty row, and so does a line shorter than the marker.
const TransformCase transformCases[] = {
    {"WorkedExampleOdd", oddLine, 37, exampleRow},
    {"WorkedExampleEven", evenLine, 38, exampleRow},
    {"TwoBlanksBeforeMarker", "  " + oddLine, 37, "p;" + exampleRow},
    {"UpperCaseSeparators",
     std::string(OddRowMarker)
         + "a&NBSP;</TD><TD ALIGN=LEFT>&NBSP;b&nbsp;</td><TD "
           "Align=Right>&nbsp;c&nbsp;</td></tr>",
     37, "a;b;c"},
    {"OtherSeparatorStays",
     std::string(OddRowMarker) + "a&nbsp;</td><td align=center>&nbsp;b&nbsp;</td></tr>", 37,
     "a&nbsp;</td><td align=center>&nbsp;b"},
    {"SeparatorWithAttributesStays",
     std::string(OddRowMarker) + "a&nbsp;</td><td align=left class=x>&nbsp;b&nbsp;</td></tr>", 37,
     "a&nbsp;</td><td align=left class=x>&nbsp;b"},
    // Only letters are compared without case: a byte 0x20 below "<" or ";" is no match.
    {"ControlBytesNotFolded",
     std::string(OddRowMarker)
         + "a&nbsp;\x1C/td><td align=left>&nbsp;b&nbsp\x1B</td><td "
           "align=left>&nbsp;c&nbsp;</td></tr>",
     37, "a&nbsp;\x1C/td><td align=left>&nbsp;b&nbsp\x1B</td><td align=left>&nbsp;c"},
    {"ShorterThanRowEnd", std::string(OddRowMarker) + "short row end", 37, "short row end"},
    {"ExactlyRowEnd", std::string(OddRowMarker) + "&nbsp;</td></tr>", 37, ""},
    {"LineShorterThanMarker", "abc", 37, ""},
    {"SeparatorsNotOverlapping",
     std::string(OddRowMarker)
         + "a&nbsp;</td><td align=left>&nbsp&nbsp;</td><td "
           "align=left>&nbsp;b&nbsp;</td></tr>",
     37, "a;b"},
    {"LeftThenRightPasses",
     // Removing the left separator joins "&nbsp;</td><td align=r" and "ight>&nbsp" into a
     // right separator, which the second pass then removes.
     std::string(OddRowMarker)
         + "a&nbsp;</td><td align=r&nbsp;</td><td align=left>&nbspight>"
           "&nbsp;b&nbsp;</td></tr>",
     37, "a;b"},
    {"LeftStartsInsideRight",
     // The left separator begins at the right one's "&nbsp": the first pass takes it, so no
     // right separator is left.
     std::string(OddRowMarker)
         + "a&nbsp;</td><td align=right>&nbsp;</td><td align=left>&nbsp;b&nbsp;</td></tr>",
     37, "a&nbsp;</td><td align=right>;b"},
    {"JoinCompletesRightEnd",
     std::string(OddRowMarker)
         + "a&nbsp;</td><td align=right>&nb&nbsp;</td><td align=left>&nbspsp;b&nbsp;</td></tr>",
     37, "a;b"},
    {"RightThenLeftAsOnPage",
     std::string(OddRowMarker)
         + "a&nbsp;</td><td align=right>&nbsp;0&nbsp;</td><td align=left>&nbsp;b&nbsp;</td></tr>",
     37, "a;0;b"},
};

class SpotRowTransform : public testing::TestWithParam<TransformCase> { };

TEST_P(SpotRowTransform, GivesSpotRow) {
    const TransformCase& c = GetParam();
    EXPECT_EQ(TransformRowLine(c.line, c.markerLength), c.row);
    // The plain transform is held to the same table because the random test below measures the
    // one-pass transform against it; an error shared by both would pass there unseen.
    EXPECT_EQ(PlainTransformRowLine(c.line, c.markerLength), c.row);
}

INSTANTIATE_TEST_SUITE_P(Table, SpotRowTransform, testing::ValuesIn(transformCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtractCase {
    const char* name;
    std::vector<std::string> lines;
    // The date may stand anywhere in the transformed row, not just in its first field:
    // "x;2022-05-10" is kept.
    const char* date;
    Rows rows;
};

// Markers are matched with their case but may stand inside a line. On the line with both markers
// the even-row step drops 38 characters in front and the last 16, "0123456789abcdef"; the odd-row
// step then drops 37 and another 16, the row end, which leaves "2022-05-10 09:00;Q".
const ExtractCase extractCases[] = {
    {"OddRowOfDate", {oddLine}, "2022-05-10", {exampleRow}},
    {"EvenRowOfDate", {evenLine}, "2022-05-10", {exampleRow}},
    {"OtherDate", {oddLine, evenLine}, "2022-05-11", {}},
    {"NoRowLines", {"<html>", "<table>", "</table>"}, "2022-05-10", {}},
    {"NoLines", {}, "2022-05-10", {}},
    {"UpperCaseMarkerNotRecognised",
     {"<TR id=\"oddrow\"><TD align=left>&nbsp;" + exampleCells},
     "2022-05-10",
     {}},
    {"MarkerInsideLine", {"  " + oddLine}, "2022-05-10", {"p;" + exampleRow}},
    {"DateInOtherField",
     {std::string(OddRowMarker) + "x&nbsp;</td><td align=left>&nbsp;2022-05-10&nbsp;</td></tr>"},
     "2022-05-10",
     {"x;2022-05-10"}},
    // Text after the row end shifts the 16 characters removed at the end.
    {"PageOrderKept",
     {evenLine, "<tr><td>other</td></tr>", oddLine + "x"},
     "2022-05-10",
     {exampleRow, "2022-05-10 11:22;QX9ZZQ;-21;;JO59JW&"}},
    // The odd-row test runs on what the even-row transform left, which here still starts
    // with an odd-row marker; both transforms keep the date, so both rows are appended.
    {"BothMarkersOnOneLine",
     {std::string(EvenRowMarker) + std::string(OddRowMarker)
      + "2022-05-10 09:00&nbsp;</td><td align=left>&nbsp;Q&nbsp;</td></tr>0123456789abcdef"},
     "2022-05-10",
     {std::string(OddRowMarker) + "2022-05-10 09:00;Q&nbsp;</td></tr>", "2022-05-10 09:00;Q"}},
};

class SpotRowExtract : public testing::TestWithParam<ExtractCase> { };

TEST_P(SpotRowExtract, KeepsRowsOfDate) {
    const ExtractCase& c = GetParam();
    EXPECT_EQ(ExtractSpotRows(c.lines, c.date), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Table, SpotRowExtract, testing::ValuesIn(extractCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpotRowExtractPage, BuiltPageGivesCellsJoined) {
    SpotPageRow first;
    SpotPageRow second;
    second.timeStamp = "2022-05-10 12:24";
    second.reporter = "QX1ABC";
    second.reporterGrid = "KP20LE";
    second.snr = "-5";
    // The row of the other day goes between the two wanted ones, so dropping it must neither end
    // the reading nor disturb the order.
    SpotPageRow otherDay;
    otherDay.timeStamp = "2022-05-09 23:58";

    const Rows rows
        = ExtractSpotRows(SplitPageLines(SpotPage({first, otherDay, second})), "2022-05-10");
    const Rows expected = {
        "2022-05-10 12:22;QX9ZZQ;3.570104;-21;0;JO59JW;+37;5.012;QX7RPT;IO91WM;1156;221;2;1.4A "
        "Kiwi",
        "2022-05-10 12:24;QX9ZZQ;3.570104;-5;0;JO59JW;+37;5.012;QX1ABC;KP20LE;1156;221;2;1.4A "
        "Kiwi",
    };
    EXPECT_EQ(rows, expected);
}

TEST(SpotRowExtractPage, GeneratedRowsAllKept) {
    const std::vector<SpotPageRow> generated = GeneratedRows(600);
    const Rows rows = ExtractSpotRows(SplitPageLines(SpotPage(generated)), "2022-05-10");
    ASSERT_EQ(rows.size(), generated.size());
    EXPECT_EQ(rows[599].substr(0, 10), "2022-05-10");
}

struct TableRowCase {
    const char* name;
    Rows pageLines;
    bool holdsRow;
};

// A start tag counts when "<tr" is followed by ">", a blank or the end of the line. "<track" and
// "<trx>" go on with a letter and "</tr>" has a slash, so they do not count. A header row alone is
// enough.
const TableRowCase tableRowCases[] = {
    {"NoLines", {}, false},
    {"ErrorPage", {"<html><body>", "<h1>Service unavailable</h1>", "</body></html>"}, false},
    {"TableWithoutRows", {"<table>", "</table>"}, false},
    {"TrackIsNoRow", {"<track src=x>", "<trx>"}, false},
    {"OnlyTheEndTag", {"</tr>"}, false},
    {"HeaderRow", {"<table>", "<tr><th>&nbsp;Date&nbsp;</th></tr>"}, true},
    {"UpperCase", {"<TR>"}, true},
    {"WithAttribute", {"x <tr id=\"evenrow\"><td>"}, true},
    {"AtTheEndOfALine", {"<table><tr", "><td>a</td></tr>"}, true},
    {"SecondTagOfTheLine", {"<td><tr>"}, true},
};

class PageTableRow : public testing::TestWithParam<TableRowCase> { };

TEST_P(PageTableRow, FindsARowStartTag) {
    EXPECT_EQ(PageHoldsTableRow(GetParam().pageLines), GetParam().holdsRow);
}

INSTANTIATE_TEST_SUITE_P(Table, PageTableRow, testing::ValuesIn(tableRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageTableRow, TheGeneratedPagesHoldOne) {
    // A page built without spots must still hold a row, which tells "no spots" apart from an error
    // page.
    EXPECT_TRUE(PageHoldsTableRow(SplitPageLines(SpotPage({}))));
    EXPECT_TRUE(PageHoldsTableRow(SplitPageLines(SpotPage(GeneratedRows(3)))));
}

// The one-pass separator removal against the plain two passes, over lines built at random from
// the pieces a row line has and pieces that look like them: separators in mixed case, cut
// short, doubled and overlapping, markers inside the cells.
TEST(SpotRowExtractionOnePass, GivesThePlainRows) {
    static constexpr std::string_view Pieces[] = {
        LeftCellSeparator,
        RightCellSeparator,
        EvenRowMarker,
        OddRowMarker,
        "&nbsp;</td></tr>",
        "&",
        "&nbsp;",
        "&nbsp",
        "&nb",
        ";",
        "</td>",
        "<td align=",
        "left>",
        "right>",
        "r",
        "2022-05-10",
        "JO59JW",
        "-21",
        " ",
        "\xC3\xA6",
    };
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(20221005);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // One extractor serves all the lines, so anything wrongly kept from one line can show as a
    // difference on the next.
    SpotRowExtractor extractor("2022-05-10");
    // A line can give two rows, one for each marker. The views own no text, so they are copied
    // into strings before the next call.
    std::string_view rows[2];
    for (int i = 0; i < 20000; ++i) {
        std::string line(below(3) == 0 ? EvenRowMarker : OddRowMarker);
        for (std::size_t p = below(30); p > 0; --p) {
            std::string piece(Pieces[below(std::size(Pieces))]);
            // Flipping bit 0x20 swaps the case of an ASCII letter, "n" 0x6E to "N" 0x4E; other
            // characters would turn into something else, hence the letter test. A marker changed
            // this way is no longer recognised.
            for (char& c : piece)
                if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && below(4) == 0)
                    c = static_cast<char>(c ^ 0x20);
            // About one piece in six is cut to a length from zero to its full size, so parts of
            // separators can meet and join.
            if (below(6) == 0)
                piece.resize(below(piece.size() + 1));
            line += piece;
        }
        SCOPED_TRACE(line);
        // Lengths 0 to 39 are drawn without regard to the marker in front, so the cut also falls
        // inside the marker or just behind it.
        const std::size_t markerLength = below(40);
        ASSERT_EQ(TransformRowLine(line, markerLength), PlainTransformRowLine(line, markerLength));
        const int count = extractor.rowsOf(line, rows);
        ASSERT_EQ(Rows(rows, rows + count), PlainRowsOf(line, "2022-05-10"));
    }
}

} // namespace
