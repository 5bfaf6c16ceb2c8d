// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk-cli --compare and --alternate against a real ClickHouse server loaded with the
// generated antenna test of known truth (support/ComparisonFixture.h), and against the stand-in
// query page: the medians recover the truth, the unpaired spots are counted exactly, and the
// table and pairs are written as they should be.
#include "cli/CompareCommand.h"
#include "cli/CliOptions.h"
#include "support/ClickHouseServer.h"
#include "support/ComparisonFixture.h"
#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"
#include "support/StringOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Names each parameterised test after its case's name field, which therefore has to be unique
// within its array and made of letters, digits or underscores, as GoogleTest requires.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Indexed by a fixture spot's sector number, so the order counts: 0 is N and 9 is SSW. The texts
// must equal the group names in the command's table, and expectCounts also takes the row order
// from here.
const char* const SectorNames[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                   "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
// Distance groups, indexed by a spot's band number; the radio band is not meant. The texts are
// compared literally with the table's group names.
const char* const BandNames[]
    = {"0-1000 km", "1000-3000 km", "3000-6000 km", "6000-10000 km", "over 10000 km"};

// What one run of the command left behind. The exit code starts at -1 so that a result never
// filled in cannot pass for success.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs parser and command inside the test process, catching both output streams as strings. A
// UsageError from the parser is not caught here and fails the calling test.
CommandResult runCompare(std::vector<std::string> arguments, const std::string& server) {
    // The fixture's band and date first: a value given again later wins.
    arguments.insert(arguments.begin(),
                     {"--server", server, "--band", "40m", "--lines", "500", "--date",
                      std::string(ComparisonFixtureDate)});
    // Built only after the insert above, because the views point into the strings of arguments and
    // inserting can move them.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const CliOptions options = ParseCliOptions(views);
    StringOutput out;
    StringOutput err;
    CommandResult result;
    result.exitCode = RunCompareCommand(options, out, err);
    result.out = out.text;
    result.err = err.text;
    return result;
}

// Loads the fixture before the run, so a test using this needs no set-up of its own. The source
// option ends up behind the defaults of runCompare and ahead of the caller's arguments.
CommandResult runOnDatabase(std::vector<std::string> arguments) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    LoadComparisonFixture(database);
    arguments.insert(arguments.begin(), {"--source", "wsprlive"});
    return runCompare(arguments, database.baseAddress());
}

// Splits at semicolons and keeps empty cells, so "all;0;0;;;;5;3" gives eight cells, three of them
// empty. An empty line gives one empty cell.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semicolon = line.find(';', start);
        // For the last cell semicolon is npos; the length is then larger than what remains, and
        // substr stops at the end of the line.
        found.push_back(line.substr(start, semicolon - start));
        if (semicolon == std::string::npos)
            return found;
        start = semicolon + 1;
    }
}

// A final newline adds no line: "a\nb\n" gives two. Blank lines in between are kept, so stray ones
// show up in the counts.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// A table row as written.
struct Row {
    int pairs = 0;
    int reporters = 0;
    // Empty when the cell is empty, as for a group without pairs.
    std::optional<double> median;
    // The interval's ends can be missing while the median is there; expectCounts asks for them
    // only from three reporters on.
    std::optional<double> low;
    std::optional<double> high;
    int onlyA = 0;
    int onlyB = 0;
};

// Keeps an empty cell apart from a measured 0 dB. Text that is no number makes std::stod throw,
// which fails the test.
std::optional<double> number(const std::string& cell) {
    return cell.empty() ? std::nullopt : std::optional<double>(std::stod(cell));
}

