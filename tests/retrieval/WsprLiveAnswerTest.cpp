// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's JSONCompact answer turned into spot rows, and the answers refused as unexpected.
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveAnswerReader.h"

#include "analysis/SpotAnalysis.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

// The columns in the order the reader expects, which fixes the cell numbers passed to with(): 2 is
// frequency, 3 snr, 7 rx_sign, 11 band. "String" stands as the type of the number columns too; the
// reader takes plain JSON numbers there, and the tests of quoted integers change the type to
// "UInt64".
Json meta() {
    Json columns = Json::array();
    for (const char* name : {"time", "tx_sign", "frequency", "snr", "drift", "tx_loc", "power",
                             "rx_sign", "rx_loc", "distance", "version", "band"})
        columns.push_back({{"name", name}, {"type", "String"}});
    return columns;
}

// A valid row; the parameters are the cells whose conversion the tests vary. The last cell, 3, is
// the band code that question80m's band 4 must accept: a question's band number and an answer's
// band code are different numberings.
Json row(const char* time = "2022-05-10 12:22:00", int frequencyHz = 3570104, int snr = -21,
         int powerDbm = 37, int distanceKm = 1156) {
    return Json::array({time, "QX9ZZQ", frequencyHz, snr, 0, "JO59JW", powerDbm, "QX7RPT", "IO91WM",
                        distanceKm, "1.4A Kiwi", 3});
}

// nlohmann::json keeps object keys sorted, so "data" comes before "meta" in this body and the
// reader meets the rows before it knows their columns. Tests that need another order write the
// body by hand. The dump is indented with tabs over many lines, so white space between tokens is
// covered as well.
std::string answer(const Json& rows) {
    return Json{{"meta", meta()}, {"data", rows}, {"rows", rows.size()}}.dump(1, '\t');
}

// Works on its own copy of the row. The index must be one of the twelve: writing past the end of a
// JSON array would lengthen it.
Json with(Json cells, std::size_t at, Json value) {
    cells[at] = std::move(value);
    return cells;
}

struct RowCase {
    const char* name;
    Json cells;
    const char* spotRow;
};

// Hertz become megahertz with six decimals. Power is given as signed dBm and as watts: 37 dBm is
// 5.012 W, and -10 dBm, 0.0001 W, rounds to 0.000. Kilometres are followed by miles rounded to the
// nearest whole number: 65535 km is 40721.5 miles and a little more, so 40722. Seconds are cut
// off, not rounded: 00:00:59 gives 00:00. The field before the version stays empty.
const RowCase rowCases[] = {
    {"QueryPageShape", row(),
     "2022-05-10 12:22;QX9ZZQ;3.570104;-21;0;JO59JW;+37;5.012;QX7RPT;IO91WM;1156;718;;1.4A Kiwi"},
    {"LowFrequencyAndPower", row("2022-05-10 00:00:59", 137500, 5, 0, 0),
     "2022-05-10 00:00;QX9ZZQ;0.137500;5;0;JO59JW;+0;0.001;QX7RPT;IO91WM;0;0;;1.4A Kiwi"},
    {"NegativePowerHighFrequency", row("2022-05-10 23:59:59", 70092500, -30, -10, 65535),
     "2022-05-10 23:59;QX9ZZQ;70.092500;-30;0;JO59JW;-10;0.000;QX7RPT;IO91WM;65535;40722;;"
     "1.4A Kiwi"},
};

class WsprLiveSpotRow : public testing::TestWithParam<RowCase> { };

