// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of two signals: which spots pair, the groups they count in, the median and its
// bootstrap interval, and the table and pairs as text.
#include "analysis/SignalComparison.h"
#include "analysis/ComparisonCsv.h"
#include "support/ComparisonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the comparison of two signals from the bottom up: reading a line, the median, the random
// index, the bootstrap interval, pairing, grouping, the common time span and the text output.
// Tables of named cases drive many of the tests, and this function turns a case into its test
// name. The bootstrap is held against a plain version that sorts, which works only while both draw
// the same indices in the same order. The last test runs generated spots whose true differences
// are known.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// With the default power on both sides the expected difference is simply B's SNR minus A's.
ComparedSpot spot(const char* time, const char* reporter, const char* locator, int snrDb,
                  int powerDbm = 37) {
    return {time, reporter, locator, snrDb, powerDbm};
}

// Places from JO59JW as the analysis lists them (SpotAnalysisTest): IO91WM 1156 km 221° (SW,
// band 1000-3000), JO31 970 km 196° (SSW, band 0-1000), JO59 52 km 170° (S, band 0-1000).
constexpr int SectorSw = 10;
// The indices fit sectors of 22.5° counted clockwise from north and rounded to the nearest: 196 /
// 22.5 is about 8.7, so 9, and 170 / 22.5 is about 7.6, so 8.
constexpr int SectorSsw = 9;
constexpr int SectorS = 8;

// --- Reading a line -------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* line;
    // Empty when the line must be refused.
    std::optional<ComparedSpot> spot;
};

// Each refused line fails in one point. The last one stops after the power: the line is refused
// for its missing fields although a ComparedSpot keeps neither distance nor bearing.
const ReadCase ReadCases[] = {
    {"AnalysisLine", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221",
     ComparedSpot{"2022-05-10 12:22", "QX7RPT", "IO91WM", -21, 37}},
    {"PowerNotAnInteger", "2022-05-10 12:22;QX7RPT;IO91WM;-21;x;1156;221", std::nullopt},
    {"SnrNotAnInteger", "2022-05-10 12:22;QX7RPT;IO91WM;;37;1156;221", std::nullopt},
    {"NoTimeOfDay", "2022-05-10;QX7RPT;IO91WM;-21;37;1156;221", std::nullopt},
    {"TooFewFields", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37", std::nullopt},
};

class ReadComparedSpotTest : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadComparedSpotTest, CutsTheLine) {
    const std::optional<ComparedSpot> read = ReadComparedSpot(GetParam().line);
    // Stops here on a mismatch, because the checks below dereference both optionals.
    ASSERT_EQ(read.has_value(), GetParam().spot.has_value());
    if (!read)
        return;
    EXPECT_EQ(read->timeStamp, GetParam().spot->timeStamp);
    EXPECT_EQ(read->reporter, GetParam().spot->reporter);
    EXPECT_EQ(read->locator, GetParam().spot->locator);
    EXPECT_EQ(read->snrDb, GetParam().spot->snrDb);
    EXPECT_EQ(read->powerDbm, GetParam().spot->powerDbm);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadComparedSpotTest, testing::ValuesIn(ReadCases),
                         CaseName<ReadCase>);

// --- The median ---------------------------------------------------------------------------

struct MedianCase {
    const char* name;
    std::vector<std::int32_t> values;
    double medianDb;
};

// The values come unsorted, so the function has to order them itself: 1, 4, 2, 9 has 2 and 4 in
// the middle and gives 3. The pair -3 and 2 gives -0.5, which a division of integers would turn
// into 0.
const MedianCase MedianCases[] = {
    {"One", {4}, 4.0},
    {"OddCountTakesTheMiddle", {5, -1, 3}, 3.0},
    {"EvenCountTakesTheMeanOfTheTwoMiddle", {1, 4, 2, 9}, 3.0},
    {"EvenCountCanEndInAHalf", {2, 3}, 2.5},
    {"NegativeHalf", {-3, 2}, -0.5},
    {"OppositesGiveZero", {-1, 1}, 0.0},
    {"RepeatedValues", {2, 2, 2, 7, -9, 2}, 2.0},
};

class MedianTest : public testing::TestWithParam<MedianCase> { };

TEST_P(MedianTest, FollowsTheDefinition) {
    EXPECT_DOUBLE_EQ(MedianDb(GetParam().values), GetParam().medianDb);
}

INSTANTIATE_TEST_SUITE_P(Table, MedianTest, testing::ValuesIn(MedianCases), CaseName<MedianCase>);

// --- The generator's index -----------------------------------------------------------------

