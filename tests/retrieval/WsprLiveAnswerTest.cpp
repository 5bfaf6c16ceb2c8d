// wspr.live's JSONCompact answer turned into spot rows, and the answers refused as unexpected.
#include "retrieval/WsprLiveAnswer.h"

#include "analysis/SpotAnalysis.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::json;

Json meta() {
    Json columns = Json::array();
    for (const char* name : {"time", "tx_sign", "frequency", "snr", "drift", "tx_loc", "power",
                             "rx_sign", "rx_loc", "distance", "version", "band"})
        columns.push_back({{"name", name}, {"type", "String"}});
    return columns;
}

Json row(const char* time = "2022-05-10 12:22:00", int frequencyHz = 3570104, int snr = -21,
         int powerDbm = 37, int distanceKm = 1156) {
    return Json::array({time, "QX9ZZQ", frequencyHz, snr, 0, "JO59JW", powerDbm, "QX7RPT", "IO91WM",
                        distanceKm, "1.4A Kiwi", 3});
}

std::string answer(const Json& rows) {
    return Json{{"meta", meta()}, {"data", rows}, {"rows", rows.size()}}.dump(1, '\t');
}

Json with(Json cells, std::size_t at, Json value) {
    cells[at] = std::move(value);
    return cells;
}

struct RowCase {
    const char* name;
    Json cells;
    const char* spotRow;
};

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
    EXPECT_EQ(lines, std::vector<std::string>{"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"});
}

TEST(WsprLiveSpotRows, KeepTheAnswersOrderUpToTheLimit) {
    const std::string body = answer(Json::array(
        {row("2022-05-10 12:24:00"), row("2022-05-10 12:22:00"), row("2022-05-10 12:20:00")}));
    const std::vector<std::string> rows = WsprLiveSpotRows(body, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 16), "2022-05-10 12:24");
    EXPECT_EQ(rows[2].substr(0, 16), "2022-05-10 12:20");
    EXPECT_TRUE(WsprLiveSpotRows(answer(Json::array()), 25).empty());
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
    whole["meta"][2]["name"] = "freq";
    return whole.dump();
}

const BadAnswerCase badAnswerCases[] = {
    {"NotJson", "2022-05-10 12:22:00\tQX9ZZQ\n", "the body is not JSON (error at byte "},
    {"Empty", "", "the body is not JSON (error at byte 1)"},
    {"CutShort", answer(Json::array({row()})).substr(0, 200), "the body is not JSON"},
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
        EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WsprLiveBadAnswer, testing::ValuesIn(badAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WsprLiveRefusal, IsTheFirstLineCutAt400Characters) {
    const std::string reason = "Code: 62, e.displayText() = DB::Exception: Syntax error";
    EXPECT_EQ(WsprLiveRefusalText(reason + "\nStack trace:\n0. x\n",
                                  "Unexpected response status code: 400"),
              "wspr.live refused the query: " + reason);
    EXPECT_EQ(WsprLiveRefusalText(reason + "\r\n", ""), "wspr.live refused the query: " + reason);
    // 400 characters of two bytes each: the cut falls between characters, not inside one.
    std::string wide;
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
