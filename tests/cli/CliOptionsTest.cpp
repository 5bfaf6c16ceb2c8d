// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"
#include "retrieval/WsprLiveQuery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string_view>;

// Feeds argument lists, without the program's name, to the command line parser and checks the
// options it returns or the usage error it throws. Band and number of lines come back as positions
// in the item lists, so the tests look the text up or compare the index. Several rules depend on
// more than one option, such as the source with the server address and the number of lines, and
// are tried in both orders to show that they are settled after the last argument is read. Two
// tables hold the refused inputs and the accepted dates at the edges of the calendar rules.
TEST(CliOptionsParse, DefaultsAreStartValues) {
    const CliOptions options = ParseCliOptions({});
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.version);
    EXPECT_EQ(options.serverBaseAddress, DefaultServerBaseAddress);
    EXPECT_EQ(options.sender, "QX9ZZQ");
    EXPECT_EQ(BandItems[options.bandPosition], "80m");
    EXPECT_EQ(LimitItems[options.limitPosition], "100");
    EXPECT_EQ(options.year, 2022);
    EXPECT_EQ(options.month, 5);
    EXPECT_EQ(options.day, 10);
    // The page file and the map locator are optional values; unset is different from an empty
    // text.
    EXPECT_FALSE(options.pageFile);
    EXPECT_FALSE(options.makeMapLocator);
    EXPECT_FALSE(options.csv);
}

TEST(CliOptionsParse, CsvIsAFlag) {
    const CliOptions options = ParseCliOptions({"--csv", "--band", "40m"});
    EXPECT_TRUE(options.csv);
    EXPECT_EQ(BandItems[options.bandPosition], "40m");
}

// Mixes the two ways of giving a value, as the next argument and after an equals sign; both must
// work for the same command line.
TEST(CliOptionsParse, TakesEveryOption) {
    const CliOptions options
        = ParseCliOptions({"--server", "http://127.0.0.1:9", "--call=QX9ZZQ/P", "--band", "All",
                           "--lines=500", "--date", "2024-02-29", "--page", "page.html"});
    EXPECT_EQ(options.serverBaseAddress, "http://127.0.0.1:9");
    EXPECT_EQ(options.sender, "QX9ZZQ/P");
    EXPECT_EQ(options.bandPosition, 0);
    // Counted from 0 in the list 25, 50, 75, 100, 150, 200, 250, 500, so 500 is position 7.
    EXPECT_EQ(options.limitPosition, 7);
    EXPECT_EQ(options.year, 2024);
    EXPECT_EQ(options.month, 2);
    EXPECT_EQ(options.day, 29);
    EXPECT_EQ(options.pageFile, "page.html");
}

// A value given as "--call=" is an empty sender and does not fall back to the start value. The
// server address loses its slash at the end already while parsing.
TEST(CliOptionsParse, LaterValueWinsAndEmptyValuesStay) {
    const CliOptions options
        = ParseCliOptions({"--band", "40m", "--band=20m", "--call=", "--server=http://h/"});
    EXPECT_EQ(BandItems[options.bandPosition], "20m");
    EXPECT_EQ(options.sender, "");
    EXPECT_EQ(options.serverBaseAddress, "http://h");
}

