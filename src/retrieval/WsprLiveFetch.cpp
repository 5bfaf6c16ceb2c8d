// The fetch of wspr.live's answer, apart from the reading of an answer: a program that reads
// saved answers only links no HTTP client.

#include "retrieval/HttpGetPage.h"
#include "retrieval/WsprLiveAnswer.h"

bool FetchWsprLiveAnswer(const std::string& address, std::size_t limit, WsprLiveAnswer& answer,
                         std::string& errorText, const HttpFetchOptions& fetchOptions) {
    answer = {};
    errorText.clear();
    std::string statusBody;
    HttpFetchOptions options = fetchOptions;
    options.errorStatusBody = &statusBody;
    std::string body;
    if (!HttpGetPage(address, body, errorText, options)) {
        if (errorText.starts_with("Unexpected response status code: "))
            errorText = WsprLiveRefusalText(statusBody, errorText);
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
