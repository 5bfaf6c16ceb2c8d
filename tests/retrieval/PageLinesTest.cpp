// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/PageLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One body and the lines expected of it. The same table drives both the whole-body test and the
// test in pieces, so a case added here is also tried at every cut.
struct SplitCase {
    const char* name;
    // Bodies holding NUL bytes are built with an explicit length, since a plain literal would end
    // at the first NUL. That length must be changed along with the bytes.
    std::string body;
    Lines lines;
};

// A line end closes a line and does not open another: "a\n\n" gives "a" and one empty line, not
// two. In UTF-16 the bytes AC 20 are the unit 20AC, which becomes E2 82 AC in UTF-8. A lone
// surrogate or an odd last byte becomes the replacement character EF BF BD.
const SplitCase splitCases[] = {
    {"Empty", "", {}},
    {"OneLineNoEnd", "abc", {"abc"}},
    {"OneLineWithEnd", "abc\r\n", {"abc"}},
    {"CrLf", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
    {"LoneLf", "a\nb\nc", {"a", "b", "c"}},
    {"LoneCr", "a\rb\rc\r", {"a", "b", "c"}},
    {"MixedEnds", "a\r\nb\nc\r\n", {"a", "b", "c"}},
    {"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"OnlyLineEnd", "\r\n", {""}},
    {"EmptyLines", "\n\n\n", {"", "", ""}},
    {"EmptyLineBeforeEnd", "a\n\n", {"a", ""}},
    {"TrailingCrOnly", "a\r", {"a"}},
    {"LeadingLineEnd", "\nabc", {"", "abc"}},
    {"KeepsOtherBytes", std::string("a\0b\tc\x80", 6) + "\n", {std::string("a\0b\tc\x80", 6)}},
    {"Utf8Bom", "\xEF\xBB\xBFgo\r\non", {"go", "on"}},
    {"Utf8BomOnly", "\xEF\xBB\xBF", {}},
    {"PartialBomIsText", "\xEF\xBBx", {"\xEF\xBBx"}},
    {"Utf8BomLaterIsText",
     "a\n\xEF\xBB\xBF"
     "b",
     {"a",
      "\xEF\xBB\xBF"
      "b"}},
    {"Utf16Le",
     std::string("\xFF\xFE"
                 "a\0\r\0\n\0b\0",
                 10),
     {"a", "b"}},
    {"Utf16Be", std::string("\xFE\xFF\0a\0\n\0\xE6", 8), {"a", "\xC3\xA6"}},
    {"Utf16LeLoneCr",
     std::string("\xFF\xFE"
                 "a\0\r\0b\0",
                 8),
     {"a", "b"}},
    {"Utf16LeEuroAndSurrogatePair",
     std::string("\xFF\xFE\xAC\x20\x3D\xD8\x00\xDE", 8),
     {"\xE2\x82\xAC\xF0\x9F\x98\x80"}},
    {"Utf16LeLoneSurrogate",
     std::string("\xFF\xFE\x00\xD8"
                 "a\0",
                 6),
     {"\xEF\xBF\xBD"
      "a"}},
    {"Utf16LeOddLastByte",
     std::string("\xFF\xFE"
                 "a\0b",
                 5),
     {"a\xEF\xBF\xBD"}},
};

class PageLinesSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(PageLinesSplit, GivesLines) {
    EXPECT_EQ(SplitPageLines(GetParam().body), GetParam().lines);
}

// The case name becomes part of the test's name, so names in the table must be unique and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, PageLinesSplit, testing::ValuesIn(splitCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// The lines of a body fed to a PageLineSplitter in pieces of the given lengths (the last
/// piece takes the rest).
Lines splitInPieces(std::string_view body, const std::vector<std::size_t>& lengths) {
    PageLineSplitter splitter;
    Lines lines;
    std::string_view line;
    std::vector<std::string> pieces; // each piece in storage of its own, as a read gives it
    std::size_t at = 0;
    // Runs one round more than there are lengths; that last round feeds the rest, which may be
    // empty. Nine bytes with lengths 0, 0, 4, 0 are fed as 0, 0, 4, 0 and 5 bytes.
    for (std::size_t i = 0; i <= lengths.size(); ++i) {
        // The minimum keeps at from passing the end of the body, where substr would throw.
        const std::size_t length
            = i < lengths.size() ? std::min(lengths[i], body.size() - at) : body.size() - at;
        pieces.emplace_back(body.substr(at, length));
        at += length;
        splitter.feed(pieces.back());
        // Drains the finished lines before the next piece is fed, copying each one because line is
        // only a view.
        while (splitter.next(line))
            lines.emplace_back(line);
    }
    // A last line without a line end, such as "abc", is known to be complete only when no more
    // bytes can come, hence the second drain after finish.
    splitter.finish();
    while (splitter.next(line))
        lines.emplace_back(line);
    return lines;
}

class PageLinesInPieces : public testing::TestWithParam<SplitCase> { };

// Every cut into two pieces (a CR LF, a byte-order mark or a UTF-16 unit cut in two
// included), and one byte at a time: the same lines as the whole body at once.
TEST_P(PageLinesInPieces, GiveLinesOfWholeBody) {
    const std::string& body = GetParam().body;
    // Both ends are included, so the first or the last piece may be empty. Cutting "abc\r\n" at 4
    // puts CR and LF in different pieces, and still only one line may come out.
    for (std::size_t cut = 0; cut <= body.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(splitInPieces(body, {cut}), GetParam().lines);
    }
    EXPECT_EQ(splitInPieces(body, std::vector<std::size_t>(body.size(), 1)), GetParam().lines);
    // Empty pieces at the start and in the middle must change nothing.
    EXPECT_EQ(splitInPieces(body, {0, 0, body.size() / 2, 0}), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Table, PageLinesInPieces, testing::ValuesIn(splitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageLinesInPieces, LongLineAcrossManyPieces) {
    std::string body = "head\r\n";
    for (int i = 0; i < 5000; ++i)
        body += "<td>" + std::to_string(i) + "</td>";
    body += "\r\nfoot";
    const Lines whole = SplitPageLines(body);
    ASSERT_EQ(whole.size(), 3u);
    // The body has 63902 bytes, so this feeds 9128 pieces of seven and a last one of six. The
    // middle line must be put together from thousands of pieces.
    EXPECT_EQ(splitInPieces(body, std::vector<std::size_t>(body.size() / 7, 7)), whole);
}

TEST(PageLinesSplit, LoneLfAmongCrLfGivesSameLines) {
    EXPECT_EQ(SplitPageLines("<tr>\r\n<td>\n</tr>\r\n"),
              SplitPageLines("<tr>\r\n<td>\r\n</tr>\r\n"));
}

TEST(PageLinesSplit, ManyLinesOfOneEndKind) {
    // Only LF, then only CR: each kind of end alone, over many lines.
    for (const char end : {'\n', '\r'}) {
        // Shown as a number, 10 or 13, since the character itself would break the trace's line.
        SCOPED_TRACE(static_cast<int>(end));
        std::string body;
        for (int i = 0; i < 10000; ++i)
            body += std::to_string(i) + end;
        const Lines lines = SplitPageLines(body);
        // The line end after 9999 adds no empty line. Stopping here on a wrong count also keeps
        // front and back off an empty list.
        ASSERT_EQ(lines.size(), 10000u);
        EXPECT_EQ(lines.front(), "0");
        EXPECT_EQ(lines.back(), "9999");
    }
}

} // namespace
