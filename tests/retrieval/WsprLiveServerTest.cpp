// SPDX-License-Identifier: GPL-3.0-or-later
// The questions to wspr.live against a real ClickHouse server loaded with the fixture: the
// spots each question finds are those the fixture holds for it, no callsign can change the
// question, and each failure gives its message.
#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveAnswerReader.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/NetworkError.h"
#include "support/ClickHouseServer.h"
#include "support/FakeSpotServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sends questions over HTTP to the shared ClickHouse server and compares the rows that come back
// with the spots FixtureSpotsAsked selects for the same question. Both sides are reduced to
// identity strings, so the comparison covers content and order at once. Failure tests go through
// failureOf, which sends SQL written by hand while the fetch still checks the answer against a
// given question. A refused answer makes FetchWsprLiveAnswer return false with a text, whereas a
// failed connection throws NetworkError. The server's table is shared state: the expected counts
// hold only while it contains the fixture's spots.
constexpr int Limit500 = 7; // limit list positions
constexpr int Limit100 = 3;
// Position 0 is a real limit here, unlike band position 0, which means all bands.
constexpr int Limit25 = 0;

/// What identifies a spot row for the comparison: time stamp, reporter, locators, SNR, power.
std::string identity(const std::string& time, const std::string& reporter,
                     const std::string& reporterGrid, const std::string& grid, int snr,
                     int powerDbm) {
    // Cuts "2022-05-10 23:59:59" to "2022-05-10 23:59", because the answer's rows carry the time
    // to the minute only. The sender and the frequency are not part of the identity, so a
    // difference in them goes unnoticed by this comparison.
    return time.substr(0, 16) + "|" + reporter + "|" + reporterGrid + "|" + grid + "|"
        + std::to_string(snr) + "|" + std::to_string(powerDbm);
}

// Fields count from 1. For k = 2 in "a;b;c" the loop runs once and sets start to 2, and the next
// semicolon at 3 gives a length of 1, so "b". In the last field no semicolon follows, and the huge
// length that results makes substr take the rest. The row must have at least k fields: a failed
// find plus one wraps to 0, which would start again at the first field.
std::string field(const std::string& row, int k) {
    std::size_t start = 0;
    for (int i = 1; i < k; ++i)
        start = row.find(';', start) + 1;
    return row.substr(start, row.find(';', start) - start);
}

// Puts the row's fields in the argument order of identity(), so that it equals the string made
// from the matching FixtureSpot. SNR and power go through std::stoi to compare as numbers,
// whatever their spelling; a field that does not begin with a number throws and fails the test.
std::string identityOfRow(const std::string& row) {
    return identity(field(row, 1), field(row, 9), field(row, 10), field(row, 6),
                    std::stoi(field(row, 4)), std::stoi(field(row, 7)));
}

/// The spots of the fixture that the question asks for, newest first (same second: higher id
/// first), at most the limit.
std::vector<std::string> expectedIdentities(const std::string& sender, std::optional<int> band,
                                            const std::string& date, const std::string& reporter,
                                            std::size_t limit) {
    // Keeps the order of FixtureSpotsAsked, since the tests compare whole vectors and so check the
    // sorting too.
    std::vector<std::string> identities;
    for (const FixtureSpot& spot : FixtureSpotsAsked(sender, band, date, reporter, limit))
        identities.push_back(identity(spot.time, spot.reporter, spot.reporterGrid, spot.grid,
                                      spot.snrDb, spot.powerDbm));
    return identities;
}

std::vector<std::string> ask(const WsprLiveQuestion& question) {
    WsprLiveAnswer answer;
    std::string errorText;
    const std::string address
        = BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(), question);
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    // After a failed fetch the caller goes on with whatever rows the answer holds, and the test is
    // already marked as failed.
    EXPECT_TRUE(FetchWsprLiveAnswer(address, question, answer, errorText)) << errorText;
    std::vector<std::string> identities;
    for (const std::string& row : answer.spotRows)
        identities.push_back(identityOfRow(row));
    return identities;
}

// Holds the question as a user would put it and, beside it, the form in which the fixture is
// searched. Keeping both shows that "qx7rpt" has to find the spots of "QX7RPT".
struct FoundCase {
    std::string name;
    WsprLiveQuestion question;
    // What the fixture holds for it (sender and reporter upper-cased, the band's code).
    std::string sender;
    // The band's code, or no value for all bands, while the question carries a list position: 40m
    // is 7 here and 6 there.
    std::optional<int> band;
    std::string reporter;
    // Written by hand, so that a fault in FixtureSpotsAsked or a changed fixture cannot pass just
    // because both lists are wrong or empty together.
    std::size_t expectedCount;
};