/// The table by group name, in its order; fails the test for a malformed line.
std::vector<std::pair<std::string, Row>> tableOf(const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::pair<std::string, Row>> table;
    // This function returns a value, so the ASSERT macros cannot be used; an EXPECT followed by a
    // return or continue stands in for them.
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return table;
    EXPECT_EQ(lines[0], "group;pairs;reporters;median_db;ci95_low_db;ci95_high_db;only_a;only_b");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> c = cells(lines[i]);
        EXPECT_EQ(c.size(), 8u) << lines[i];
        // A malformed line is already reported; skipping it avoids reading cells that are not
        // there.
        if (c.size() != 8)
            continue;
        table.push_back({c[0],
                         {std::stoi(c[1]), std::stoi(c[2]), number(c[3]), number(c[4]),
                          number(c[5]), std::stoi(c[6]), std::stoi(c[7])}});
    }
    return table;
}

// --- What the fixture says, worked out from its reports ---------------------------------

/// A report kept for the comparison: one per reporter and slot, the highest SNR.
struct Kept {
    int snrDb;
    int powerDbm;
    // Index into SectorNames.
    int sector;
    // Index into BandNames.
    int band;
};

using Slot = std::pair<std::string, int>; // reporter, minute of the day

// Reads hour and minute at fixed positions of "YYYY-MM-DD HH:MM", so a time of 11:02 gives 662.
// The date is ignored, hence spots compared by minute must all be of one day.
int minuteOf(const std::string& time) {
    return std::stoi(time.substr(11, 2)) * 60 + std::stoi(time.substr(14, 2));
}

// Reduces the spots to one per reporter and minute. Reports of -12, -9 and -15 dB in one slot
// leave -9.
std::map<Slot, Kept> kept(const std::vector<ComparisonFixtureSpot>& spots) {
    std::map<Slot, Kept> reports;
    for (const ComparisonFixtureSpot& spot : spots) {
        const Slot slot{spot.reporter, minuteOf(spot.time)};
        const auto found = reports.find(slot);
        // Strictly less, so of two equal reports the first stays.
        if (found == reports.end() || found->second.snrDb < spot.snrDb)
            reports[slot] = {spot.snrDb, spot.powerDbm, spot.sector, spot.band};
    }
    return reports;
}

/// The expected counts of a group.
struct Expected {
    int pairs = 0;
    // Pairs by reporter. The table's reporters column is checked against the size of this map, so
    // a reporter with many pairs counts once.
    std::map<std::string, int> reporters;
    int onlyA = 0;
    int onlyB = 0;
    [[nodiscard]] bool empty() const { return pairs == 0 && onlyA == 0 && onlyB == 0; }
};

/// Expected counts by group name, from reports of A and B kept per slot; a B report pairs with
/// A's report lag minutes earlier.
std::map<std::string, Expected> expectedGroups(const std::map<Slot, Kept>& a,
                                               const std::map<Slot, Kept>& b, int lag) {
    std::map<std::string, Expected> groups;
    // Counts one report in four groups: for sector 9, band 1 and minute 662 these are "all",
    // "SSW", "1000-3000 km" and "11". Indexing the map creates a group at its first use.
    const auto each = [&](const Kept& report, int minute, auto&& act) {
        act(groups["all"]);
        act(groups[SectorNames[report.sector]]);
        act(groups[BandNames[report.band]]);
        char hour[16];
        // Two digits, as the table names its hours: minute 125 falls into "02".
        std::snprintf(hour, sizeof hour, "%02d", minute / 60);
        act(groups[hour]);
    };
    for (const auto& [slot, report] : a) {
        // With lag 2, A's report at minute 604 pairs with the same reporter's at 606. Minutes do
        // not wrap, so A at 23:58 looks for 1440, which no report can have.
        const bool paired = b.count({slot.first, slot.second + lag}) > 0;
        // A pair takes sector, distance and hour from A's report. With A at 10:58 and B at 11:00
        // it counts in hour 10 and not in 11.
        each(report, slot.second, [&](Expected& group) {
            if (paired) {
                ++group.pairs;
                ++group.reporters[slot.first];
            } else {
                ++group.onlyA;
            }
        });
    }
    // Only B's unpaired reports are counted here, since the loop over A has already counted the
    // pairs. The lag is subtracted this time: B at 606 looks for A at 604.
    for (const auto& [slot, report] : b) {
        if (a.count({slot.first, slot.second - lag}) == 0)
            each(report, slot.second, [](Expected& group) { ++group.onlyB; });
    }
    return groups;
}