TEST(UniformIndexTest, EveryIndexBelowNAndEachReached) {
    for (const std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
        SCOPED_TRACE(n);
        // The fixed seed makes the counts below the same on every run, so the test cannot fail by
        // chance.
        std::mt19937_64 generator(BootstrapSeed);
        std::vector<int> seen(n);
        for (int i = 0; i < 2000; ++i) {
            const std::size_t index = UniformIndex(generator, n);
            ASSERT_LT(index, n);
            ++seen[index];
        }
        // Each index must reach more than half its fair share, in whole numbers: for n = 7 that is
        // 2000 / 7 = 285, halved to 142.
        for (const int count : seen)
            EXPECT_GT(count, 2000 / static_cast<int>(n) / 2);
    }
}

TEST(UniformIndexTest, DrawsAgainBelowTheThreshold) {
    // For n = 2^63 + 1 nearly half of all outputs fall below 2^64 mod n and are drawn again;
    // every index is still below n, and the generator moves on more than once per index.
    const std::size_t n = (std::size_t{1} << 63) + 1;
    std::mt19937_64 generator(1);
    // A twin with the same seed that stays at the start, to count afterwards how far the other one
    // has moved.
    std::mt19937_64 counter(1);
    int draws = 0;
    for (int i = 0; i < 200; ++i)
        ASSERT_LT(UniformIndex(generator, n), n);
    // Steps the twin forward until both states are equal; the number of steps is the number of
    // outputs UniformIndex consumed.
    while (counter != generator) {
        counter.discard(1);
        ++draws;
    }
    // Without drawing again there would be exactly 200 draws. With nearly half refused about 400
    // are expected, so 250 leaves ample room.
    EXPECT_GT(draws, 250);
}