// wspr.live takes the larger numbers and the whole day, before or after --source; every
// number of the query page stays where it was.
TEST(CliOptionsParse, WsprLiveLinesGoBeyondTheQueryPage) {
    const struct {
        const char* name;
        Arguments arguments;
        // The number asked of wspr.live, which WsprLiveLimit works out from the position.
        int limit;
    } cases[] = {
        {"FiveHundred", {"--source", "wsprlive", "--lines", "500"}, 500},
        {"Thousand", {"--source", "wsprlive", "--lines", "1000"}, 1000},
        {"FiveThousand", {"--lines=5000", "--source=wsprlive"}, 5000},
        {"TwentyThousand", {"--source", "wsprlive", "--lines", "20000"}, 20000},
        {"WholeDay", {"--lines", "all", "--source", "wsprlive"}, WsprLiveWholeDayLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOptions options = ParseCliOptions(c.arguments);
        EXPECT_EQ(WsprLiveLimit(options.limitPosition), c.limit);
    }
    // Checks the position as well, since the limit alone would not show that "all" has an entry of
    // its own.
    EXPECT_EQ(ParseCliOptions({"--source", "wsprlive", "--lines", "all"}).limitPosition,
              WsprLiveWholeDayPosition);
}

TEST(CliOptionsParse, ReceiverIsAFlagOffByDefault) {
    EXPECT_EQ(ParseCliOptions({}).side, SpotSide::Transmitter);
    EXPECT_EQ(ParseCliOptions({"--receiver", "--call", "QX7RPT"}).side, SpotSide::Receiver);
}

// --server names the chosen source's base; without it the base is the source's default.
TEST(CliOptionsParse, ServerFollowsTheSource) {
    const struct {
        const char* name;
        Arguments arguments;
        SpotSource source;
        std::string_view server;
    } cases[] = {
        {"Default", {}, SpotSource::WsprNet, DefaultServerBaseAddress},
        {"WsprNet", {"--source", "wsprnet"}, SpotSource::WsprNet, DefaultServerBaseAddress},
        {"WsprLive", {"--source=wsprlive"}, SpotSource::WsprLive, DefaultWsprLiveBaseAddress},
        {"ServerBeforeSource",
         {"--server", "http://h:8123/", "--source", "wsprlive"},
         SpotSource::WsprLive,
         "http://h:8123"},
        {"ServerAfterSource",
         {"--source", "wsprlive", "--server", "http://h:8123"},
         SpotSource::WsprLive,
         "http://h:8123"},
        {"LastSourceWins",
         {"--source", "wsprlive", "--source", "wsprnet"},
         SpotSource::WsprNet,
         DefaultServerBaseAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOptions options = ParseCliOptions(c.arguments);
        EXPECT_EQ(options.source, c.source);
        EXPECT_EQ(options.serverBaseAddress, c.server);
    }
}

// The position follows the order All, LF, MF, 160m and so on down to 4m: "160M" is 3 and "4m", the
// last, is 14.
TEST(CliOptionsParse, BandMatchesWithoutCase) {
    EXPECT_EQ(ParseCliOptions({"--band", "all"}).bandPosition, 0);
    EXPECT_EQ(ParseCliOptions({"--band", "160M"}).bandPosition, 3);
    EXPECT_EQ(ParseCliOptions({"--band", "4m"}).bandPosition, 14);
}

// What follows --help or --version is not looked at: an unknown option or a band "x" there would
// otherwise be a usage error.
TEST(CliOptionsParse, HelpAndVersionStopParsing) {
    EXPECT_TRUE(ParseCliOptions({"--help", "--no-such-option"}).help);
    EXPECT_TRUE(ParseCliOptions({"--band", "40m", "--version", "--band", "x"}).version);
}

TEST(CliOptionsParse, MakeMapWithOut) {
    const CliOptions options = ParseCliOptions({"--make-map", "JO59JW", "--out", "map.bmp"});
    EXPECT_EQ(options.makeMapLocator, "JO59JW");
    EXPECT_EQ(options.mapOutFile, "map.bmp");
}

TEST(CliOptionsParse, MapRadius) {
    const struct {
        const char* name;
        Arguments arguments;
        // Empty when neither --radius nor --earth is given, which the caller can tell from any
        // radius asked for.
        std::optional<double> radiusKm;
    } cases[] = {
        {"NoneGiven", {}, std::nullopt},
        {"Radius", {"--radius", "10000"}, 10000.0},
        {"RadiusAfterEquals", {"--radius=6000"}, 6000.0},
        {"SmallestRadius", {"--radius", "100"}, 100.0},
        {"LargestRadius", {"--radius", "20015"}, 20015.0},
        {"LaterRadiusWins", {"--radius", "6000", "--radius", "3000"}, 3000.0},
        {"WholeEarth", {"--earth"}, EarthMapRadiusKm},
        {"WholeEarthAfterOut", {"--out", "map.bmp", "--earth"}, EarthMapRadiusKm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is added to a complete map command, because a radius without --make-map is
        // refused. The options may follow --out.
        Arguments arguments = {"--make-map", "JO59JW", "--out", "map.bmp"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliOptions options = ParseCliOptions(arguments);
        EXPECT_EQ(options.mapRadiusKm, c.radiusKm);
        EXPECT_EQ(options.makeMapLocator, "JO59JW");
    }
}

// One refused command line and a part of the message it must give.
struct UsageCase {
    const char* name;
    Arguments arguments;
    const char* messagePart; // the message names the accepted values
};

// The limits are tried one step outside: radius 99 and 20016, date 1752-09-30. 1900 is no leap
// year, as a century must be divisible by 400. "-6000" after --radius is taken as its value and
// refused as a radius, not as an unknown option. "--radius=" has an empty value and fails as a
// radius, while --radius as the last argument fails for want of a value. Source names and "all"
// must be in small letters, unlike bands.
const UsageCase usageCases[] = {
    {"UnknownOption", {"--colour", "red"}, "accepted options: --server, --call"},
    {"UnknownOptionWithValue", {"--colour=red"}, "unrecognised option '--colour'"},
    {"PositionalArgument", {"QX9ZZQ"}, "unexpected argument 'QX9ZZQ'"},
    {"ShortOption", {"-b", "40m"}, "unexpected argument '-b'"},
    {"MissingValue", {"--band"}, "option '--band' needs a value"},
    {"BandNotInList",
     {"--band", "11m"},
     "accepted: All, LF, MF, 160m, 80m, 60m, 40m, 30m, 20m, 17m, 15m, 12m, 10m, 6m, 4m"},
    {"BandWithoutUnit", {"--band", "80"}, "unknown band '80'"},
    {"LinesNotInList", {"--lines", "99"}, "accepted: 25, 50, 75, 100, 150, 200, 250, 500"},
    {"LinesWithLeadingZero", {"--lines", "0100"}, "unknown number of lines '0100'"},
    // The larger numbers are wspr.live's alone; the query page answers 500 at most.
    {"LinesThousandFromWsprNet",
     {"--lines", "1000"},
     "unknown number of lines '1000'; accepted: 25, 50, 75, 100, 150, 200, 250, 500; with "
     "--source wsprlive also 1000, 5000, 20000, all"},
    {"LinesAllFromWsprNet", {"--source", "wsprnet", "--lines", "all"}, "lines 'all'"},
    {"LinesAllBeforeWsprNet", {"--lines", "all", "--source", "wsprnet"}, "lines 'all'"},
    {"LinesNotInWsprLiveList",
     {"--source", "wsprlive", "--lines", "2000"},
     "unknown number of lines '2000'; accepted: 25, 50, 75, 100, 150, 200, 250, 500, 1000, "
     "5000, 20000, all"},
    {"LinesAllInCapitals", {"--source", "wsprlive", "--lines", "ALL"}, "lines 'ALL'"},
    {"ReceiverWithValue", {"--receiver=yes"}, "option '--receiver' takes no value"},
    {"ReceiverWithMakeMap",
     {"--receiver", "--make-map", "JO59JW", "--out", "m.bmp"},
     "option '--receiver' does not go with '--make-map'"},
    {"DateMalformed", {"--date", "10.05.2022"}, "YYYY-MM-DD from 1752-10-01 to 9999-12-31"},
    {"DateShortMonth", {"--date", "2022-5-10"}, "invalid date '2022-5-10'"},
    {"DateSignInMonth", {"--date", "2022-+5-10"}, "invalid date"},
    {"DateMonthThirteen", {"--date", "2022-13-01"}, "invalid date"},
    {"DateMonthZero", {"--date", "2022-00-10"}, "invalid date"},
    {"DateDayZero", {"--date", "2022-05-00"}, "invalid date"},
    {"DateApril31", {"--date", "2022-04-31"}, "invalid date"},
    {"DateFebruary29NotLeap", {"--date", "2023-02-29"}, "invalid date"},
    {"DateFebruary29Century", {"--date", "1900-02-29"}, "invalid date"},
    {"DateBeforeRange", {"--date", "1752-09-30"}, "invalid date"},
    {"DateTrailingText", {"--date", "2022-05-10x"}, "invalid date"},
    {"OutWithoutMakeMap", {"--out", "map.bmp"}, "'--out' goes with '--make-map LOCATOR'"},
    {"MakeMapWithoutOut", {"--make-map", "JO59JW"}, "'--make-map' needs '--out FILE'"},
    {"UnknownSource",
     {"--source", "pskreporter"},
     "unknown source 'pskreporter'; accepted: wsprnet, wsprlive"},
    {"SourceInCapitals", {"--source", "WSPRNET"}, "unknown source 'WSPRNET'"},
    {"ServerEmpty",
     {"--server="},
     "option '--server': Invalid address: the server address is empty"},
    {"ServerOnlySlash", {"--server", "/"}, "Invalid address: the server address is empty"},
    {"ServerWithQuery",
     {"--server", "http://h/?x=1"},
     "Invalid address: \"http://h/?x=1\" holds a query"},
    {"ServerWithFragment",
     {"--source", "wsprlive", "--server", "http://h#f"},
     "Invalid address: \"http://h#f\" holds a fragment"},
    {"CsvWithValue", {"--csv=yes"}, "option '--csv' takes no value"},
    {"CsvWithMakeMap",
     {"--csv", "--make-map", "JO59JW", "--out", "map.bmp"},
     "'--csv' does not go with '--make-map'"},
    {"RadiusWithoutMakeMap", {"--radius", "6000"}, "'--radius' goes with '--make-map LOCATOR'"},
    {"EarthWithoutMakeMap", {"--earth"}, "'--earth' goes with '--make-map LOCATOR'"},
    {"RadiusAndEarth",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "6000", "--earth"},
     "options '--radius' and '--earth' exclude each other"},
    {"EarthWithValue",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--earth=yes"},
     "option '--earth' takes no value"},
    {"RadiusMissingValue",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius"},
     "option '--radius' needs a value"},
    {"RadiusTooSmall",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "99"},
     "invalid radius '99'; expected whole km from 100 to 20015, or --earth for the whole earth"},
    {"RadiusBeyondTheAntipode",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "20016"},
     "invalid radius '20016'"},
    {"RadiusWithUnit",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "6000km"},
     "invalid radius '6000km'"},
    {"RadiusWithFraction",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "6000.5"},
     "invalid radius '6000.5'"},
    {"RadiusNegative",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "-6000"},
     "invalid radius '-6000'"},
    {"RadiusEmpty", {"--make-map", "JO59JW", "--out", "m.bmp", "--radius="}, "invalid radius ''"},
    {"RadiusHuge",
     {"--make-map", "JO59JW", "--out", "m.bmp", "--radius", "99999999999999999999"},
     "invalid radius '99999999999999999999'"},
};

