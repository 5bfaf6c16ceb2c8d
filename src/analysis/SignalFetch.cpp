// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SignalFetch.h"

#include "analysis/SpotPagePipeline.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveFetch.h"

#include <exception>
#include <utility>

// Turns a question about one or two callsigns into a comparison: each callsign's spots are fetched
// and run through a SpotPagePipeline, and the resulting lists are then paired. FetchSignal fills
// one FetchedSignal per call, from wspr.live's rows or a whole query page, and
// CompareFetchedSignals takes the filled signals. The row count and the unread lines travel with
// the spots, because the second step needs them to choose the span and to count what was left out.
bool FetchSignal(const SignalQuestion& asked, const std::string& callsign,
                 const HttpFetchOptions& fetchOptions, FetchedSignal& fetched,
                 std::string& errorText) {
    // A copy, so the caller's question stays as it was and can serve the next callsign too.
    WsprLiveQuestion question = asked.question;
    question.sender = callsign;
    question.reporter.clear();
    SpotPagePipeline page(question.dateText, SpotPagePipeline::Keep{false, true});
    if (asked.source == SpotSource::WsprLive) {
        WsprLiveAnswer answer;
        if (!FetchWsprLiveAnswer(BuildWsprLiveQueryAddress(asked.baseAddress, question), question,
                                 answer, errorText, fetchOptions))
            return false;
        answer.body = {};
        page.analyseSpotRows(std::move(answer.spotRows));
    } else {
        const std::string address = BuildQueryAddress(asked.baseAddress, question.bandPosition,
                                                      question.limitPosition, callsign, "");
        std::string body;
        if (!HttpGetPage(address, body, errorText, fetchOptions))
            return false;
        page.analyseWholePage(body);
        if (page.lacksSpotTable()) {
            errorText = NoSpotTableMessage;
            return false;
        }
    }
    // A failure kept by the pipeline surfaces here as an exception, not as errorText. Nothing has
    // been written to fetched yet, so it keeps its former content, as it does on each return of
    // false.
    if (page.failed())
        std::rethrow_exception(page.failureException());
    fetched = FetchedSignal{};
    // Counts rows, not readable spots, since this is measured against the limit later: if 3 of
    // 1000 rows gave unreadable lines, spots would hold 997 and hide that a limit of 1000 was
    // reached.
    fetched.rows = page.spotRows().size();
    fetched.locator = page.transmitterLocator().value_or(std::string());
    for (const std::string& line : page.analysisLines()) {
        std::optional<ComparedSpot> spot = ReadComparedSpot(line);
        if (spot)
            fetched.spots.push_back(std::move(*spot));
        else
            ++fetched.unreadLines;
    }
    return true;
}

FetchedComparison CompareFetchedSignals(const SignalQuestion& asked, const FetchedSignal& a,
                                        const FetchedSignal& b, SignalPairing pairing,
                                        ComparisonOptions options) {
    FetchedComparison compared;
    if (pairing != SignalPairing::Simultaneous) {
        compared.result = CompareAlternate(a.spots, a.locator,
                                           pairing == SignalPairing::AlternateAInMinutesTwoSixTen
                                               ? AlternateSlots::AInMinutesTwoSixTen
                                               : AlternateSlots::AInMinutesZeroFourEight,
                                           options);
        // b.unreadLines stays out, because b takes no part in this pairing even when it is filled.
        compared.unreadSpots
            = a.unreadLines + compared.result.unreadSpotsA + compared.result.unreadSpotsB;
        return compared;
    }
    // The query page holds the newest spots of a callsign, whatever their date; wspr.live the
    // newest of the date, so its answers are cut only when one reached the limit.
    const auto limit = static_cast<std::size_t>(WsprLiveLimit(asked.question.limitPosition));
    // One full answer is enough: with a limit of 1000, rows of 1000 and 400 count as cut.
    compared.cutAtLimit
        = asked.source == SpotSource::WsprLive && (a.rows >= limit || b.rows >= limit);
    compared.commonSpanOnly = asked.source == SpotSource::WsprNet || compared.cutAtLimit;
    // Replaces whatever the caller set.
    options.commonSpanOnly = compared.commonSpanOnly;
    compared.result = CompareSimultaneous(a.spots, b.spots, a.locator, options);
    compared.unreadSpots = a.unreadLines + b.unreadLines + compared.result.unreadSpotsA
        + compared.result.unreadSpotsB;
    return compared;
}
