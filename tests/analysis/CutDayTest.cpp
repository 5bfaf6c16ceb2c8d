// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an answer holds the whole chosen date: the rule, and the span of the answer that
// the pipeline gives it, of the query page's rows of every date and of wspr.live's rows.
#include "analysis/CutDay.h"
#include "analysis/SpotPagePipeline.h"
#include "support/SpotPage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks the rule that tells whether an answer covers the whole chosen date, and the AnswerSpan
// the rule works on. One table gives FindCutDay ready-made spans, another gives AnswerSpan::add
// single rows, and the last two tests let SpotPagePipeline build the span from a page or from spot
// rows before asking it for the cut. A span holds the number of rows, the oldest time stamp to the
// minute and, where the source told it, the total.
constexpr const char* Date = "2022-05-10";

struct CutCase {
    const char* name;
    AnswerSpan span;
    const char* dateText;
    std::optional<std::size_t> askedSpots;
    CutDay::Kind kind;
};

using Kind = CutDay::Kind;

// A cut needs a chosen date, a limit, exactly as many rows as the limit and an oldest time stamp
// not before the date: on the date it is CutWithinDay, later it is AfterDate. With 100 asked for,
// 99 or 101 rows mean WholeDay. A known total not above the row count also means WholeDay, so 500
// rows of 500 are whole and 500 of 1200 are cut.
const CutCase cutCases[] = {
    {"FullAndOldestOnTheDate", {500, "2022-05-10 13:40", {}}, Date, 500, Kind::CutWithinDay},
    {"FullAndOldestAtTheDaysFirstMinute",
     {100, "2022-05-10 00:00", {}},
     Date,
     100,
     Kind::CutWithinDay},
    {"FullAndAllAfterTheDate", {100, "2024-03-15 11:00", {}}, Date, 100, Kind::AfterDate},
    {"FullAndOldestTheNextDay", {100, "2022-05-11 00:00", {}}, Date, 100, Kind::AfterDate},
    {"FullAndReachingBeforeTheDate", {100, "2022-05-09 23:58", {}}, Date, 100, Kind::WholeDay},
    {"FullAndAllBeforeTheDate", {100, "2021-01-01 10:00", {}}, Date, 100, Kind::WholeDay},
    {"OneFewerThanAsked", {99, "2022-05-10 13:40", {}}, Date, 100, Kind::WholeDay},
    {"MoreThanAsked", {101, "2022-05-10 13:40", {}}, Date, 100, Kind::WholeDay},
    {"NoDateChosen", {100, "2022-05-10 13:40", {}}, "", 100, Kind::WholeDay},
    {"NoLimitAsked", {100, "2022-05-10 13:40", {}}, Date, std::nullopt, Kind::WholeDay},
    {"NoTimeStamps", {100, "", {}}, Date, 100, Kind::WholeDay},
    {"AskedForNone", {0, "", {}}, Date, 0, Kind::WholeDay},
    {"SourceHoldsMore", {500, "2022-05-10 13:40", 1200}, Date, 500, Kind::CutWithinDay},
    {"SourceHoldsExactlyTheRows", {500, "2022-05-10 13:40", 500}, Date, 500, Kind::WholeDay},
    {"SourceCountsFewer", {500, "2022-05-10 13:40", 20}, Date, 500, Kind::WholeDay},
    {"SourceHoldsMoreButTheAnswerIsShort",
     {30, "2022-05-10 13:40", 600},
     Date,
     100,
     Kind::WholeDay},
};

// Googletest finds this overload by argument-dependent lookup and shows the name for a failing
// case instead of the bytes of the struct.
void PrintTo(const CutCase& cutCase, std::ostream* out) {
    *out << cutCase.name;
}

class CutDayRule : public testing::TestWithParam<CutCase> { };