/// Checks the table's counts against the expected ones, group for group, in the table's order.
void expectCounts(const std::vector<std::pair<std::string, Row>>& table,
                  const std::map<std::string, Expected>& expected) {
    // The full row order of the table: the total, the sectors from N clockwise, the distances from
    // near to far, then the hours.
    std::vector<std::string> order = {"all"};
    order.insert(order.end(), std::begin(SectorNames), std::end(SectorNames));
    order.insert(order.end(), std::begin(BandNames), std::end(BandNames));
    for (int hour = 0; hour < 24; ++hour) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", hour);
        order.push_back(name);
    }
    // The groups that should appear, in table order. A group without pairs and without unpaired
    // spots is expected to have no row.
    std::vector<std::string> expectedOrder;
    for (const std::string& name : order) {
        const auto found = expected.find(name);
        if (found != expected.end() && !found->second.empty())
            expectedOrder.push_back(name);
    }
    std::vector<std::string> tableOrder;
    for (const auto& [name, row] : table)
        tableOrder.push_back(name);
    // Comparing the whole sequence of names catches a missing, a surplus and a misplaced row
    // alike.
    EXPECT_EQ(tableOrder, expectedOrder) << "the groups, empty ones left out";
    for (const auto& [name, row] : table) {
        SCOPED_TRACE(name);
        const auto found = expected.find(name);
        // An unexpected group has already failed the order check; skipping it keeps found from
        // being dereferenced at the map's end.
        if (found == expected.end())
            continue;
        EXPECT_EQ(row.pairs, found->second.pairs);
        EXPECT_EQ(row.reporters, static_cast<int>(found->second.reporters.size()));
        EXPECT_EQ(row.onlyA, found->second.onlyA);
        EXPECT_EQ(row.onlyB, found->second.onlyB);
        // A median needs one pair, the interval three reporters: ten pairs from two reporters give
        // a median and empty interval cells.
        EXPECT_EQ(row.median.has_value(), row.pairs > 0);
        EXPECT_EQ(row.low.has_value(), row.reporters >= 3);
        EXPECT_EQ(row.high.has_value(), row.reporters >= 3);
    }
}

/// Checks that every sector's median recovers the truth (times sign) within its interval.
void expectTruth(const std::vector<std::pair<std::string, Row>>& table, int sign) {
    for (int sector = 0; sector < 16; ++sector) {
        SCOPED_TRACE(SectorNames[sector]);
        // The sign turns the truth round when the two antennas swap the roles of A and B.
        const double truth = sign * TruthDifferenceDb(sector);
        const Row* row = nullptr;
        for (const auto& [name, found] : table)
            if (name == SectorNames[sector])
                row = &found;
        // A fatal failure leaves this function, so the remaining sectors go unchecked, but the
        // calling test runs on.
        ASSERT_NE(row, nullptr);
        // Asks for an interval in all sixteen sectors, so the fixture must give each sector paired
        // reports from at least three reporters.
        ASSERT_TRUE(row->median && row->low && row->high);
        // Half a decibel of tolerance for the median; the interval below must contain the truth
        // without any.
        EXPECT_NEAR(*row->median, truth, 0.5);
        EXPECT_LE(*row->low, truth);
        EXPECT_GE(*row->high, truth);
    }
}

std::vector<ComparisonFixtureSpot> spotsOf(std::string_view sender) {
    return FixtureSpotsOf(ComparisonFixtureSpots(), sender);
}

