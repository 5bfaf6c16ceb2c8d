// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include "VindroskVersion.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/AsciiText.h"
#include "text/CalendarDate.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Begins with a line break, so the hint stands on its own line below the message it is appended
// to.
constexpr std::string_view HelpHint = "\nTry 'vindrosk-cli --help' for more information.";
// Quoted in the messages for an unexpected argument and for an unrecognised option. It is plain
// text that nothing derives from the parser, so a new option has to be added here by hand.
constexpr std::string_view AcceptedOptions
    = "--server, --call, --band, --lines, --date, --page, --csv, --receiver, --make-map, "
      "--radius, --earth, --out, --source, --compare, --alternate, --alternate-swap, --pairs, "
      "--help, --version";

/// The words of --lines past the query page's numbers, which wspr.live alone answers, in the
/// order of WsprLiveLargeLimits.
constexpr std::array<std::string_view, 4> WsprLiveLinesWords = {"1000", "5000", "20000", "all"};
// limitPosition turns a word's index straight into a position past LimitItems, so word i must
// stand for large limit i. The assertion catches a differing length but not a differing order.
static_assert(WsprLiveLinesWords.size() == WsprLiveLargeLimits.size());

/// Options that take a value.
constexpr std::array<std::string_view, 11> ValueOptions
    = {"--server",   "--call",   "--band", "--lines",  "--date",   "--page",
       "--make-map", "--radius", "--out",  "--source", "--compare"};

/// The comparison's options that take no value.
constexpr std::array<std::string_view, 3> CompareFlagOptions
    = {"--alternate", "--alternate-swap", "--pairs"};

// Being noreturn, it lets bandPosition and limitPosition end in this call without returning a
// value. The exception carries the complete text, hint included.
[[noreturn]] void usageError(const std::string& message) {
    throw UsageError(message + std::string(HelpHint));
}

template <std::size_t N> std::string joined(const std::array<std::string_view, N>& items) {
    std::string text;
    for (const std::string_view item : items) {
        if (!text.empty())
            text += ", ";
        text += item;
    }
    return text;
}

// Gives the index in BandItems, the form in which the options hold the band. Letter case does not
// matter here, whereas the words of --lines must match exactly.
int bandPosition(std::string_view text) {
    for (std::size_t i = 0; i < BandItems.size(); ++i) {
        if (EqualIgnoringAsciiCase(text, BandItems[i]))
            return static_cast<int>(i);
    }
    usageError("unknown band '" + std::string(text) + "'; accepted: " + joined(BandItems));
}

// Positions run on from one list into the other: with n entries in LimitItems, "1000" becomes n
// and "all" becomes n + 3. The source must be final before this is called, since it decides
// whether the second list counts.
int limitPosition(std::string_view text, SpotSource source) {
    for (std::size_t i = 0; i < LimitItems.size(); ++i) {
        if (text == LimitItems[i])
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < WsprLiveLinesWords.size(); ++i) {
        if (text == WsprLiveLinesWords[i] && source == SpotSource::WsprLive)
            return static_cast<int>(LimitItems.size() + i);
    }
    // Both messages list the larger numbers; for the query page they are named as needing the
    // other source, so a user who typed 5000 learns how to get it.
    if (source == SpotSource::WsprLive)
        usageError("unknown number of lines '" + std::string(text)
                   + "'; accepted: " + joined(LimitItems) + ", " + joined(WsprLiveLinesWords));
    usageError("unknown number of lines '" + std::string(text)
               + "'; accepted: " + joined(LimitItems) + "; with --source wsprlive also "
               + joined(WsprLiveLinesWords));
}

/// "YYYY-MM-DD", a real Gregorian date from 1752-10-01 to 9999-12-31.
void parseDate(std::string_view text, CliOptions& options) {
    const std::optional<CalendarDate> date = ReadDateText(text);
    // The text must first read as a date and then lie in the range. The options are written only
    // after both tests, so a rejected date never leaves a half-changed one.
    if (!date || !IsChosenDateInRange(*date))
        usageError("invalid date '" + std::string(text)
                   + "'; expected a calendar date YYYY-MM-DD from 1752-10-01 to 9999-12-31");
    options.year = date->year;
    options.month = date->month;
    options.day = date->day;
}