TEST_P(CutDayRule, FindsTheKindAndKeepsTheFacts) {
    const CutCase& cutCase = GetParam();
    const CutDay cut = FindCutDay(cutCase.span, cutCase.dateText, cutCase.askedSpots);
    EXPECT_EQ(cut.kind, cutCase.kind);
    EXPECT_EQ(cut.spotCount, cutCase.span.rows);
    EXPECT_EQ(cut.oldestTimeStamp, cutCase.span.oldestTimeStamp);
    EXPECT_EQ(cut.dateText, cutCase.dateText);
    EXPECT_EQ(cut.totalSpots, cutCase.span.totalRows);
    // A whole day may have an empty oldest time stamp, on which substr(11) would throw. The date
    // and its blank take 11 characters, so "2022-05-10 13:40" leaves "13:40".
    if (cut.kind != Kind::WholeDay) {
        EXPECT_EQ(cut.oldestTimeOfDay(), cutCase.span.oldestTimeStamp.substr(11));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CutDayRule, testing::ValuesIn(cutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StampCase {
    const char* name;
    const char* row;
    // The time stamp the span must hold after this row; empty when the row does not start with
    // one.
    const char* prefix;
};

// Seconds are cut off, and a stamp counts only at the very start of the row and with digits and
// separators in their places.
const StampCase stampCases[] = {
    {"ToTheMinute", "2022-05-10 13:40;QX9ZZQ", "2022-05-10 13:40"},
    {"WithSeconds", "2022-05-10 13:40:59;QX9ZZQ", "2022-05-10 13:40"},
    {"AloneInTheRow", "2022-05-10 13:40", "2022-05-10 13:40"},
    {"NoTimeOfDay", "2022-05-10;QX9ZZQ", ""},
    {"LetterInTheYear", "2O22-05-10 13:40;QX9ZZQ", ""},
    {"SlashesInTheDate", "2022/05/10 13:40;QX9ZZQ", ""},
    {"TimeInTheSecondField", ";2022-05-10 13:40", ""},
    {"Empty", "", ""},
};

void PrintTo(const StampCase& stampCase, std::ostream* out) {
    *out << stampCase.name;
}

class AnswerSpanStamp : public testing::TestWithParam<StampCase> { };

TEST_P(AnswerSpanStamp, CountsEveryRowAndTakesOnlyTimeStamps) {
    AnswerSpan span;
    span.add(GetParam().row);
    EXPECT_EQ(span.rows, 1u);
    EXPECT_EQ(span.oldestTimeStamp, GetParam().prefix);
    // A row with a later time stamp counts, and leaves the oldest as it was.
    span.add("2030-01-01 00:00;QX9ZZQ");
    EXPECT_EQ(span.rows, 2u);
    // When the first row gave no time stamp, the second row's becomes the oldest.
    EXPECT_EQ(span.oldestTimeStamp,
              *GetParam().prefix ? GetParam().prefix : std::string("2030-01-01 00:00"));
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerSpanStamp, testing::ValuesIn(stampCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets the time stamp alone; the other fields keep the defaults of SpotPageRow.
SpotPageRow rowAt(const char* timeStamp) {
    SpotPageRow row;
    row.timeStamp = timeStamp;
    return row;
}

// The query page's span holds its rows of every date, the chosen date's and the others',
// newest first as the page lists them or in any order, however the page is read.
TEST(AnswerSpanOfThePage, HoldsTheRowsOfEveryDate) {
    // Six rows, two of them on the chosen date. The oldest is not the last, and the garbled one
    // counts as a row without being able to be the oldest.
    const std::vector<SpotPageRow> rows
        = {rowAt("2022-05-11 00:10"), rowAt("2022-05-10 23:58"), rowAt("2022-05-10 13:40"),
           rowAt("2022-05-09 23:58"), rowAt("garbled"),          rowAt("2022-05-11 08:00")};
    const std::string page = SpotPage(rows);
    const AnswerSpan expected{6, "2022-05-09 23:58", std::nullopt};

    SpotPagePipeline whole(Date);
    whole.analyseWholePage(page, 3, 1);
    EXPECT_EQ(whole.span(), expected);
    EXPECT_EQ(whole.spotRows().size(), 0u); // none kept
    // The span counts all six rows, but only 23:58 and 13:40 of the chosen date become lines.
    EXPECT_EQ(whole.analysisLines().size(), 2u);

    SpotPagePipeline streamed(Date);
    // Pieces of five bytes split every 16-character time stamp, so the reader must carry
    // unfinished text from one piece to the next.
    for (std::size_t at = 0; at < page.size(); at += 5)
        streamed.feed(std::string_view(page).substr(at, 5));
    // Called after the last piece and before the span is read.
    streamed.finish();
    EXPECT_EQ(streamed.span(), expected);

    // The page reaches back before the date: the day is whole, even with as many rows as
    // asked for.
    EXPECT_EQ(whole.cutDay(6).kind, CutDay::Kind::WholeDay);
    // The three newest rows all lie after this date and are as many as asked for, so the date
    // itself was never reached.
    SpotPagePipeline later("2022-05-09");
    later.analyseWholePage(SpotPage({rows[0], rows[1], rows[2]}));
    EXPECT_EQ(later.cutDay(3).kind, CutDay::Kind::AfterDate);
    EXPECT_EQ(later.cutDay(3).oldestTimeStamp, "2022-05-10 13:40");
}

// wspr.live's rows are the span as they stand, with the total the answer told.
TEST(AnswerSpanOfSpotRows, HoldsTheRowsAndTheirTotal) {
    const std::vector<std::string> rows
        = {"2022-05-10 23:58;QX9ZZQ;7.040100;-21;0;JO59JW;+37;5.012;QX7RPT;IO91WM;1156;718;;2.6.1",
           "2022-05-10 21:04;QX9ZZQ;7.040100;-20;0;JO59JW;+37;5.012;QX7RPT;IO91WM;1156;718;;2.6.1"};
    SpotPagePipeline pipeline(Date);
    pipeline.analyseSpotRows(rows, {}, std::uint64_t{600});
    EXPECT_EQ(pipeline.span(), (AnswerSpan{2, "2022-05-10 21:04", 600}));
    // Two rows for two asked for, out of 600, with the oldest at 21:04 on the date: earlier spots
    // of the day are missing.
    const CutDay cut = pipeline.cutDay(2);
    EXPECT_EQ(cut.kind, CutDay::Kind::CutWithinDay);
    EXPECT_EQ(cut.totalSpots, std::optional<std::uint64_t>(600));
    EXPECT_EQ(cut.oldestTimeOfDay(), "21:04");
}

} // namespace
