// SPDX-License-Identifier: GPL-3.0-or-later
// The response parser driven from byte buffers alone: every response is fed once in one
// piece and once byte by byte, since the network may cut it anywhere.
#include "retrieval/http/HttpResponseParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using State = HttpResponseParser::State;

// What a parser reports once the feeding is over, copied into values of its own so that it
// outlives the parser inside parse(). The members stand in the order in which the braces at the
// end of parse() fill them.
struct Outcome {
    State state;
    std::string body;
    // Empty when the response was read to its end; the tables below compare it word for word.
    std::string error;
    int status;
};

/// Feeds the bytes in pieces of at most pieceBytes (0: all at once), then the end of the
/// connection if the parser still wants more.
Outcome parse(const std::string& bytes, std::size_t pieceBytes, bool connectionEnds = true) {
    // A fresh parser for each call, built with its defaults: no receiver and no reading of error
    // bodies. Tests that need either one build their own parser.
    HttpResponseParser parser;
    // The loop adds the step to its position, so the step must not be 0. For pieceBytes 0 it is
    // the whole size, which gives exactly one pass; an empty input gives a step of 1 and no pass
    // at all, so only finish() acts on it.
    const std::size_t step = pieceBytes == 0 ? std::max<std::size_t>(bytes.size(), 1) : pieceBytes;
    // Feeding goes on whatever state feed() returns, so a parser that is already done or has
    // failed must put up with further pieces. substr() shortens the last piece: 5 bytes in steps
    // of 3 arrive as 3 and 2.
    for (std::size_t at = 0; at < bytes.size(); at += step)
        parser.feed(std::string_view(bytes).substr(at, step));
    // The end is announced even to a parser that is already done or has failed, so finish() must
    // leave both of those states as they are.
    if (connectionEnds)
        parser.finish();
    return {parser.state(), parser.body(), parser.errorText(), parser.statusCode()};
}

// 0 feeds everything at once and 1 cuts between every two bytes, inside each CRLF, number and
// header name as well. 3 lets one piece hold the end of one element and the start of the next,
// such as the last digit of a chunk size with its CRLF.
const std::vector<std::size_t> pieceSizes = {0, 1, 3};

// A byte-order mark, every kind of line end, a NUL and a byte that is no UTF-8.
const std::string untouchedBody("\xEF\xBB\xBF"
                                "a\r\nb\nc\rd\n\re\0\xFF\r\r",
                                18);

// A response that must end in state Done with status 200, and the body that must come out once its
// framing is removed.
struct GoodCase {
    const char* name;
    std::string response;
    std::string body;
};

