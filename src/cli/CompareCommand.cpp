// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CompareCommand.h"

#include "analysis/ComparisonCsv.h"
#include "analysis/SignalComparison.h"
#include "analysis/SpotPagePipeline.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"

#include <exception>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view NotePrefix = "vindrosk-cli: note: ";

/// The spots of one callsign, as the log command would list them.
struct FetchedSignal {
    // One entry for each analysis line ReadComparedSpot could read, in the order the analysis gave
    // them.
    std::vector<ComparedSpot> spots;
    std::string locator; ///< the transmitter's locator of the last row, as the window shows it
    // Counted before unreadable lines are dropped, because RunCompareCommand holds it against the
    // --lines limit to tell whether the answer was cut.
    std::size_t rows = 0; ///< the spot rows the answer held for the date
    int unreadLines = 0; ///< analysis lines the comparison cannot read
};

/// Fetches and analyses one callsign's spots through the page's pipeline, as the log command
/// does; false with the message when the fetch fails.
/// @throws ConversionError as the analysis of a spot row.
bool fetchSignal(const CliOptions& options, const std::string& callsign,
                 const HttpFetchOptions& fetchOptions, FetchedSignal& fetched,
                 std::string& errorText) {
    // The options carry the callsign of --call, while this fetch may be for the one of --compare,
    // so the sender is replaced. Date, band and number of lines stay the same for both signals.
    WsprLiveQuestion question = WsprLiveQuestionOf(options);
    question.sender = callsign;
    SpotPagePipeline page(question.dateText, SpotPagePipeline::Keep{false, true});
    if (options.source == SpotSource::WsprLive) {
        WsprLiveAnswer answer;
        if (!FetchWsprLiveAnswer(BuildWsprLiveQueryAddress(options.serverBaseAddress, question),
                                 question, answer, errorText, fetchOptions))
            return false;
        // Only the extracted rows are read from here on, so the raw answer is let go before the
        // analysis.
        answer.body = {};
        page.analyseSpotRows(std::move(answer.spotRows));
    } else {
        const std::string address = BuildQueryAddress(
            options.serverBaseAddress, options.bandPosition, options.limitPosition, callsign, "");
        std::string body;
        if (!HttpGetPage(address, body, errorText, fetchOptions))
            return false;
        // The query page arrives as a whole page, so a body without a spot table shows only after
        // the analysis. It is reported as a failed fetch rather than as a callsign without spots.
        page.analyseWholePage(body);
        if (page.lacksSpotTable()) {
            errorText = NoSpotTableMessage;
            return false;
        }
    }
    // The pipeline keeps an exception of the analysis instead of letting it out. Rethrown here, it
    // passes by the false return and ends in the catch of RunCompareCommand, so its message does
    // not name the callsign.
    if (page.failed())
        std::rethrow_exception(page.failureException());
    fetched.rows = page.spotRows().size();
    fetched.locator = page.transmitterLocator().value_or(std::string());
    for (const std::string& line : page.analysisLines()) {
        std::optional<ComparedSpot> spot = ReadComparedSpot(line);
        // A line that cannot be read does not end the comparison; it is counted and later reported
        // in a note.
        if (spot)
            fetched.spots.push_back(std::move(*spot));
        else
            ++fetched.unreadLines;
    }
    return true;
}

// Writes each note as one whole line with the program's prefix. It does not flush;
// RunCompareCommand or fail does that at the end. The output is held by reference and must outlive
// this object.
class Notes {
public:
    explicit Notes(TextOutput& err) : err(err) { }
    void add(const std::string& text) {
        std::string line(NotePrefix);
        line += text;
        line += '\n';
        err.write(line);
    }

private:
    TextOutput& err;
};

std::string spotsLeftOut(int count, const std::string& why) {
    return std::to_string(count) + (count == 1 ? " spot " : " spots ") + why;
}