/// Whole km from MinimumMapRadiusKm to MaximumMapRadiusKm, digits only.
double parseRadius(std::string_view text) {
    // Five digits at most: enough for the largest radius, and no overflow on a long number.
    int km = 0;
    // The length is tested before a digit is read, so km can reach 99999 at most. An empty text is
    // refused here too, as the loop would otherwise leave it as a valid 0.
    bool valid = !text.empty() && text.size() <= 5;
    for (std::size_t i = 0; valid && i < text.size(); ++i) {
        valid = IsAsciiDigit(text[i]);
        // Builds the number from the left: "3000" goes through 3, 30, 300 and 3000. A character
        // that is no digit is still added once, but the loop then stops and the test below rejects
        // the text without using km.
        km = km * 10 + (text[i] - '0');
    }
    if (!valid || km < MinimumMapRadiusKm || km > MaximumMapRadiusKm)
        usageError("invalid radius '" + std::string(text) + "'; expected whole km from "
                   + std::to_string(MinimumMapRadiusKm) + " to "
                   + std::to_string(MaximumMapRadiusKm) + ", or --earth for the whole earth");
    return km;
}

// Stores one value, called only for names that takesValue has accepted. A name listed in
// ValueOptions without a branch here would have its value dropped silently, so the two must be
// kept in step. An option given twice overwrites its earlier value.
void applyOption(std::string_view name, std::string_view value, CliOptions& options,
                 std::optional<std::string>& server, std::optional<std::string>& lines) {
    if (name == "--server") {
        // Kept as raw text: --source may still follow on the command line, and it decides which
        // default address applies when this stays empty.
        server = std::string(value);
    } else if (name == "--source") {
        const std::optional<SpotSource> source = SpotSourceOfWord(value);
        if (!source)
            usageError("unknown source '" + std::string(value) + "'; accepted: wsprnet, wsprlive");
        options.source = *source;
    } else if (name == "--call") {
        options.sender = value;
    } else if (name == "--band") {
        options.bandPosition = bandPosition(value);
    } else if (name == "--lines") {
        lines = std::string(value); // read once the source is known
    } else if (name == "--date") {
        parseDate(value, options);
    } else if (name == "--page") {
        options.pageFile = std::string(value);
    } else if (name == "--make-map") {
        options.makeMapLocator = std::string(value);
    } else if (name == "--out") {
        options.mapOutFile = std::string(value);
    } else if (name == "--radius") {
        options.mapRadiusKm = parseRadius(value);
    } else if (name == "--compare") {
        options.compareCall = std::string(value);
    }
}

/// Sets a flag of the comparison; false for another option.
bool applyCompareFlag(std::string_view name, CliOptions& options) {
    // Returning false tells the parser to go on looking for the name among the options with a
    // value; true means the argument is dealt with.
    if (std::find(CompareFlagOptions.begin(), CompareFlagOptions.end(), name)
        == CompareFlagOptions.end())
        return false;
    if (name == "--alternate")
        options.alternate = true;
    else if (name == "--alternate-swap")
        options.alternateSwap = true;
    else
        options.comparePairs = true;
    return true;
}

/// The comparison's own rules, once every option is read.
void checkCompareOptions(const CliOptions& options) {
    const bool alternate = options.alternate || options.alternateSwap;
    // The second signal comes either from another callsign or from the other slots of the same
    // callsign, so only one of the two can be asked for.
    if (options.compareCall && alternate)
        usageError("options '--compare' and '"
                   + std::string(options.alternate ? "--alternate" : "--alternate-swap")
                   + "' exclude each other");
    // Without a comparison there is nothing more to check, except that --pairs alone has nothing
    // to act on.
    if (!options.compareCall && !alternate) {
        if (options.comparePairs)
            usageError("option '--pairs' goes with '--compare CALL_B', '--alternate' or "
                       "'--alternate-swap'");
        return;
    }
    const std::string command = options.compareCall ? "--compare" : "--alternate";
    // From here on a comparison is certain. It has an output of its own, so the options that
    // choose another output or input are refused rather than ignored.
    if (options.csv)
        usageError("option '--csv' does not go with '" + command + "'");
    if (options.pageFile)
        usageError("option '--page' does not go with '" + command + "'");
    if (options.makeMapLocator)
        usageError("option '--make-map' does not go with '" + command + "'");
}

bool takesValue(std::string_view name) {
    for (const std::string_view option : ValueOptions) {
        if (name == option)
            return true;
    }
    return false;
}

} // namespace

