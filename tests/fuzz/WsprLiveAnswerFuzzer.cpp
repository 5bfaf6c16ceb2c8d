// SPDX-License-Identifier: GPL-3.0-or-later
// WsprLiveSpotRows over arbitrary answer bodies, and ClickHouseStringLiteral over arbitrary
// texts. Input: one byte that gives the limit, then the body.
//
// Checked: an answer is refused only with WsprLiveAnswerError; an accepted one gives at most
// the limit of rows, each of 14 cells whose first is a "yyyy-mm-dd hh:mm" time stamp and with
// no line end inside. The body read in pieces (cut where the bytes say, so every input cuts
// its own way) gives the same rows, or the same message, as the body read whole. A second JSON
// reader (nlohmann-json) agrees: an accepted body is JSON, and one refused as not JSON is not
// (unless it nests deeper than the reader follows, or holds a NUL byte, which nlohmann-json
// takes for the end of its input). A literal is
// refused only for a control byte; otherwise read back by ClickHouse's rules (a backslash takes the
// next byte as it is) it is the text again.
#include "FuzzCheck.h"

#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveAnswerReader.h"
#include "retrieval/WsprLiveQuery.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool hasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

/// The text a single-quoted ClickHouse literal stands for; false when it is not one literal.
bool readLiteral(const std::string& literal, std::string& text) {
    if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'')
        return false;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] == '\\') {
            if (i + 2 >= literal.size())
                return false; // the closing quote escaped
            text += literal[++i];
        } else if (literal[i] == '\'') {
            return false; // ends before its end
        } else {
            text += literal[i];
        }
    }
    return true;
}

/// The rows of the body read in pieces, or the message that refused it.
std::vector<std::string> readInPieces(std::string_view body, std::size_t limit,
                                      std::string& message) {
    WsprLiveAnswerReader reader(limit);
    try {
        std::size_t from = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if ((static_cast<unsigned char>(body[i]) * 31u + i) % 13u == 0) {
                reader.feed(body.substr(from, i + 1 - from));
                from = i + 1;
            }
        }
        reader.feed(body.substr(from));
        return reader.finish();
    } catch (const WsprLiveAnswerError& error) {
        message = error.what();
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t limit = data[0];
    const std::string_view body = FuzzText(data + 1, size - 1);

    std::string piecesMessage;
    const std::vector<std::string> piecesRows = readInPieces(body, limit, piecesMessage);
    try {
        const std::vector<std::string> rows = WsprLiveSpotRows(body, limit);
        FuzzRequire(nlohmann::json::accept(body), "an accepted body is JSON");
        FuzzRequire(piecesMessage.empty() && piecesRows == rows, "in pieces the same rows");
        FuzzRequire(rows.size() <= limit, "no more rows than the limit");
        for (const std::string& row : rows) {
            FuzzRequire(std::count(row.begin(), row.end(), ';') == 13, "14 cells");
            FuzzRequire(row.find_first_of("\r\n") == std::string::npos, "one line");
            FuzzRequire(row.size() >= 17 && row[4] == '-' && row[7] == '-' && row[10] == ' '
                            && row[13] == ':' && row[16] == ';',
                        "a time stamp yyyy-mm-dd hh:mm first");
        }
    } catch (const WsprLiveAnswerError& error) {
        FuzzRequire(
            std::string_view(error.what()).starts_with("Unexpected answer from wspr.live: "),
            "the refusal's message");
        FuzzRequire(piecesMessage == error.what(), "in pieces the same message");
        const bool deep
            = std::count_if(body.begin(), body.end(), [](char c) { return c == '[' || c == '{'; })
            >= 1000;
        const bool holdsNul = body.find('\0') != std::string_view::npos;
        if (std::string_view(error.what())
                .starts_with("Unexpected answer from wspr.live: the body is not JSON")
            && !deep && !holdsNul)
            FuzzRequire(!nlohmann::json::accept(body), "a body refused as not JSON is not JSON");
    }

    try {
        const std::string literal = ClickHouseStringLiteral(body, "sender");
        std::string text;
        FuzzRequire(readLiteral(literal, text), "one literal");
        FuzzRequire(text == body, "the literal stands for the text");
    } catch (const WsprLiveQueryError&) {
        FuzzRequire(hasControlByte(body), "refused only for a control byte");
    }
    return 0;
}
