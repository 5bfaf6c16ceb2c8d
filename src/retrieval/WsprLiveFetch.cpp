// The fetch of wspr.live's answer, apart from the reading of an answer: a program that reads
// saved answers only links no HTTP client.

#include "retrieval/HttpGetPage.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveAnswerReader.h"

bool FetchWsprLiveAnswer(const std::string& address, const WsprLiveQuestion& question,
                         WsprLiveAnswer& answer, std::string& errorText,
                         const HttpFetchOptions& fetchOptions) {
    answer = {};
    errorText.clear();
    std::string statusBody;
    HttpFetchOptions options = fetchOptions;
    options.errorStatusBody = &statusBody;
    WsprLiveAnswerReader reader(question);
    std::string body;
    std::string refusal; // the reader's message, once it has refused the answer
    // Each piece of the body as it comes: read at once, so that an answer of too many rows
    // ends at the first row past the limit, and kept for the page view. False ends the
    // transfer.
    const auto onBody = [&reader, &body, &refusal](std::string_view piece) {
        try {
            reader.feed(piece);
        } catch (const WsprLiveAnswerError& error) {
            refusal = error.what();
            return false;
        }
        body += piece;
        return true;
    };
    // The body comes whole, as one piece.
    std::string whole;
    const bool fetched = HttpGetPage(address, whole, errorText, options) && onBody(whole);
    whole = {};
    if (!refusal.empty()) {
        errorText = refusal;
        return false;
    }
    if (!fetched) {
        if (errorText.starts_with("Unexpected response status code: "))
            errorText = WsprLiveRefusalText(statusBody, errorText);
        return false;
    }
    try {
        answer.spotRows = reader.finish();
    } catch (const WsprLiveAnswerError& error) {
        errorText = error.what();
        return false;
    }
    answer.body = std::move(body);
    return true;
}