// The sizes in the chunked cases must match their data by hand: E is 14 bytes ("in ", two CRLFs,
// "chunks."), 10 is 16, 1A is 26, 1f is 31 and 1aB is 256 + 160 + 11 = 427. The table is filled at
// program start in order of definition within this file, so untouchedBody has to stay above it;
// otherwise its size and bytes would be read before it is built.
const GoodCase goodCases[] = {
    {"ContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
    {"ContentLengthZero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
    {"BytesAfterContentLengthIgnored", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", "abc"},
    {"HeaderNamesIgnoreCase", "HTTP/1.1 200 OK\r\ncontent-LENGTH:   4  \r\n\r\nabcdXX", "abcd"},
    {"CloseDelimited", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nto the end\n",
     "to the end\n"},
    {"CloseDelimitedEmpty", "HTTP/1.1 200 OK\r\n\r\n", ""},
    {"LoneLineFeedsInHead", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", "ok"},
    {"HttpOneZero", "HTTP/1.0 200 OK\r\n\r\nold", "old"},
    {"LowerCaseProtocolWord", "http/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", "x"},
    {"NoReasonPhrase", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", "x"},
    {"InterimContinueSkipped",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
    {"InterimEarlyHintsSkipped",
     "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nok",
     "ok"},
    {"ChunkedSeveralChunks",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "4\r\nWiki\r\n6\r\npedia \r\nE\r\nin \r\n\r\nchunks.\r\n0\r\n\r\n",
     "Wikipedia in \r\n\r\nchunks."},
    {"ChunkedUpperAndLowerHex",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n",
     "0123456789abcdefghijk"},
    {"ChunkedWithExtensions",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "3;name=value\r\nabc\r\n2 ; quoted=\"x;y\"\r\nde\r\n0;last\r\n\r\n",
     "abcde"},
    {"ChunkedWithTrailers",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "3\r\nabc\r\n0\r\nExpires: never\r\nX-Check: 1\r\n\r\n",
     "abc"},
    {"ChunkedMultiDigitHexSizes",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "10\r\n"
         + std::string(16, 'a') + "\r\n1A\r\n" + std::string(26, 'b') + "\r\n1f\r\n"
         + std::string(31, 'c') + "\r\n1aB\r\n" + std::string(427, 'd') + "\r\n0\r\n\r\n",
     std::string(16, 'a') + std::string(26, 'b') + std::string(31, 'c') + std::string(427, 'd')},
    {"ContentCodingIdentity",
     "HTTP/1.1 200 OK\r\nContent-Encoding: Identity\r\nContent-Length: 2\r\n\r\nok", "ok"},
    {"ChunkedLeadingZerosInSize",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "00000000000000000000003\r\nabc\r\n0\r\n\r\n",
     "abc"},
    {"ChunkedLoneLineFeeds", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\nabc\n0\n\n", "abc"},
    {"ChunkedWinsOverContentLength",
     "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n"
     "3\r\nabc\r\n0\r\n\r\n",
     "abc"},
    {"ChunkedConnectionEndsInTrailers",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\nX-Half: 1", "abc"},
    {"BodyBytesUntouched",
     "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(untouchedBody.size()) + "\r\n\r\n"
         + untouchedBody,
     untouchedBody},
};

} // namespace

// Runs each response once for each piece size. The EXPECT checks let the remaining cases run after
// a mismatch, and the trace names the case and the piece size that failed.
TEST(HttpResponseParser, ReadsCompleteResponses) {
    for (const GoodCase& testCase : goodCases) {
        for (const std::size_t piece : pieceSizes) {
            SCOPED_TRACE(std::string(testCase.name) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = parse(testCase.response, piece);
            EXPECT_EQ(outcome.state, State::Done) << outcome.error;
            EXPECT_EQ(outcome.body, testCase.body);
            EXPECT_EQ(outcome.error, "");
            // Holds for the cases with interim responses too: the code reported is that of the
            // final response, not the 100 or 103 ahead of it.
            EXPECT_EQ(outcome.status, 200);
        }
    }
}

TEST(HttpResponseParser, IsDoneWithoutWaitingForTheEndOfAFramedBody) {
    // A body with a Content-Length or a last chunk is complete before the connection ends;
    // the fetch must not wait for a close the server may never send.
    const std::string framed[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
    };
    for (const std::string& response : framed) {
        SCOPED_TRACE(response);
        // Without finish(), Done can only come from the bytes themselves. Feeding single bytes
        // also shows that the last byte of the response is enough to get there.
        const Outcome outcome = parse(response, 1, false);
        EXPECT_EQ(outcome.state, State::Done);
        EXPECT_EQ(outcome.body, "abc");
    }
    // The counterpart: with neither a length nor chunks, only the close marks the end of the body,
    // so the parser has to stay in Reading although "abc" has arrived.
    const Outcome open = parse("HTTP/1.1 200 OK\r\n\r\nabc", 0, false);
    EXPECT_EQ(open.state, State::Reading);
}

namespace {

// A response that must end in state Failed, and the complete error text expected for it.
struct BadCase {
    const char* name;
    std::string response;
    std::string error;
};

// The head shared by the chunked cases, ending with the blank line so that a chunk line can follow
// directly. It has to stay above badCases, which copies it while being filled at program start.
const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// Two limits meet here. Chunk size 40000001 is 1073741825, one over the 1 GiB allowed for a chunk,
// while 10000001 is 268435457, one over the 256 MiB allowed for a body, and gets the other
// message. The limit counts the sum: 3 bytes plus ffffffe (268435454) is again 268435457. A size
// of more than 16 significant hex digits is reported as the largest 64-bit value instead of
// wrapping round to a small one. None of these cases supplies the announced data, so the size
// alone must be refused.
const BadCase badCases[] = {
    {"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!",
     "Unexpected response status code: 404"},
    {"RedirectNotFollowed", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\n",
     "Unexpected response status code: 302"},
    {"ServerError", "HTTP/1.1 500 Internal Server Error\r\n\r\n",
     "Unexpected response status code: 500"},
    {"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", "Unexpected response status code: 204"},
    {"SwitchingProtocolsIsNoInterim", "HTTP/1.1 101 Switching Protocols\r\n\r\n",
     "Unexpected response status code: 101"},
    {"StatusAfterInterim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 403 Forbidden\r\n\r\n",
     "Unexpected response status code: 403"},
    {"LeadingZerosInStatus", "HTTP/1.1 0404 Not Found\r\n\r\n",
     "Unexpected response status code: 404"},
    {"OtherProtocol", "ICY 200 OK\r\n\r\n", "Invalid protocol version in response: \"ICY\""},
    {"ProtocolWordUpperCased", "foo/1.1 200 OK\r\n\r\n",
     "Invalid protocol version in response: \"FOO/1.1\""},
    {"HtmlInsteadOfStatusLine", "<html><body>hi</body></html>\r\n",
     "Invalid protocol version in response: \"<HTML><BODY>HI</BODY></HTML>\""},
    {"EmptyStatusLine", "\r\nHTTP/1.1 200 OK\r\n\r\n",
     "Invalid protocol version in response: \"\""},
    {"StatusLineWithoutLineEnd", "SSH-2.0-OpenSSH_9.2",
     "Invalid protocol version in response: \"SSH-2.0-OPENSSH_9.2\""},
    {"StatusCodeLetters", "HTTP/1.1 abc OK\r\n\r\n", "Invalid response status code: abc"},
    {"StatusCodeMixed", "HTTP/1.1 20x OK\r\n\r\n", "Invalid response status code: 20x"},
    {"StatusCodeNegative", "HTTP/1.1 -200 OK\r\n\r\n", "Invalid response status code: -200"},
    {"StatusCodeSigned", "HTTP/1.1 +200 OK\r\n\r\n", "Invalid response status code: +200"},
    {"StatusCodeDecimal", "HTTP/1.1 200.0 OK\r\n\r\n", "Invalid response status code: 200.0"},
    {"StatusCodeMissing", "HTTP/1.1\r\n\r\n", "Invalid response status code: "},
    {"StatusCodeBeyondInt", "HTTP/1.1 99999999999999999999 OK\r\n\r\n",
     "Invalid response status code: 99999999999999999999"},
    {"ChunkLineWithoutLineEnd", chunkedHead + "5", "Chunk line end missing"},
    {"ChunkLineWithoutLineEndAfterChunk", chunkedHead + "3\r\nabc\r\n0", "Chunk line end missing"},
    {"ChunkDataNotFollowedByLineEnd", chunkedHead + "3\r\nabcdef\r\n0\r\n\r\n",
     "Chunk line end missing"},
    {"ChunkDataFollowedByLoneCarriageReturn", chunkedHead + "3\r\nabc\rX\r\n0\r\n\r\n",
     "Chunk line end missing"},
    {"ChunkLineEndless", chunkedHead + "5;" + std::string(70000, 'x'), "Chunk line end missing"},
    {"ChunkTooBig", chunkedHead + "40000001\r\n",
     "Chunk too big: Got 1073741825, maximum allowed size: 1073741824"},
    {"ChunkLargest64Bit", chunkedHead + "ffffffffffffffff\r\n",
     "Chunk too big: Got 18446744073709551615, maximum allowed size: 1073741824"},
    {"ChunkBeyond64Bits", chunkedHead + "123456789abcdef012\r\n",
     "Chunk too big: Got 18446744073709551615, maximum allowed size: 1073741824"},
    {"ChunkOverTheBodyLimit", chunkedHead + "10000001\r\n",
     "Response body too large: more than 256 MiB"},
    {"ChunksAddingUpOverTheBodyLimit", chunkedHead + "3\r\nabc\r\nffffffe\r\n",
     "Response body too large: more than 256 MiB"},
    {"ChunkSizeNotHex", chunkedHead + "xyz\r\nxyz\r\n0\r\n\r\n",
     "Invalid chunk size in response: \"xyz\""},
    {"ChunkSizeEmpty", chunkedHead + "\r\n", "Invalid chunk size in response: \"\""},
    {"ChunkSizeWithJunk", chunkedHead + "3 x\r\nabc\r\n0\r\n\r\n",
     "Invalid chunk size in response: \"3 x\""},
    {"ContentLengthCutShort", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
     "Response body cut short: got 3 of 10 bytes"},
    {"ChunkedCutShortInChunk", chunkedHead + "a\r\nabc",
     "Response body cut short: the connection closed before the last chunk"},
    {"ChunkedCutShortBetweenChunks", chunkedHead + "3\r\nabc\r\n",
     "Response body cut short: the connection closed before the last chunk"},
    {"ChunkedCutShortAfterData", chunkedHead + "3\r\nabc",
     "Response body cut short: the connection closed before the last chunk"},
    {"NothingReceived", "", "The server closed the connection without sending a response"},
    {"HeadCutShort", "HTTP/1.1 200 OK\r\nContent-Len", "Response head cut short"},
    {"StatusLineCutShort", "HTTP/1.1 200 OK", "Response head cut short"},
    {"ContentLengthOverTheBodyLimit", "HTTP/1.1 200 OK\r\nContent-Length: 268435457\r\n\r\nabc",
     "Response body too large: more than 256 MiB"},
    {"ContentLengthTenToTheFifteenth",
     "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000\r\n\r\nabc",
     "Response body too large: more than 256 MiB"},
    {"ContentCodingGzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1F\x8B",
     "Unsupported content coding in response: gzip"},
    {"ContentCodingAfterIdentity",
     "HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-encoding: identity , br\r\n\r\nok",
     "Unsupported content coding in response: br"},
    {"ContentLengthNotNumber", "HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\n",
     "Invalid Content-Length in response: \"ten\""},
    {"ContentLengthNegative", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
     "Invalid Content-Length in response: \"-1\""},
    {"ContentLengthsDisagree",
     "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
     "Invalid Content-Length in response: \"4\""},
    {"TransferCodingUnknown", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
     "Unsupported transfer coding in response: \"gzip\""},
    {"HeaderLineEndless", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(70000, 'a'),
     "Response head too long"},
    {"HeadEndless",
     "HTTP/1.1 200 OK\r\n" +
         [] {
             // Complete header lines of 17 bytes each, 1190000 bytes in all and no blank line at
             // the end. HeaderLineEndless has one line without an end, whereas here each line is
             // short and only their total is too long. Both expect "too long" rather than the "cut
             // short" given to a head that merely stops.
             std::string many;
             for (int i = 0; i < 70000; ++i)
                 many += "X-Header: value\r\n";
             return many;
         }(),
     "Response head too long"},
};

} // namespace

// Since each text must be the same for all piece sizes, the first fault met in the byte order
// decides the message, however the bytes are grouped. The status code is not compared here.
TEST(HttpResponseParser, ReportsEachFailure) {
    for (const BadCase& testCase : badCases) {
        for (const std::size_t piece : pieceSizes) {
            SCOPED_TRACE(std::string(testCase.name) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = parse(testCase.response, piece);
            EXPECT_EQ(outcome.state, State::Failed);
            EXPECT_EQ(outcome.error, testCase.error);
            // Matters most where data had already been read, as in ContentLengthCutShort, which
            // takes in "abc" before the close makes it fail.
            EXPECT_EQ(outcome.body, "") << "a failed response leaves no partial body";
        }
    }
}

TEST(HttpResponseParser, StopsAtABadStatusWithoutWaitingForTheBody) {
    HttpResponseParser parser;
    // The blank line that would end the head is missing on purpose: the status line alone must
    // settle the failure, with 100000 bytes still announced.
    EXPECT_EQ(parser.feed("HTTP/1.1 404 Not Found\r\nContent-Length: 100000\r\n"), State::Failed);
    EXPECT_EQ(parser.statusCode(), 404);
    // Nothing after a failure changes it.
    EXPECT_EQ(parser.feed("HTTP/1.1 200 OK\r\n\r\n"), State::Failed);
    // The end of the connection must not replace the status error with one about a head or body
    // cut short.
    EXPECT_EQ(parser.finish(), State::Failed);
    EXPECT_EQ(parser.errorText(), "Unexpected response status code: 404");
}

// 10000000 is 268435456, exactly 256 MiB, one less than the size refused in ChunkOverTheBodyLimit.
// If the comparison with the limit also refused equality, the error would be "Response body too
// large" instead.
TEST(HttpResponseParser, AcceptsTheLargestChunk) {
    // A chunk as large as the body limit is allowed: the chunk line passes, then the data is
    // cut short.
    const Outcome outcome = parse(chunkedHead + "10000000\r\nabc", 0);
    EXPECT_EQ(outcome.error,
              "Response body cut short: the connection closed before the last chunk");
}

TEST(HttpResponseParser, KeepsBinaryBodiesWhole) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20220510);
    std::string body(300000, '\0');
    for (char& c : body)
        c = static_cast<char>(random() & 0xFF);
    // No length is given, so the body is complete only through the finish() that parse() calls at
    // the end.
    const Outcome closeDelimited = parse("HTTP/1.1 200 OK\r\n\r\n" + body, 4096);
    EXPECT_EQ(closeDelimited.state, State::Done);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary strings of 300000
    // bytes each.
    EXPECT_TRUE(closeDelimited.body == body);
    // The first piece of 1000 bytes holds the whole head and the start of the body, so the parser
    // has to change from one to the other within a single feed().
    const Outcome sized = parse("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size())
                                    + "\r\n\r\n" + body,
                                1000);
    EXPECT_EQ(sized.state, State::Done);
    EXPECT_TRUE(sized.body == body);
}

// There is no table of expected results: parsing the bytes in one piece serves as the reference
// for parsing the same bytes in small pieces.
TEST(HttpResponseParser, GivesTheSameResultWhereverTheBytesAreCut) {
    // Random mutations of valid responses: whatever the outcome, it must not depend on how
    // the connection delivered the bytes.
    const std::string seeds[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        chunkedHead + "4;a=b\r\nWiki\r\n5\r\npedia\r\n0\r\nT: 1\r\n\r\n",
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\nbody",
    };
    // The fixed seed makes the same 3000 inputs on each run; adding or removing a call to random()
    // changes all the inputs after it.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // The rounds take the three seeds in turn, 1000 rounds each: sized, chunked with an
        // extension and a trailer, and delimited by the close after an interim response.
        std::string bytes = seeds[round % 3];
        // One to four changes, few enough that much of the response stays intact and the parser
        // often gets beyond the status line.
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations; ++m) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                // May put in any byte value, NUL and bytes above 0x7F included, and now and then
                // the one that was there already.
                bytes[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                bytes.erase(at, 1);
                break;
            default:
                // The characters that matter to framing: hex digits, line ends, separators and the
                // space. The literal has 21 of them, and index 21 is its closing NUL, so the
                // modulus of 22 can insert a NUL as well.
                bytes.insert(at, 1, "0123456789abcdef\r\n;: "[random() % 22]);
                break;
            }
            // The next mutation takes random() modulo the size, which must not be 0.
            if (bytes.empty())
                bytes = "x";
        }
        SCOPED_TRACE(bytes);
        const Outcome whole = parse(bytes, 0);
        // Pieces of 1 to 7 bytes, drawn anew in each round.
        const Outcome split = parse(bytes, 1 + random() % 7);
        // After finish() the parser must have decided one way or the other, even on garbage.
        // ASSERT ends the test at the first difference, with the trace showing the bytes that
        // caused it.
        ASSERT_NE(whole.state, State::Reading);
        ASSERT_EQ(split.state, whole.state);
        ASSERT_EQ(split.error, whole.error);
        ASSERT_EQ(split.body, whole.body);
    }
}

// With ReadBody the parser still fails on the status but first reads the body, so that a caller
// can show what the server said. The error text stays the one about the status even if the body is
// itself cut short, too large, coded or badly chunked; such a body is dropped as a whole. In the
// Chunked case, size 11 is 17 bytes, "Code: 62. DB::Exc", and the 7 after it counts the line feed.
TEST(HttpResponseParser, ReadsTheBodyOfAnotherStatusWhenAsked) {
    const struct {
        const char* name;
        std::string response;
        int status;
        std::string body; // what the failed parse holds
    } cases[] = {
        {"ContentLength", "HTTP/1.1 404 Not Found\r\nContent-Length: 8\r\n\r\nno table", 404,
         "no table"},
        {"Chunked",
         "HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n"
         "11\r\nCode: 62. DB::Exc\r\n7\r\neption\n\r\n0\r\n\r\n",
         500, "Code: 62. DB::Exception\n"},
        {"CloseDelimited", "HTTP/1.1 400 Bad Request\r\n\r\nbad query\n", 400, "bad query\n"},
        {"AfterInterim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 403 No\r\n\r\nnot you", 403,
         "not you"},
        {"NoContentHasNoBody", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", 204, ""},
        {"CutShortLeavesNone", "HTTP/1.1 500 Oops\r\nContent-Length: 50\r\n\r\nhalf", 500, ""},
        {"OverTheLimitLeavesNone", "HTTP/1.1 500 Oops\r\nContent-Length: 268435457\r\n\r\nhalf",
         500, ""},
        {"CodedLeavesNone", "HTTP/1.1 500 Oops\r\nContent-Encoding: gzip\r\n\r\n\x1F\x8B", 500, ""},
        {"BadChunkLeavesNone",
         "HTTP/1.1 502 Bad Gateway\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 502, ""},
    };
    for (const auto& testCase : cases) {
        for (const std::size_t piece : pieceSizes) {
            SCOPED_TRACE(std::string(testCase.name) + ", pieces of " + std::to_string(piece));
            // parse() cannot be used here because it builds a parser with the default treatment of
            // error statuses.
            HttpResponseParser parser(HttpResponseParser::ErrorStatus::ReadBody);
            // Needs no guard against a step of 0, since none of the responses above is empty.
            const std::size_t step = piece == 0 ? testCase.response.size() : piece;
            for (std::size_t at = 0; at < testCase.response.size(); at += step)
                parser.feed(std::string_view(testCase.response).substr(at, step));
            // Failed even where the body arrived complete: reading it does not turn the response
            // into a success.
            EXPECT_EQ(parser.finish(), State::Failed);
            EXPECT_EQ(parser.errorText(),
                      "Unexpected response status code: " + std::to_string(testCase.status));
            EXPECT_EQ(parser.statusCode(), testCase.status);
            EXPECT_EQ(parser.body(), testCase.body);
        }
    }
}

// Runs the good cases again with the other mode, in one piece only, to show that ReadBody changes
// nothing for a 200.
TEST(HttpResponseParser, ReadingTheBodyOfAnotherStatusLeavesA200Alone) {
    for (const GoodCase& testCase : goodCases) {
        SCOPED_TRACE(testCase.name);
        HttpResponseParser parser(HttpResponseParser::ErrorStatus::ReadBody);
        parser.feed(testCase.response);
        EXPECT_EQ(parser.finish(), State::Done) << parser.errorText();
        EXPECT_EQ(parser.body(), testCase.body);
    }
}

// The same eleven bytes under each of the three framings: by length, in chunks and up to the
// close. What the receiver gets must be the body without chunk lines or line ends between chunks.
TEST(HttpResponseParser, HandsTheBodyToAReceiverAsItIsRead) {
    const std::string framed[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world",
        chunkedHead + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\n\r\nhello world",
    };
    for (const std::string& bytes : framed) {
        SCOPED_TRACE(bytes);
        // Declared before the parser, whose receiver refers to it, so that it is destroyed after
        // the parser.
        std::vector<std::string> pieces;
        HttpResponseParser parser(HttpResponseParser::ErrorStatus::Stop,
                                  [&pieces](std::string_view piece) {
                                      // Copies the bytes into a string, since a string_view does
                                      // not own what it points to.
                                      pieces.emplace_back(piece);
                                      // True asks for more; the next test returns false to stop.
                                      return true;
                                  });
        // Three bytes at a time: each piece is handed out as soon as it is read.
        for (std::size_t at = 0; at < bytes.size(); at += 3)
            parser.feed(std::string_view(bytes).substr(at, 3));
        EXPECT_EQ(parser.finish(), State::Done);
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_FALSE(piece.empty());
            // No piece may be larger than what one feed() brought in, which shows that the parser
            // does not gather the body before handing it out.
            EXPECT_LE(piece.size(), 3u);
            joined += piece;
        }
        EXPECT_EQ(joined, "hello world");
        // Bytes given to the receiver are not kept a second time in the parser.
        EXPECT_EQ(parser.body(), "");
    }
}

// Stopping is a state of its own, neither done nor failed, so a caller can tell its own decision
// from an error.
TEST(HttpResponseParser, StopsWhenTheReceiverSaysSo) {
    std::string handedOut;
    HttpResponseParser parser(HttpResponseParser::ErrorStatus::Stop,
                              [&handedOut](std::string_view piece) {
                                  handedOut.append(piece);
                                  return false;
                              });
    // The four bytes that came with the head are handed out in one call, and the receiver's false
    // shows at once in the state returned by the same feed().
    EXPECT_EQ(parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd"), State::Stopped);
    EXPECT_EQ(parser.feed("efghij"), State::Stopped);
    // Only 4 of the 10 announced bytes were read, yet the close must not turn the stop into a "cut
    // short" error.
    EXPECT_EQ(parser.finish(), State::Stopped);
    // Still the first piece alone: the later "efghij" did not reach the receiver.
    EXPECT_EQ(handedOut, "abcd");
    EXPECT_EQ(parser.statusCode(), 200);
    EXPECT_EQ(parser.errorText(), "");
}

// A receiver may be writing the data it expects to a file or a table, so the text of an error
// response goes to body() instead and the receiver is not called.
TEST(HttpResponseParser, KeepsTheBodyOfAnotherStatusFromTheReceiver) {
    bool handedOut = false;
    HttpResponseParser parser(HttpResponseParser::ErrorStatus::ReadBody,
                              [&handedOut](std::string_view) {
                                  handedOut = true;
                                  return true;
                              });
    parser.feed("HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nbusy");
    // Reached without finish(): the fourth byte completes the announced length, and only then does
    // the status make the parse fail, with the body kept.
    EXPECT_EQ(parser.state(), State::Failed);
    EXPECT_EQ(parser.errorText(), "Unexpected response status code: 500");
    EXPECT_EQ(parser.body(), "busy");
    EXPECT_FALSE(handedOut);
}
