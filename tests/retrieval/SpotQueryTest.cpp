// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/SpotQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Has no slash at the end, because each expected query starts with one.
constexpr std::string_view Base = "http://127.0.0.1:8080";

struct AddressCase {
    const char* name;
    int bandPosition;
    int limitPosition;
    const char* sender;
    const char* reporter;
    const char* query; // what follows the base address
};

// Positions count from 0, so band 4 is "80" and limit 3 is "100". A position of -1 or one past the
// list (15 bands, 8 limits) leaves the value empty but keeps its key in the query. A slash stays
// as it is in findcall and becomes %2F in findreporter.
const AddressCase addressCases[] = {
    {"StartValues", 4, 3, "QX9ZZQ", "",
     "/olddb?mode=html&band=80&limit=100&findcall=QX9ZZQ&findreporter=&sort=date"},
    {"NoBandSelected", -1, 3, "QX9ZZQ", "",
     "/olddb?mode=html&band=&limit=100&findcall=QX9ZZQ&findreporter=&sort=date"},
    {"NoLimitSelected", 4, -1, "QX9ZZQ", "",
     "/olddb?mode=html&band=80&limit=&findcall=QX9ZZQ&findreporter=&sort=date"},
    {"PositionsBeyondLists", 15, 8, "QX9ZZQ", "",
     "/olddb?mode=html&band=&limit=&findcall=QX9ZZQ&findreporter=&sort=date"},
    {"EmptySender", 0, 7, "", "",
     "/olddb?mode=html&band=all&limit=500&findcall=&findreporter=&sort=date"},
    {"PortableSender", 14, 0, "QX9ZZQ/P", "",
     "/olddb?mode=html&band=4&limit=25&findcall=QX9ZZQ/P&findreporter=&sort=date"},
    {"PortableReporter", 4, 3, "QX9ZZQ", "QX9ZZQ/P",
     "/olddb?mode=html&band=80&limit=100&findcall=QX9ZZQ&findreporter=QX9ZZQ%2FP&sort=date"},
    {"SenderWithQuerySyntax", 4, 3, "A&B#C", "",
     "/olddb?mode=html&band=80&limit=100&findcall=A%26B%23C&findreporter=&sort=date"},
    {"ReporterWithQuerySyntax", 4, 3, "QX9ZZQ", "x&sort=y",
     "/olddb?mode=html&band=80&limit=100&findcall=QX9ZZQ&findreporter=x%26sort%3Dy&sort=date"},
};

class SpotQueryAddress : public testing::TestWithParam<AddressCase> { };

TEST_P(SpotQueryAddress, IsBaseAndQuery) {
    const AddressCase& c = GetParam();
    // Base is a string view, which cannot be joined to a C string with +, so the expected address
    // starts from a std::string.
    EXPECT_EQ(BuildQueryAddress(Base, c.bandPosition, c.limitPosition, c.sender, c.reporter),
              std::string(Base) + c.query);
}

INSTANTIATE_TEST_SUITE_P(Table, SpotQueryAddress, testing::ValuesIn(addressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpotQueryTables, BandValuesByPosition) {
    const char* expected[] = {"all", "LF", "MF", "160", "80", "60", "40", "30",
                              "20",  "17", "15", "12",  "10", "6",  "4"};
    // Stops the test when the lists differ in length, so that BandItems is not indexed past its
    // end below. A band added to the program must be added to expected at the same position.
    ASSERT_EQ(std::size(expected), BandItems.size());
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(BandItems[i]);
        EXPECT_EQ(BandValue(i), expected[i]);
    }
    // -1 and 15 lie just outside the valid positions 0 to 14; both give an empty value.
    EXPECT_EQ(BandValue(-1), "");
    EXPECT_EQ(BandValue(15), "");
    // The item shown carries the unit, while the value sent for the same position is plain "80".
    EXPECT_EQ(BandItems[DefaultBandPosition], "80m");
}

TEST(SpotQueryTables, LimitValuesByPosition) {
    const char* expected[] = {"25", "50", "75", "100", "150", "200", "250", "500"};
    ASSERT_EQ(std::size(expected), LimitItems.size());
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LimitValue(i), expected[i]);
        // Limits are sent just as they are shown, unlike the bands.
        EXPECT_EQ(LimitItems[i], expected[i]);
    }
    EXPECT_EQ(LimitValue(-1), "");
    EXPECT_EQ(LimitValue(8), "");
    EXPECT_EQ(LimitItems[DefaultLimitPosition], "100");
}

struct EncodingCase {
    const char* name;
    // A std::string, so that the NUL case can hold all its three bytes.
    std::string text;
    const char* sender;
    const char* reporter;
};