// Works in two stages: the loop reads the arguments in any order, then the rules that depend on
// several options are checked once all are known. The first mistake found ends the parsing with a
// UsageError, so a caller never receives partly checked options.
CliOptions ParseCliOptions(const std::vector<std::string_view>& arguments) {
    CliOptions options;
    std::optional<std::string> server; // prepared once the source is known
    std::optional<std::string> lines; // likewise
    // This and the next flag record that the option was given, which the radius in the options
    // cannot tell, as --radius 3000 merely repeats the documented default.
    bool earth = false;
    bool radius = false;
    // Counts by index because an option may take the following argument as its value and step over
    // it.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help") {
            // Returns at once: later arguments are not read and the checks after the loop do not
            // run. An error in an earlier argument has already been thrown by then.
            options.help = true;
            return options;
        }
        if (argument == "--version") {
            options.version = true;
            return options;
        }
        // Refuses plain words, an empty argument and single-dash forms such as "-h" alike.
        if (!argument.starts_with("--"))
            usageError("unexpected argument '" + std::string(argument)
                       + "'; accepted options: " + std::string(AcceptedOptions));

        // Only the first "=" separates, so "--page=a=b" gives the name "--page" and the value
        // "a=b". Without one, find returns npos and substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--csv") {
            if (equals != std::string_view::npos)
                usageError("option '--csv' takes no value");
            options.csv = true;
            continue;
        }
        if (name == "--receiver") {
            if (equals != std::string_view::npos)
                usageError("option '--receiver' takes no value");
            options.side = SpotSide::Receiver;
            continue;
        }
        if (name == "--earth") {
            if (equals != std::string_view::npos)
                usageError("option '--earth' takes no value");
            earth = true;
            continue;
        }
        // The flag is set before the "=" is looked at. That does no harm, because the error thrown
        // for "--pairs=1" discards the options as a whole.
        if (applyCompareFlag(name, options)) {
            if (equals != std::string_view::npos)
                usageError("option '" + std::string(name) + "' takes no value");
            continue;
        }
        // Noted before the value is read, for the checks after the loop.
        radius = radius || name == "--radius";
        if (!takesValue(name))
            usageError("unrecognised option '" + std::string(name)
                       + "'; accepted options: " + std::string(AcceptedOptions));
        std::string_view value;
        // "--call=" counts as a value, an empty one; only the form without "=" goes on to the next
        // argument.
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else {
            if (i + 1 >= arguments.size())
                usageError("option '" + std::string(name) + "' needs a value");
            // The next argument is taken as it stands, even if it begins with "--": in "--call
            // --csv" the callsign becomes "--csv". The increment keeps the loop from reading it
            // again as an option.
            value = arguments[++i];
        }
        applyOption(name, value, options, server, lines);
    }
    if (lines)
        options.limitPosition = limitPosition(*lines, options.source);
    const std::string_view defaultServer = options.source == SpotSource::WsprLive
        ? DefaultWsprLiveBaseAddress
        : DefaultServerBaseAddress;
    std::string errorText;
    // The default address passes through the same preparation as one from the user, so
    // serverBaseAddress has one form whichever it came from. On false, errorText says why.
    if (!PrepareServerBaseAddress(server.value_or(std::string(defaultServer)),
                                  options.serverBaseAddress, errorText))
        usageError("option '--server': " + errorText);
    if (radius && earth)
        usageError("options '--radius' and '--earth' exclude each other");
    // Comes after the exclusion test, so it cannot overwrite a radius the user gave.
    if (earth)
        options.mapRadiusKm = EarthMapRadiusKm;
    // Together with the test for a missing --out below, this makes --make-map and --out stand or
    // fall together; --radius and --earth are extras that need both.
    if (options.mapOutFile && !options.makeMapLocator)
        usageError("option '--out' goes with '--make-map LOCATOR'");
    if ((radius || earth) && !options.makeMapLocator)
        usageError("option '" + std::string(radius ? "--radius" : "--earth")
                   + "' goes with '--make-map LOCATOR'");
    if (options.makeMapLocator && !options.mapOutFile)
        usageError("option '--make-map' needs '--out FILE'");
    // Making a map writes a picture and no spot lines, so the options that shape the lines or the
    // question are refused beside it.
    if (options.csv && options.makeMapLocator)
        usageError("option '--csv' does not go with '--make-map'");
    if (options.side == SpotSide::Receiver && options.makeMapLocator)
        usageError("option '--receiver' does not go with '--make-map'");
    // The date rule belongs to this source alone. It is checked on the question the fetch would
    // use, which needs the limit position set above, and its error is turned into a UsageError so
    // that it ends with the same hint.
    if (options.source == SpotSource::WsprLive) {
        try {
            CheckWsprLiveDate(WsprLiveQuestionOf(options).dateText);
        } catch (const WsprLiveQueryError& error) {
            usageError(error.what());
        }
    }
    // Runs last, so a mistake in the general or map options is reported before one about the
    // comparison.
    checkCompareOptions(options);
    return options;
}

WsprLiveQuestion WsprLiveQuestionOf(const CliOptions& options) {
    WsprLiveQuestion question;
    // The receiver's question asks for the callsign as the reporter, any sender.
    (options.side == SpotSide::Receiver ? question.reporter : question.sender) = options.sender;
    question.bandPosition = options.bandPosition;
    question.limitPosition = options.limitPosition;
    // The date goes in as text made from the three numbers, which for a date read by parseDate
    // were checked there; the source's own limits are applied by CheckWsprLiveDate.
    question.dateText = DateText(options.year, options.month, options.day);
    return question;
}