TEST_P(WsprLiveSpotRow, HoldsTheQueryPageCells) {
    const std::vector<std::string> rows
        = WsprLiveSpotRows(answer(Json::array({GetParam().cells})), 100);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], GetParam().spotRow);
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveSpotRow, testing::ValuesIn(rowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A column of 64 bits comes as a quoted decimal text, as ClickHouse writes such integers in
// JSON; any other integer column must be a JSON number.
TEST(WsprLiveSpotRows, TakeQuotedSixtyFourBitIntegers) {
    Json whole = Json::parse(answer(Json::array({with(row(), 2, "3570104")})));
    whole["meta"][2]["type"] = "UInt64";
    ASSERT_EQ(WsprLiveSpotRows(whole.dump(), 10).size(), 1u);
    EXPECT_EQ(SpotField(WsprLiveSpotRows(whole.dump(), 10)[0], 3), "3.570104");
    // 35701040000 fits 64 bits but is above 4294967295, the most the frequency column takes:
    // declaring the wider type does not widen the column's range. The others fail as text: empty,
    // fraction, sign, hexadecimal, leading blank.
    for (const char* bad : {"", "3.5", "-1", "35701040000", "0x10", " 1"}) {
        SCOPED_TRACE(bad);
        whole["data"][0][2] = bad;
        EXPECT_THROW((void)WsprLiveSpotRows(whole.dump(), 10), WsprLiveAnswerError);
    }
}

// The analysis reads a wspr.live row as it reads the query page's.
TEST(WsprLiveSpotRows, AnalyseAsQueryPageRows) {
    const std::vector<std::string> rows = WsprLiveSpotRows(answer(Json::array({row()})), 100);
    SpotTable table;
    std::vector<std::string> lines;
    AnalyseSpotRows(rows, table,
                    {nullptr, [&](const std::string& line) { lines.push_back(line); }});
    // 221 stands nowhere in the answer; the analysis adds it. The power loses its plus sign on the
    // way, +37 giving 37.
    EXPECT_EQ(lines, std::vector<std::string>{"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"});
}

TEST(WsprLiveSpotRows, KeepTheAnswersOrderUpToTheLimit) {
    // The times fall from row to row, so a reader that sorted them upwards would fail here.
    // Exactly as many rows as the limit are still accepted.
    const std::string body = answer(Json::array(
        {row("2022-05-10 12:24:00"), row("2022-05-10 12:22:00"), row("2022-05-10 12:20:00")}));
    const std::vector<std::string> rows = WsprLiveSpotRows(body, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 16), "2022-05-10 12:24");
    EXPECT_EQ(rows[2].substr(0, 16), "2022-05-10 12:20");
    EXPECT_TRUE(WsprLiveSpotRows(answer(Json::array()), 25).empty());
}

// Every JSON number is read, those of more digits than a double holds too; only one past a
// double's range is refused.
TEST(WsprLiveSpotRows, ReadNumbersOfManyDigits) {
    const std::string rows = answer(Json::array({row()}));
    for (const char* number :
         {"0.2222222222222222222222223E0000000000000000000000000000000000000000",
          "123456789012345678901234567890", "-0", "1e-999"}) {
        SCOPED_TRACE(number);
        std::string body = rows;
        // The last "}" closes the whole answer, so the number goes in as one more key of the outer
        // object. 1e-999 is too small for a double and is still accepted, unlike 1e999 in the
        // table below.
        body.insert(body.rfind('}'), std::string(", \"elapsed\": ") + number);
        EXPECT_EQ(WsprLiveSpotRows(body, 1).size(), 1u);
    }
}

struct BadAnswerCase {
    const char* name;
    std::string body;
    const char* what; // what follows "Unexpected answer from wspr.live: "
};

std::string withoutKey(const char* key) {
    Json whole = Json::parse(answer(Json::array({row()})));
    whole.erase(key);
    return whole.dump();
}

std::string renamedColumn() {
    Json whole = Json::parse(answer(Json::array({row()})));
    // Index 2 here is "column 3" in the message: the messages count columns and rows from 1.
    whole["meta"][2]["name"] = "freq";
    return whole.dump();
}