class CliOptionsUsage : public testing::TestWithParam<UsageCase> { };

// Any other exception type escapes the catch and fails the test as well, so a refused command line
// has to end in a UsageError.
TEST_P(CliOptionsUsage, FailsNamingAccepted) {
    try {
        (void)ParseCliOptions(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        // Looks for a part of the message, so the text around it may change without touching the
        // table. The full message is printed when the part is not found.
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos)
            << error.what();
    }
}

// The prefix "Table" serves the date suite below too; the two do not clash, because the suite's
// name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Table, CliOptionsUsage, testing::ValuesIn(usageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A date as typed and the three numbers it must be split into.
struct DateCase {
    const char* name;
    const char* text;
    int year;
    int month;
    int day;
};

// The counterpart to the refused dates above: the first and last day of the range belong to it,
// 2000 is a leap year because 400 divides it, and April has its 30th but not its 31st.
const DateCase dateCases[] = {
    {"FirstAccepted", "1752-10-01", 1752, 10, 1}, {"LastAccepted", "9999-12-31", 9999, 12, 31},
    {"LeapDay2000", "2000-02-29", 2000, 2, 29},   {"LeapDay2024", "2024-02-29", 2024, 2, 29},
    {"EndOfApril", "2022-04-30", 2022, 4, 30},
};

class CliOptionsDate : public testing::TestWithParam<DateCase> { };

// Year, month and day are checked one by one, so a swap of month and day shows up in cases such as
// 2022-04-30.
TEST_P(CliOptionsDate, IsAccepted) {
    const DateCase& c = GetParam();
    const CliOptions options = ParseCliOptions({"--date", c.text});
    EXPECT_EQ(options.year, c.year);
    EXPECT_EQ(options.month, c.month);
    EXPECT_EQ(options.day, c.day);
}

INSTANTIATE_TEST_SUITE_P(Table, CliOptionsDate, testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliOptionsText, VersionFirstLine) {
    const std::string text = CliVersionText();
    // Takes the text up to the first line end, or all of it if there is none. The version number
    // is written out here, so a new version needs this line changed as well.
    EXPECT_EQ(text.substr(0, text.find('\n')), "vindrosk-cli (Vindrosk) 0.5.0");
}

} // namespace