TEST(UniformIndexTest, SameIndicesOnEveryMachine) {
    // mt19937_64 is fully specified, and so is the mapping: these indices belong to the seed
    // on every machine and with every standard library.
    const struct {
        std::size_t n;
        std::vector<std::size_t> indices;
    } cases[] = {{10, {7, 6, 2, 9, 2, 4, 6, 1}}, {1000003, {738979, 601347, 247655, 953544}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // A new generator for each n, so that each list starts at the first output of the seed.
        std::mt19937_64 generator(BootstrapSeed);
        std::vector<std::size_t> indices;
        for (std::size_t i = 0; i < c.indices.size(); ++i)
            indices.push_back(UniformIndex(generator, c.n));
        EXPECT_EQ(indices, c.indices);
    }
}

// --- The bootstrap --------------------------------------------------------------------------

/// The bootstrap as defined, the plain way: each resample's pairs gathered and sorted.
std::optional<MedianInterval>
sortedBootstrap(const std::vector<std::vector<std::int32_t>>& byReporter, int resamples,
                std::uint64_t seed) {
    // The same lower limit as in the function under test, which gives no interval for fewer than
    // three reporters.
    if (byReporter.size() < 3)
        return std::nullopt;
    std::mt19937_64 generator(seed);
    std::vector<double> medians;
    // One resample draws as many reporters as the group has, with replacement, and takes over all
    // pairs of each reporter drawn, so a reporter's pairs stay together.
    for (int b = 0; b < resamples; ++b) {
        std::vector<std::int32_t> drawn;
        for (std::size_t k = 0; k < byReporter.size(); ++k) {
            // Exactly one index per drawn reporter, in this order. A further or missing draw would
            // shift the whole sequence against the function under test, and the two intervals
            // would no longer be comparable.
            const auto& reporter = byReporter[UniformIndex(generator, byReporter.size())];
            drawn.insert(drawn.end(), reporter.begin(), reporter.end());
        }
        std::sort(drawn.begin(), drawn.end());
        const std::size_t n = drawn.size();
        // The cast comes before the addition, so that two middle values of 2000000000 do not
        // overflow a 32-bit sum.
        medians.push_back(n % 2 == 1
                              ? drawn[n / 2]
                              : (static_cast<double>(drawn[n / 2 - 1]) + drawn[n / 2]) / 2.0);
    }
    std::sort(medians.begin(), medians.end());
    // The nearest rank, counted from 0: 2000 resamples give 50 and 1950, so indices 49 and 1949,
    // while 7 resamples give the lowest and the highest median. Taking off 1e-9 keeps a product
    // that lands just above a whole number from being rounded up to the next rank.
    const auto rank
        = [&](double p) { return static_cast<std::size_t>(std::ceil(p * resamples - 1e-9)) - 1; };
    return MedianInterval{medians[rank(0.025)], medians[rank(0.975)]};
}

struct BootstrapCase {
    const char* name;
    // One inner list for each reporter, holding the differences of its pairs.
    std::vector<std::vector<std::int32_t>> byReporter;
    int resamples;
};

// Gives each reporter 1 to 12 pairs, an offset of its own from -3 to 3 and a spread of -4 to 4
// around it, so values run from -7 to 7. It takes remainders of the raw mt19937 outputs instead of
// a standard distribution, whose results may differ between libraries; a seed therefore gives the
// same group everywhere.
std::vector<std::vector<std::int32_t>> generatedGroup(int reporters, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<std::int32_t>> group(static_cast<std::size_t>(reporters));
    for (auto& reporter : group) {
        const int pairs = 1 + static_cast<int>(random() % 12);
        const int offset = static_cast<int>(random() % 7) - 3;
        for (int i = 0; i < pairs; ++i)
            reporter.push_back(offset + static_cast<int>(random() % 9) - 4);
    }
    return group;
}

// The small cases reach the edges of the ranks: with one resample the low and the high end are the
// same median. In the last case the values lie 4000000000 apart, more than a 32-bit integer holds,
// so counting must cope with a wide range.
const BootstrapCase BootstrapCases[] = {
    {"ThreeReporters", {{1, 2}, {5}, {-3, -3, 0}}, 2000},
    {"OddResampleCount", {{1}, {2}, {3}, {4}}, 7},
    {"OneResample", {{1, 9}, {2}, {3, 3}}, 1},
    {"TwentyReporters", generatedGroup(20, 1), 2000},
    {"SixtyReporters", generatedGroup(60, 2), 2000},
    {"WideValues", {{-2000000000, 5}, {2000000000}, {7, 7, 7}}, 500},
};

class BootstrapTest : public testing::TestWithParam<BootstrapCase> { };

TEST_P(BootstrapTest, CountingGivesWhatSortingGives) {
    const BootstrapCase& c = GetParam();
    const std::optional<MedianInterval> counted
        = BootstrapMedianInterval(c.byReporter, c.resamples, BootstrapSeed);
    const std::optional<MedianInterval> sorted
        = sortedBootstrap(c.byReporter, c.resamples, BootstrapSeed);
    // Both must exist before they are dereferenced; each case has at least three reporters.
    ASSERT_TRUE(counted.has_value());
    ASSERT_TRUE(sorted.has_value());
    EXPECT_DOUBLE_EQ(counted->lowDb, sorted->lowDb);
    EXPECT_DOUBLE_EQ(counted->highDb, sorted->highDb);
    EXPECT_LE(counted->lowDb, counted->highDb);
}

INSTANTIATE_TEST_SUITE_P(Table, BootstrapTest, testing::ValuesIn(BootstrapCases),
                         CaseName<BootstrapCase>);

TEST(BootstrapIntervalTest, NoIntervalBelowThreeReporters) {
    // Reporters count here, not pairs: six pairs from two reporters give no interval, three pairs
    // from three reporters do.
    EXPECT_FALSE(BootstrapMedianInterval({{1, 2, 3, 4}, {5, 6}}).has_value());
    EXPECT_FALSE(BootstrapMedianInterval({{1, 2, 3}}).has_value());
    EXPECT_TRUE(BootstrapMedianInterval({{1}, {2}, {3}}).has_value());
}

TEST(BootstrapIntervalTest, RepeatsExactlyAndFollowsTheSeed) {
    const auto group = generatedGroup(15, 3);
    // Neither call names a seed, so the function must start from the same state each time.
    EXPECT_EQ(BootstrapMedianInterval(group), BootstrapMedianInterval(group));
    // The same for one value everywhere, whatever the seed: nothing to resample.
    EXPECT_EQ(BootstrapMedianInterval({{2, 2}, {2}, {2}}, 2000, 99), (MedianInterval{2.0, 2.0}));
}

// --- Pairing -------------------------------------------------------------------------------

struct PairingCase {
    const char* name;
    std::vector<ComparedSpot> a;
    std::vector<ComparedSpot> b;
    /// The pairs as "time reporter snrA snrB d".
    std::vector<std::string> pairs;
    // Spots left without a partner, counted after duplicates have been merged into one.
    int onlyA;
    int onlyB;
    int duplicatesA = 0;
    int duplicatesB = 0;
    // Spots of A left out because their time stamp has no time of day.
    int unreadA = 0;
};

// Turns the pairs into short texts so that one comparison covers their number, order and values,
// and a failure can be read. The time is the one the pair carries, with seconds if they were
// there.
std::vector<std::string> pairTexts(const ComparisonResult& result) {
    std::vector<std::string> texts;
    for (const SignalPair& pair : result.pairs)
        texts.push_back(pair.timeStamp + " " + pair.reporter + " " + std::to_string(pair.snrADb)
                        + " " + std::to_string(pair.snrBDb) + " "
                        + std::to_string(pair.differenceDb));
    return texts;
}

// The difference is B's SNR less B's power, minus the same for A: in the first case (-12 - 30) -
// (-10 - 37) = 5. Of several spots of one reporter in one slot the strongest stays and the others
// count as duplicates, so -15, -9, -11 leaves -9 and two duplicates. The numbers after the pairs
// are onlyA, onlyB, duplicatesA, duplicatesB and unreadA, with zero where left out.
const PairingCase SimultaneousCases[] = {
    {"SameReporterSameSlot",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10, 37)},
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -12, 30)},
     {"2022-05-10 10:00 QX7RPT -10 -12 5"},
     0,
     0},
    {"OtherSlotDoesNotPair",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10)},
     {spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -12)},
     {},
     1,
     1},
    {"OtherReporterDoesNotPair",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10)},
     {spot("2022-05-10 10:00", "QX7RPS", "IO91WM", -12)},
     {},
     1,
     1},
    {"SecondsAreNotRead",
     {spot("2022-05-10 10:00:00", "QX7RPT", "IO91WM", -10)},
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -7)},
     {"2022-05-10 10:00:00 QX7RPT -10 -7 3"},
     0,
     0},
    {"OtherDateDoesNotPair",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10)},
     {spot("2022-05-11 10:00", "QX7RPT", "IO91WM", -7)},
     {},
     1,
     1},
    {"DuplicateKeepsTheHighestSnr",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -15),
      spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -9),
      spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -11)},
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -8),
      spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -8)},
     {"2022-05-10 10:00 QX7RPT -9 -8 1"},
     0,
     0,
     2,
     1},
    {"UnpairedDuplicateCountsOnce",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -15),
      spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -9)},
     {},
     {},
     1,
     0,
     1},
    {"StampWithoutTimeIsLeftOut",
     {spot("2022-05-10", "QX7RPT", "IO91WM", -15),
      spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -9)},
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -9)},
     {"2022-05-10 10:00 QX7RPT -9 -9 0"},
     0,
     0,
     0,
     0,
     1},
    {"ByTimeThenReporter",
     {spot("2022-05-10 10:02", "QX1AAA", "IO91WM", -1),
      spot("2022-05-10 10:00", "QX2BBB", "IO91WM", -2),
      spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -3)},
     {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -4),
      spot("2022-05-10 10:02", "QX1AAA", "IO91WM", -5),
      spot("2022-05-10 10:00", "QX2BBB", "IO91WM", -6)},
     {"2022-05-10 10:00 QX1AAA -3 -4 -1", "2022-05-10 10:00 QX2BBB -2 -6 -4",
      "2022-05-10 10:02 QX1AAA -1 -5 -4"},
     0,
     0},
    {"NoSpotsAtAll", {}, {}, {}, 0, 0},
};

