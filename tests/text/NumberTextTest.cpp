// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumberText.h"

#include "text/ConversionError.h"
#include "text/VisibleText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Table-driven checks of the conversions between text and whole numbers. Each table row becomes
// its own named test through a value-parameterised fixture, whose single body runs the conversion
// and compares it with the row. Accepted text is compared by value, rejected text by the exact
// message of the ConversionError it raises. The later tables go the other way, from integers and
// doubles to decimal text, and a last test feeds rounded text back into the parser.
struct AcceptedCase {
    const char* name;
    std::string text;
    std::int32_t value;
};

// The rows fix the grammar: leading blanks or tabs, then an optional sign, then an optional radix
// prefix ($, x or 0x for hex, % for binary, & for octal), then digits. So " \t -7" gives -7 and
// "-$10" gives -16. Leading zeros do not count towards the range, since 25 digits ending in 12
// still give 12. The lower limit is reachable only with a minus sign: "-$80000000" is accepted,
// while "$80000000" is in the rejected table.
const AcceptedCase acceptedCases[] = {
    {"Zero", "0", 0},
    {"Plain", "37", 37},
    {"PlusSign", "+37", 37},
    {"MinusSign", "-21", -21},
    {"LeadingZeros", "-05", -5},
    {"NegativeZero", "-0", 0},
    {"LeadingBlanks", "  42", 42},
    {"LeadingTabs", "\t\t42", 42},
    {"BlanksAndTabsBeforeSign", " \t -7", -7},
    {"ManyLeadingZeros", "0000000000000000000000012", 12},
    {"NineDigits", "999999999", 999999999},
    {"MinusNineDigits", "-999999999", -999999999},
    {"PlusNineDigits", "+999999999", 999999999},
    {"TenDigits", "1000000000", 1000000000},
    {"MinusZeroXHex", "-0x10", -16},
    {"DecimalMax", "2147483647", 2147483647},
    {"DecimalMin", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"DollarHex", "$1F", 31},
    {"LowerXHex", "x1f", 31},
    {"UpperXHex", "X1F", 31},
    {"ZeroXHex", "0x10", 16},
    {"ZeroUpperXHex", "0X10", 16},
    {"NegativeHex", "-$10", -16},
    {"PlusHex", "+0xff", 255},
    {"Binary", "%101", 5},
    {"Octal", "&17", 15},
    {"BlanksBeforeRadix", "  $A", 10},
    {"HexMax", "$7FFFFFFF", 2147483647},
    {"HexMin", "-$80000000", std::numeric_limits<std::int32_t>::min()},
    {"BinaryMax", "%1111111111111111111111111111111", 2147483647},
    {"OctalMax", "&17777777777", 2147483647},
    {"OctalMin", "-&20000000000", std::numeric_limits<std::int32_t>::min()},
};

class TextToIntegerAccepts : public testing::TestWithParam<AcceptedCase> { };

TEST_P(TextToIntegerAccepts, GivesValue) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
}

// GoogleTest builds the test name from the row's name, so names must be unique within a table and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, TextToIntegerAccepts, testing::ValuesIn(acceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    std::string text;
};

// Blanks are allowed only in front, so "37 " and "- 5" fail, and a newline does not count as a
// leading blank. A sign or prefix without digits is no number. Values one past the limit must
// raise the error instead of wrapping: "$FFFFFFFF" is rejected, not read as -1.
const RejectedCase rejectedCases[] = {
    {"Empty", ""},
    {"OnlyBlanks", "   "},
    {"OnlySign", "-"},
    {"OnlyRadixPrefix", "$"},
    {"OnlyZeroX", "0x"},
    {"SignAndPrefix", "+%"},
    {"TrailingBlank", "37 "},
    {"TrailingTab", "37\t"},
    {"DecimalPoint", "3.5"},
    {"TwoSigns", "+-5"},
    {"BlankAfterSign", "- 5"},
    {"SignAfterPrefix", "$-5"},
    {"HexDigitInDecimal", "1A"},
    {"MinusThenLetter", "-1A"},
    {"PlusThenBlank", "+1 "},
    {"BinaryDigitTwo", "%102"},
    {"OctalDigitEight", "&18"},
    {"HexDigitG", "$1G"},
    {"LeadingNewline", "\n5"},
    {"Letters", "abc"},
    {"NonAscii", "\xC3\xA6"},
    {"DecimalAboveMax", "2147483648"},
    {"DecimalBelowMin", "-2147483649"},
    {"DecimalFarAboveMax", "99999999999999999999999999"},
    {"HexAboveMax", "$80000000"},
    {"HexAllOnes", "$FFFFFFFF"},
    {"HexBelowMin", "-$80000001"},
    {"BinaryAboveMax", "%10000000000000000000000000000000"},
    {"OctalAboveMax", "&20000000000"},
};

class TextToIntegerRejects : public testing::TestWithParam<RejectedCase> { };