/// The alternate callsign's reports in A's and B's slots.
void alternateSlots(bool swapped, std::map<Slot, Kept>& a, std::map<Slot, Kept>& b) {
    std::vector<ComparisonFixtureSpot> inA;
    std::vector<ComparisonFixtureSpot> inB;
    // Minute 604 is divisible by four and goes to A, minute 606 to B. Comparing with swapped
    // reverses both: 604 then goes to B and 606 to A.
    for (const ComparisonFixtureSpot& spot : spotsOf("QX8ALT"))
        ((minuteOf(spot.time) % 4 == 0) != swapped ? inA : inB).push_back(spot);
    // Duplicates are dropped after the split, so each side keeps its own highest report per slot.
    a = kept(inA);
    b = kept(inB);
}

// --- Against the database -------------------------------------------------------------

TEST(CompareOnDatabase, SimultaneousTableRecoversTheTruth) {
    const CommandResult result = runOnDatabase({"--call", "QX8AAA", "--compare", "QX8BBB"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "") << "a full answer of the date needs no note";
    const auto table = tableOf(result.out);
    // Both callsigns send in the same slot here, hence a lag of 0.
    const auto expected = expectedGroups(kept(spotsOf("QX8AAA")), kept(spotsOf("QX8BBB")), 0);
    expectCounts(table, expected);
    expectTruth(table, 1);

    // The fixture holds what the test is about: unpaired spots of both, and QX5ONE, who heard A
    // only, among A's unpaired spots towards SSW.
    const Expected& all = expected.at("all");
    EXPECT_GT(all.onlyA, 0);
    EXPECT_GT(all.onlyB, 0);
    // The map holds only reporters with a pair, so a count of 0 means that QX5ONE never heard both
    // in one slot.
    EXPECT_EQ(all.reporters.count("QX5ONE"), 0u);
    int heardByOne = 0;
    for (const auto& [slot, report] : kept(spotsOf("QX8AAA")))
        heardByOne += slot.first == "QX5ONE" ? 1 : 0;
    EXPECT_GT(heardByOne, 0);
    // At least, not equal, because other reporters towards SSW may have missed B as well.
    EXPECT_GE(expected.at("SSW").onlyA, heardByOne);
}

TEST(CompareOnDatabase, PairsHoldTheHighestReportOfASlot) {
    const CommandResult result
        = runOnDatabase({"--call", "QX8AAA", "--compare", "QX8BBB", "--pairs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "time;reporter;locator;distance_km;bearing_deg;snr_a_db;power_a_dbm;"
              "snr_b_db;power_b_dbm;diff_db");
    const std::map<Slot, Kept> a = kept(spotsOf("QX8AAA"));
    const std::map<Slot, Kept> b = kept(spotsOf("QX8BBB"));
    // A pair is a slot found on both sides, however many reports either side had in it.
    int pairs = 0;
    for (const auto& [slot, report] : a)
        pairs += b.count(slot) > 0 ? 1 : 0;
    // One line is the header.
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, pairs);

    // Slots with more than one report of a signal, to be sure the fixture holds them.
    int duplicates = 0;
    // Spots minus occupied slots: five reports in four slots make one duplicate. Without any, this
    // test could not tell the highest report from any other.
    for (const char* sender : {"QX8AAA", "QX8BBB"})
        duplicates += static_cast<int>(spotsOf(sender).size() - kept(spotsOf(sender)).size());
    EXPECT_GT(duplicates, 0);

    // Sorts before any key, so the first row passes the order check.
    std::string previous;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::vector<std::string> c = cells(lines[i]);
        ASSERT_EQ(c.size(), 10u);
        // Comparing as text gives time order because the time has a fixed width with its largest
        // unit first. The strict comparison also refuses a second row for the same reporter and
        // slot.
        const std::string key = c[0] + ";" + c[1];
        EXPECT_LT(previous, key) << "by time, then reporter";
        previous = key;
        const Slot slot{c[1], minuteOf(c[0] + ":00")};
        // Fatal, because at() below would throw for a slot that is absent.
        ASSERT_EQ(a.count(slot), 1u);
        ASSERT_EQ(b.count(slot), 1u);
        EXPECT_EQ(std::stoi(c[5]), a.at(slot).snrDb);
        // The fixture's power for A is 37 dBm and for B 36, so a mix-up of the two power columns
        // would show.
        EXPECT_EQ(std::stoi(c[6]), 37);
        EXPECT_EQ(std::stoi(c[7]), b.at(slot).snrDb);
        EXPECT_EQ(std::stoi(c[8]), 36);
        // Each SNR is first reduced by its own power, then A is taken from B. With A at -10 dB and
        // 37 dBm and B at -8 dB and 36 dBm, -44 minus -47 gives +3: positive means B did better.
        EXPECT_EQ(std::stoi(c[9]),
                  (std::stoi(c[7]) - std::stoi(c[8])) - (std::stoi(c[5]) - std::stoi(c[6])));
    }
}