// Several counts show the limit at work. On 2022-05-10 QX9ZZQ has twelve bands with 6 spots, 30 on
// 80m and 600 on 40m, 702 together, so the question for all bands stops at 500, as does 40m alone.
// A day without spots expects an empty answer and not an error.
std::vector<FoundCase> foundCases() {
    std::vector<FoundCase> cases = {
        {"AllBandsOfTheDate", {"QX9ZZQ", "", 0, Limit500, "2022-05-10"}, "QX9ZZQ", {}, "", 500},
        {"LimitTakesTheNewest", {"QX9ZZQ", "", 6, Limit25, "2022-05-10"}, "QX9ZZQ", 7, "", 25},
        {"LimitOf500", {"QX9ZZQ", "", 6, Limit500, "2022-05-10"}, "QX9ZZQ", 7, "", 500},
        {"ReporterFilter",
         {"QX9ZZQ", "QX7RPT", 4, Limit100, "2022-05-10"},
         "QX9ZZQ",
         3,
         "QX7RPT",
         10},
        {"ReporterUpperCased",
         {"QX9ZZQ", "qx7rpt", 4, Limit100, "2022-05-10"},
         "QX9ZZQ",
         3,
         "QX7RPT",
         10},
        {"EmptyDateAllDates", {"QX1ABC", "", 8, Limit100, ""}, "QX1ABC", 14, "", 24},
        {"SenderUpperCased", {"qx9zzq", "", 4, Limit100, "2022-05-10"}, "QX9ZZQ", 3, "", 30},
        {"PortableSender", {"qx4jkl/p", "", 0, Limit500, ""}, "QX4JKL/P", {}, "", 486},
        {"DayWithoutSpots", {"QX9ZZQ", "", 6, Limit100, "2022-06-01"}, "QX9ZZQ", 7, "", 0},
    };
    // Each band on its own: the fixture holds six spots of QX9ZZQ on 2022-05-10 on every band
    // but 80m (30) and 40m (600).
    const struct {
        const char* name;
        int position;
        int code;
    } bands[] = {{"LF", 1, -1},  {"MF", 2, 0},   {"160m", 3, 1},  {"60m", 5, 5},   {"30m", 7, 10},
                 {"20m", 8, 14}, {"17m", 9, 18}, {"15m", 10, 21}, {"12m", 11, 24}, {"10m", 12, 28},
                 {"6m", 13, 50}, {"4m", 14, 70}, {"80m", 4, 3}};
    // Leaves out 40m, whose 600 spots exceed the limit of 100 used here; the cases above cover
    // that band.
    for (const auto& band : bands) {
        cases.push_back({std::string("Band") + band.name,
                         {"QX9ZZQ", "", band.position, Limit100, "2022-05-10"},
                         "QX9ZZQ",
                         band.code,
                         "",
                         band.code == 3 ? 30u : 6u});
    }
    return cases;
}

class WsprLiveServerFinds : public testing::TestWithParam<FoundCase> { };

// The fixture is searched with the count that WsprLiveLimit gives for the question's position, so
// both sides are cut at the same place. A server that returned the right number of spots but not
// the newest ones would fail the second comparison.
TEST_P(WsprLiveServerFinds, TheFixturesSpotsNewestFirst) {
    const FoundCase& c = GetParam();
    const std::vector<std::string> found = ask(c.question);
    const std::vector<std::string> expected
        = expectedIdentities(c.sender, c.band, c.question.dateText, c.reporter,
                             static_cast<std::size_t>(WsprLiveLimit(c.question.limitPosition)));
    EXPECT_EQ(found.size(), c.expectedCount);
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveServerFinds, testing::ValuesIn(foundCases()),
                         [](const auto& info) { return info.param.name; });

