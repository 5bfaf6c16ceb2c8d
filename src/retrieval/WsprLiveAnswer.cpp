// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/WsprLiveAnswer.h"

#include "retrieval/WsprLiveAnswerReader.h"
#include "text/VisibleText.h"

namespace {

/// The longest reason of a refusal shown, in characters.
constexpr std::size_t MaxRefusalCharacters = 400;

} // namespace

WsprLiveAnswerError::WsprLiveAnswerError(const std::string& what)
    : VindroskError("Unexpected answer from wspr.live: " + what) { }

// The whole body goes to the reader as a single piece, and finish then hands over the rows.
std::vector<std::string> WsprLiveSpotRows(std::string_view body, std::size_t limit) {
    WsprLiveAnswerReader reader(limit);
    reader.feed(body);
    return reader.finish();
}

std::string WsprLiveRefusalText(std::string_view body, std::string_view fallback) {
    // Without a line break the whole body is the line; a body that starts with one gives an empty
    // line and so the fallback.
    std::string_view line = body.substr(0, body.find_first_of("\r\n"));
    if (line.empty())
        line = fallback;
    // The cut comes before VisibleText, so the limit counts characters of the line itself.
    return "wspr.live refused the query: "
        + VisibleText(FirstCharacters(line, MaxRefusalCharacters));
}