struct AlternateCase {
    const char* name;
    const char* option;
    // Must agree with the option: true puts the minutes not divisible by four on A's side.
    bool swapped;
    int sign; ///< of the truth: antenna Y as B, or as A
};

const AlternateCase AlternateCases[] = {
    {"AInMinutesZeroFourEight", "--alternate", false, 1},
    {"AInMinutesTwoSixTen", "--alternate-swap", true, -1},
};

class CompareAlternateOnDatabase : public testing::TestWithParam<AlternateCase> { };

// The same reports are read with either assignment of slots, so the medians must change sign while
// the interval still holds the truth.
TEST_P(CompareAlternateOnDatabase, OneCallsignOnAlternateSlots) {
    const CommandResult result = runOnDatabase({"--call", "QX8ALT", GetParam().option});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto table = tableOf(result.out);
    std::map<Slot, Kept> a;
    std::map<Slot, Kept> b;
    alternateSlots(GetParam().swapped, a, b);
    // B's slot follows A's by two minutes in both cases; with the swap A has minute 2 and B minute
    // 4.
    expectCounts(table, expectedGroups(a, b, 2));
    expectTruth(table, GetParam().sign);
}

INSTANTIATE_TEST_SUITE_P(Table, CompareAlternateOnDatabase, testing::ValuesIn(AlternateCases),
                         CaseName<AlternateCase>);

