// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotAnalysis.h"

#include "text/ConversionError.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct FieldCase {
    const char* name;
    const char* row;
    int k;
    const char* field;
};

const FieldCase fieldCases[] = {
    {"First", "a;b;c;", 1, "a"},
    {"Middle", "a;b;c;", 2, "b"},
    {"LastWithSemicolon", "a;b;c;", 3, "c"},
    {"LastWithoutSemicolon", "a;b;c", 3, ""},
    {"BeyondEnd", "a;b;c;", 4, ""},
    {"EmptyField", "a;;c;", 2, ""},
    {"EmptyRow", "", 1, ""},
    {"NoSemicolon", "abc", 1, ""},
    {"ZeroIndex", "a;b;", 0, ""},
    {"Tenth", "1;2;3;4;5;6;7;8;9;10;11", 10, "10"},
    {"TenthUnterminated", "1;2;3;4;5;6;7;8;9;10", 10, ""},
};

class SpotFieldCut : public testing::TestWithParam<FieldCase> { };

TEST_P(SpotFieldCut, GivesField) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(SpotField(c.row, c.k), c.field);
}

INSTANTIATE_TEST_SUITE_P(Table, SpotFieldCut, testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    LinjeType record;
    const char* line;
};

LinjeType record(double distanceKm, double azimuth, std::int32_t snr = -21,
                 std::int32_t powerDbm = 37) {
    LinjeType r;
    r.TimeStamp = "2022-05-10 12:22";
    r.Reporter = "QX7RPT";
    r.ReporterGrid = "IO91WM";
    r.Grid = "JO59JW";
    r.Snr = snr;
    r.PowerDbm = powerDbm;
    r.DistanceKm = distanceKm;
    r.Azimuth = azimuth;
    return r;
}

const LineCase lineCases[] = {
    {"WorkedExample", record(1155.804, 220.778), "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"},
    {"HalvesAwayFromZero", record(2.5, -2.5), "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;3;-3"},
    {"Marks", record(-1.0, -1.0), "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;-1;-1"},
    {"AlmostFullTurn", record(0.0, 359.6), "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;0;360"},
    {"IntegerExtremes", record(0.0, 0.0, std::numeric_limits<std::int32_t>::min(), 0),
     "2022-05-10 12:22;QX7RPT;IO91WM;-2147483648;0;0;0"},
};

class AnalysisLineText : public testing::TestWithParam<LineCase> { };

