// SPDX-License-Identifier: GPL-3.0-or-later
// The question to wspr.live: its SQL text, the callsigns as ClickHouse string literals, the
// band codes, the date range and the address. What the real server makes of the questions is
// in WsprLiveServerTest.
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/SpotQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares SQL text from BuildWsprLiveQuery, character for character, with expected text held in
// tables, so no server takes part. Accepted questions, string literals and refused questions each
// have a table, and a parameterized fixture turns every row of it into a test with its own name.
// The question() helper makes nearly all the inputs, and Select is the fixed front half that the
// expected conditions are appended to. The band codes are checked against BandItems, and the
// address test follows the same SQL through PercentEncode.
constexpr const char* Select
    = "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance, "
      "version, band FROM wspr.rx WHERE ";

// Takes the band and limit before the date and moves the reporter to the end, so that most cases
// can leave it out; the struct itself wants the reporter second. Band and limit are positions in
// their lists, not values: 4 and 3 stand for band code 3 and LIMIT 100. A text with a NUL inside
// cannot pass through here, since a const char* ends at it.
WsprLiveQuestion question(const char* sender, int band, int limit, const char* date,
                          const char* reporter = "") {
    return {sender, reporter, band, limit, date};
}

// The conditions hold everything after WHERE, the ORDER BY, LIMIT and FORMAT parts included. The
// name becomes part of the test's name, so it must be unique within the table and made of letters,
// digits and underscores.
struct QueryCase {
    const char* name;
    WsprLiveQuestion question;
    const char* conditions; // what follows "WHERE "
};

