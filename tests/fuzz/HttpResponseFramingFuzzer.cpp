// SPDX-License-Identifier: GPL-3.0-or-later
// HttpResponseParser over well-formed responses built from the input: a body, how it is
// framed (Content-Length, chunked with chunk sizes from the input, or up to the end of the
// connection) and the liberties a server may take (LF for CR LF, header name case, chunk
// extensions, trailers, upper-case hex and leading zeros in chunk sizes, interim 1xx answers,
// bytes after the end). Fed in pieces whose sizes also come from the input.
//
// Checked: every such response ends as a success with status 200 and exactly the body the
// server meant, however it was framed and cut.
#include "FuzzCheck.h"

#include "retrieval/http/HttpResponseParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using State = HttpResponseParser::State;

enum class Framing { ContentLength, Chunked, Close };

std::string hex(std::size_t value, bool upper, bool leadingZeros) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, upper ? "%zX" : "%zx", value);
    return (leadingZeros ? "00" : "") + std::string(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto framing = static_cast<Framing>(input.ConsumeIntegralInRange<int>(0, 2));
    const bool loneLineFeeds = input.ConsumeBool();
    const bool shoutedNames = input.ConsumeBool();
    const bool interim = input.ConsumeBool();
    const bool extensions = input.ConsumeBool();
    const bool trailers = input.ConsumeBool();
    const bool upperHex = input.ConsumeBool();
    const bool leadingZeros = input.ConsumeBool();
    const std::size_t largestPiece = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    std::uint32_t seed = input.ConsumeIntegral<std::uint32_t>();
    const std::size_t chunkSize = input.ConsumeIntegralInRange<std::size_t>(1, 300);
    const std::string after = input.ConsumeRandomLengthString(16);
    const std::string body = input.ConsumeRemainingBytesAsString();

    const std::string eol = loneLineFeeds ? "\n" : "\r\n";
    std::string response;
    if (interim)
        response += "HTTP/1.1 100 Continue" + eol + "X-Interim: yes" + eol + eol;
    response += "HTTP/1.1 200 OK" + eol + "Content-Type: text/html" + eol;
    switch (framing) {
    case Framing::ContentLength:
        response += (shoutedNames ? "CONTENT-LENGTH: " : "Content-Length: ")
            + std::to_string(body.size()) + eol + eol + body + after;
        break;
    case Framing::Chunked: {
        response += (shoutedNames ? "transfer-encoding: Chunked" : "Transfer-Encoding: chunked")
            + eol + eol;
        for (std::size_t at = 0; at < body.size(); at += chunkSize) {
            const std::string chunk = body.substr(at, chunkSize);
            response += hex(chunk.size(), upperHex, leadingZeros)
                + (extensions ? ";name=value" : "") + eol + chunk + eol;
        }
        response += "0" + eol;
        if (trailers)
            response += "X-Trailer: 1" + eol;
        response += eol + after;
        break;
    }
    case Framing::Close:
        response += "Connection: close" + eol + eol + body;
        break;
    }

    HttpResponseParser parser;
    std::size_t at = 0;
    while (at < response.size()) {
        std::size_t piece = response.size() - at;
        if (largestPiece != 0) {
            seed = seed * 1103515245u + 12345u;
            piece = std::min<std::size_t>(piece, (seed >> 16) % (largestPiece + 1));
        }
        parser.feed(std::string_view(response).substr(at, piece));
        at += piece;
    }
    parser.finish();

    if (parser.state() != State::Done)
        std::fprintf(stderr, "Failed with: %s\n", parser.errorText().c_str());
    FuzzRequire(parser.state() == State::Done, "a well-formed response succeeds");
    FuzzRequire(parser.statusCode() == 200, "with status 200");
    FuzzRequire(parser.body() == body, "and exactly the body that was sent");
    return 0;
}