TEST(CompareOnDatabase, NoPairAtAll) {
    const CommandResult result = runOnDatabase({"--call", "QX8AAA", "--compare", "QX8NOP"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto table = tableOf(result.out);
    const auto expected = expectedGroups(kept(spotsOf("QX8AAA")), kept(spotsOf("QX8NOP")), 0);
    // Makes sure the fixture still has no common slot for these two, or the test would check
    // nothing special.
    EXPECT_EQ(expected.at("all").pairs, 0);
    expectCounts(table, expected);
    // Ensures there is a second line before it is indexed below.
    ASSERT_FALSE(table.empty());
    // The three empty cells are the median and both ends of the interval: without pairs they are
    // blank, not 0.
    EXPECT_EQ(linesOf(result.out)[1],
              "all;0;0;;;;" + std::to_string(expected.at("all").onlyA) + ";"
                  + std::to_string(expected.at("all").onlyB));

    const CommandResult pairs
        = runOnDatabase({"--call", "QX8AAA", "--compare", "QX8NOP", "--pairs"});
    // Finding no pair is a valid result and not an error, so the exit code stays 0.
    ASSERT_EQ(pairs.exitCode, 0) << pairs.err;
    EXPECT_EQ(linesOf(pairs.out).size(), 1u) << "the header alone";
}

TEST(CompareOnDatabase, AnswerAtTheLimitIsCutToTheCommonTime) {
    // 25 spots of each: the newest of A's and of B's, which need not reach back equally far.
    const ClickHouseServer& database = ClickHouseServer::shared();
    LoadComparisonFixture(database);
    // The 25 given here comes after the 500 that runCompare puts in front, and so wins.
    CommandResult result = runCompare(
        {"--source", "wsprlive", "--call", "QX8AAA", "--compare", "QX8BBB", "--lines", "25"},
        database.baseAddress());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only the beginning of the note is compared; the times that follow depend on which spots the
    // limit leaves.
    EXPECT_NE(result.err.find("vindrosk-cli: note: wspr.live's answers, one of which holds as "
                              "many spots as --lines asks for, overlap only from "),
              std::string::npos)
        << result.err;
}

// Runs the built program through a shell, which also covers its main function and real standard
// output. The options repeat by hand what runOnDatabase adds, so a change to the defaults there
// belongs here too.
TEST(CompareProcess, ProgramWritesWhatTheCommandWrites) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    LoadComparisonFixture(database);
    const std::string command = std::string(VINDROSK_CLI_PATH) + " --source wsprlive --server "
        + database.baseAddress() + " --call QX8AAA --compare QX8BBB --band 40m --lines 500 --date "
        + std::string(ComparisonFixtureDate) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0; the pipe delivers the output in pieces of any size.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    // Waits for the program to end; a status of 0 means that it exited normally with code 0.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, runOnDatabase({"--call", "QX8AAA", "--compare", "QX8BBB"}).out);
}

// --- Against the query page ------------------------------------------------------------

std::vector<SpotPageRow> pageRows(const std::vector<ComparisonFixtureSpot>& spots, int fromMinute) {
    // Turns fixture spots into rows of the query page. The spots must come oldest first, since
    // they are only reversed here and not sorted.
    std::vector<SpotPageRow> rows;
    // Newest first, as the page sorts them.
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        if (minuteOf(spot->time) < fromMinute)
            continue;
        SpotPageRow row;
        // Cuts the seconds off, leaving "YYYY-MM-DD HH:MM".
        row.timeStamp = spot->time.substr(0, 16);
        row.call = spot->sender;
        row.snr = std::to_string(spot->snrDb);
        row.grid = std::string(ComparisonFixtureLocator);
        // The page writes power with a sign, so 37 becomes "+37".
        row.powerDbm = "+" + std::to_string(spot->powerDbm);
        row.reporter = spot->reporter;
        row.reporterGrid = spot->reporterGrid;
        rows.push_back(row);
    }
    return rows;
}

TEST(CompareOnQueryPage, ComparesTheTimeBothPagesSpan) {
    // B's page reaches back to 11:00 only, as if its limit had cut it.
    const std::vector<ComparisonFixtureSpot> a = spotsOf("QX8AAA");
    std::vector<ComparisonFixtureSpot> b;
    for (const ComparisonFixtureSpot& spot : spotsOf("QX8BBB"))
        if (minuteOf(spot.time) >= 11 * 60)
            b.push_back(spot);
    FakeSpotServer::Options serverOptions;
    // The answer to any request that matches neither callsign, so a wrong query fails instead of
    // getting spots.
    serverOptions.response = FakeSpotServer::statusResponse(404, "Not Found");
    // The closing ampersand makes the match cover the whole callsign and not just the beginning of
    // a longer one.
    serverOptions.responsesByRequestText
        = {{"findcall=QX8AAA&", FakeSpotServer::okResponse(SpotPage(pageRows(a, 0)))},
           {"findcall=QX8BBB&", FakeSpotServer::okResponse(SpotPage(pageRows(b, 0)))}};
    const FakeSpotServer server(serverOptions);

    const CommandResult result
        = runCompare({"--call", "QX8AAA", "--compare", "QX8BBB"}, server.baseAddress());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The span runs from B's oldest spot to A's newest. Using front and back for them relies on
    // the fixture listing spots oldest first.
    EXPECT_EQ(result.err,
              "vindrosk-cli: note: the query page's answers overlap only from "
                  + b.front().time.substr(0, 16) + " to " + a.back().time.substr(0, 16)
                  + "; the comparison covers that time\n");
    // A's spots from before B's first one must not count as unpaired: B's page says nothing about
    // that time.
    std::vector<ComparisonFixtureSpot> aWithin;
    for (const ComparisonFixtureSpot& spot : a)
        if (minuteOf(spot.time) >= minuteOf(b.front().time))
            aWithin.push_back(spot);
    expectCounts(tableOf(result.out), expectedGroups(kept(aWithin), kept(b), 0));
    // One request for each callsign and no repeats.
    EXPECT_EQ(server.requestCount(), 2);
}