// The real server tells, beside the rows, how many its question finds with the LIMIT aside
// (rows_before_limit_at_least): the date's total, which says whether the answer holds the
// whole day.
TEST(WsprLiveServerTotal, IsTheDatesSpotsBeforeTheLimit) {
    // A total above the row count means the limit cut the answer, as with 500 rows of 600. Equal
    // numbers mean the day is complete, as with 30 of 30. A day without spots has a total of 0,
    // which is a known count and differs from no value.
    const struct {
        const char* name;
        WsprLiveQuestion question;
        std::size_t rows;
        std::optional<std::uint64_t> total;
    } cases[] = {
        {"CutAt500Of600", {"QX9ZZQ", "", 6, Limit500, "2022-05-10"}, 500, 600},
        {"CutAt25Of30", {"QX9ZZQ", "", 4, Limit25, "2022-05-10"}, 25, 30},
        {"WholeDayOf30", {"QX9ZZQ", "", 4, Limit100, "2022-05-10"}, 30, 30},
        {"DayWithoutSpots", {"QX9ZZQ", "", 6, Limit100, "2022-06-01"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WsprLiveAnswer answer;
        std::string errorText;
        const std::string address
            = BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(), c.question);
        ASSERT_TRUE(FetchWsprLiveAnswer(address, c.question, answer, errorText)) << errorText;
        EXPECT_EQ(answer.spotRows.size(), c.rows);
        EXPECT_EQ(answer.rowsBeforeLimit, c.total) << answer.body;
    }
    // A question without LIMIT gets no count: all its rows are there.
    const std::string whole = ClickHouseServer::shared().execute(
        "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance, "
        "version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' AND band = 3 AND time >= "
        "'2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' ORDER BY time DESC, id DESC "
        "FORMAT JSONCompact");
    // The SQL above is written by hand without a LIMIT, so the reader is fed its body directly
    // instead of going through a question and a fetch. The count is asked for after finish(), when
    // the whole body has been read.
    WsprLiveAnswerReader reader(1000);
    reader.feed(whole);
    EXPECT_EQ(reader.finish().size(), 30u);
    // No value, although 30 rows arrived: a caller has to tell a missing count from a count of
    // zero.
    EXPECT_EQ(reader.rowsBeforeLimit(), std::nullopt) << whole;
}

TEST(WsprLiveServerDate, HoldsItsFirstAndLastSecondAndNoNeighbour) {
    std::vector<std::string> reporters;
    WsprLiveAnswer answer;
    std::string errorText;
    const WsprLiveQuestion question{"QX1ABC", "", 8, Limit100, "2022-05-10"};
    ASSERT_TRUE(FetchWsprLiveAnswer(
        BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(), question), question,
        answer, errorText))
        << errorText;
    for (const std::string& row : answer.spotRows)
        reporters.push_back(field(row, 9));
    // Must stop the test on failure, because front() and back() need a row to look at. The same
    // question without a date finds 24 spots; the two missing here are the neighbours looked up at
    // the end.
    ASSERT_EQ(reporters.size(), 22u);
    EXPECT_EQ(reporters.front(), "QX5LAST"); // 23:59:59
    EXPECT_EQ(reporters.back(), "QX5FIRST"); // 00:00:00
    // Seventeen characters take in the semicolon after the minutes, which proves that the field
    // ends there and carries no seconds.
    EXPECT_EQ(answer.spotRows.front().substr(0, 17), "2022-05-10 23:59;");
    EXPECT_EQ(answer.spotRows.back().substr(0, 17), "2022-05-10 00:00;");
    // Absence alone would also be found if the fixture had no such spots, so the two questions
    // after the loop find each neighbour once on its own date.
    for (const char* neighbour : {"QX5BEFORE", "QX5AFTER"})
        EXPECT_EQ(std::count(reporters.begin(), reporters.end(), neighbour), 0) << neighbour;
    // The neighbours are there, each on its own date.
    EXPECT_EQ(ask({"QX1ABC", "QX5BEFORE", 8, Limit100, "2022-05-09"}).size(), 1u);
    EXPECT_EQ(ask({"QX1ABC", "QX5AFTER", 8, Limit100, "2022-05-11"}).size(), 1u);
}

// Texts that would change an SQL text pasted together find nothing: each is one literal.
TEST(WsprLiveServerInjection, CallsignsCannotChangeTheQuestion) {
    // Each text would widen or end the condition if it reached the SQL unescaped. The last one
    // ends in a backslash, which would otherwise escape the closing quote of its literal.
    const struct {
        const char* name;
        std::string sender;
        std::string reporter;
    } attempts[] = {
        {"QuoteOrTrue", "X' OR 1=1 --", ""},
        {"BackslashQuoteOrTrue", "X\\' OR 1=1", ""},
        {"PercentEncodedQuote", "%27", ""},
        {"QuoteOrTrueUnterminated", "QX9ZZQ' OR '1'='1", ""},
        {"SecondStatement", "X'; DROP TABLE wspr.rx; --", ""},
        {"ReporterQuoteOrTrue", "QX9ZZQ", "X' OR 1=1 --"},
        {"ReporterBackslash", "QX9ZZQ", "QX7RPT\\"},
    };
    const std::string countRows = "SELECT count() FROM wspr.rx";
    const std::string before = ClickHouseServer::shared().execute(countRows);
    // The table has to hold exactly the fixture's spots at this point. The server answers a count
    // as plain text with a line end, hence the added newline.
    ASSERT_EQ(before, std::to_string(WsprLiveFixtureSpots().size()) + "\n");
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        // Band 0 leaves the band condition out and 6 adds one behind the sender. With and without
        // a date, each text thus stands in front of different SQL, where a broken literal could
        // have different effects.
        for (const int band : {0, 6}) {
            // ask() also expects the fetch to succeed, so a text that merely caused a syntax error
            // would fail here and not pass as an empty answer.
            EXPECT_TRUE(ask({attempt.sender, attempt.reporter, band, Limit500, ""}).empty());
            EXPECT_TRUE(
                ask({attempt.sender, attempt.reporter, band, Limit500, "2022-05-10"}).empty());
        }
    }
    // A statement smuggled in that dropped or changed rows would show in this count.
    EXPECT_EQ(ClickHouseServer::shared().execute(countRows), before);
}