// Sender and reporter differ only in the slash case. Letters, digits and - . _ ~ pass unchanged;
// the other bytes shown become % and two upper-case hex digits, one byte at a time, so the two
// bytes C3 A6 give %C3%A6. A blank becomes %20 and not a plus, and a real plus becomes %2B.
const EncodingCase encodingCases[] = {
    {"Empty", "", "", ""},
    {"PlainCall", "QX9ZZQ", "QX9ZZQ", "QX9ZZQ"},
    {"LowerCase", "qx9zzq", "qx9zzq", "qx9zzq"},
    {"Slash", "QX/QX9ZZQ/P", "QX/QX9ZZQ/P", "QX%2FQX9ZZQ%2FP"},
    {"Unreserved", "a-b.c_d~e", "a-b.c_d~e", "a-b.c_d~e"},
    {"Ampersand", "A&B", "A%26B", "A%26B"},
    {"Hash", "A#B", "A%23B", "A%23B"},
    {"Blank", "A B", "A%20B", "A%20B"},
    {"Plus", "A+B", "A%2BB", "A%2BB"},
    {"Percent", "100%", "100%25", "100%25"},
    {"Equals", "a=b", "a%3Db", "a%3Db"},
    {"Question", "a?b", "a%3Fb", "a%3Fb"},
    {"LineEnd", "a\r\nb", "a%0D%0Ab", "a%0D%0Ab"},
    {"Nul", std::string("a\0b", 3), "a%00b", "a%00b"},
    {"NonAsciiUpperHex", "\xC3\xA6\xFF", "%C3%A6%FF", "%C3%A6%FF"},
};

class SpotQueryEncoding : public testing::TestWithParam<EncodingCase> { };

TEST_P(SpotQueryEncoding, PercentEncodesReservedBytes) {
    // Each text goes through both encoders, so a change to what they share shows up in both
    // columns.
    EXPECT_EQ(EncodeSender(GetParam().text), GetParam().sender);
    EXPECT_EQ(EncodeReporter(GetParam().text), GetParam().reporter);
}

INSTANTIATE_TEST_SUITE_P(Table, SpotQueryEncoding, testing::ValuesIn(encodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One address as given, with either its prepared form or the start of the message that refuses it.
struct BaseAddressCase {
    const char* name;
    std::string base;
    const char* prepared; // nullptr: refused
    const char* message; // the start of the refusal's message
};

// Slashes at the end are dropped, since the query brings its own, but the two after the scheme's
// colon stay. A lone slash leaves nothing and is refused as empty. In the last case the message
// quotes the address without its final slash, so the slashes go before the fragment is looked for.
const BaseAddressCase baseAddressCases[] = {
    {"AsGiven", "http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
    {"TrailingSlash", "http://127.0.0.1:8080/", "http://127.0.0.1:8080", ""},
    {"TrailingSlashes", "https://host//", "https://host", ""},
    {"PathKept", "http://host/spots/", "http://host/spots", ""},
    {"SchemeSlashesKept", "http:///", "http://", ""},
    {"Empty", "", nullptr, "Invalid address: the server address is empty"},
    {"OnlySlash", "/", nullptr, "Invalid address: the server address is empty"},
    {"Query", "http://host/?x=1", nullptr, "Invalid address: \"http://host/?x=1\" holds a query"},
    {"QueryWithoutPath", "http://host?x=1", nullptr, "Invalid address: \"http://host?x=1\" holds"},
    {"Fragment", "http://host#f", nullptr, "Invalid address: \"http://host#f\" holds a fragment"},
    {"FragmentAfterSlash", "http://host/#f/", nullptr, "Invalid address: \"http://host/#f\" holds"},
};

class ServerBaseAddress : public testing::TestWithParam<BaseAddressCase> { };

TEST_P(ServerBaseAddress, IsPreparedOrRefused) {
    const BaseAddressCase& c = GetParam();
    // Both outputs start with old text, which shows that each call overwrites both: acceptance
    // must clear the error, and refusal must clear the prepared address.
    std::string prepared = "left over";
    std::string errorText = "left over";
    const bool accepted = PrepareServerBaseAddress(c.base, prepared, errorText);
    // A null prepared address in the table selects the refusal checks.
    if (c.prepared) {
        EXPECT_TRUE(accepted) << errorText;
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(errorText, "");
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(prepared, "");
        // rfind with position 0 can match only at the start, so this tests a prefix; the rest of
        // the message is left open and printed on failure.
        EXPECT_EQ(errorText.rfind(c.message, 0), 0u) << errorText;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ServerBaseAddress, testing::ValuesIn(baseAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