class SimultaneousPairingTest : public testing::TestWithParam<PairingCase> { };

TEST_P(SimultaneousPairingTest, PairsTheSameReporterInTheSameSlot) {
    const PairingCase& c = GetParam();
    const ComparisonResult result = CompareSimultaneous(c.a, c.b, "JO59JW");
    EXPECT_EQ(pairTexts(result), c.pairs);
    EXPECT_EQ(result.all.pairs, static_cast<int>(c.pairs.size()));
    EXPECT_EQ(result.all.onlyA, c.onlyA);
    EXPECT_EQ(result.all.onlyB, c.onlyB);
    // Each unpaired spot is listed once, whichever side it belongs to.
    EXPECT_EQ(static_cast<int>(result.unpaired.size()), c.onlyA + c.onlyB);
    EXPECT_EQ(result.duplicateSpotsA, c.duplicatesA);
    EXPECT_EQ(result.duplicateSpotsB, c.duplicatesB);
    EXPECT_EQ(result.unreadSpotsA, c.unreadA);
}

INSTANTIATE_TEST_SUITE_P(Table, SimultaneousPairingTest, testing::ValuesIn(SimultaneousCases),
                         CaseName<PairingCase>);

struct AlternateCase {
    const char* name;
    // A single list for both signals: the minute of each spot decides whether it belongs to A or
    // to B.
    std::vector<ComparedSpot> spots;
    AlternateSlots slots;
    std::vector<std::string> pairs; ///< the A spot's time, as pairTexts writes them
    int onlyA;
    int onlyB;
    // Spots at minutes that belong to neither signal; they count in no other number.
    int offSlot = 0;
};

// The minute's remainder by 4 tells the signals apart: with A in 0, 4, 8 a remainder of 0 is A and
// 2 is B, and the other setting swaps them. B's spot must come two minutes after A's. So 10:02 and
// 10:04 pair only in the swapped setting, and 10:58 (58 leaves 2) pairs with 11:00 across the
// hour, whereas 23:58 and 00:00 lie on two dates and do not.
const AlternateCase AlternateCases[] = {
    {"BPairsWithATwoMinutesEarlier",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10),
      spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -6)},
     AlternateSlots::AInMinutesZeroFourEight,
     {"2022-05-10 10:00 QX7RPT -10 -6 4"},
     0,
     0},
    {"NotWithATwoMinutesLater",
     {spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -6),
      spot("2022-05-10 10:04", "QX7RPT", "IO91WM", -10)},
     AlternateSlots::AInMinutesZeroFourEight,
     {},
     1,
     1},
    {"SwappedSlots",
     {spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -6),
      spot("2022-05-10 10:04", "QX7RPT", "IO91WM", -10)},
     AlternateSlots::AInMinutesTwoSixTen,
     {"2022-05-10 10:02 QX7RPT -6 -10 -4"},
     0,
     0},
    {"AcrossTheHour",
     {spot("2022-05-10 10:58", "QX7RPT", "IO91WM", -6),
      spot("2022-05-10 11:00", "QX7RPT", "IO91WM", -3)},
     AlternateSlots::AInMinutesTwoSixTen,
     {"2022-05-10 10:58 QX7RPT -6 -3 3"},
     0,
     0},
    {"NotAcrossMidnight",
     {spot("2022-05-09 23:58", "QX7RPT", "IO91WM", -6),
      spot("2022-05-10 00:00", "QX7RPT", "IO91WM", -3)},
     AlternateSlots::AInMinutesTwoSixTen,
     {},
     1,
     1},
    {"OddMinutesBelongToNeither",
     {spot("2022-05-10 10:01", "QX7RPT", "IO91WM", -6),
      spot("2022-05-10 10:03", "QX7RPT", "IO91WM", -3)},
     AlternateSlots::AInMinutesZeroFourEight,
     {},
     0,
     0,
     2},
    {"OtherReporterDoesNotPair",
     {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10),
      spot("2022-05-10 10:02", "QX7RPS", "IO91WM", -6)},
     AlternateSlots::AInMinutesZeroFourEight,
     {},
     1,
     1},
};