TEST_P(AnalysisLineText, JoinsSevenFields) {
    EXPECT_EQ(AnalysisLine(GetParam().record), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisLineText, testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// A spot row with the fields the analysis reads; the others hold "x".
std::string spotRow(const std::string& snr, const std::string& grid, const std::string& power,
                    const std::string& reporterGrid, const std::string& tail = ";x") {
    return "2022-05-10 12:22;QX9ZZQ;x;" + snr + ";x;" + grid + ";" + power + ";x;QX7RPT;"
        + reporterGrid + tail;
}

struct RowCase {
    const char* name;
    std::string row;
    const char* line;
};

const RowCase rowCases[] = {
    {"WorkedExample", "2022-05-10 12:22;QX9ZZQ;x;-21;x;JO59JW;+37;x;QX7RPT;IO91WM;x",
     "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"},
    {"LowerCaseReporterGrid", spotRow("-21", "JO59JW", "+37", "IO91wm"),
     "2022-05-10 12:22;QX7RPT;IO91wm;-21;37;1156;221"},
    {"LeadingZeroSnr", spotRow("-05", "JO59JW", "37", "IO91WM"),
     "2022-05-10 12:22;QX7RPT;IO91WM;-5;37;1156;221"},
    {"SameSubSquare", spotRow("-21", "JO59JW", "37", "JO59JW"),
     "2022-05-10 12:22;QX7RPT;JO59JW;-21;37;0;-1"},
    // Four characters stand for the sub-square LL of the square (JO31LL, JO59LL).
    {"FourCharacterReporter", spotRow("-21", "JO59JW", "37", "JO31"),
     "2022-05-10 12:22;QX7RPT;JO31;-21;37;970;196"},
    {"FourCharacterTransmitter", spotRow("-21", "JO59", "37", "JO59JW"),
     "2022-05-10 12:22;QX7RPT;JO59JW;-21;37;52;350"},
    {"FourCharacterReporterInOwnSquare", spotRow("-21", "JO59JW", "37", "JO59"),
     "2022-05-10 12:22;QX7RPT;JO59;-21;37;52;170"},
    // A locator that names no place on the earth gives -1 for both.
    {"ReporterBeyondRange", spotRow("-21", "JO59JW", "37", "ZZ99ZZ"),
     "2022-05-10 12:22;QX7RPT;ZZ99ZZ;-21;37;-1;-1"},
    {"TransmitterBeyondRange", spotRow("-21", "ZZ99ZZ", "37", "JO59JW"),
     "2022-05-10 12:22;QX7RPT;JO59JW;-21;37;-1;-1"},
    {"ReporterDigitAtFieldLetter", spotRow("-21", "JO59JW", "37", "1A00AA"),
     "2022-05-10 12:22;QX7RPT;1A00AA;-21;37;-1;-1"},
    {"TenFieldsUnterminated", spotRow("-21", "JO59JW", "37", "IO91WM", ""),
     "2022-05-10 12:22;QX7RPT;;-21;37;-1;-1"},
    {"WrongLengthReporter", spotRow("-21", "JO59JW", "37", "JO59J"),
     "2022-05-10 12:22;QX7RPT;JO59J;-21;37;-1;-1"},
    {"WrongLengthTransmitter", spotRow("-21", "JO59J", "37", "JO59JW"),
     "2022-05-10 12:22;QX7RPT;JO59JW;-21;37;-1;-1"},
    {"EmptyTransmitter", spotRow("-21", "", "37", "JO59JW"),
     "2022-05-10 12:22;QX7RPT;JO59JW;-21;37;-1;-1"},
    // Letters beyond the Maidenhead range that still land on the earth count by their index.
    {"ReporterSubSquareBeyondX", spotRow("-21", "JO59JW", "37", "JO59ZZ"),
     "2022-05-10 12:22;QX7RPT;JO59ZZ;-21;37;75;79"},
};

// Spots as the spot database lists them, with its own km and azimuth: the program's line
// carries the same figures.
const RowCase databaseCases[] = {
    {"FourCharacterTransmitterEN35", spotRow("-21", "EN35", "37", "DO34lr"),
     "2022-05-10 12:22;QX7RPT;DO34lr;-21;37;1748;313"},
};

class AnalyseRow : public testing::TestWithParam<RowCase> { };

TEST_P(AnalyseRow, GivesLine) {
    SpotTable table;
    Lines lines;
    AnalyseSpotRows({GetParam().row}, table,
                    {nullptr, [&](const std::string& line) { lines.push_back(line); }});
    EXPECT_EQ(lines, Lines{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(Table, AnalyseRow, testing::ValuesIn(rowCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SpotDatabase, AnalyseRow, testing::ValuesIn(databaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what the analysis reports, in order, as "grid:" and "line:" entries.
class SpotAnalysisRun : public testing::Test {
protected:
    void analyse(const Lines& rows) {
        AnalyseSpotRows(rows, table,
                        {[this](const std::string& grid) { events.push_back("grid:" + grid); },
                         [this](const std::string& line) { events.push_back("line:" + line); }});
    }

    SpotTable table;
    Lines events;
};

TEST_F(SpotAnalysisRun, FillsRecordsInRowOrder) {
    analyse({spotRow("-21", "JO59JW", "+37", "IO91WM"), spotRow("3", "IO91WM", "30", "JO59JW")});
    EXPECT_EQ(events,
              (Lines{"grid:JO59JW", "line:2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221",
                     "grid:IO91WM", "line:2022-05-10 12:22;QX7RPT;JO59JW;3;30;1156;32"}));
    const LinjeType& first = table[0];
    EXPECT_EQ(first.TimeStamp, "2022-05-10 12:22");
    EXPECT_EQ(first.Reporter, "QX7RPT");
    EXPECT_EQ(first.Snr, -21);
    EXPECT_EQ(first.Grid, "JO59JW");
    EXPECT_EQ(first.PowerDbm, 37);
    EXPECT_EQ(first.ReporterGrid, "IO91WM");
    EXPECT_NEAR(first.DistanceKm, 1155.804, 0.0005);
    EXPECT_NEAR(first.Azimuth, 220.778, 0.0005);
    EXPECT_EQ(table[1].Grid, "IO91WM");
}

TEST_F(SpotAnalysisRun, NoRowsReportsNothing) {
    analyse({});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(table.size(), SpotTable::InitialCapacity);
    EXPECT_EQ(table[0].TimeStamp, "");
}

struct FailureCase {
    const char* name;
    std::string badRow;
    const char* message;
    bool locatorReported; // the failing row's locator was read before the failure
};

const FailureCase failureCases[] = {
    {"EmptySnr", spotRow("", "JO59JW", "37", "IO91WM"), "\"\" is an invalid integer", false},
    {"DecimalSnr", spotRow("-2.5", "JO59JW", "37", "IO91WM"), "\"-2.5\" is an invalid integer",
     false},
    {"PowerTrailingBlank", spotRow("-21", "JO59JW", "37 ", "IO91WM"),
     "\"37 \" is an invalid integer", true},
    {"PowerOutOfRange", spotRow("-21", "JO59JW", "2147483648", "IO91WM"),
     "\"2147483648\" is an invalid integer", true},
    {"TransmitterDigit", spotRow("-21", "JOA9JW", "37", "IO91WM"), "\"A\" is an invalid integer",
     true},
    {"ReporterDigit", spotRow("-21", "JO59JW", "37", "IO9XWM"), "\"X\" is an invalid integer",
     true},
};

class SpotAnalysisFailure : public SpotAnalysisRun,
                            public testing::WithParamInterface<FailureCase> { };

TEST_P(SpotAnalysisFailure, StopsAtFailingRow) {
    const FailureCase& c = GetParam();
    const std::string good = spotRow("-21", "JO59JW", "+37", "IO91WM");
    try {
        analyse({good, c.badRow, good});
        FAIL() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
    Lines expected = {"grid:JO59JW", "line:2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221"};
    if (c.locatorReported)
        expected.push_back("grid:" + SpotField(c.badRow, 6));
    EXPECT_EQ(events, expected);
    // The failing row's record holds its time stamp; the third row was never reached.
    EXPECT_EQ(table[1].TimeStamp, "2022-05-10 12:22");
    EXPECT_EQ(table[2].TimeStamp, "");
}

INSTANTIATE_TEST_SUITE_P(Table, SpotAnalysisFailure, testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotAnalysisRun, FailureKeepsFieldsReadBefore) {
    EXPECT_THROW(analyse({spotRow("-7", "KP20LE", "bad", "IO91WM")}), ConversionError);
    EXPECT_EQ(table[0].Snr, -7);
    EXPECT_EQ(table[0].Grid, "KP20LE");
    EXPECT_EQ(table[0].Reporter, "");
}

TEST_F(SpotAnalysisRun, MoreRowsThanInitialCapacityAllAnalysed) {
    Lines rows(SpotTable::InitialCapacity + 99, spotRow("-21", "JO59JW", "37", "IO91WM"));
    rows.back() = spotRow("-3", "JO59JW", "37", "KP20LE");
    analyse(rows);
    EXPECT_EQ(events.size(), 2 * rows.size());
    EXPECT_EQ(events.back(), "line:2022-05-10 12:22;QX7RPT;KP20LE;-3;37;785;82");
    EXPECT_EQ(table.size(), rows.size());
    EXPECT_EQ(table[rows.size() - 1].ReporterGrid, "KP20LE");
}

TEST(SpotTableGrowth, KeepsLaterRecordsOfLongerAnalysis) {
    SpotTable table;
    AnalyseSpotRows({"a;;;1;;JO59JW;2;;R1;IO91WM;", "b;;;1;;JO59JW;2;;R2;IO91WM;"}, table, {});
    AnalyseSpotRows({"c;;;1;;JO59JW;2;;R3;IO91WM;"}, table, {});
    EXPECT_EQ(table[0].TimeStamp, "c");
    EXPECT_EQ(table[1].TimeStamp, "b");
}

/// The analysis line of one row by a fresh analyser.
std::string lineOfFreshAnalyser(const std::string& row) {
    SpotRowAnalyser analyser;
    LinjeType record;
    analyser.analyse(row, record);
    std::string line;
    AppendAnalysisLine(line, record);
    return line;
}

// The analyser decodes the transmitter's locator once while it stays the same: a change of
// locator, a change back, a four-character one and a failing one give what a fresh analyser
// gives for each row.
TEST(SpotRowAnalyserLocatorReuse, GivesLinesOfFreshAnalyser) {
    const std::string rows[] = {
        spotRow("-21", "JO59JW", "+37", "IO91WM"), spotRow("-20", "JO59JW", "37", "KP20LE"),
        spotRow("3", "IO91WM", "30", "JO59JW"),    spotRow("-19", "JO59JW", "37", "IO91WM"),
        spotRow("-18", "JO59", "37", "IO91WM"),    spotRow("-17", "jo59jw", "37", "IO91WM"),
        spotRow("-16", "JO59JW", "37", "JO59JW"),  spotRow("-15", "ZZ99ZZ", "37", "IO91WM"),
        spotRow("-14", "ZZ99ZZ", "37", "JO59JW"),  spotRow("-13", "JO59JW", "37", "ZZ99ZZ"),
        spotRow("-12", "JO59JW", "37", "IO91WM"),
    };
    SpotRowAnalyser analyser;
    LinjeType record;
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        analyser.analyse(row, record);
        std::string line;
        AppendAnalysisLine(line, record);
        EXPECT_EQ(line, lineOfFreshAnalyser(row));
    }
    // A failing locator fails every time, and the one before it still works after it.
    const std::string bad = spotRow("-21", "JOA9JW", "37", "IO91WM");
    EXPECT_THROW(analyser.analyse(bad, record), ConversionError);
    EXPECT_THROW(analyser.analyse(bad, record), ConversionError);
    analyser.analyse(rows[0], record);
    std::string line;
    AppendAnalysisLine(line, record);
    EXPECT_EQ(line, "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221");
}

// Each reporter's distance and bearing are kept while the transmitter's locator stays the
// same. Over reporters met again under changing transmitter's locators, thousands of them, locators
// in both cases, of four characters, naming no place and failing to convert, every line is the one
// a fresh analyser writes.
TEST(SpotRowAnalyserReporterReuse, GivesLinesOfFreshAnalyser) {
    const auto reporterGrid = [](int n) {
        std::string grid = {static_cast<char>('A' + n % 18),
                            static_cast<char>('A' + n / 18 % 18),
                            static_cast<char>('0' + n / 324 % 10),
                            static_cast<char>('0' + n / 3240 % 10),
                            static_cast<char>((n % 7 == 0 ? 'a' : 'A') + n / 7 % 24),
                            static_cast<char>('A' + n / 5 % 26)};
        if (n % 11 == 0)
            grid.resize(4);
        if (n % 13 == 0)
            grid = "ZZ99ZZ"; // off the earth
        if (n % 17 == 0)
            grid.resize(5);
        return grid;
    };
    const std::string transmitters[] = {"JO59JW", "FN31PR", "jo59jw", "JO59", "ZZ99ZZ"};
    SpotRowAnalyser analyser;
    LinjeType record;
    int checked = 0;
    const auto check = [&](const std::string& transmitter, const std::string& grid) {
        const std::string row = spotRow("-21", transmitter, "37", grid);
        analyser.analyse(row, record);
        std::string line;
        AppendAnalysisLine(line, record);
        ASSERT_EQ(line, lineOfFreshAnalyser(row)) << row;
        ++checked;
    };
    // 3000 reporters, met again under each transmitter's locator in turn.
    for (int n = 0; n < 20000; ++n) {
        const std::string& transmitter = transmitters[n / 1000 % 5];
        check(transmitter, reporterGrid(n % 3000));
        if (n % 1000 == 500) {
            // The same first bytes in locators of both lengths name different places.
            check(transmitter, std::string("IO91\0\0", 6));
            check(transmitter, "IO91");
        }
        if (n % 1000 == 999) {
            // A reporter's locator that fails to convert fails every time, kept or not.
            const std::string bad = spotRow("-21", transmitter, "37", "IOx1WM");
            EXPECT_THROW(analyser.analyse(bad, record), ConversionError);
            EXPECT_THROW(analyser.analyse(bad, record), ConversionError);
        }
    }
    // 12 000 reporters under one locator, each met again after some 8000 others.
    for (int n = 0; n < 30000; n += 1 + n % 3)
        check("JO59JW", reporterGrid(n % 12000));
    EXPECT_EQ(checked, 40040);
}

// The fields the analysis reads are those SpotField gives, wherever their semicolons fall in
// the row and however many of them the row holds.
TEST(SpotRowAnalyserFields, AreThoseOfSpotField) {
    const std::string tails[] = {"",
                                 ";",
                                 ";x",
                                 ";x;QX7RPT",
                                 ";x;QX7RPT;",
                                 ";x;QX7RPT;IO91WM",
                                 ";x;QX7RPT;IO91WM;",
                                 ";x;QX7RPT;IO91WM;x;y;z"};
    for (std::size_t pad = 0; pad < 40; ++pad) {
        for (const std::string& tail : tails) {
            const std::string row = std::string(pad, 'a') + ";QX9ZZQ;x;-5;x;JO59JW;37" + tail;
            SCOPED_TRACE(row);
            SpotRowAnalyser analyser;
            LinjeType record;
            if (SpotField(row, 7).empty()) {
                EXPECT_THROW(analyser.analyse(row, record), ConversionError);
                continue;
            }
            analyser.analyse(row, record);
            EXPECT_EQ(record.TimeStamp, SpotField(row, 1));
            EXPECT_EQ(record.Snr, -5);
            EXPECT_EQ(record.Grid, SpotField(row, 6));
            EXPECT_EQ(record.PowerDbm, 37);
            EXPECT_EQ(record.Reporter, SpotField(row, 9));
            EXPECT_EQ(record.ReporterGrid, SpotField(row, 10));
        }
    }
}

struct AppendCase {
    const char* name;
    double distanceKm;
    double azimuth;
};

constexpr double Huge = 1e300;

const AppendCase appendCases[] = {
    {"Whole", 1156.0, 221.0},
    {"Halves", 2.5, -2.5},
    {"MinusZero", -0.4, -0.0},
    {"Int64Edges", 9223372036854774784.0, -9223372036854775808.0},
    {"BeyondInt64", 9223372036854775808.0, -Huge},
    {"Infinite", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0},
};

class AnalysisLineAppend : public testing::TestWithParam<AppendCase> { };

// AppendAnalysisLine writes what the single conversions write, after what the text holds.
TEST_P(AnalysisLineAppend, WritesSingleConversions) {
    LinjeType record;
    record.TimeStamp = "2022-05-10 12:22";
    record.Reporter = "QX7RPT";
    record.ReporterGrid = "IO91WM";
    record.Snr = std::numeric_limits<std::int32_t>::min();
    record.PowerDbm = std::numeric_limits<std::int32_t>::max();
    record.DistanceKm = GetParam().distanceKm;
    record.Azimuth = GetParam().azimuth;
    std::string text = "before\n";
    AppendAnalysisLine(text, record);
    EXPECT_EQ(text,
              "before\n2022-05-10 12:22;QX7RPT;IO91WM;" + IntegerToText(record.Snr) + ";"
                  + IntegerToText(record.PowerDbm) + ";" + RoundedToText(record.DistanceKm) + ";"
                  + RoundedToText(record.Azimuth));
    EXPECT_EQ(AnalysisLine(record), text.substr(7));
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisLineAppend, testing::ValuesIn(appendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// AnalysisText holds what AppendAnalysisLine writes, line after line, as it grows from a few
// lines to megabytes, lines with numbers beyond the 64-bit range among them; clear() starts
// it afresh.
TEST(AnalysisTextGrowth, HoldsTheAppendedLines) {
    AnalysisText text;
    for (int round = 0; round < 2; ++round) {
        text.clear();
        std::string expected;
        LinjeType record;
        record.TimeStamp = "2022-05-10 12:22";
        record.ReporterGrid = "IO91WM";
        for (int n = 0; n < 120000; ++n) {
            record.Reporter = "QX" + std::to_string(n);
            record.Snr = n % 41 - 30;
            record.PowerDbm = 37;
            record.DistanceKm = n % 5000 == 0 ? Huge : n * 0.25;
            record.Azimuth = n % 360 + 0.5;
            text.append(record);
            AppendAnalysisLine(expected, record);
            expected += '\n';
        }
        ASSERT_GT(expected.size(), std::size_t{4} << 20);
        EXPECT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text.view() == expected);
    }
}

} // namespace

namespace {

/// The row with the two stations' callsigns (fields 2 and 9) and locators (6 and 10)
/// changed places.
std::string stationsSwapped(const std::string& row) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = row.find(';', start)) != std::string::npos;
         start = semicolon + 1)
        fields.push_back(row.substr(start, semicolon - start));
    const std::string rest = row.substr(start);
    fields.resize(std::max<std::size_t>(fields.size(), 10));
    std::swap(fields[1], fields[8]);
    std::swap(fields[5], fields[9]);
    std::string swapped;
    for (const std::string& field : fields)
        swapped += field + ";";
    return swapped + rest;
}

std::string receiverLine(const std::string& row, std::string* grid = nullptr) {
    SpotRowAnalyser analyser(SpotSide::Receiver);
    LinjeType record;
    analyser.analyse(row, record);
    if (grid)
        *grid = record.Grid;
    return AnalysisLine(record);
}

} // namespace

// The receiver's side of the worked example: the transmitter heard, from the receiver's
// locator, which goes to the record's Grid (the QRA box).
TEST(SpotRowAnalyserReceiverSide, ListsTheTransmitterFromTheReceiver) {
    std::string grid;
    EXPECT_EQ(receiverLine("2022-05-10 12:22;QX9ZZQ;x;-21;x;JO59JW;+37;x;QX7RPT;IO91WM;x", &grid),
              "2022-05-10 12:22;QX9ZZQ;JO59JW;-21;37;1156;32");
    EXPECT_EQ(grid, "IO91WM");
}

// Every row of the table, on the receiver's side, gives the line the transmitter's side gives
// for the row with the two stations changed places.
TEST(SpotRowAnalyserReceiverSide, IsTheTransmitterSideWithTheStationsSwapped) {
    for (const RowCase& rowCase : rowCases) {
        SCOPED_TRACE(rowCase.name);
        SpotTable table;
        Lines expected;
        AnalyseSpotRows({stationsSwapped(rowCase.row)}, table,
                        {nullptr, [&](const std::string& line) { expected.push_back(line); }});
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(receiverLine(rowCase.row), expected[0]);
    }
}