// Each body is read with a limit of 2. The zero byte is added as a string of one character, since
// inside a literal it would end the text; 22 bytes precede it, so the error is at byte 23. Four
// rows are reported as "at least 3" because reading ends at the first row past the limit.
const BadAnswerCase badAnswerCases[] = {
    {"NotJson", "2022-05-10 12:22:00\tQX9ZZQ\n", "the body is not JSON (error at byte "},
    {"Empty", "", "the body is not JSON (error at byte 1)"},
    {"CutShort", answer(Json::array({row()})).substr(0, 200), "the body is not JSON"},
    {"NulByteAfterANumber", "{\"meta\": [], \"rows\": 3" + std::string(1, '\0') + "}",
     "the body is not JSON (error at byte 23)"},
    {"NotAnObject", "[1, 2]", "the body is not a JSONCompact object"},
    {"NumberBeyondRange", "{\"meta\": [], \"rows\": 1e999}",
     "the body holds a number beyond the range of a double"},
    {"NoMeta", withoutKey("meta"), "the answer has no \"meta\" list of columns"},
    {"NoData", withoutKey("data"), "the answer has no \"data\" list of rows"},
    {"OtherColumn", renamedColumn(), "column 3 is \"freq\", expected \"frequency\""},
    {"FewerColumns",
     Json{{"meta", Json::array({{{"name", "time"}}})}, {"data", Json::array()}}.dump(),
     "the answer has 1 columns, expected 12"},
    {"RowNotAList", answer(Json::array({"2022-05-10"})), "row 1 is not a list of cells"},
    {"RowCellMissing", answer(Json::array({row(), Json::array({"2022-05-10 12:22:00"})})),
     "row 2 has 1 cells, expected 12"},
    {"SnrAsText", answer(Json::array({with(row(), 3, "-21")})),
     "row 1, column \"snr\": expected an integer from -128 to 127"},
    {"SnrOutOfRange", answer(Json::array({with(row(), 3, 200)})),
     "row 1, column \"snr\": expected an integer from -128 to 127"},
    {"FrequencyFraction", answer(Json::array({with(row(), 2, 3.5)})),
     "row 1, column \"frequency\": expected an integer from 0 to 4294967295"},
    {"DistanceNegative", answer(Json::array({with(row(), 9, -1)})),
     "row 1, column \"distance\": expected an integer from 0 to 65535"},
    {"TimeAsNumber", answer(Json::array({with(row(), 0, 1652185320)})),
     "row 1 is not a time (1652185320)"},
    {"TimeWithoutSeconds", answer(Json::array({with(row(), 0, "2022-05-10 12:22")})),
     "row 1 is not a time (2022-05-10 12:22)"},
    {"TimeOffTheCalendar", answer(Json::array({row(), with(row(), 0, "2022-99-99 99:99:99")})),
     "row 2 is not a time (2022-99-99 99:99:99)"},
    {"TimeOfTheThirtiethOfFebruary", answer(Json::array({with(row(), 0, "2022-02-30 12:00:00")})),
     "row 1 is not a time (2022-02-30 12:00:00)"},
    {"TimeOfHour24", answer(Json::array({with(row(), 0, "2022-05-10 24:00:00")})),
     "row 1 is not a time (2022-05-10 24:00:00)"},
    {"TimeAsNull", answer(Json::array({with(row(), 0, nullptr)})), "row 1 is not a time (null)"},
    {"CallAsNull", answer(Json::array({with(row(), 7, nullptr)})),
     "row 1, column \"rx_sign\": expected a text"},
    {"SemicolonInCall", answer(Json::array({with(row(), 7, "QX7;RPT")})),
     "row 1, column \"rx_sign\": expected a text without \";\" and control characters"},
    {"LineEndInVersion", answer(Json::array({with(row(), 10, "1.4\nA")})),
     "row 1, column \"version\": expected a text without \";\" and control characters"},
    {"MoreRowsThanTheLimit", answer(Json::array({row(), row(), row(), row()})),
     "at least 3 rows, more than the 2 asked for"},
};

class WsprLiveBadAnswer : public testing::TestWithParam<BadAnswerCase> { };