// Sends what out still holds before the message, so that the output comes ahead of it. The results
// of both flushes are dropped, since the command has already failed, and the returned 1 is passed
// on as the command's result.
int fail(TextOutput& out, TextOutput& err, std::string_view message) {
    (void)out.flush();
    std::string line(ProgramName);
    line += message;
    line += '\n';
    err.write(line);
    (void)err.flush();
    return 1;
}

} // namespace

int RunCompareCommand(const CliOptions& options, TextOutput& out, TextOutput& err,
                      const HttpFetchOptions& fetchOptions) {
    Notes notes(err);
    try {
        // Taken from the missing --compare callsign, so --alternate-swap alone also leads here.
        // Only one callsign is then fetched and b stays empty, adding nothing to the counts below.
        const bool alternate = !options.compareCall;
        FetchedSignal a;
        FetchedSignal b;
        std::string errorText;
        if (!fetchSignal(options, options.sender, fetchOptions, a, errorText))
            return fail(out, err, "the spots of " + options.sender + ": " + errorText);
        // The test of alternate must come first: compareCall holds no value in that case and may
        // not be dereferenced.
        if (!alternate && !fetchSignal(options, *options.compareCall, fetchOptions, b, errorText))
            return fail(out, err, "the spots of " + *options.compareCall + ": " + errorText);

        ComparisonOptions comparison;
        ComparisonResult result;
        bool cutAtLimit = false;
        if (alternate) {
            result
                = CompareAlternate(a.spots, a.locator,
                                   options.alternateSwap ? AlternateSlots::AInMinutesTwoSixTen
                                                         : AlternateSlots::AInMinutesZeroFourEight,
                                   comparison);
        } else {
            // The query page holds the newest spots of a callsign, whatever their date; wspr.live
            // the newest of the date, so its answers are cut only when one reached the limit.
            const auto limit = static_cast<std::size_t>(WsprLiveLimit(options.limitPosition));
            // One full answer is enough. With a limit of 1000, answers of 1000 and 400 rows count
            // as cut, while 999 and 400 do not and are compared over the whole date.
            cutAtLimit
                = options.source == SpotSource::WsprLive && (a.rows >= limit || b.rows >= limit);
            comparison.commonSpanOnly = options.source == SpotSource::WsprNet || cutAtLimit;
            result = CompareSimultaneous(a.spots, b.spots, a.locator, comparison);
        }

        if (comparison.commonSpanOnly) {
            const std::string answers = cutAtLimit
                ? "wspr.live's answers, one of which holds as many spots as --lines asks for,"
                : "the query page's answers";
            // No common span is not a failure: the note says so, and the result without pairs is
            // still written with return value 0.
            if (result.commonSpan)
                notes.add(answers + " overlap only from " + result.commonSpan->firstTimeStamp
                          + " to " + result.commonSpan->lastTimeStamp
                          + "; the comparison covers that time");
            else
                notes.add(answers + " do not overlap in time; the comparison covers no spot");
        }
        // Joins the lines fetchSignal could not read with the spots the comparison itself could
        // not use. For example, 2 and 1 unread lines with 0 and 3 unread spots give one note about
        // 6 spots.
        const int unread
            = a.unreadLines + b.unreadLines + result.unreadSpotsA + result.unreadSpotsB;
        if (unread > 0)
            notes.add(spotsLeftOut(unread, "without a time of day or a whole power left out"));
        if (result.offSlotSpots > 0)
            notes.add(spotsLeftOut(result.offSlotSpots,
                                   "at odd minutes, in neither signal's slots, left out"));

        // Nothing is written to out before this point, so a failed fetch or analysis leaves it
        // empty. The flush decides the return value, since a write error may show only there; a
        // failed flush of the notes does not change it.
        out.write(options.comparePairs ? ComparisonPairsText(result) : ComparisonTableText(result));
        if (!out.flush())
            return fail(out, err, "cannot write to standard output");
        (void)err.flush();
        return 0;
    } catch (const std::exception& error) {
        return fail(out, err, error.what());
    }
}
