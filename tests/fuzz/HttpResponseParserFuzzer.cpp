// SPDX-License-Identifier: GPL-3.0-or-later
// HttpResponseParser over arbitrary connection bytes. The first input byte chooses how the
// rest is cut into pieces (the largest piece size and a seed for the sizes below it, empty
// pieces included), so the parser's incremental paths see lines, CR LF pairs and chunk
// sizes broken at every place; then the connection ends.
//
// Checked: the same bytes fed in one piece end in the same state with the same status, body
// and message; the end of the connection always settles the state; a success is status 200
// without a message, a failure has a message and no body; the body never outgrows the bytes
// fed; once settled, further bytes change nothing. A parser that reads the body of another
// status reads a 200 answer alike, fails with the same message, and keeps a body only for
// an answer of another status. A parser that hands the body to a receiver ends alike, hands
// out the kept body's bytes in order and keeps none of them; one whose receiver stops early
// stops there.
#include "FuzzCheck.h"

#include "retrieval/http/HttpResponseParser.h"

#include <cstdint>
#include <string>

namespace {

using State = HttpResponseParser::State;

/// Largest piece for each value of the low three bits of the first byte; 0 means all at once.
constexpr std::size_t LargestPiece[] = {1, 2, 3, 5, 8, 64, 512, 0};

struct Outcome {
    State state;
    int status;
    std::string body;
    std::string error;

    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const HttpResponseParser& parser) {
    return {parser.state(), parser.statusCode(), parser.body(), parser.errorText()};
}

/// Feeds the bytes in pieces of sizes drawn from the seed, then ends the connection.
void feedInPieces(HttpResponseParser& parser, std::string_view bytes, std::size_t largest,
                  std::uint32_t seed) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t piece = bytes.size() - at;
        if (largest != 0) {
            seed = seed * 1103515245u + 12345u;
            piece = std::min<std::size_t>(piece, (seed >> 16) % (largest + 1));
        }
        parser.feed(bytes.substr(at, piece));
        at += piece;
    }
    parser.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t largest = LargestPiece[data[0] & 7];
    const std::uint32_t firstSeed = data[0] >> 3;
    std::uint32_t seed = firstSeed;
    const std::string_view bytes = FuzzText(data + 1, size - 1);

    HttpResponseParser pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t piece = bytes.size() - at;
        if (largest != 0) {
            seed = seed * 1103515245u + 12345u;
            piece = std::min<std::size_t>(piece, (seed >> 16) % (largest + 1));
        }
        const State state = pieces.feed(bytes.substr(at, piece));
        FuzzRequire(state == pieces.state(), "feed returns the state");
        FuzzRequire(pieces.body().size() <= at + piece, "the body never outgrows the bytes");
        at += piece;
    }
    const State settled = pieces.finish();
    FuzzRequire(settled != State::Reading, "the end of the connection settles the state");
    FuzzRequire(settled == pieces.state(), "finish returns the state");

    HttpResponseParser whole;
    whole.feed(bytes);
    whole.finish();
    const Outcome outcome = outcomeOf(pieces);
    FuzzRequire(outcome == outcomeOf(whole), "pieces and one piece read alike");

    if (outcome.state == State::Done) {
        FuzzRequire(outcome.status == 200, "only status 200 succeeds");
        FuzzRequire(outcome.error.empty(), "a success has no message");
    } else {
        FuzzRequire(!outcome.error.empty(), "a failure says why");
        FuzzRequire(outcome.body.empty(), "a failure keeps no body");
    }

    // Settled means settled.
    FuzzRequire(pieces.feed(bytes) == outcome.state, "bytes after the end change nothing");
    FuzzRequire(pieces.finish() == outcome.state, "a second end changes nothing");
    FuzzRequire(outcomeOf(pieces) == outcome, "nothing changed after the end");
    FuzzRequire(pieces.takeBody() == outcome.body, "the body moved out whole");

    HttpResponseParser errorBodyPieces(HttpResponseParser::ErrorStatus::ReadBody);
    feedInPieces(errorBodyPieces, bytes, largest, firstSeed);
    HttpResponseParser errorBodyWhole(HttpResponseParser::ErrorStatus::ReadBody);
    errorBodyWhole.feed(bytes);
    errorBodyWhole.finish();
    const Outcome errorBody = outcomeOf(errorBodyPieces);
    FuzzRequire(errorBody == outcomeOf(errorBodyWhole), "pieces and one piece read alike");
    if (!outcome.error.starts_with("Unexpected response status code: ")) {
        // No final status other than 200 was read: the body of one plays no part.
        FuzzRequire(errorBody == outcome, "a 200 answer is read alike");
    } else {
        FuzzRequire(errorBody.state == State::Failed, "another status still fails");
        FuzzRequire(errorBody.status == outcome.status, "with the same status");
        FuzzRequire(errorBody.error == outcome.error, "and the same message");
    }

    // The body handed out as it is read, and the receiver's stop. The receiver stops after
    // a number of bytes drawn from the seed, or never (0).
    const std::size_t stopAfter = firstSeed % 4 == 0 ? 0 : firstSeed * 3;
    std::string handedOut;
    bool emptyPiece = false;
    HttpResponseParser receiving(HttpResponseParser::ErrorStatus::Stop,
                                 [&](std::string_view piece) {
                                     emptyPiece = emptyPiece || piece.empty();
                                     handedOut.append(piece);
                                     return stopAfter == 0 || handedOut.size() < stopAfter;
                                 });
    feedInPieces(receiving, bytes, largest, firstSeed);
    FuzzRequire(!emptyPiece, "no piece is empty");
    FuzzRequire(receiving.body().empty(), "a receiver's body is not kept");
    if (receiving.state() == State::Stopped) {
        FuzzRequire(stopAfter != 0 && handedOut.size() >= stopAfter, "stopped by the receiver");
        FuzzRequire(receiving.statusCode() == 200, "only a 200 body is handed out");
        if (outcome.state == State::Done)
            FuzzRequire(outcome.body.starts_with(handedOut), "the body's first bytes");
    } else {
        FuzzRequire(receiving.state() == outcome.state, "handing out reads alike");
        FuzzRequire(receiving.statusCode() == outcome.status, "with the same status");
        FuzzRequire(receiving.errorText() == outcome.error, "and the same message");
        if (outcome.state == State::Done)
            FuzzRequire(handedOut == outcome.body, "the pieces join to the body");
    }
    return 0;
}