std::string CliUsageText() {
    // Item lists wrapped under the option column, within 80 columns.
    const auto itemLines = [](const auto& items) {
        constexpr std::size_t indent = 20;
        // The last column an item may reach, one short of 80.
        constexpr std::size_t width = 79;
        std::string text(indent, ' ');
        std::size_t column = indent;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The comma belongs to its item and is measured with it, so it never starts a line;
            // the last item has none.
            const std::string item = std::string(items[i]) + (i + 1 < items.size() ? "," : "");
            // The 1 is the space before the item. At column 70 the text "160m," ends at 76 and
            // stays; at column 75 it would end at 81 and wraps. The test for column > indent keeps
            // the first item of a line in place, so an item too long for the line cannot leave an
            // empty line before it.
            if (column > indent && column + 1 + item.size() > width) {
                text += "\n" + std::string(indent, ' ');
                column = indent;
            } else if (column > indent) {
                text += ' ';
                ++column;
            }
            text += item;
            column += item.size();
        }
        return text + "\n";
    };

    std::string text
        = "Usage: vindrosk-cli [OPTION]...\n"
          "   or: vindrosk-cli --compare CALL_B | --alternate | --alternate-swap [OPTION]...\n"
          "Fetch the WSPR spots of one transmitting callsign and date from the spot\n"
          "database and write one analysis line per spot to standard output:\n"
          "time;reporter;locator;SNR dB;power dBm;distance km;bearing degrees\n"
          "(with --receiver: the transmitters the callsign heard, from the receiver).\n"
          "\n"
          "  --source SOURCE   where the spots come from (default wsprnet):\n"
          "                    wsprnet, the spot database's query page (the latest\n"
          "                    spots), or wsprlive, the wspr.live database (any date)\n"
          "  --server URL      the source's server base address, scheme and host\n"
          "                    (default ";
    // The addresses and the item lists come from the constants the parser uses and follow them.
    // Defaults such as 80m, 100 and 2022-05-10 are typed into the text and have to be changed by
    // hand.
    text += DefaultServerBaseAddress;
    text += " for wsprnet,\n                    ";
    text += DefaultWsprLiveBaseAddress;
    text += " for wsprlive)\n"
            "  --call TEXT       transmitting callsign (default QX9ZZQ)\n"
            "  --receiver        take the callsign as the receiving station (the reporter):\n"
            "                    one line per transmitter heard, distance and bearing\n"
            "                    from the receiver's locator\n"
            "  --band BAND       band (default 80m), one of:\n";
    text += itemLines(BandItems);
    text += "  --lines N         number of log lines asked for (default 100), one of:\n";
    text += itemLines(LimitItems);
    text += "                    with --source wsprlive also 1000, 5000, 20000 or all\n"
            "                    (the whole day, up to 1000000 spots)\n";
    text += "  --date YYYY-MM-DD keep the spots of this date (default 2022-05-10)\n"
            "  --page FILE       read the page (for wsprlive: the answer) from FILE instead\n"
            "                    of fetching it\n"
            "  --csv             write the lines as CSV: a header line naming the fields,\n"
            "                    then the lines\n"
            "  --make-map LOCATOR [--radius KM | --earth] --out FILE\n"
            "                    write the background map picture for LOCATOR to FILE,\n"
            "                    KM (100 to 20015, default 3000) at half its width, or\n"
            "                    the whole earth with the antipode on the rim\n"
            "  --compare CALL_B  compare signal B of CALL_B with signal A of --call, spot by\n"
            "                    spot: the same reporter in the same slot; write per group\n"
            "                    (all, sectors, distance bands, UTC hours) the pairs,\n"
            "                    reporters, median B - A of the power-normalised SNR (dB),\n"
            "                    its 95 % interval, and the spots without a partner\n"
            "  --alternate       compare the two antennas of --call switched on alternate\n"
            "                    slots: A at minutes 0, 4, 8, ..., B two minutes later\n"
            "  --alternate-swap  the same with A at minutes 2, 6, 10, ...\n"
            "  --pairs           with --compare or --alternate: write the pairs instead\n"
            "  --help            display this help and exit\n"
            "  --version         output version information and exit\n"
            "\n"
            "Exit status: 0 on success, 1 when the fetch, the page file or the analysis\n"
            "fails, 2 for a usage error.\n";
    return text;
}

std::string CliVersionText() {
    // The pieces are joined at compile time as adjacent literals, so both macros must expand to
    // string literals; a constant variable would not compile here.
    return "vindrosk-cli (Vindrosk) " VINDROSK_VERSION "\n" VINDROSK_VERSION_NOTICE;
}
