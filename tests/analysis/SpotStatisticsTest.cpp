// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of the analysis list: sectors, distance bands, hours, the reporters' rows,
// the spots that stand out and the lines that cannot be read.
#include "analysis/SpotStatistics.h"
#include "analysis/AnalysisCsv.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct SectorCase {
    const char* name;
    double bearingDeg;
    const char* sector;
};

const SectorCase SectorCases[] = {
    {"North", 0.0, "N"},
    {"LowerEdgeOfNneBelongsToNne", 11.25, "NNE"},
    {"JustBelowNne", 11.249, "N"},
    {"LowerEdgeOfNorthBelongsToNorth", 348.75, "N"},
    {"JustBelowNorth", 348.749, "NNW"},
    {"FullCircleIsNorth", 360.0, "N"},
    {"NneCentre", 22.5, "NNE"},
    {"LowerEdgeOfNe", 33.75, "NE"},
    {"East", 90.0, "E"},
    {"South", 180.0, "S"},
    {"LowerEdgeOfSsw", 191.25, "SSW"},
    {"West", 270.0, "W"},
    {"NegativeWrapsAsOnTheMap", -10.0, "N"},
    {"MinusNinetyIsWest", -90.0, "W"},
    {"BeyondFullCircleWraps", 370.0, "N"},
    {"TwoTurnsAndAQuarter", 810.0, "E"},
};

class CompassSectorTest : public testing::TestWithParam<SectorCase> { };

TEST_P(CompassSectorTest, BearingFallsInSector) {
    const int sector = CompassSector(GetParam().bearingDeg);
    ASSERT_GE(sector, 0);
    ASSERT_LT(sector, CompassSectorCount);
    EXPECT_EQ(CompassSectorNames[static_cast<std::size_t>(sector)], GetParam().sector);
}

INSTANTIATE_TEST_SUITE_P(Table, CompassSectorTest, testing::ValuesIn(SectorCases),
                         CaseName<SectorCase>);

struct BandCase {
    const char* name;
    double distanceKm;
    int band;
};

const BandCase BandCases[] = {
    {"Zero", 0.0, 0},
    {"EdgeThousandBelongsBelow", 1000.0, 0},
    {"JustOverThousand", 1000.5, 1},
    {"ThousandAndOne", 1001.0, 1},
    {"MapRimBelongsBelow", 3000.0, 1},
    {"JustOverMapRim", 3001.0, 2},
    {"EdgeSixThousand", 6000.0, 2},
    {"JustOverSixThousand", 6001.0, 3},
    {"EdgeTenThousand", 10000.0, 3},
    {"JustOverTenThousand", 10001.0, 4},
    {"Antipode", 20015.0, 4},
    {"OffTheEarthMark", -1.0, -1},
};

class DistanceBandTest : public testing::TestWithParam<BandCase> { };

