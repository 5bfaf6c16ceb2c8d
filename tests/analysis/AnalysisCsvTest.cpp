// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis list as CSV: the lines of well-formed spots as they stand, and the cells a
// spreadsheet would run or cut written as texts.
#include "analysis/AnalysisCsv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that cells which a spreadsheet could take for a formula get a leading apostrophe, and
// that cells holding a quotation mark, a carriage return or a semicolon are quoted. One table
// drives a parameterised test that sends each line through the function for one line, the one for
// several lines and the one for the whole text with its header, so the three must agree. A further
// test covers several lines at once.
struct CsvCase {
    const char* name;
    std::string line;
    std::string csv;
};

// Plain negative numbers such as "-21" stay bare, while "=1+1" in a number cell and "-1+1" as the
// time get the apostrophe. Where a cell is quoted as well, the apostrophe stands inside the
// quotation marks, and a mark within the cell is doubled.
const CsvCase csvCases[] = {
    {"WellFormedSpot", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"},
    {"NegativeNumbersAndMarks", "2022-05-10 00:00;QX7RPT/P;ZZ99ZZ;-30;-10;-1;-1",
     "2022-05-10 00:00;QX7RPT/P;ZZ99ZZ;-30;-10;-1;-1"},
    {"CommandInTheReporter", "2022-05-10 12:22;=cmd|'/C calc'!A0;IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;'=cmd|'/C calc'!A0;IO91WM;-21;37;1156;221"},
    {"SumInTheReporter", "2022-05-10 12:22;+SUM(1);IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;'+SUM(1);IO91WM;-21;37;1156;221"},
    {"AtInTheLocator", "2022-05-10 12:22;QX7RPT;@x;-21;37;1156;221",
     "2022-05-10 12:22;QX7RPT;'@x;-21;37;1156;221"},
    {"MinusStartingTheTime", "-1+1;QX7RPT;IO91WM;-21;37;1156;221",
     "'-1+1;QX7RPT;IO91WM;-21;37;1156;221"},
    {"TabStartingTheReporter", "2022-05-10 12:22;\tQX7RPT;IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;'\tQX7RPT;IO91WM;-21;37;1156;221"},
    {"CarriageReturnStartingTheReporter", "2022-05-10 12:22;\rQX7RPT;IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;\"'\rQX7RPT\";IO91WM;-21;37;1156;221"},
    {"QuoteInTheReporter", "2022-05-10 12:22;QX\"7;IO91WM;-21;37;1156;221",
     "2022-05-10 12:22;\"QX\"\"7\";IO91WM;-21;37;1156;221"},
    {"SemicolonInTheBearing", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221;x",
     "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;\"221;x\""},
    {"FormulaInANumberCell", "2022-05-10 12:22;QX7RPT;IO91WM;=1+1;37;1156;221",
     "2022-05-10 12:22;QX7RPT;IO91WM;'=1+1;37;1156;221"},
    {"FewerFields", "2022-05-10 12:22;=x", "2022-05-10 12:22;'=x"},
    {"Empty", "", ""},
};

class AnalysisCsv : public testing::TestWithParam<CsvCase> { };

TEST_P(AnalysisCsv, WritesTheCellsAsTexts) {
    EXPECT_EQ(AnalysisCsvLine(GetParam().line), GetParam().csv);
    EXPECT_EQ(AnalysisCsvLines(GetParam().line + "\n"), GetParam().csv + "\n");
    EXPECT_EQ(AnalysisCsvText({GetParam().line}),
              std::string(AnalysisCsvHeader) + "\n" + GetParam().csv + "\n");
}

// The case name becomes part of the test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, AnalysisCsv, testing::ValuesIn(csvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCsvLines, TakeEachLineOnItsOwn) {
    // The blank line in the middle must survive as a blank line.
    EXPECT_EQ(AnalysisCsvLines("a;@b\n\nc;d\n"), "a;'@b\n\nc;d\n");
    EXPECT_EQ(AnalysisCsvLines(""), "");
}

} // namespace