class AlternatePairingTest : public testing::TestWithParam<AlternateCase> { };

TEST_P(AlternatePairingTest, PairsAcrossTwoMinutes) {
    const AlternateCase& c = GetParam();
    // Both sides carry the same power in these cases, so the differences come from the SNR alone.
    const ComparisonResult result = CompareAlternate(c.spots, "JO59JW", c.slots);
    EXPECT_EQ(pairTexts(result), c.pairs);
    EXPECT_EQ(result.all.onlyA, c.onlyA);
    EXPECT_EQ(result.all.onlyB, c.onlyB);
    EXPECT_EQ(result.offSlotSpots, c.offSlot);
}

INSTANTIATE_TEST_SUITE_P(Table, AlternatePairingTest, testing::ValuesIn(AlternateCases),
                         CaseName<AlternateCase>);

// --- Groups ---------------------------------------------------------------------------------

TEST(ComparisonGroupTest, PlacesFromALocator) {
    // A pair towards IO91WM, an unpaired A spot towards JO31, an unpaired B spot towards JO59,
    // a pair at A's own locator (no direction) and one off the earth (no place at all).
    const std::vector<ComparedSpot> a = {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10),
                                         spot("2022-05-10 11:00", "QX1SSW", "JO31", -10),
                                         spot("2022-05-10 12:00", "QX1OWN", "JO59JW", -10),
                                         spot("2022-05-10 12:00", "QX1OFF", "ZZ99ZZ", -10)};
    const std::vector<ComparedSpot> b = {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -7),
                                         spot("2022-05-10 13:00", "QX1S", "JO59", -10),
                                         spot("2022-05-10 12:00", "QX1OWN", "JO59JW", -11),
                                         spot("2022-05-10 12:00", "QX1OFF", "ZZ99ZZ", -12)};
    const ComparisonResult result = CompareSimultaneous(a, b, "JO59JW");

    // The pairs are those with QX7RPT, QX1OWN and QX1OFF. The one at 10:00 comes first in time, so
    // the next two lines can rely on index 0.
    ASSERT_EQ(result.pairs.size(), 3u);
    EXPECT_EQ(result.pairs[0].distanceKm, 1156);
    EXPECT_EQ(result.pairs[0].bearingDeg, 221);
    // The total takes in every pair, those without a direction or a place included.
    EXPECT_EQ(result.all.pairs, 3);
    EXPECT_EQ(result.all.onlyA, 1);
    EXPECT_EQ(result.all.onlyB, 1);

    EXPECT_EQ(result.sectors[SectorSw].pairs, 1);
    EXPECT_EQ(result.sectors[SectorSsw].onlyA, 1);
    EXPECT_EQ(result.sectors[SectorS].onlyB, 1);
    // Summed over all sectors, so a pair placed in a wrong sector shows up as well as one that is
    // missing.
    int sectorPairs = 0;
    for (const ComparisonGroup& group : result.sectors)
        sectorPairs += group.pairs;
    EXPECT_EQ(sectorPairs, 1) << "no sector for the own locator nor for a place off the earth";

    // The nearest band gathers all three kinds: the pair at 0 km, A's spot at 970 km and B's spot
    // at 52 km.
    EXPECT_EQ(result.bands[0].pairs, 1) << "the own locator, 0 km";
    EXPECT_EQ(result.bands[0].onlyA, 1);
    EXPECT_EQ(result.bands[0].onlyB, 1);
    EXPECT_EQ(result.bands[1].pairs, 1);
    // From -10 to -7 at equal power is 3.
    EXPECT_EQ(result.bands[1].medianDb, 3.0);

    EXPECT_EQ(result.hours[10].pairs, 1);
    EXPECT_EQ(result.hours[11].onlyA, 1);
    // Hours need no place, so the pair off the earth counts here beside the one at the own
    // locator.
    EXPECT_EQ(result.hours[12].pairs, 2);
    EXPECT_EQ(result.hours[13].onlyB, 1);
    EXPECT_TRUE(result.hours[9].empty());

    // Three reporters have pairs: an interval for all, none for hour 12 with two.
    EXPECT_EQ(result.all.reporters, 3);
    EXPECT_TRUE(result.all.ci95.has_value());
    EXPECT_FALSE(result.hours[12].ci95.has_value());
    // The two differences are -11 + 10 = -1 and -12 + 10 = -2, with the mean -1.5.
    EXPECT_EQ(result.hours[12].medianDb, -1.5);
    // An unpaired spot makes the sector non-empty but gives it no median.
    EXPECT_FALSE(result.sectors[SectorSsw].medianDb.has_value());
}