TEST_P(DistanceBandTest, DistanceFallsInBand) {
    EXPECT_EQ(DistanceBand(GetParam().distanceKm), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(Table, DistanceBandTest, testing::ValuesIn(BandCases), CaseName<BandCase>);

struct TimeCase {
    const char* name;
    const char* timeStamp;
    std::optional<TimeOfDay> time;
};

const TimeCase TimeCases[] = {
    {"DateAndTime", "2022-05-10 12:22", TimeOfDay{12, 22}},
    {"Midnight", "2022-05-10 00:00", TimeOfDay{0, 0}},
    {"LastMinute", "2022-05-10 23:59", TimeOfDay{23, 59}},
    {"WithSeconds", "2022-05-10 07:05:30", TimeOfDay{7, 5}},
    {"TimeAlone", "12:22", TimeOfDay{12, 22}},
    {"HourTwentyFour", "2022-05-10 24:00", std::nullopt},
    {"MinuteSixty", "2022-05-10 12:60", std::nullopt},
    {"SecondSixty", "2022-05-10 12:22:60", std::nullopt},
    {"OneDigitHour", "2022-05-10 1:22", std::nullopt},
    {"DateAlone", "2022-05-10", std::nullopt},
    {"TrailingBlank", "2022-05-10 12:22 ", std::nullopt},
    {"LettersForDigits", "2022-05-10 1a:22", std::nullopt},
    {"Empty", "", std::nullopt},
};

class TimeOfDayTest : public testing::TestWithParam<TimeCase> { };

TEST_P(TimeOfDayTest, HourAndMinuteFromStamp) {
    EXPECT_EQ(TimeOfDayOfStamp(GetParam().timeStamp), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeOfDayTest, testing::ValuesIn(TimeCases), CaseName<TimeCase>);

TEST(TimeOfDayTest, HoursAsFractionOfTheDay) {
    EXPECT_DOUBLE_EQ((TimeOfDay{12, 30}).hours(), 12.5);
    EXPECT_DOUBLE_EQ((TimeOfDay{0, 0}).hours(), 0.0);
}

struct ReadCase {
    const char* name;
    const char* line;
    bool read;
    const char* reporter = "";
    std::int32_t snrDb = 0;
    std::int32_t distanceKm = 0;
    std::int32_t bearingDeg = 0;
};

const ReadCase ReadCases[] = {
    {"WorkedExample", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221", true, "QX7RPT", -21, 1156,
     221},
    {"SignsAndBlanksAsTheIntegerConversionTakes",
     "2022-05-10 12:22;QX7RPT;IO91WM; +5;37; 1156;+221", true, "QX7RPT", 5, 1156, 221},
    {"OwnLocatorMarks", "2022-05-10 12:22;QX9ZZQ;JO59JW;-3;37;0;-1", true, "QX9ZZQ", -3, 0, -1},
    {"PowerIsNotRead", "2022-05-10 12:22;QX7RPT;IO91WM;-21;lots;1156;221", true, "QX7RPT", -21,
     1156, 221},
    {"BlankAfterTimeStampStaysInCallsign", "2022-05-10 12:22; QX7RPT;IO91WM;-21;37;1156;221", true,
     " QX7RPT", -21, 1156, 221},
    {"OnlySixFields", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156", false},
    {"SemicolonInBearing", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221;x", false},
    {"SnrNotInteger", "2022-05-10 12:22;QX7RPT;IO91WM;-2.5;37;1156;221", false},
    {"DistanceEmpty", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;;221", false},
    {"BearingTrailingBlank", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221 ", false},
    {"NoTimeOfDay", "yesterday;QX7RPT;IO91WM;-21;37;1156;221", false},
    {"NoSemicolon", "just some words", false},
};

class ReadSpotLineTest : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadSpotLineTest, CutsLikeTheMap) {
    const ReadCase& c = GetParam();
    const std::optional<SpotLine> spot = ReadSpotLine(c.line);
    ASSERT_EQ(spot.has_value(), c.read);
    if (!spot)
        return;
    EXPECT_EQ(spot->reporter, c.reporter);
    EXPECT_EQ(spot->snrDb, c.snrDb);
    EXPECT_EQ(spot->distanceKm, c.distanceKm);
    EXPECT_EQ(spot->bearingDeg, c.bearingDeg);
    EXPECT_EQ(spot->time, (TimeOfDay{12, 22}));
}

INSTANTIATE_TEST_SUITE_P(Table, ReadSpotLineTest, testing::ValuesIn(ReadCases), CaseName<ReadCase>);

int Total(const SpotStatistics& s) {
    int total = 0;
    for (const auto& sector : s.sectorBands)
        total += std::accumulate(sector.begin(), sector.end(), 0);
    return total;
}

// A day's list: QX1 heard three times with two equal best SNRs, QX2 twice, a spot at the own
// locator, one off the earth, and lines that cannot be read.
const std::vector<std::string> DayList = {
    "2022-05-10 00:10;QX1;IO91WM;-10;37;1156;221", // 0
    "2022-05-10 00:50;QX2;KP20LE;-12;37;1500;45", // 1
    "2022-05-10 01:05;QX1;IO91WN;-5;37;1160;222", // 2: QX1's best, first of two
    "not a spot", // 3: skipped
    "2022-05-10 13:30;QX1;IO91WO;-5;37;1170;223", // 4: as good, later
    "", // 5: empty, not counted
    "2022-05-10 13:45;QX2;KP20LF;-20;37;1500;45", // 6: as far as line 1
    "2022-05-10 23:59;QX9ZZQ;JO59JW;-5;37;0;-1", // 7: own locator, SNR as good as line 2
    "2022-05-10 23:00;QX3;ZZ99ZZ;-30;37;-1;32", // 8: off the earth
    "2022-05-10 23:01;QX3;JO31;-28;37;x;193", // 9: skipped
};

TEST(SpotStatisticsTest, CountsReadAndSkippedLines) {
    const SpotStatistics s = ComputeSpotStatistics(DayList);
    EXPECT_EQ(s.spots, 7);
    EXPECT_EQ(s.skippedLines, 2);
    EXPECT_EQ(s.ownLocatorSpots, 1);
    EXPECT_EQ(s.spotsWithoutDistance, 1);
    EXPECT_EQ(Total(s) + s.ownLocatorSpots + s.spotsWithoutDistance, s.spots);
}

TEST(SpotStatisticsTest, SectorsAndBandsHoldTheSpotsWithDirectionAndDistance) {
    const SpotStatistics s = ComputeSpotStatistics(DayList);
    const int southWest = CompassSector(221);
    const int northEast = CompassSector(45);
    EXPECT_EQ(s.sectorBands[southWest][1], 3); // 1156, 1160 and 1170 km
    EXPECT_EQ(s.sectorBands[northEast][1], 2); // 1500 km twice
    EXPECT_EQ(Total(s), 5);
}

TEST(SpotStatisticsTest, HoursAndTimeOfDaySeries) {
    const SpotStatistics s = ComputeSpotStatistics(DayList);
    std::array<int, HoursPerDay> expected{};
    expected[0] = 2;
    expected[1] = 1;
    expected[13] = 2;
    expected[23] = 2;
    EXPECT_EQ(s.spotsPerHour, expected);
    ASSERT_EQ(s.snrByTime.size(), 7u);
    EXPECT_NEAR(s.snrByTime[0].hours, 0.0 + 10.0 / 60.0, 1e-12);
    EXPECT_EQ(s.snrByTime[0].value, -10);
    EXPECT_NEAR(s.snrByTime[3].hours, 13.5, 1e-12);
    // The spot off the earth has no distance to plot; the own locator's 0 km has.
    ASSERT_EQ(s.distanceByTime.size(), 6u);
    EXPECT_EQ(s.distanceByTime.back().value, 0);
}

TEST(SpotStatisticsTest, ReportersWithTies) {
    const SpotStatistics s = ComputeSpotStatistics(DayList);
    ASSERT_EQ(s.reporters.size(), 4u);
    const struct {
        const char* callsign;
        const char* locator;
        int spots;
        int best;
        int worst;
        int distanceKm;
        int bearingDeg;
        std::size_t bestLine;
    } expected[] = {
        {"QX1", "IO91WN", 3, -5, -10, 1160, 222, 2}, // the earlier of two equal best
        {"QX2", "KP20LE", 2, -12, -20, 1500, 45, 1},
        {"QX9ZZQ", "JO59JW", 1, -5, -5, 0, -1, 7},
        {"QX3", "ZZ99ZZ", 1, -30, -30, -1, 32, 8},
    };
    for (std::size_t i = 0; i < s.reporters.size(); ++i) {
        SCOPED_TRACE(expected[i].callsign);
        const ReporterSummary& r = s.reporters[i];
        EXPECT_EQ(r.callsign, expected[i].callsign);
        EXPECT_EQ(r.locator, expected[i].locator);
        EXPECT_EQ(r.spots, expected[i].spots);
        EXPECT_EQ(r.bestSnrDb, expected[i].best);
        EXPECT_EQ(r.worstSnrDb, expected[i].worst);
        EXPECT_EQ(r.distanceKm, expected[i].distanceKm);
        EXPECT_EQ(r.bearingDeg, expected[i].bearingDeg);
        EXPECT_EQ(r.bestLine, expected[i].bestLine);
    }
}

TEST(SpotStatisticsTest, NotableSpotsKeepTheEarliestAmongEquals) {
    const SpotStatistics s = ComputeSpotStatistics(DayList);
    ASSERT_TRUE(s.longest);
    EXPECT_EQ(s.longest->value, 1500);
    EXPECT_EQ(s.longest->reporter, "QX2");
    EXPECT_EQ(s.longest->line, 1u);
    ASSERT_TRUE(s.bestSnr);
    EXPECT_EQ(s.bestSnr->value, -5);
    EXPECT_EQ(s.bestSnr->reporter, "QX1");
    EXPECT_EQ(s.bestSnr->line, 2u);
}

TEST(SpotStatisticsTest, NothingReadGivesNoNotableSpots) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int skipped;
    } cases[] = {
        {"EmptyList", {}, 0},
        {"OnlyEmptyLines", {"", ""}, 0},
        {"OnlyUnreadable", {"a;b", "x;y;z;1;2;3;4"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotStatistics s = ComputeSpotStatistics(c.lines);
        EXPECT_EQ(s.spots, 0);
        EXPECT_EQ(s.skippedLines, c.skipped);
        EXPECT_TRUE(s.reporters.empty());
        EXPECT_FALSE(s.longest);
        EXPECT_FALSE(s.bestSnr);
    }
}

TEST(SpotStatisticsTest, OnlyDistancesOffTheEarthGiveNoLongest) {
    const SpotStatistics s = ComputeSpotStatistics({"2022-05-10 12:00;QX3;ZZ99ZZ;-30;37;-1;32"});
    EXPECT_EQ(s.spots, 1);
    EXPECT_FALSE(s.longest);
    ASSERT_TRUE(s.bestSnr);
    EXPECT_EQ(s.bestSnr->value, -30);
}

TEST(AnalysisCsvTest, HeaderThenTheLinesAsTheyStand) {
    EXPECT_EQ(AnalysisCsvText({"2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221", "edited ø line"}),
              "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg\n"
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n"
              "edited ø line\n");
    EXPECT_EQ(AnalysisCsvText({}),
              "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg\n");
}

// The statistics read in slices, each on a thread, equal those read in one go, however the
// lines are cut: reporters heard in several slices, ties of the best SNR and the longest
// distance across a cut, lines that cannot be read, empty lines, spots without direction or
// distance.
TEST(SpotStatisticsOnThreads, EqualTheStatisticsReadInOneGo) {
    std::vector<std::string> lines;
    for (int i = 0; i < 97; ++i) {
        const int minute = (i * 13) % 1440;
        char line[96];
        std::snprintf(line, sizeof line, "2022-05-10 %02d:%02d;QX%d;JO6%dHP;%d;37;%d;%d",
                      minute / 60, minute % 60, i % 7, i % 10, -25 + (i * 7) % 36,
                      i % 11 == 0 ? -1 : (i * 331) % 12000, i % 13 == 0 ? -1 : (i * 29) % 360);
        lines.emplace_back(line);
        if (i % 17 == 0)
            lines.emplace_back("not a line");
        if (i % 19 == 0)
            lines.emplace_back();
    }
    // The best SNR and the longest distance come twice, far apart: the first must stay.
    lines.push_back("2022-05-10 12:00;QX1;JO65HP;30;37;19000;10");
    lines.insert(lines.begin() + 3, "2022-05-10 01:00;QX5;JO65HP;30;37;19000;10");
    const SpotStatistics whole = ComputeSpotStatistics(lines);
    ASSERT_EQ(whole.bestSnr->line, 3u);
    ASSERT_EQ(whole.longest->line, 3u);
    for (const std::size_t slices : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                     std::size_t{8}, lines.size(), lines.size() + 10}) {
        SCOPED_TRACE(slices);
        EXPECT_TRUE(ComputeSpotStatisticsOnThreads(lines, slices) == whole);
    }
    EXPECT_TRUE(ComputeSpotStatisticsOnThreads({}, 4) == ComputeSpotStatistics({}));
}

TEST(SpotStatisticsOnThreads, SliceOnlyLargeLists) {
    EXPECT_EQ(SpotStatisticsSlices(0), 1u);
    EXPECT_EQ(SpotStatisticsSlices(LinesPerStatisticsSlice * 2 - 1), 1u);
    EXPECT_GE(SpotStatisticsSlices(LinesPerStatisticsSlice * 10), 1u);
    EXPECT_LE(SpotStatisticsSlices(LinesPerStatisticsSlice * 10), 8u);
}

} // namespace