TEST_P(WsprLiveBadAnswer, IsUnexpected) {
    try {
        (void)WsprLiveSpotRows(GetParam().body, 2);
        ADD_FAILURE() << "accepted";
    } catch (const WsprLiveAnswerError& error) {
        const std::string expected
            = std::string("Unexpected answer from wspr.live: ") + GetParam().what;
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix. The table may therefore leave off an ending, such as the byte number of a JSON
        // error.
        EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveBadAnswer, testing::ValuesIn(badAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first argument is the body of the refusal, whose first line is the reason; the second is the
// text used when that body is empty. A carriage return before the line end is dropped with it.
TEST(WsprLiveRefusal, IsTheFirstLineCutAt400Characters) {
    const std::string reason = "Code: 62, e.displayText() = DB::Exception: Syntax error";
    EXPECT_EQ(WsprLiveRefusalText(reason + "\nStack trace:\n0. x\n",
                                  "Unexpected response status code: 400"),
              "wspr.live refused the query: " + reason);
    EXPECT_EQ(WsprLiveRefusalText(reason + "\r\n", ""), "wspr.live refused the query: " + reason);
    // 400 characters of two bytes each: the cut falls between characters, not inside one.
    std::string wide;
    // 450 characters are 900 bytes, and the cut to 400 characters leaves the 800 bytes that substr
    // takes below. A cut counted in bytes would keep only 200 characters.
    for (int i = 0; i < 450; ++i)
        wide += "\xC3\xA6";
    EXPECT_EQ(WsprLiveRefusalText(wide, ""), "wspr.live refused the query: " + wide.substr(0, 800));
    EXPECT_EQ(WsprLiveRefusalText(std::string(401, 'x'), ""),
              "wspr.live refused the query: " + std::string(400, 'x'));
    // A control byte of the reason is shown, not sent to the box as it is.
    EXPECT_EQ(WsprLiveRefusalText(std::string("Code: 1\0x\tend", 13), ""),
              "wspr.live refused the query: Code: 1\\x00x\\x09end");
    EXPECT_EQ(WsprLiveRefusalText("", "Unexpected response status code: 500"),
              "wspr.live refused the query: Unexpected response status code: 500");
}

} // namespace

namespace {

/// What a reading gave: its rows, or its message.
struct Outcome {
    std::vector<std::string> rows;
    // Stays empty when the reading succeeded; after a failure it is the rows that stay empty.
    // Comparing both members therefore tells an empty answer from a refused one.
    std::string message;
    bool operator==(const Outcome&) const = default;
};

/// Reads a body in pieces cut at the given offsets (ascending).
Outcome readInPieces(std::string_view body, const std::vector<std::size_t>& cuts,
                     std::size_t limit) {
    WsprLiveAnswerReader reader(limit);
    Outcome outcome;
    try {
        std::size_t from = 0;
        for (const std::size_t cut : cuts) {
            // The cuts must ascend: a smaller one after a larger would make the unsigned length
            // wrap around and feed the whole rest. A cut at 0 feeds an empty piece, which must
            // change nothing.
            reader.feed(body.substr(from, cut - from));
            from = cut;
        }
        reader.feed(body.substr(from));
        outcome.rows = reader.finish();
    } catch (const WsprLiveAnswerError& error) {
        outcome.message = error.what();
    }
    return outcome;
}

// However the body is divided, the reader gives what it gives for the body whole: the rows or
// the message of each answer, good or bad, cut at every byte.
TEST(WsprLiveAnswerReader, GivesTheSameForEveryDivisionOfTheBody) {
    Json meta64 = Json::parse(answer(Json::array({with(row(), 2, "3570104")})));
    meta64["meta"][2]["type"] = "UInt64";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"ThreeRows",
         answer(Json::array({row("2022-05-10 12:24:00"), row(), row("2022-05-10 00:00:59")}))},
        {"MetaFirst", "{\"meta\": " + meta().dump() + ", \"data\": [" + row().dump() + "]}"},
        {"QuotedInteger", meta64.dump()},
        {"Utf8AndEscapes", answer(Json::array({with(row(), 10, "v\u00e6\\\"1")}))},
        {"PastTheLimit", answer(Json::array({row(), row(), row(), row()}))},
        {"NotJson", "{\"meta\": [1, 2"},
        {"TimeOffTheCalendar", answer(Json::array({with(row(), 0, "2022-99-99 99:99:99")}))},
        {"RowCellMissing", answer(Json::array({Json::array({"2022-05-10 12:22:00"})}))},
        {"NotAnObject", "[[], [], {\"meta\": []}]"},
        {"TrailingText", answer(Json::array({row()})) + " x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = readInPieces(c.body, {}, 3);
        // Both ends are included, so the first or the last piece is empty once each. In between,
        // the cut also falls inside numbers, escapes and a two-byte character.
        for (std::size_t cut = 0; cut <= c.body.size(); ++cut) {
            SCOPED_TRACE(cut);
            ASSERT_EQ(readInPieces(c.body, {cut}, 3), whole);
        }
        std::vector<std::size_t> everyByte;
        for (std::size_t cut = 1; cut < c.body.size(); ++cut)
            everyByte.push_back(cut);
        EXPECT_EQ(readInPieces(c.body, everyByte, 3), whole);
        // Equal outcomes alone would also hold if all bodies were refused, so the four good ones
        // must have no message and the rest must have one. The body of four rows is refused
        // because the limit is 3.
        EXPECT_EQ(whole.message.empty(),
                  std::string(c.name) == "ThreeRows" || std::string(c.name) == "MetaFirst"
                      || std::string(c.name) == "QuotedInteger"
                      || std::string(c.name) == "Utf8AndEscapes")
            << whole.message;
    }
}

// ClickHouse's count of the rows its question finds, the LIMIT aside, is kept beside the rows
// when the answer holds it once as a whole number, plain or quoted, wherever it stands in the
// answer's object; anything else leaves it unknown and the rows as they are.
TEST(WsprLiveAnswerReader, KeepsTheRowsBeforeTheLimit) {
    const Json rows = Json::array({row(), row("2022-05-10 12:20:00")});
    // The bodies are put together as text because a Json object sorts its keys and holds each
    // once: neither the place of the count nor the doubled key could be set that way.
    const std::string data = "\"data\": " + rows.dump();
    const std::string metaPart = "\"meta\": " + meta().dump();
    const struct {
        const char* name;
        std::string body;
        std::optional<std::uint64_t> expected;
    } cases[] = {
        {"AfterTheRows",
         "{" + metaPart + ", " + data
             + ", \"rows\": 2, \"rows_before_limit_at_least\": 1200, "
               "\"statistics\": {\"elapsed\": 0.01, \"rows_read\": 5000}}",
         1200},
        {"BeforeTheRows", "{\"rows_before_limit_at_least\": 2, " + metaPart + ", " + data + "}", 2},
        {"Quoted", "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": \"600\"}",
         600},
        {"Beyond32Bits",
         "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": 10000000000}",
         std::uint64_t{10000000000}},
        {"Missing", answer(rows), std::nullopt},
        {"Negative", "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": -5}",
         std::nullopt},
        {"NotANumber", "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": \"many\"}",
         std::nullopt},
        {"Fraction", "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": 2.5}",
         std::nullopt},
        {"AList", "{" + metaPart + ", " + data + ", \"rows_before_limit_at_least\": [7]}",
         std::nullopt},
        {"Twice",
         "{" + metaPart + ", " + data
             + ", \"rows_before_limit_at_least\": 7, \"rows_before_limit_at_least\": 8}",
         std::nullopt},
        {"OnlyInsideStatistics",
         "{" + metaPart + ", " + data + ", \"statistics\": {\"rows_before_limit_at_least\": 9}}",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WsprLiveAnswerReader reader(10);
        reader.feed(c.body);
        // The rows must come through even where the count is unusable, such as 2.5 or a list. The
        // count is asked for after finish(), as its key may stand behind the rows.
        EXPECT_EQ(reader.finish().size(), 2u);
        EXPECT_EQ(reader.rowsBeforeLimit(), c.expected);
    }
}