TEST(ComparisonGroupTest, ReporterRows) {
    // QX7RPT pairs at 10:00 and 10:02, and is left with 10:04 on A's side and 10:06 on B's. QX1SSW
    // appears in A's list alone.
    const std::vector<ComparedSpot> a = {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10),
                                         spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -10),
                                         spot("2022-05-10 10:04", "QX7RPT", "IO91WM", -10),
                                         spot("2022-05-10 10:00", "QX1SSW", "JO31", -10)};
    const std::vector<ComparedSpot> b = {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -7),
                                         spot("2022-05-10 10:02", "QX7RPT", "IO91WM", -8),
                                         spot("2022-05-10 10:06", "QX7RPT", "IO91WM", -8)};
    const ComparisonResult result = CompareSimultaneous(a, b, "JO59JW");
    // A reporter without a single pair still gets a row.
    ASSERT_EQ(result.reporters.size(), 2u);
    const ReporterComparison& ssw = result.reporters[0];
    EXPECT_EQ(ssw.reporter, "QX1SSW");
    EXPECT_EQ(ssw.locator, "JO31");
    EXPECT_EQ(ssw.distanceKm, 970);
    EXPECT_EQ(ssw.bearingDeg, 196);
    EXPECT_EQ(ssw.pairs, 0);
    EXPECT_FALSE(ssw.medianDb.has_value());
    EXPECT_EQ(ssw.onlyA, 1);
    const ReporterComparison& rpt = result.reporters[1];
    EXPECT_EQ(rpt.reporter, "QX7RPT");
    EXPECT_EQ(rpt.pairs, 2);
    // The differences are 3 and 2, so the median falls halfway between them.
    EXPECT_EQ(rpt.medianDb, 2.5);
    EXPECT_EQ(rpt.onlyA, 1);
    EXPECT_EQ(rpt.onlyB, 1);
}

TEST(ComparisonGroupTest, PowersNormaliseTheDifference) {
    // B reported 4 dB weaker at 6 dB less power: 2 dB stronger for the same power.
    const ComparisonResult result
        = CompareSimultaneous({spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -10, 37)},
                              {spot("2022-05-10 10:00", "QX7RPT", "IO91WM", -14, 31)}, "JO59JW");
    ASSERT_EQ(result.pairs.size(), 1u);
    // (-14 - 31) - (-10 - 37) = -45 + 47 = 2.
    EXPECT_EQ(result.pairs[0].differenceDb, 2);
}

// --- The common span ------------------------------------------------------------------------

TEST(CommonSpanTest, OnlyTheTimeBothListsSpan) {
    const std::vector<ComparedSpot> a = {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -1),
                                         spot("2022-05-10 11:00", "QX1AAA", "IO91WM", -1),
                                         spot("2022-05-10 12:00", "QX1AAA", "IO91WM", -1)};
    // Not in time order on purpose: the span must come from the earliest and latest stamps, not
    // from the first and last entries. A runs from 10:00 to 12:00 and B from 11:00 to 13:00, which
    // leaves 11:00 to 12:00 in common.
    const std::vector<ComparedSpot> b = {spot("2022-05-10 13:00", "QX1AAA", "IO91WM", -1),
                                         spot("2022-05-10 11:00", "QX1AAA", "IO91WM", -1),
                                         spot("2022-05-10 11:30", "QX1AAA", "IO91WM", -1)};
    ComparisonOptions options;
    options.commonSpanOnly = true;
    const ComparisonResult result = CompareSimultaneous(a, b, "JO59JW", options);
    ASSERT_TRUE(result.commonSpan.has_value());
    EXPECT_EQ(result.commonSpan->firstTimeStamp, "2022-05-10 11:00");
    EXPECT_EQ(result.commonSpan->lastTimeStamp, "2022-05-10 12:00");
    // A's 10:00 and B's 13:00 fall outside. They are counted here and nowhere else in the result.
    EXPECT_EQ(result.outsideSpanSpotsA, 1);
    EXPECT_EQ(result.outsideSpanSpotsB, 1);
    // Both ends of the span belong to it: 11:00 forms the pair and 12:00 stays as A's unpaired
    // spot, beside B's 11:30.
    EXPECT_EQ(result.all.pairs, 1);
    EXPECT_EQ(result.all.onlyA, 1);
    EXPECT_EQ(result.all.onlyB, 1);

    // Without the option every spot counts.
    const ComparisonResult whole = CompareSimultaneous(a, b, "JO59JW");
    EXPECT_FALSE(whole.commonSpan.has_value());
    // Now A's 10:00 and 12:00 are unpaired, and B's 11:30 and 13:00.
    EXPECT_EQ(whole.all.onlyA, 2);
    EXPECT_EQ(whole.all.onlyB, 2);
}