// Conditions keep one order, sender, band, time range, reporter, and one that was not asked for
// disappears together with its AND. Band position 0 and an empty date drop out this way: position
// 6 with no date gives "band = 7" and no time at all. The id in the ORDER BY settles the order of
// spots from the same second.
const QueryCase queryCases[] = {
    {"StartValues", question("QX9ZZQ", 4, 3, "2022-05-10"),
     "tx_sign = 'QX9ZZQ' AND band = 3 AND time >= '2022-05-10 00:00:00' AND time <= "
     "'2022-05-10 23:59:59' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"AllBands", question("QX9ZZQ", 0, 0, "2022-05-10"),
     "tx_sign = 'QX9ZZQ' AND time >= '2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 25 FORMAT JSONCompact"},
    {"EmptyDate", question("QX9ZZQ", 6, 7, ""),
     "tx_sign = 'QX9ZZQ' AND band = 7 ORDER BY time DESC, id DESC LIMIT 500 FORMAT JSONCompact"},
    {"Reporter", question("QX9ZZQ", 0, 3, "", "qx7rpt/p"),
     "tx_sign = 'QX9ZZQ' AND rx_sign = 'QX7RPT/P' ORDER BY time DESC, id DESC LIMIT 100 FORMAT "
     "JSONCompact"},
    {"LowerCaseSender", question("qx9zzq/p", 0, 3, ""),
     "tx_sign = 'QX9ZZQ/P' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    // Upper-casing touches A-Z only: "æ" stays as its UTF-8 bytes.
    {"NonAsciiSender", question("qx\xC3\xA6", 0, 3, ""),
     "tx_sign = 'QX\xC3\xA6' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    // The day ends at its own last second: no next day is worked out, none can overflow.
    {"YearEnd", question("QX9ZZQ", 0, 3, "2022-12-31"),
     "tx_sign = 'QX9ZZQ' AND time >= '2022-12-31 00:00:00' AND time <= '2022-12-31 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"LeapDay", question("QX9ZZQ", 0, 3, "2024-02-29"),
     "tx_sign = 'QX9ZZQ' AND time >= '2024-02-29 00:00:00' AND time <= '2024-02-29 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"FirstDateTheDatabaseHolds", question("QX9ZZQ", 0, 3, "1970-01-01"),
     "tx_sign = 'QX9ZZQ' AND time >= '1970-01-01 00:00:00' AND time <= '1970-01-01 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"LastDateTheDatabaseHolds", question("QX9ZZQ", 0, 3, "2105-12-31"),
     "tx_sign = 'QX9ZZQ' AND time >= '2105-12-31 00:00:00' AND time <= '2105-12-31 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"QuoteInSender", question("X' OR 1=1 --", 0, 3, ""),
     "tx_sign = 'X\\' OR 1=1 --' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    // The larger numbers of the list, wspr.live's alone, and the whole day.
    {"Thousand", question("QX9ZZQ", 0, 8, ""),
     "tx_sign = 'QX9ZZQ' ORDER BY time DESC, id DESC LIMIT 1000 FORMAT JSONCompact"},
    {"FiveThousand", question("QX9ZZQ", 0, 9, ""),
     "tx_sign = 'QX9ZZQ' ORDER BY time DESC, id DESC LIMIT 5000 FORMAT JSONCompact"},
    {"TwentyThousand", question("QX9ZZQ", 0, 10, ""),
     "tx_sign = 'QX9ZZQ' ORDER BY time DESC, id DESC LIMIT 20000 FORMAT JSONCompact"},
    {"WholeDay", question("QX9ZZQ", 0, 11, "2022-05-10"),
     "tx_sign = 'QX9ZZQ' AND time >= '2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' "
     "ORDER BY time DESC, id DESC LIMIT 1000000 FORMAT JSONCompact"},
    // The receiver's question: the callsign as the reporter, any sender.
    {"Receiver", question("", 4, 11, "2022-05-10", "qx7rpt"),
     "band = 3 AND time >= '2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' AND rx_sign "
     "= 'QX7RPT' ORDER BY time DESC, id DESC LIMIT 1000000 FORMAT JSONCompact"},
    {"ReceiverAllBandsAnyDate", question("", 0, 3, "", "QX7RPT"),
     "rx_sign = 'QX7RPT' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    {"QuoteInReceiver", question("", 0, 3, "", "X' OR 1=1 --"),
     "rx_sign = 'X\\' OR 1=1 --' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
    // Neither callsign: the empty sender, who names nobody, never the whole table.
    {"NoCallsign", question("", 0, 3, ""),
     "tx_sign = '' ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact"},
};

class WsprLiveQueryText : public testing::TestWithParam<QueryCase> { };

// The comparison is exact, so even a changed space or a reordered condition in the builder fails
// here and must be matched in the table.
TEST_P(WsprLiveQueryText, IsTheSelectWithItsConditions) {
    EXPECT_EQ(BuildWsprLiveQuery(GetParam().question), std::string(Select) + GetParam().conditions);
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveQueryText, testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Array index i belongs to list position i + 1, because position 0 is "All". The entry "80m" has
// index 3, so position 4, and code 3.
TEST(WsprLiveQueryBands, CodeByBandListPosition) {
    const struct {
        const char* item;
        int code;
    } expected[]
        = {{"LF", -1},  {"MF", 0},   {"160m", 1}, {"80m", 3},  {"60m", 5},  {"40m", 7}, {"30m", 10},
           {"20m", 14}, {"17m", 18}, {"15m", 21}, {"12m", 24}, {"10m", 28}, {"6m", 50}, {"4m", 70}};
    // Must stop the test when it fails, since the loop reads BandItems[i + 1]: the 14 bands here
    // need 15 items there.
    ASSERT_EQ(std::size(expected) + 1, BandItems.size());
    // "All" has to be no value rather than 0, because 0 is the code of MF.
    EXPECT_EQ(WsprLiveBandCode(0), std::nullopt); // "All"
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].item);
        const int position = static_cast<int>(i) + 1;
        EXPECT_EQ(BandItems[i + 1], expected[i].item);
        EXPECT_EQ(WsprLiveBandCode(position), expected[i].code);
        // The " ORDER BY" behind the number pins its end; without it code 1 would also be found in
        // "band = 10". It follows directly because this question has neither date nor reporter.
        EXPECT_NE(BuildWsprLiveQuery(question("QX9ZZQ", position, 3, ""))
                      .find(" AND band = " + std::to_string(expected[i].code) + " ORDER BY"),
                  std::string::npos);
    }
}

// Both texts are written with C++ escapes on top of the SQL ones, so each pair of backslashes in
// the source is one real backslash.
struct LiteralCase {
    const char* name;
    std::string text;
    const char* literal;
};

// Backslash and quote both need escaping. Were only the quote escaped, X\' would become X\\',
// where the doubled backslash is one character and the quote closes the literal early. A single
// trailing backslash would likewise swallow the closing quote, hence 'X\\' for X\. Percent signs,
// double quotes and UTF-8 bytes pass through unchanged.
const LiteralCase literalCases[] = {
    {"Plain", "QX9ZZQ", "'QX9ZZQ'"},
    {"Empty", "", "''"},
    {"Quote", "X' OR 1=1 --", "'X\\' OR 1=1 --'"},
    {"BackslashQuote", "X\\' OR 1=1", "'X\\\\\\' OR 1=1'"},
    {"TrailingBackslash", "X\\", "'X\\\\'"},
    {"PercentEncodedQuote", "%27", "'%27'"},
    {"DoubleQuoteAndSemicolon", "\"; DROP TABLE wspr.rx", "'\"; DROP TABLE wspr.rx'"},
    {"Utf8", "\xC3\xA6\xC3\xB8", "'\xC3\xA6\xC3\xB8'"},
};

class ClickHouseLiteral : public testing::TestWithParam<LiteralCase> { };

TEST_P(ClickHouseLiteral, EscapesBackslashAndQuote) {
    EXPECT_EQ(ClickHouseStringLiteral(GetParam().text, "sender"), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(Table, ClickHouseLiteral, testing::ValuesIn(literalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message is compared in full, so it fixes the wording the user gets as well as the refusal.
struct RefusedCase {
    const char* name;
    WsprLiveQuestion question;
    const char* message;
};

// The positions sit just outside the valid ranges: bands run from 0 to 14 and limits from 0 to 11,
// so -1, 15 and 12 are refused. Control characters appear in the message as \x and two hex digits,
// which keeps it printable. The NUL case fills the struct directly with an explicit length of 4,
// because question() would cut the text to "QX". A date that does not exist and one outside the
// database's range get different messages.
const RefusedCase refusedCases[] = {
    {"NewlineInSender", question("QX9ZZQ\nX", 4, 3, ""),
     "Cannot ask wspr.live for the sender \"QX9ZZQ\\x0aX\": a callsign holds no control "
     "character"},
    {"NulInSender",
     {std::string("QX\0Q", 4), "", 4, 3, ""},
     "Cannot ask wspr.live for the sender \"QX\\x00Q\": a callsign holds no control character"},
    {"DeleteInReporter", question("QX9ZZQ", 4, 3, "", "QX\x7F"),
     "Cannot ask wspr.live for the reporter \"QX\\x7f\": a callsign holds no control character"},
    {"NoBandSelected", question("QX9ZZQ", -1, 3, ""),
     "Cannot ask wspr.live for this band: choose one of the list's bands"},
    {"BandBeyondList", question("QX9ZZQ", 15, 3, ""),
     "Cannot ask wspr.live for this band: choose one of the list's bands"},
    {"NoLimitSelected", question("QX9ZZQ", 4, -1, ""),
     "Cannot ask wspr.live for this number of log lines: choose one of the list's numbers"},
    {"LimitBeyondWholeDay", question("QX9ZZQ", 4, 12, ""),
     "Cannot ask wspr.live for this number of log lines: choose one of the list's numbers"},
    {"ImpossibleDate", question("QX9ZZQ", 4, 3, "2022-02-30"),
     "Cannot ask wspr.live for the date \"2022-02-30\": expected a calendar date YYYY-MM-DD"},
    {"DateNotADate", question("QX9ZZQ", 4, 3, "NULL"),
     "Cannot ask wspr.live for the date \"NULL\": expected a calendar date YYYY-MM-DD"},
    {"DateBeforeTheDatabase", question("QX9ZZQ", 4, 3, "1969-12-31"),
     "Cannot ask wspr.live for the date 1969-12-31: it holds times from 1970-01-01 to "
     "2105-12-31"},
    {"DateAfterTheDatabase", question("QX9ZZQ", 4, 3, "2106-01-01"),
     "Cannot ask wspr.live for the date 2106-01-01: it holds times from 1970-01-01 to "
     "2105-12-31"},
    {"LastDateOfTheCalendar", question("QX9ZZQ", 4, 3, "9999-12-31"),
     "Cannot ask wspr.live for the date 9999-12-31: it holds times from 1970-01-01 to "
     "2105-12-31"},
};

class WsprLiveQueryRefused : public testing::TestWithParam<RefusedCase> { };

TEST_P(WsprLiveQueryRefused, WithTheReason) {
    // Catching by hand gives access to the message. An exception of another type leaves the test
    // body and is reported as a failure by GoogleTest.
    try {
        (void)BuildWsprLiveQuery(GetParam().question);
        ADD_FAILURE() << "asked";
    } catch (const WsprLiveQueryError& error) {
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveQueryRefused, testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole SQL text goes into the one query value: nothing of it is left to be read as
// another parameter, a fragment or a second line of the request.
TEST(WsprLiveQueryAddress, IsTheBaseAndTheWholeQueryPercentEncoded) {
    // Each of & = # + % and the space has a meaning of its own in an address, so one left
    // unencoded would cut or change the query value.
    const WsprLiveQuestion asked = question("A&b=c#d e+f%", 4, 3, "2022-05-10");
    const std::string address = BuildWsprLiveQueryAddress("http://127.0.0.1:8123", asked);
    const std::string prefix = "http://127.0.0.1:8123/?query=";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. The substr below relies on it.
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    const std::string value = address.substr(prefix.size());
    EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-._~%"),
              std::string::npos)
        << value;
    EXPECT_EQ(value, PercentEncode(BuildWsprLiveQuery(asked)));
    // The comparison above uses PercentEncode on both sides and would not notice a mistake in it,
    // so this fixed piece does: the upper-cased sender, with the space as %20 and the plus as %2B.
    EXPECT_NE(value.find("tx_sign%20%3D%20%27A%26B%3DC%23D%20E%2BF%25%27"), std::string::npos)
        << value;
}

} // namespace