TEST(WsprLiveServerInjection, CallsignWithALineEndIsNotAsked) {
    for (const char* sender : {"QX9ZZQ\n", "QX9ZZQ\r\nOR 1=1", "QX9\tZZQ"}) {
        SCOPED_TRACE(sender);
        // The exception comes from building the address, before any request is made. The tab is
        // refused just like the line ends, since the rule covers all control characters.
        EXPECT_THROW((void)BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(),
                                                     {sender, "", 6, Limit500, "2022-05-10"}),
                     WsprLiveQueryError);
    }
}

/// The message of a fetch of a hand-made SQL text, read as the answer to a question.
std::string failureOf(const std::string& sql,
                      const WsprLiveQuestion& question = {"QX9ZZQ", "", 0, Limit100, ""}) {
    WsprLiveAnswer answer;
    std::string errorText;
    // Goes around BuildWsprLiveQueryAddress, so the server can be given SQL that no question would
    // produce. The question is still passed to the fetch, which takes the row limit and the
    // expected sender, band, date and reporter from it.
    const std::string address
        = ClickHouseServer::shared().baseAddress() + "/?query=" + PercentEncode(sql);
    EXPECT_FALSE(FetchWsprLiveAnswer(address, question, answer, errorText));
    // A failed fetch must hand over neither body nor rows, so that a caller cannot show part of a
    // refused answer.
    EXPECT_TRUE(answer.body.empty());
    EXPECT_TRUE(answer.spotRows.empty());
    return errorText;
}

// The twelve columns in the order of the built queries. It is a std::string so that the cases can
// join it to literals with +.
const std::string Columns = "time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, "
                            "rx_loc, distance, version, band";

