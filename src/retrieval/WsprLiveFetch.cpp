// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of wspr.live's answer, apart from the reading of an answer: a program that reads
// saved answers only calls no HTTP client.
#include "retrieval/WsprLiveFetch.h"

#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveAnswerReader.h"

#include <exception>

bool FetchWsprLiveAnswer(const std::string& address, const WsprLiveQuestion& question,
                         WsprLiveAnswer& answer, std::string& errorText,
                         const HttpFetchOptions& fetchOptions) {
    answer = {};
    errorText.clear();
    HttpFetchOptions options = fetchOptions;
    options.readErrorStatusBody = true;
    WsprLiveAnswerReader reader(question);
    std::string refusal; // the reader's message, once it has refused the answer
    std::exception_ptr thrown; // anything else that ended the reading (no memory, for one)
    // Each piece of the body as it comes, to the reader, which keeps it (for the page view
    // too) up to the most an answer of the rows asked for may take. False ends the transfer;
    // nothing is thrown through the HTTP client.
    const auto onBody = [&reader, &refusal, &thrown](std::string_view piece) {
        try {
            reader.feed(piece);
        } catch (const WsprLiveAnswerError& error) {
            refusal = error.what();
            return false;
        } catch (...) {
            thrown = std::current_exception();
            return false;
        }
        return true;
    };
    HttpFetchResult result;
    const bool fetched = HttpGetStream(address, onBody, result, options);
    if (thrown)
        std::rethrow_exception(thrown);
    if (!refusal.empty()) {
        errorText = refusal;
        return false;
    }
    if (!fetched) {
        // A status line other than 200 read: the server refused the question, and its body
        // says why.
        const bool refused = result.statusCode != 0 && result.statusCode != 200;
        errorText = refused ? WsprLiveRefusalText(result.errorStatusBody, result.errorText)
                            : std::move(result.errorText);
        return false;
    }
    try {
        answer.spotRows = reader.finish();
    } catch (const WsprLiveAnswerError& error) {
        errorText = error.what();
        return false;
    }
    answer.rowsBeforeLimit = reader.rowsBeforeLimit();
    answer.body = reader.takeBody();
    return true;
}
