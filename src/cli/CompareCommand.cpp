// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CompareCommand.h"

#include "analysis/ComparisonCsv.h"
#include "analysis/SignalFetch.h"

#include <exception>
#include <string>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view NotePrefix = "vindrosk-cli: note: ";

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
        const bool alternate = !options.compareCall;
        SignalQuestion asked{options.source, options.serverBaseAddress,
                             WsprLiveQuestionOf(options)};
        FetchedSignal a;
        FetchedSignal b;
        std::string errorText;
        if (!FetchSignal(asked, options.sender, fetchOptions, a, errorText))
            return fail(out, err, "the spots of " + options.sender + ": " + errorText);
        if (!alternate && !FetchSignal(asked, *options.compareCall, fetchOptions, b, errorText))
            return fail(out, err, "the spots of " + *options.compareCall + ": " + errorText);

        const SignalPairing pairing = !alternate ? SignalPairing::Simultaneous
            : options.alternateSwap              ? SignalPairing::AlternateAInMinutesTwoSixTen
                                                 : SignalPairing::AlternateAInMinutesZeroFourEight;
        const FetchedComparison compared = CompareFetchedSignals(asked, a, b, pairing);
        const ComparisonResult& result = compared.result;

        if (compared.commonSpanOnly) {
            const std::string answers = compared.cutAtLimit
                ? "wspr.live's answers, one of which holds as many spots as --lines asks for,"
                : "the query page's answers";
            if (result.commonSpan)
                notes.add(answers + " overlap only from " + result.commonSpan->firstTimeStamp
                          + " to " + result.commonSpan->lastTimeStamp
                          + "; the comparison covers that time");
            else
                notes.add(answers + " do not overlap in time; the comparison covers no spot");
        }
        if (compared.unreadSpots > 0)
            notes.add(spotsLeftOut(compared.unreadSpots,
                                   "without a time of day or a whole power left out"));
        if (result.offSlotSpots > 0)
            notes.add(spotsLeftOut(result.offSlotSpots,
                                   "at odd minutes, in neither signal's slots, left out"));

        out.write(options.comparePairs ? ComparisonPairsText(result) : ComparisonTableText(result));
        if (!out.flush())
            return fail(out, err, "cannot write to standard output");
        (void)err.flush();
        return 0;
    } catch (const std::exception& error) {
        return fail(out, err, error.what());
    }
}