TEST(CommonSpanTest, NoOverlapComparesNothing) {
    ComparisonOptions options;
    options.commonSpanOnly = true;
    const ComparisonResult apart = CompareSimultaneous(
        {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -1)},
        {spot("2022-05-10 10:02", "QX1AAA", "IO91WM", -1)}, "JO59JW", options);
    // Each list spans a single moment, and the two do not meet, so there is no common span and
    // both spots lie outside it.
    EXPECT_FALSE(apart.commonSpan.has_value());
    EXPECT_TRUE(apart.all.empty());
    EXPECT_EQ(apart.outsideSpanSpotsA + apart.outsideSpanSpotsB, 2);
    // An empty list has no span of its own, so nothing can be common to both.
    const ComparisonResult oneEmpty = CompareSimultaneous(
        {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -1)}, {}, "JO59JW", options);
    EXPECT_FALSE(oneEmpty.commonSpan.has_value());
    EXPECT_TRUE(oneEmpty.all.empty());
}

// --- As text --------------------------------------------------------------------------------

struct DecibelCase {
    const char* name;
    double valueDb;
    const char* text;
};

// A negative zero, which compares equal to zero, must lose its sign in the text.
const DecibelCase DecibelCases[] = {
    {"Half", 2.5, "2.5"}, {"Whole", 3.0, "3.0"},         {"NegativeHalf", -0.5, "-0.5"},
    {"Zero", 0.0, "0.0"}, {"NegativeZero", -0.0, "0.0"}, {"Large", -1234.5, "-1234.5"},
};

class DecibelTextTest : public testing::TestWithParam<DecibelCase> { };

TEST_P(DecibelTextTest, OneDecimal) {
    EXPECT_EQ(DecibelText(GetParam().valueDb), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DecibelTextTest, testing::ValuesIn(DecibelCases),
                         CaseName<DecibelCase>);

TEST(ComparisonTextTest, TableLeavesEmptyGroupsOut) {
    // Four reporters share one time and place, and a fifth, in A's list alone, lies in another
    // sector, band and hour. The table thus shows rows with and without pairs for each kind of
    // group.
    const std::vector<ComparedSpot> a = {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -10),
                                         spot("2022-05-10 10:00", "QX1BBB", "IO91WM", -10),
                                         spot("2022-05-10 10:00", "QX1CCC", "IO91WM", -10),
                                         spot("2022-05-10 10:00", "QX1DDD", "IO91WM", -10),
                                         spot("2022-05-10 11:00", "QX1SSW", "JO31", -10)};
    const std::vector<ComparedSpot> b = {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -7),
                                         spot("2022-05-10 10:00", "QX1BBB", "IO91WM", -7),
                                         spot("2022-05-10 10:00", "QX1CCC", "IO91WM", -8),
                                         spot("2022-05-10 10:00", "QX1DDD", "IO91WM", -8)};
    const ComparisonResult result = CompareSimultaneous(a, b, "JO59JW");
    // Four pairs of d 3, 3, 2, 2: the median 2.5; the resamples' medians run from 2 to 3.
    EXPECT_EQ(ComparisonTableText(result),
              "group;pairs;reporters;median_db;ci95_low_db;ci95_high_db;only_a;only_b\n"
              "all;4;4;2.5;2.0;3.0;1;0\n"
              "SSW;0;0;;;;1;0\n"
              "SW;4;4;2.5;2.0;3.0;0;0\n"
              "0-1000 km;0;0;;;;1;0\n"
              "1000-3000 km;4;4;2.5;2.0;3.0;0;0\n"
              "10;4;4;2.5;2.0;3.0;0;0\n"
              "11;0;0;;;;1;0\n");
}

TEST(ComparisonTextTest, IntervalCellsEmptyBelowThreeReporters) {
    const ComparisonResult result
        = CompareSimultaneous({spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -10)},
                              {spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -9)}, "JO59JW");
    // One pair is enough for a median, but the interval needs three reporters. Its two cells stay
    // empty while their semicolons remain, so every row keeps eight columns.
    EXPECT_EQ(ComparisonTableText(result),
              "group;pairs;reporters;median_db;ci95_low_db;ci95_high_db;only_a;only_b\n"
              "all;1;1;1.0;;;0;0\n"
              "SW;1;1;1.0;;;0;0\n"
              "1000-3000 km;1;1;1.0;;;0;0\n"
              "10;1;1;1.0;;;0;0\n");
}

