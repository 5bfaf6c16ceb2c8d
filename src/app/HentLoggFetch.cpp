// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HentLoggFetch.h"

#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveQuery.h"

namespace {

// Fetches into answer; false with the message in answer.errorText on a failure.
bool fetchQueryPage(const FetchQuestion& question, const HttpFetchOptions& options,
                    FetchedAnswer& answer) {
    std::string base;
    // On failure the message is already in answer.errorText, and no request is sent.
    if (!PrepareServerBaseAddress(question.baseAddress, base, answer.errorText))
        return false;
    const std::string address = BuildQueryAddress(
        base, question.bandPosition, question.limitPosition, question.sender, question.reporter);
    HttpFetchResult result;
    // The body goes straight into answer.page, so a reader must look at fetched before using the
    // page.
    const bool fetched = HttpGetPage(address, answer.page, result, options);
    answer.cancelled = result.cancelled;
    answer.errorText = std::move(result.errorText);
    return fetched;
}

bool fetchWsprLive(const FetchQuestion& question, const HttpFetchOptions& options,
                   FetchedAnswer& answer) {
    std::string base;
    if (!PrepareServerBaseAddress(question.baseAddress, base, answer.errorText))
        return false;
    WsprLiveQuestion asked;
    asked.sender = question.sender;
    asked.reporter = question.reporter;
    asked.bandPosition = question.bandPosition;
    asked.limitPosition = question.limitPosition;
    asked.dateText = question.dateText;
    std::string address;
    // A question that cannot be put into an address becomes an ordinary message here. Other
    // exceptions pass on to FetchAnswer, which hands them back in thrown.
    try {
        address = BuildWsprLiveQueryAddress(base, asked);
    } catch (const WsprLiveQueryError& error) {
        answer.errorText = error.what();
        return false;
    }
    const bool fetched
        = FetchWsprLiveAnswer(address, asked, answer.wsprLive, answer.errorText, options);
    // A cancelled fetch fails without a message.
    answer.cancelled = !fetched && options.cancel != nullptr && options.cancel->load();
    return fetched;
}

} // namespace

// Picks the fetch by the question's source; every source other than WsprLive goes to the query
// page. The answer is filled in place, so what was written before a failure is still in it.
FetchedAnswer FetchAnswer(const FetchQuestion& question, const HttpFetchOptions& options) {
    FetchedAnswer answer;
    try {
        answer.fetched = question.source == SpotSource::WsprLive
            ? fetchWsprLive(question, options, answer)
            : fetchQueryPage(question, options, answer);
    } catch (...) {
        // An exception must not leave a FetchWorker job, so it is kept for the window's thread.
        // The assignment to fetched was never reached, and it stays false.
        answer.thrown = std::current_exception();
    }
    return answer;
}