TEST(WsprLiveServerErrors, EachHasItsMessage) {
    const struct {
        const char* name;
        std::string sql;
        int limitPosition;
        // Only the beginning is compared, because the server's own error text continues with
        // details that are not fixed here.
        const char* message; // its start
    } cases[] = {
        {"UnknownColumn", "SELECT nothing FROM wspr.rx FORMAT JSONCompact", Limit100,
         "wspr.live refused the query: Code: 47, e.displayText() = DB::Exception: Unknown "
         "identifier: nothing"},
        {"SyntaxError", "SELECT FROM WHERE", Limit100,
         "wspr.live refused the query: Code: 62, e.displayText() = DB::Exception: Syntax error"},
        {"ReadOnly", "INSERT INTO wspr.rx (id) VALUES (1)", Limit100,
         "wspr.live refused the query: Code: 164, e.displayText() = DB::Exception: Cannot insert "
         "into table in readonly mode"},
        {"OtherFormat", "SELECT " + Columns + " FROM wspr.rx LIMIT 2 FORMAT TabSeparated", Limit100,
         "Unexpected answer from wspr.live: the body is not JSON"},
        {"OtherColumns", "SELECT time, tx_sign FROM wspr.rx LIMIT 2 FORMAT JSONCompact", Limit100,
         "Unexpected answer from wspr.live: the answer has 2 columns, expected 12"},
        {"MistypedColumn",
         "SELECT time, tx_sign, toString(frequency) AS frequency, snr, drift, tx_loc, power, "
         "rx_sign, rx_loc, distance, version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' LIMIT 2 "
         "FORMAT JSONCompact",
         Limit100,
         "Unexpected answer from wspr.live: row 1, column \"frequency\": expected an integer"},
        {"MoreRowsThanAskedFor",
         "SELECT " + Columns + " FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' LIMIT 30 FORMAT JSONCompact",
         Limit25, "Unexpected answer from wspr.live: at least 26 rows, more than the 25 asked for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The question asks for QX9ZZQ on all bands and dates, so rows of that sender are not
        // refused for answering another question. In the last case 30 such rows meet a limit of
        // 25, and the message names 26, the first row too many.
        const std::string message = failureOf(c.sql, {"QX9ZZQ", "", 0, c.limitPosition, ""});
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        // Server errors can run over several lines, but the message has to stay on one.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Answers the server gives to other questions than the one asked: each row is checked, and
// the first that does not answer the question refuses the answer.
TEST(WsprLiveServerErrors, AnswerToAnotherQuestionIsRefused) {
    // Newest first makes it predictable which row is refused: in the date case row 1 is the latest
    // spot before 2022-05-10, so one of 2022-05-09.
    const std::string newest = " ORDER BY time DESC, id DESC LIMIT 100 FORMAT JSONCompact";
    // In each case the SQL differs from the question in one respect only, so the message can come
    // from just that check. For the band, the SQL asks for code 7 while position 4 means code 3,
    // and the message names the band found as 40m.
    const struct {
        const char* name;
        std::string where;
        WsprLiveQuestion question;
        const char* message; // what follows "Unexpected answer from wspr.live: "
    } cases[] = {
        {"OtherDate",
         "tx_sign = 'QX9ZZQ' AND band = 3 AND time < '2022-05-10 00:00:00'",
         {"QX9ZZQ", "", 4, Limit100, "2022-05-10"},
         "row 1 is for another date (2022-05-09 "},
        {"OtherSender",
         "tx_sign = 'QX1ABC' AND band = 14",
         {"QX9ZZQ", "", 8, Limit100, ""},
         "row 1 is for another sender (QX1ABC)"},
        {"OtherBand",
         "tx_sign = 'QX9ZZQ' AND band = 7",
         {"QX9ZZQ", "", 4, Limit100, ""},
         "row 1 is for another band (40m)"},
        {"OtherReporter",
         "tx_sign = 'QX9ZZQ' AND band = 3 AND rx_sign != 'QX7RPT'",
         {"QX9ZZQ", "QX7RPT", 4, Limit100, ""},
         "row 1 is for another reporter ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = failureOf(
            "SELECT " + Columns + " FROM wspr.rx WHERE " + c.where + newest, c.question);
        EXPECT_EQ(message.rfind(std::string("Unexpected answer from wspr.live: ") + c.message, 0),
                  0u)
            << message;
    }
    // A time the server computes as a text: its column has the name, not the kind.
    const std::string brokenTime = failureOf(
        "SELECT '2022-99-99 99:99:99' AS time, tx_sign, frequency, snr, drift, tx_loc, power, "
        "rx_sign, rx_loc, distance, version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ'"
        + newest);
    // The question used here names no date, so the refusal comes from the time text itself and not
    // from a comparison with a date asked for.
    EXPECT_EQ(brokenTime,
              "Unexpected answer from wspr.live: row 1 is not a time (2022-99-99 99:99:99)");
}

// The first and the last date ClickHouse's DateTime holds are asked as any other; the server
// takes the questions (the fixture has no spot on them).
TEST(WsprLiveServerDate, FirstAndLastDateTheDatabaseHolds) {
    for (const char* date : {"1970-01-01", "2105-12-31"}) {
        SCOPED_TRACE(date);
        WsprLiveAnswer answer;
        std::string errorText;
        const WsprLiveQuestion question{"QX9ZZQ", "", 0, Limit100, date};
        EXPECT_TRUE(FetchWsprLiveAnswer(
            BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(), question), question,
            answer, errorText))
            << errorText;
        EXPECT_TRUE(answer.spotRows.empty());
        // The body is kept after a successful fetch, and its row count of 0 shows that the server
        // really answered the question.
        EXPECT_NE(answer.body.find("\"rows\": 0"), std::string::npos) << answer.body;
    }
}

TEST(WsprLiveServerErrors, ServerThatIsDownIsANetworkError) {
    // The test needs a port on which nothing listens, so that the connection is refused at once.
    const std::uint16_t port = FakeSpotServer::freePort();
    WsprLiveAnswer answer;
    std::string errorText;
    // A failed connection has to arrive as an exception, not as a false result with errorText.
    // Returning normally, whatever the result, therefore counts as a failure.
    try {
        FetchWsprLiveAnswer(BuildWsprLiveQueryAddress("http://127.0.0.1:" + std::to_string(port),
                                                      {"QX9ZZQ", "", 6, Limit100, "2022-05-10"}),
                            {"QX9ZZQ", "", 6, Limit100, "2022-05-10"}, answer, errorText);
        ADD_FAILURE() << "fetched: " << errorText;
    } catch (const NetworkError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Connect to 127.0.0.1:" + std::to_string(port) + " failed.");
    }
}

} // namespace