TEST(ComparisonTextTest, PairsInTimeOrderThenReporter) {
    // Given out of time order, so that the order of the output cannot come from the input. B runs
    // at 30 dBm against A's 37, which adds 7 to each plain SNR difference.
    const ComparisonResult result
        = CompareSimultaneous({spot("2022-05-10 10:02", "QX1AAA", "IO91WM", -10),
                               spot("2022-05-10 10:00", "QX2BBB", "JO31", 3),
                               spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -12)},
                              {spot("2022-05-10 10:02", "QX1AAA", "IO91WM", -9, 30),
                               spot("2022-05-10 10:00", "QX2BBB", "JO31", 1, 30),
                               spot("2022-05-10 10:00", "QX1AAA", "IO91WM", -20, 30)},
                              "JO59JW");
    // For the first row (-20 - 30) - (-12 - 37) = -1, for the second (1 - 30) - (3 - 37) = 5, for
    // the third (-9 - 30) - (-10 - 37) = 8. The row shows the SNRs and powers as reported; only
    // the last cell is corrected for power.
    EXPECT_EQ(ComparisonPairsText(result),
              "time;reporter;locator;distance_km;bearing_deg;snr_a_db;power_a_dbm;snr_b_db;"
              "power_b_dbm;diff_db\n"
              "2022-05-10 10:00;QX1AAA;IO91WM;1156;221;-12;37;-20;30;-1\n"
              "2022-05-10 10:00;QX2BBB;JO31;970;196;3;37;1;30;5\n"
              "2022-05-10 10:02;QX1AAA;IO91WM;1156;221;-10;37;-9;30;8\n");
}

TEST(ComparisonTextTest, GroupNames) {
    // A group with nothing set stands for all spots.
    ComparisonGroup group;
    EXPECT_EQ(ComparisonGroupName(group), "all");
    group.kind = ComparisonGroupKind::Sector;
    // What the index means depends on the kind: here a compass sector, below a distance band and
    // then an hour.
    group.index = 15;
    EXPECT_EQ(ComparisonGroupName(group), "NNW");
    group.kind = ComparisonGroupKind::Band;
    group.index = 3;
    EXPECT_EQ(ComparisonGroupName(group), "6000-10000 km");
    // The last band has no upper end, so its name takes another form.
    group.index = 4;
    EXPECT_EQ(ComparisonGroupName(group), "over 10000 km");
    group.kind = ComparisonGroupKind::Hour;
    // Hours are written with two digits, so 7 becomes "07".
    group.index = 7;
    EXPECT_EQ(ComparisonGroupName(group), "07");
}

// --- The generated antenna test, in the core alone ----------------------------------------

std::vector<ComparedSpot> fixtureSpots(std::string_view sender) {
    std::vector<ComparedSpot> spots;
    for (const std::string& line :
         ComparisonFixtureLines(FixtureSpotsOf(ComparisonFixtureSpots(), sender)))
        spots.push_back(*ReadComparedSpot(line));
    return spots;
}

TEST(GeneratedAntennaTest, SectorMediansRecoverTheTruth) {
    // The fixture holds both senders together; each call picks out one of them as one side of the
    // comparison.
    const ComparisonResult result = CompareSimultaneous(
        fixtureSpots("QX8AAA"), fixtureSpots("QX8BBB"), ComparisonFixtureLocator);
    for (int s = 0; s < CompassSectorCount; ++s) {
        SCOPED_TRACE(CompassSectorNames[s]);
        const ComparisonGroup& group = result.sectors[s];
        // Every sector must hold pairs, and from at least three reporters, or there would be no
        // interval to check.
        ASSERT_TRUE(group.medianDb.has_value());
        ASSERT_TRUE(group.ci95.has_value());
        // The difference the spots were generated with for this sector. It must lie within the
        // interval, ends included, and no more than 1 dB from the median.
        const double truth = TruthDifferenceDb(s);
        EXPECT_LE(group.ci95->lowDb, truth);
        EXPECT_GE(group.ci95->highDb, truth);
        EXPECT_NEAR(*group.medianDb, truth, 1.0);
    }
    // The same result on a second run, and on one thread or on five.
    for (const unsigned threads : {0u, 1u, 5u}) {
        SCOPED_TRACE(threads);
        ComparisonOptions options;
        // How the work is shared out must not change any result, so the random draws of a group
        // may not depend on which thread handles it or on what that thread did before.
        options.threads = threads;
        const ComparisonResult again = CompareSimultaneous(
            fixtureSpots("QX8AAA"), fixtureSpots("QX8BBB"), ComparisonFixtureLocator, options);
        // Comparing the tables covers the medians, intervals and counts of every non-empty group
        // at once.
        EXPECT_EQ(ComparisonTableText(again), ComparisonTableText(result));
    }
}

} // namespace