// Reaching FAIL means that no exception came. An exception of another type is not caught here, and
// GoogleTest reports it as a failure too.
TEST_P(TextToIntegerRejects, WithQuotedText) {
    const std::string& text = GetParam().text;
    try {
        (void)TextToInteger(text);
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        // The expected message quotes the whole input, blanks included, so "37 " must appear with
        // its trailing blank inside the quotes.
        EXPECT_EQ(std::string(error.what()), QuotedText(text) + " is an invalid integer");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextToIntegerRejects, testing::ValuesIn(rejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The length 3 is passed explicitly because a string_view made from a bare pointer would stop at
// the NUL and see a valid "1". The literal is split because "\02" would be read as one octal
// escape, not as a NUL followed by the digit 2.
TEST(TextToIntegerRejects, EmbeddedNul) {
    EXPECT_THROW((void)TextToInteger(std::string_view("1\0"
                                                      "2",
                                                      3)),
                 ConversionError);
}

TEST(ConversionErrorMessage, QuotesTheWholeText) {
    EXPECT_STREQ(ConversionError("  1.5 ").what(), "\"  1.5 \" is an invalid integer");
}

TEST(ConversionErrorMessage, ShowsANulVisiblyInsteadOfEndingThere) {
    // An SNR cell holding "-5" and a NUL: the message must not end at the NUL.
    EXPECT_STREQ(ConversionError(std::string_view("-5\0", 3)).what(),
                 "\"-5\\x00\" is an invalid integer");
}

struct IntegerTextCase {
    const char* name;
    std::int64_t value;
    const char* text;
};

// The smallest 64-bit value has no positive counterpart in its type, so an implementation that
// simply negates before writing digits would overflow on the last row.
const IntegerTextCase integerTextCases[] = {
    {"Zero", 0, "0"},
    {"Positive", 37, "37"},
    {"Negative", -5, "-5"},
    {"Int32Min", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    {"Int64Min", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
};

class IntegerToTextWrites : public testing::TestWithParam<IntegerTextCase> { };

TEST_P(IntegerToTextWrites, PlainDecimal) {
    EXPECT_EQ(IntegerToText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerToTextWrites, testing::ValuesIn(integerTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundedCase {
    const char* name;
    double value;
    const char* text;
};

// Halves go away from zero, and a result of zero has no minus sign, so -0.4 and -0.0 both give
// "0". Several rows catch the shortcut of adding 0.5 and taking the floor: 0.49999999999999994 +
// 0.5 rounds to 1.0 in double arithmetic, yet the answer must be "0". From 2 to the 52nd,
// 4503599627370496, doubles have no fraction, and adding 0.5 to 4503599627370497 would round up to
// the next even number.
const RoundedCase roundedCases[] = {
    {"Distance", 1155.804, "1156"},
    {"Bearing", 220.778, "221"},
    {"NearlyFullTurn", 359.6, "360"},
    {"Mark", -1.0, "-1"},
    {"PositiveHalf", 2.5, "3"},
    {"NegativeHalf", -2.5, "-3"},
    {"HalfUp", 0.5, "1"},
    {"NegativeSmall", -0.4, "0"},
    {"NegativeZero", -0.0, "0"},
    {"JustBelowHalf", 0.49999999999999994, "0"},
    {"Tiny", 9.49e-05, "0"},
    {"Large", 20015.086796020572, "20015"},
    {"BeyondInt32", 3e10, "30000000000"},
    {"NegativeHalfUp", -0.5, "-1"},
    {"NegativeJustBelowHalf", -0.49999999999999994, "0"},
    {"JustBelowOneAndHalf", 1.4999999999999998, "1"},
    {"HalfBelowTwoTo52", 4503599627370495.5, "4503599627370496"},
    {"NegativeHalfBelowTwoTo52", -4503599627370495.5, "-4503599627370496"},
    {"TwoTo52", 4503599627370496.0, "4503599627370496"},
    {"AboveTwoTo52", 4503599627370497.0, "4503599627370497"},
};

class RoundedToTextWrites : public testing::TestWithParam<RoundedCase> { };

TEST_P(RoundedToTextWrites, HalvesAwayFromZero) {
    EXPECT_EQ(RoundedToText(GetParam().value), GetParam().text);
    // The analysis lines take the rounded value from RoundedForText.
    std::string appended;
    AppendRoundedText(appended, GetParam().value);
    EXPECT_EQ(appended, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundedToTextWrites, testing::ValuesIn(roundedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The samples stay within 32 bits on purpose: 3e10 rounds to "30000000000", which TextToInteger
// would reject as out of range.
TEST(NumberTextRoundTrip, RoundedTextConvertsBack) {
    // The map and the calculator read the rounded fields back with TextToInteger.
    for (const double value : {-1.0, 0.0, 0.5, 1155.804, 359.6, 15944.771}) {
        // Adds the current value to a failure message, as the loop runs all samples inside one
        // test.
        SCOPED_TRACE(value);
        EXPECT_NO_THROW((void)TextToInteger(RoundedToText(value)));
    }
}

} // namespace
