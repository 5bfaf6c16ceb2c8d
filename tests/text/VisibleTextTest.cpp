// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that control bytes come out as \x and two lower-case hex digits while other bytes pass
// unchanged, and that the quoted form is the same text between double quotes.
struct VisibleCase {
    const char* name;
    std::string text;
    const char* visible;
};

// Rows with a NUL give a length, or the string would end there. Backslashes are not escaped, so
// the output cannot be decoded unambiguously.
const VisibleCase visibleCases[] = {
    {"Plain", "-5", "-5"},
    {"Empty", "", ""},
    {"Nul", std::string("-5\0", 3), "-5\\x00"},
    {"NulFirst", std::string("\0-5", 3), "\\x00-5"},
    {"Tab", "37\t", "37\\x09"},
    {"LineBreaks", "\r\n5", "\\x0d\\x0a5"},
    {"Escape", "\x1b[31m", "\\x1b[31m"},
    {"UnitSeparator", "\x1f", "\\x1f"},
    {"Delete", "\x7f", "\\x7f"},
    {"BlankAndTilde", " ~", " ~"},
    {"Backslash", "a\\x00", "a\\x00"},
    {"Utf8", "\xC3\xA6\xE2\x82\xAC", "\xC3\xA6\xE2\x82\xAC"},
    {"Latin1Byte", "\xA0", "\xA0"},
};

class VisibleText : public testing::TestWithParam<VisibleCase> { };

TEST_P(VisibleText, WritesControlBytesAsHexEscapes) {
    // The leading :: reaches the function, since the fixture's name hides it here.
    EXPECT_EQ(::VisibleText(GetParam().text), GetParam().visible);
    EXPECT_EQ(QuotedText(GetParam().text), "\"" + std::string(GetParam().visible) + "\"");
}

INSTANTIATE_TEST_SUITE_P(Table, VisibleText, testing::ValuesIn(visibleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