// The row past the limit ends the reading there: the rows after it are never read, broken
// or not, and every later call says the same.
TEST(WsprLiveAnswerReader, StopsAtTheFirstRowPastTheLimit) {
    // Behind the two good rows come "[tru" and "[nul", which are not JSON. A reader that went on
    // past the limit would report a broken body instead of the row limit.
    const std::string body = "{\"meta\": " + meta().dump() + ", \"data\": [" + row().dump() + ","
        + row().dump() + ",[tru, 3], [nul]]}";
    WsprLiveAnswerReader reader(2);
    // This piece already holds the third row but is fed outside the try block: the call has to
    // return normally, and the refusal comes with the calls after it.
    reader.feed(body);
    const std::string message
        = "Unexpected answer from wspr.live: at least 3 rows, more than the 2 asked for";
    for (int again = 0; again < 3; ++again) {
        try {
            // Round 1 feeds while rounds 0 and 2 finish, so the refusal must last across both
            // kinds of call.
            again == 1 ? reader.feed("]]}") : (void)reader.finish();
            ADD_FAILURE() << "read on";
        } catch (const WsprLiveAnswerError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

// A reader left before its end (a fetch cancelled) ends its parser at once.
TEST(WsprLiveAnswerReader, EndsWhenLeftUnfinished) {
    for (const char* piece : {"", "{\"meta\": [", "{\"data\": [[1, 2], [3"}) {
        SCOPED_TRACE(piece);
        // The reader is destroyed at the end of each round without finish(). Nothing is asserted:
        // the test passes when the destructor returns.
        WsprLiveAnswerReader reader(100);
        reader.feed(piece);
    }
}

// The sender is in lower case while the rows say QX9ZZQ, and the good cases pass, so a question
// may be written in either case. The rows may not: one with qx9zzq is refused.
WsprLiveQuestion question80m(const char* reporter = "", int band = 4) {
    return {"qx9zzq", reporter, band, 3, "2022-05-10"};
}

struct QuestionCase {
    const char* name;
    WsprLiveQuestion question;
    Json rows;
    const char* message; // empty: the rows answer the question
};

// Band 0 asks for all bands, so codes 3 and 7 both pass. A band that does not fit is named by its
// wavelength, 7 as 40m, or by its code when it is not known, as 144. A broken time is reported as
// no time rather than as another date, so that check comes first.
const QuestionCase questionCases[] = {
    {"Answers", question80m("qx7rpt"), Json::array({row(), row("2022-05-10 00:00:00")}), ""},
    {"AllBands", question80m("", 0), Json::array({row(), with(row(), 11, 7)}), ""},
    {"AnyDate", {"QX9ZZQ", "", 4, 3, ""}, Json::array({row("1999-01-01 00:00:00")}), ""},
    {"OtherDate", question80m(), Json::array({row(), row("2022-05-11 00:00:00")}),
     "row 2 is for another date (2022-05-11 00:00:00)"},
    {"OtherSender", question80m(), Json::array({with(row(), 1, "QX1ABC")}),
     "row 1 is for another sender (QX1ABC)"},
    {"SenderInOtherCase", question80m(), Json::array({with(row(), 1, "qx9zzq")}),
     "row 1 is for another sender (qx9zzq)"},
    {"OtherBand", question80m(), Json::array({with(row(), 11, 7)}),
     "row 1 is for another band (40m)"},
    {"BandNotInTheList", question80m(), Json::array({with(row(), 11, 144)}),
     "row 1 is for another band (code 144)"},
    {"OtherReporter", question80m("QX7RPT"), Json::array({row(), with(row(), 7, "QX1RPT")}),
     "row 2 is for another reporter (QX1RPT)"},
    {"BrokenTime", question80m(), Json::array({with(row(), 0, "2022-99-99 99:99:99")}),
     "row 1 is not a time (2022-99-99 99:99:99)"},
};

class WsprLiveAnswerToTheQuestion : public testing::TestWithParam<QuestionCase> { };

TEST_P(WsprLiveAnswerToTheQuestion, HoldsOnlyItsRows) {
    WsprLiveAnswerReader reader(GetParam().question);
    try {
        reader.feed(answer(GetParam().rows));
        const std::vector<std::string> rows = reader.finish();
        EXPECT_STREQ(GetParam().message, "") << "accepted";
        EXPECT_EQ(rows.size(), GetParam().rows.size());
    } catch (const WsprLiveAnswerError& error) {
        EXPECT_EQ(error.what(),
                  std::string("Unexpected answer from wspr.live: ") + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveAnswerToTheQuestion, testing::ValuesIn(questionCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine: the peak says nothing of the reader's.
constexpr bool PeakMemoryMeaningful = false;
#else
constexpr bool PeakMemoryMeaningful = true;
#endif

/// Feeds 255 MB of empty rows in 64 KiB pieces, in a child process: the rows of "data", or
/// those of a key the reader passes over, before a "data" of one row. Returns the child's peak
/// resident memory in bytes, and its outcome as 0 (refused for its size), 1 (read), 2
/// (anything else).
std::pair<long, int> peakOfManyEmptyRows(bool inData) {
    // Peak memory is counted over a process's whole life, so it is measured in a child: in this
    // process earlier tests could already have reached a higher peak.
    const pid_t child = fork();
    if (child == 0) {
        int status = 2;
        try {
            WsprLiveAnswerReader reader(500);
            reader.feed("{\"meta\": " + meta().dump() + (inData ? ", \"data\": [" : ", \"x\": ["));
            std::string piece;
            // The piece holds whole rows, 21846 of three bytes or 65538 bytes in all, so pieces
            // joined one after another stay valid JSON. The loop below would feed 3891 of them,
            // about 85 million rows, if the body were not refused earlier.
            while (piece.size() < 65536)
                piece += "[],";
            for (std::size_t fed = 0; fed < 255'000'000; fed += piece.size())
                reader.feed(piece);
            // Each piece ends with a comma, so one more "[]" has to come before the list is
            // closed.
            reader.feed(inData ? "[]]}" : "[]], \"data\": [" + row().dump() + "]}");
            status = reader.finish().size() == 1 ? 1 : 2;
        } catch (const WsprLiveAnswerError& error) {
            const std::string message = error.what();
            // 16 MiB beside 256 bytes for each of the 500 rows.
            status = message.ends_with("the body is larger than 16905216 bytes, the most an "
                                       "answer of 500 rows may take")
                ? 0
                : 2;
        } catch (...) { }
        // _exit leaves without running exit handlers or flushing the stdio buffers copied by fork,
        // so the child cannot repeat GoogleTest's output or go on with the remaining tests.
        _exit(status);
    }
    int status = 0;
    rusage usage{};
    // A failed fork or wait, or a child killed by a signal, gives -1 twice. A peak of -1 would
    // pass the memory check, so it is the outcome check that then fails the test.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return {-1, -1};
    // Linux gives ru_maxrss in KiB, hence the factor 1024.
    return {usage.ru_maxrss * 1024, WEXITSTATUS(status)};
}

TEST(WsprLiveAnswerReader, ReadsManyEmptyRowsInLittleMemory) {
    if (!PeakMemoryMeaningful)
        GTEST_SKIP() << "peak memory not meaningful under AddressSanitizer";
    for (const bool inData : {true, false}) {
        SCOPED_TRACE(inData ? "rows of data" : "rows passed over");
        const auto [peak, outcome] = peakOfManyEmptyRows(inData);
        EXPECT_EQ(outcome, 0);
        // The bound also covers the memory the child takes over from the test process, so it lies
        // well above the 16.9 MB a body may have, yet below the 255 MB offered.
        EXPECT_LT(peak, 150'000'000);
    }
}

} // namespace
