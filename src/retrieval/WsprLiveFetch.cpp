// The fetch of wspr.live's answer, apart from the reading of an answer: a program that reads
// saved answers only calls no HTTP client.
#include "retrieval/WsprLiveFetch.h"

#include "retrieval/WsprLiveAnswer.h"

bool FetchWsprLiveAnswer(const std::string& address, std::size_t limit, WsprLiveAnswer& answer,
                         std::string& errorText, const HttpFetchOptions& fetchOptions) {
    answer = {};
    errorText.clear();
    HttpFetchOptions options = fetchOptions;
    options.readErrorStatusBody = true;
    HttpFetchResult result;
    std::string body;
    if (!HttpGetPage(address, body, result, options)) {
        // A status line other than 200 read: the server refused the question, and its body
        // says why.
        const bool refused = result.statusCode != 0 && result.statusCode != 200;
        errorText = refused ? WsprLiveRefusalText(result.errorStatusBody, result.errorText)
                            : std::move(result.errorText);
        return false;
    }
    try {
        answer.spotRows = WsprLiveSpotRows(body, limit);
    } catch (const WsprLiveAnswerError& error) {
        errorText = error.what();
        return false;
    }
    answer.body = std::move(body);
    return true;
}
