#include "retrieval/PageLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string body;
    Lines lines;
};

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

INSTANTIATE_TEST_SUITE_P(Table, PageLinesSplit, testing::ValuesIn(splitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageLinesSplit, LoneLfAmongCrLfGivesSameLines) {
    EXPECT_EQ(SplitPageLines("<tr>\r\n<td>\n</tr>\r\n"),
              SplitPageLines("<tr>\r\n<td>\r\n</tr>\r\n"));
}

TEST(PageLinesSplit, ManyLinesOfOneEndKind) {
    // Only LF, then only CR: each kind of end alone, over many lines.
    for (const char end : {'\n', '\r'}) {
        SCOPED_TRACE(static_cast<int>(end));
        std::string body;
        for (int i = 0; i < 10000; ++i)
            body += std::to_string(i) + end;
        const Lines lines = SplitPageLines(body);
        ASSERT_EQ(lines.size(), 10000u);
        EXPECT_EQ(lines.front(), "0");
        EXPECT_EQ(lines.back(), "9999");
    }
}

} // namespace