// A's page is valid but empty, while B's request falls through to the 404. The message must name
// B, and nothing may reach standard output, where half a result could be taken for a whole one.
TEST(CompareOnQueryPage, FailedFetchNamesItsCallsign) {
    FakeSpotServer::Options serverOptions;
    serverOptions.response = FakeSpotServer::statusResponse(404, "Not Found");
    serverOptions.responsesByRequestText
        = {{"findcall=QX8AAA&", FakeSpotServer::okResponse(SpotPage({}))}};
    const FakeSpotServer server(serverOptions);
    const CommandResult result
        = runCompare({"--call", "QX8AAA", "--compare", "QX8BBB"}, server.baseAddress());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "vindrosk-cli: the spots of QX8BBB: Unexpected response status code: 404\n");
}

// --- The command line -------------------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Without the closing hint about --help, which the test appends to every message.
    const char* message;
};

// Covers options that exclude each other, --pairs without a comparison, options of other commands,
// and values missing or given where none belongs. The first two rows differ in the order of the
// options too.
const UsageCase UsageCases[] = {
    {"CompareWithAlternate",
     {"--compare", "QX1B", "--alternate"},
     "options '--compare' and '--alternate' exclude each other"},
    {"CompareWithAlternateSwap",
     {"--alternate-swap", "--compare", "QX1B"},
     "options '--compare' and '--alternate-swap' exclude each other"},
    {"PairsAlone",
     {"--pairs"},
     "option '--pairs' goes with '--compare CALL_B', '--alternate' or '--alternate-swap'"},
    {"CompareWithCsv",
     {"--compare", "QX1B", "--csv"},
     "option '--csv' does not go with '--compare'"},
    {"AlternateWithPage",
     {"--alternate", "--page", "x.html"},
     "option '--page' does not go with '--alternate'"},
    {"CompareWithMakeMap",
     {"--compare", "QX1B", "--make-map", "JO59JW", "--out", "x.bmp"},
     "option '--make-map' does not go with '--compare'"},
    {"CompareNeedsAValue", {"--compare"}, "option '--compare' needs a value"},
    {"AlternateTakesNoValue", {"--alternate=yes"}, "option '--alternate' takes no value"},
    {"PairsTakesNoValue", {"--compare", "QX1B", "--pairs=1"}, "option '--pairs' takes no value"},
};

class CompareUsage : public testing::TestWithParam<UsageCase> { };

TEST_P(CompareUsage, Refused) {
    try {
        (void)ParseCliOptions(GetParam().arguments);
        // Reached only when the parser accepts the arguments. An exception of another type passes
        // the catch below and is reported by GoogleTest as a failure.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(GetParam().message)
                      + "\nTry 'vindrosk-cli --help' for more information.");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CompareUsage, testing::ValuesIn(UsageCases), CaseName<UsageCase>);

TEST(CompareOptions, ReadAsGiven) {
    // Gives the value with an equals sign, while the other tests pass it as a separate argument.
    const CliOptions compare = ParseCliOptions({"--call", "QX1A", "--compare=QX1B", "--pairs"});
    EXPECT_EQ(compare.compareCall, "QX1B");
    EXPECT_TRUE(compare.comparePairs);
    EXPECT_TRUE(CompareCommandAsked(compare));
    const CliOptions swapped = ParseCliOptions({"--alternate-swap"});
    EXPECT_TRUE(swapped.alternateSwap);
    EXPECT_TRUE(CompareCommandAsked(swapped));
    // A callsign alone must not select the comparison, or an ordinary query would end up in this
    // command.
    EXPECT_FALSE(CompareCommandAsked(ParseCliOptions({"--call", "QX1A"})));
}

} // namespace
