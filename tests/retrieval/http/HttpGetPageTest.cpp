// SPDX-License-Identifier: GPL-3.0-or-later
// The page fetch against the fake spot server on 127.0.0.1: what goes out, what comes back,
// and every way a fetch fails.
#include "retrieval/http/HttpGetPage.h"

#include "retrieval/http/HttpResponseParser.h"
#include "retrieval/http/NetworkError.h"
#include "support/FakeSpotServer.h"
#include "support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Namespace scope ties this object to the life of the test program: it is built before the first
// test of this file runs and destroyed after main returns, so the fetches below all fall within
// its lifetime.
const HttpLibrary library;

// Begins with a slash, so it can be appended directly to a server's base address. The empty
// findreporter value belongs to the text on purpose: the request line is compared with this string
// character by character.
const std::string queryPath
    = "/olddb?mode=html&band=80&limit=100&findcall=QX9ZZQ&findreporter=&sort=date";

// What the overload of HttpGetPage with a plain error string leaves behind. The status code is not
// part of it; tests that need it call the overload taking an HttpFetchResult instead.
struct Fetch {
    bool ok;
    std::string page;
    std::string error;
};

// Leaves out the options argument, so the tests using this overload run with the default limits of
// HttpGetPage. A NetworkError is not caught here and passes on to the test.
Fetch fetch(const std::string& address) {
    // Filled beforehand: the fetch must clear both.
    Fetch result{false, "stale page", "stale error"};
    // The page and the error are filled through references while the return value goes to ok, so
    // the three members describe the same call.
    result.ok = HttpGetPage(address, result.page, result.error);
    return result;
}

// The same fetch with limits, CA file, cancel flag or byte counter chosen by the test. The stale
// texts serve the same end as above: a failed fetch that left the old page in place would show up
// as a non-empty page.
Fetch fetch(const std::string& address, const HttpFetchOptions& options) {
    Fetch result{false, "stale page", "stale error"};
    result.ok = HttpGetPage(address, result.page, result.error, options);
    return result;
}

/// The message of the NetworkError the fetch throws; empty when it throws none.
std::string networkErrorOf(const std::string& address, const HttpFetchOptions& options = {}) {
    std::string page, error;
    try {
        // The return value, page and error are dropped. A fetch that succeeds and one that fails
        // by returning false therefore both give the empty string, and a test expecting a message
        // fails in either case.
        HttpGetPage(address, page, error, options);
    } catch (const NetworkError& failure) {
        // The text is copied into the returned string before the exception object is gone. An
        // exception of another type is not caught and fails the calling test.
        return failure.what();
    }
    return {};
}

/// One field of /proc/self/status, in bytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
std::uint64_t memoryFigureBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon makes the whole field name match, not just its beginning. For a line "VmHWM:
        // 2048 kB", stoull skips the blanks, stops at " kB" and yields 2048, which times 1024
        // gives 2097152 bytes.
        if (line.starts_with(field + ":"))
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    }
    // Reached both when the file cannot be opened and when no line carries the field.
    return 0;
}

/// Starts the peak resident memory (VmHWM) again from the present resident memory; false when
/// the system does not allow it.
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 to clear_refs sets the process's peak resident size back to its current
    // resident size; memory itself is not freed.
    clear << "5";
    // The write is buffered, so a refusal by the kernel may surface only when it is flushed.
    // Closing first lets the stream state returned below cover the open, the write and the flush.
    clear.close();
    return static_cast<bool>(clear);
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine, so the process's peak says nothing about
// the fetch's own use.
constexpr bool PeakMemoryMeaningful = false;
// With the sanitizer's full stack on every allocation (as the sanitizer suite runs it),
// reading the system's hundreds of CA certificates takes longer than the connect limit.
constexpr bool SystemCaStoreInTime = false;
#else
// Read by the body limit test, which then resets the peak before a fetch and checks it afterwards.
constexpr bool PeakMemoryMeaningful = true;
// Read by the certificate test: when false, it skips the cases that name no CA file of their own
// and so depend on the system's store.
constexpr bool SystemCaStoreInTime = true;
#endif

} // namespace

// The whole head is compared as one string, so an added header, a changed order or a different
// spelling fails the test just as a missing line would.
TEST(HttpGetPage, SendsOneGetWithTheAgreedHeaders) {
    FakeSpotServer server(FakeSpotServer::okResponse("page"));
    const Fetch result = fetch(server.baseAddress() + queryPath);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(server.requestCount(), 1);
    // The recorded head ends after the line end of its last header; the blank line that closes a
    // request is not part of it. The HttpRequestHead tests further down do expect that blank line.
    const std::string head = server.lastRequest();
    EXPECT_EQ(head,
              "GET " + queryPath + " HTTP/1.1\r\n"
                  + "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"
                  + "User-Agent: Mozilla/5.0\r\n" + "Connection: close\r\n");
}

TEST(HttpGetPage, SendsTheAddressPathAsWritten) {
    // An empty path must become "/", since a request line needs a target. Apart from that the text
    // goes out untouched: %2F is not decoded, "/a/.." is not collapsed, and the text from "#" on
    // is cut because a fragment is meant for the client alone.
    const struct {
        const char* name;
        std::string pathAndQuery;
        std::string requestTarget;
    } cases[] = {
        {"NoPath", "", "/"},
        {"RootOnly", "/", "/"},
        {"EncodedSlash", "/olddb?findreporter=QX9ZZQ%2FP", "/olddb?findreporter=QX9ZZQ%2FP"},
        {"DotSegmentsKept", "/a/../olddb?x=1", "/a/../olddb?x=1"},
        {"FragmentNotSent", "/olddb?findcall=QX9#ZZQ", "/olddb?findcall=QX9"},
    };
    // One server answers the whole table, so lastRequest() must be read after the fetch of its own
    // case and before the next one.
    FakeSpotServer server(FakeSpotServer::okResponse("page"));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Fetch result = fetch(server.baseAddress() + testCase.pathAndQuery);
        ASSERT_TRUE(result.ok) << result.error;
        // Cuts the head at its first line end, leaving the request line. For the case NoPath that
        // is "GET / HTTP/1.1".
        EXPECT_EQ(server.lastRequest().substr(0, server.lastRequest().find("\r\n")),
                  "GET " + testCase.requestTarget + " HTTP/1.1");
    }
}

TEST(HttpGetPage, ReturnsTheBodyExactlyAsSent) {
    // Each row pairs raw bytes on the wire with the page they must yield. Chunk sizes are
    // hexadecimal in either case: 1A is 26, 1aB is 256 + 160 + 11 = 427, and Ff is 255, which is
    // why the runs of c, d and e have those lengths. Extensions, trailers and the interim 100
    // response must leave no trace in the page.
    const struct {
        const char* name;
        std::string response;
        std::string page;
    } cases[] = {
        {"CarriageReturnLineFeed", FakeSpotServer::okResponse("<tr>\r\n<td>a</td>\r\n"),
         "<tr>\r\n<td>a</td>\r\n"},
        {"MixedLineEnds", FakeSpotServer::okResponse("one\r\ntwo\nthree\rfour\n\rfive"),
         "one\r\ntwo\nthree\rfour\n\rfive"},
        {"ByteOrderMark", FakeSpotServer::okResponse("\xEF\xBB\xBF<html>\r\n"),
         "\xEF\xBB\xBF<html>\r\n"},
        {"EmptyBody", FakeSpotServer::okResponse(""), ""},
        {"CloseDelimited", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil\r\nthe end",
         "until\r\nthe end"},
        {"InterimResponseSkipped",
         "HTTP/1.1 100 Continue\r\n\r\n" + FakeSpotServer::okResponse("final"), "final"},
        {"ChunkedSeveralChunks",
         FakeSpotServer::chunkedResponse({"<table>\r\n", "<tr>\n", "\r", "</table>"}),
         "<table>\r\n<tr>\n\r</table>"},
        {"ChunkedWithExtension", FakeSpotServer::chunkedResponse({"abc", "def"}, ";ext=\"1\""),
         "abcdef"},
        {"ChunkedWithTrailers",
         FakeSpotServer::chunkedResponse({"abc", "def"}, "", "X-Trailer: 1\r\nX-Other: 2\r\n"),
         "abcdef"},
        // 0x10 is sixteen bytes, 0x12c three hundred: sizes read as decimal would go wrong.
        {"ChunkedMultiDigitSizes",
         FakeSpotServer::chunkedResponse({std::string(16, 'a'), std::string(300, 'b')}),
         std::string(16, 'a') + std::string(300, 'b')},
        {"ChunkedUpperAndLowerCaseSizes",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\n" + std::string(26, 'c')
             + "\r\n1aB\r\n" + std::string(427, 'd') + "\r\nFf\r\n" + std::string(255, 'e')
             + "\r\n0\r\n\r\n",
         std::string(26, 'c') + std::string(427, 'd') + std::string(255, 'e')},
        {"IdentityCoding",
         FakeSpotServer::statusResponse(200, "OK", "Content-Encoding: identity\r\n", "plain"),
         "plain"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The response is fixed when the server is built, so each case gets a server of its own.
        FakeSpotServer server(testCase.response);
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.page, testCase.page);
    }
}

// These failures come back as false with a message, not as a NetworkError: the connection was
// made, and what went wrong is the answer or its delivery.
TEST(HttpGetPage, ReportsEachHttpFailure) {
    using Behaviour = FakeSpotServer::Behaviour;
    // A valid chunked head, to which the cases add a faulty or unfinished body, so that the
    // failure arises in the chunk decoding and not in the head.
    const std::string chunkedHead
        = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // The numbers in the messages follow from the bytes sent. Nine hexadecimal f digits are 16^9 -
    // 1 = 68719476735, above the allowed 2^30 = 1073741824. "only this" is 9 of the 100 bytes
    // announced. Chunk size 10 means sixteen bytes, but "not sixteen" has eleven. The protocol
    // "icy" is reported in capitals, while the status code "2OO", written with letters, is
    // reported as received.
    const struct {
        const char* name;
        FakeSpotServer::Options options;
        std::string error;
    } cases[] = {
        {"NotFound",
         {FakeSpotServer::statusResponse(404, "Not Found", "", "gone")},
         "Unexpected response status code: 404"},
        {"ServerError",
         {FakeSpotServer::statusResponse(500, "Internal Server Error")},
         "Unexpected response status code: 500"},
        {"MovedPermanently",
         {FakeSpotServer::statusResponse(301, "Moved", "Location: /elsewhere\r\n")},
         "Unexpected response status code: 301"},
        {"InvalidProtocol",
         {"icy 200 OK\r\n\r\n"},
         "Invalid protocol version in response: \"ICY\""},
        {"InvalidStatusCode", {"HTTP/1.1 2OO OK\r\n\r\n"}, "Invalid response status code: 2OO"},
        {"ChunkLineEndMissing", {chunkedHead + "3\r\nabc\r\n1a"}, "Chunk line end missing"},
        {"ChunkTooBig",
         {chunkedHead + "fffffffff\r\n"},
         "Chunk too big: Got 68719476735, maximum allowed size: 1073741824"},
        {"ContentLengthCutShort",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"},
         "Response body cut short: got 9 of 100 bytes"},
        {"ChunkedCutShort",
         {chunkedHead + "10\r\nnot sixteen"},
         "Response body cut short: the connection closed before the last chunk"},
        {"ClosedWithoutAnswer",
         {"", Behaviour::CloseWithoutAnswer},
         "The server closed the connection without sending a response"},
        {"ResetMidBody",
         {FakeSpotServer::okResponse(std::string(100000, 'x')),
          Behaviour::ResetMidway,
          7,
          {},
          20000},
         "Error reading data from socket"},
        {"ResetBeforeAnswer", {"", Behaviour::ResetMidway}, "Error reading data from socket"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.options);
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, testCase.error);
        EXPECT_EQ(result.page, "") << "no part of a failed page is handed on";
        // One request per case shows that a failed fetch is not tried again.
        EXPECT_EQ(server.requestCount(), 1);
    }
}

TEST(HttpGetPage, DoesNotFollowARedirect) {
    // A live server stands behind the redirect, so following it would succeed: the page would
    // arrive and the target would count a request. Both are checked below.
    FakeSpotServer target(FakeSpotServer::okResponse("the other page"));
    FakeSpotServer server(FakeSpotServer::statusResponse(
        302, "Found", "Location: " + target.baseAddress() + queryPath + "\r\n", "moved"));
    const Fetch result = fetch(server.baseAddress() + queryPath);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Unexpected response status code: 302");
    EXPECT_EQ(result.page, "");
    EXPECT_EQ(target.requestCount(), 0);
}

// Bytes arrive three at a time, so line ends, chunk size lines and the trailer can be torn apart
// between two reads. The parser has to carry its state across them and still give the same page.
TEST(HttpGetPage, CompletesWhenTheServerSendsSlowly) {
    using Behaviour = FakeSpotServer::Behaviour;
    const std::string body = "<tr><td>2022-05-10 12:22</td></tr>\r\n<tr><td>x</td></tr>\r\n";
    const struct {
        const char* name;
        std::string response;
    } cases[] = {
        {"ContentLength", FakeSpotServer::okResponse(body)},
        {"Chunked",
         FakeSpotServer::chunkedResponse({body.substr(0, 20), body.substr(20)}, ";x=y",
                                         "T: 1\r\n")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(
            {testCase.response, Behaviour::AnswerSlowly, 3, std::chrono::milliseconds(1)});
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.page, body);
    }
}

TEST(HttpGetPage, FetchesAFiftyMegabyteLine) {
    // 50 MiB, or 52428800 bytes, without a single line end, so code that works line by line would
    // have to hold the whole body as one line.
    std::string body(50 * 1024 * 1024, 'a');
    // Marks the start of each 4096-byte block with a letter from b to u: block 0 gets b, block 1
    // gets c, and block 20 starts again with b. A lost, doubled or swapped block then shows in the
    // comparison, which a uniform body would hide as long as the size was right.
    for (std::size_t i = 0; i < body.size(); i += 4096)
        body[i] = static_cast<char>('b' + i / 4096 % 20);
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "Chunked" : "ContentLength");
        // The chunked form uses chunks of 1000, 30000000 and 22427800 bytes, which together give
        // the 52428800 of the body. Small and very large chunks thus follow one another in one
        // response.
        FakeSpotServer server(
            chunked ? FakeSpotServer::chunkedResponse(
                {body.substr(0, 1000), body.substr(1000, 30000000), body.substr(30001000)})
                    : FakeSpotServer::okResponse(body));
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.page.size(), body.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 50 MiB.
        EXPECT_TRUE(result.page == body);
    }
}

TEST(HttpGetPage, ReturnsBinaryGarbageWithStatus200) {
    std::string garbage;
    // A fixed start value gives the same bytes in each run, so a failure can be repeated.
    unsigned int value = 12345;
    for (int i = 0; i < 100000; ++i) {
        // Unsigned arithmetic wraps around by definition, so the overflow here is intended. The
        // byte is taken from bits 16 to 23 because the low bits of such a generator repeat after
        // short periods.
        value = value * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(value >> 16));
    }
    // The same bytes are sent once as an ordinary okResponse and once with neither length nor
    // chunking, where the end of the connection ends the body. Neither zero bytes nor stray line
    // ends in the garbage may cut the page short.
    for (const std::string& response :
         {FakeSpotServer::okResponse(garbage), "HTTP/1.1 200 OK\r\n\r\n" + garbage}) {
        FakeSpotServer server(response);
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.page == garbage);
    }
}

TEST(HttpGetPage, IgnoresProxySettingsOfTheEnvironment) {
    // A proxy address on which nothing listens: were it used, the fetch would fail.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(FakeSpotServer::freePort());
    FakeSpotServer server(FakeSpotServer::okResponse("direct"));
    // The lower-case name matters: libcurl reads http_proxy for http addresses and ignores
    // HTTP_PROXY in capitals. ALL_PROXY is its fallback for schemes without a variable of their
    // own.
    setenv("http_proxy", proxy.c_str(), 1);
    setenv("HTTPS_PROXY", proxy.c_str(), 1);
    setenv("ALL_PROXY", proxy.c_str(), 1);
    const Fetch result = fetch(server.baseAddress() + queryPath);
    // The environment belongs to the whole process, so the variables are removed right after the
    // fetch, before the result is checked and before another test runs.
    unsetenv("http_proxy");
    unsetenv("HTTPS_PROXY");
    unsetenv("ALL_PROXY");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.page, "direct");
}

TEST(HttpGetPage, RefusedConnectionIsANetworkError) {
    // Nothing listens on the port, so the connection is refused at once and the connect time limit
    // plays no part. The error arrives as an exception, unlike the failures of an answered
    // request.
    const std::uint16_t port = FakeSpotServer::freePort();
    EXPECT_EQ(networkErrorOf("http://127.0.0.1:" + std::to_string(port) + queryPath),
              "Connect to 127.0.0.1:" + std::to_string(port) + " failed.");
}

TEST(HttpGetPage, UnresolvableHostIsANetworkError) {
    // A label longer than the 63 bytes a DNS name may have: the resolver refuses the name
    // itself, so no query leaves this machine.
    const std::string host = std::string(64, 'n') + ".invalid";
    EXPECT_EQ(networkErrorOf("http://" + host + queryPath),
              "Host name resolution for \"" + host + "\" failed.");
}

TEST(HttpGetPage, ConnectGivesUpAfterItsTimeLimit) {
    // The listener holds a port on which a connect neither completes nor is refused, so the time
    // limit is what ends the attempt. It has to stay alive until the fetch has returned.
    const FullBacklogListener listener;
    // The steady clock is not moved by changes to the system time, so the measured span cannot
    // jump.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(networkErrorOf(listener.baseAddress() + queryPath),
              "Connection to 127.0.0.1:" + std::to_string(listener.port()) + " timed out.");
    // The limit is 3 s; the bounds leave room for a slow machine, not for another limit.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 2.5);
    EXPECT_LE(took.count(), 6.0);
}

TEST(HttpGetPage, EndsAStalledFetchAfterTheNoDataLimit) {
    using Behaviour = FakeSpotServer::Behaviour;
    using std::chrono::milliseconds;
    // Each case falls silent at another stage: before the head, inside it, within a body of known
    // length, and between two chunks. The limit is written in seconds without trailing zeros, so
    // 250 ms reads "0.25" and 1000 ms reads "1". A server that has been reached and then goes
    // silent makes the fetch return false; a connect that times out throws.
    const struct {
        const char* name;
        FakeSpotServer::Options options;
        milliseconds limit;
        std::string limitText;
    } cases[] = {
        {"BeforeTheHead", {"", Behaviour::StallBeforeHead}, milliseconds(300), "0.3"},
        {"AfterTheHead",
         {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<html>", Behaviour::StallAfterHead},
         milliseconds(250),
         "0.25"},
        {"WithinTheHead",
         {"HTTP/1.1 200 OK\r\nContent-Le", Behaviour::StallAfterHead},
         milliseconds(1000),
         "1"},
        {"BetweenChunks",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
          Behaviour::StallAfterHead},
         milliseconds(1500),
         "1.5"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.options);
        HttpFetchOptions options;
        options.noDataLimit = testCase.limit;
        const auto start = std::chrono::steady_clock::now();
        const Fetch result = fetch(server.baseAddress() + queryPath, options);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error,
                  "No data from 127.0.0.1:" + std::to_string(server.port()) + " for "
                      + testCase.limitText + " s");
        EXPECT_EQ(result.page, "");
        // Checks the lower bound alone: the fetch must not give up early, while a busy machine may
        // well make it end later.
        EXPECT_GE(took, testCase.limit);
    }
}

// A stall or a reset while the body of another status is read for its reason: the status is
// what the caller is told, as for every other failure after such a status line.
TEST(HttpGetPage, TellsTheStatusWhenItsBodyCannotBeRead) {
    using Behaviour = FakeSpotServer::Behaviour;
    // Announces 40 bytes of body but holds four, so the reading of the error body cannot finish in
    // either case.
    const std::string head = "HTTP/1.1 503 Unavailable\r\nContent-Length: 40\r\n\r\nhalf";
    const struct {
        const char* name;
        FakeSpotServer::Options server;
    } cases[] = {
        {"Stalled", {head, Behaviour::StallAfterHead}},
        {"Reset", {head, Behaviour::ResetMidway, 7, std::chrono::milliseconds(3), head.size()}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.server);
        HttpFetchOptions options;
        options.noDataLimit = std::chrono::milliseconds(300);
        options.readErrorStatusBody = true;
        std::string page;
        HttpFetchResult result;
        // The overload with an HttpFetchResult is used because the status code is checked apart
        // from the message.
        EXPECT_FALSE(HttpGetPage(server.baseAddress() + queryPath, page, result, options));
        EXPECT_EQ(result.statusCode, 503);
        EXPECT_EQ(result.errorText, "Unexpected response status code: 503");
        // The four bytes that did arrive are dropped: a partly read error body is handed out as
        // empty and not as if it were the whole reason.
        EXPECT_EQ(result.errorStatusBody, "");
    }
}

TEST(HttpGetPage, NoDataLimitIsNoLimitOnATransferThatMakesProgress) {
    // Twenty pieces 100 ms apart: two seconds in all, none of the silences a full 400 ms.
    const std::string body(140, 'x');
    // The third option is the size of a piece, the fourth the pause between pieces. Dividing by 20
    // and adding 1 rounds up, so there are at most twenty pieces: 200 bytes, for example, would go
    // out as 11 at a time in 19 pieces. A limit counted from the start of the fetch, not from the
    // last byte, would end this transfer after 400 ms.
    FakeSpotServer server(
        {FakeSpotServer::okResponse(body), FakeSpotServer::Behaviour::AnswerSlowly,
         FakeSpotServer::okResponse(body).size() / 20 + 1, std::chrono::milliseconds(100)});
    HttpFetchOptions options;
    options.noDataLimit = std::chrono::milliseconds(400);
    const Fetch result = fetch(server.baseAddress() + queryPath, options);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.page, body);
}

TEST(HttpGetPage, EndsABodyLargerThanTheLimitBeforeTheMemoryIsTaken) {
    using Behaviour = FakeSpotServer::Behaviour;
    // The first two cases run past the limit while the body arrives; the third announces its
    // excess in the head. The same message is expected for all three.
    const struct {
        const char* name;
        Behaviour behaviour;
    } cases[] = {
        {"NoLength", Behaviour::EndlessBody},
        {"EndlessChunks", Behaviour::EndlessChunks},
        {"ContentLengthTenToTheFifteenth", Behaviour::HugeContentLength},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server({"", testCase.behaviour});
        // The order of the operands matters: where the peak means nothing, the reset is not even
        // tried. It stands right before the fetch so that memory used by earlier tests and cases
        // does not count.
        const bool peakReset = PeakMemoryMeaningful && resetPeakMemory();
        const Fetch result = fetch(server.baseAddress() + queryPath);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Response body too large: more than 256 MiB");
        // Not compared as text: a failure would print the whole page.
        EXPECT_TRUE(result.page.empty()) << result.page.size() << " bytes of page";
        // 256 MiB is 268435456 bytes, so the bound lies a little above twice the body limit. A
        // fetch that went on collecting the endless bodies would pass it.
        if (peakReset) {
            // The peak of the whole process, this test and the server's thread included.
            EXPECT_LT(memoryFigureBytes("VmHWM"), 600'000'000u);
        }
    }
}

TEST(HttpGetPage, RefusesAPageInAContentCoding) {
    // The fetch does not decode compressed pages; it reports the coding by name instead of handing
    // on bytes that are not the page. The coding "identity", which changes nothing, is accepted in
    // the body table above.
    FakeSpotServer server(FakeSpotServer::gzipResponse("<table><tr><td>a</td></tr></table>"));
    const Fetch result = fetch(server.baseAddress() + queryPath);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Unsupported content coding in response: gzip");
    EXPECT_EQ(result.page, "");
}

// Shares one set of certificates among the tests of the suite, because generating keys and signing
// anew for every test would be repeated work.
class HttpsTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests may use the pointer without
    // checking it.
    static void SetUpTestSuite() { certificates = std::make_unique<TestCertificates>(); }
    // Destroys the certificates when the suite ends instead of leaving them to static destruction
    // after main.
    static void TearDownTestSuite() { certificates.reset(); }
    static std::unique_ptr<TestCertificates> certificates;
};

// The declaration in the class reserves no storage, so the static member needs this definition. It
// is null until SetUpTestSuite has run.
std::unique_ptr<TestCertificates> HttpsTest::certificates;

TEST_F(HttpsTest, VerifiesTheCertificateAndItsName) {
    const std::string page = "<html>the page over TLS</html>\r\n";
    const struct {
        const char* name;
        const TestCertificates::Pair& certificate;
        bool trustTheTestCa;
        bool hostByName; // localhost instead of 127.0.0.1
        std::string refusal; // what the message holds after its prefix; empty: accepted
    } cases[] = {
        {"SelfSigned", certificates->selfSigned(), false, false,
         "SSL certificate problem: self-signed certificate"},
        {"SelfSignedWithTheTestCaTrusted", certificates->selfSigned(), true, false,
         "SSL certificate problem: self-signed certificate"},
        {"RightNameSignedByTheTestCa", certificates->rightName(), true, false, ""},
        {"RightHostNameSignedByTheTestCa", certificates->rightName(), true, true, ""},
        {"TestCaNotTrustedByTheSystem", certificates->rightName(), false, false,
         "SSL certificate problem: unable to get local issuer certificate"},
        {"WrongNameSignedByTheTestCa", certificates->wrongName(), true, false,
         "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Rows without the test CA rely on the system's certificate store and are skipped where
        // loading it would run into the connect limit; the other rows still run.
        if (!testCase.trustTheTestCa && !SystemCaStoreInTime)
            continue;
        TlsTestServer server(testCase.certificate, FakeSpotServer::okResponse(page));
        const std::string hostPort = std::string(testCase.hostByName ? "localhost" : "127.0.0.1")
            + ":" + std::to_string(server.port());
        const std::string address = "https://" + hostPort + TlsTestServer::pagePath();
        HttpFetchOptions options;
        if (testCase.trustTheTestCa)
            options.caFile = certificates->caFile();
        // An empty refusal marks a row whose connection must be accepted. The two kinds need
        // different checks because a refused certificate throws, while an accepted one gives an
        // ordinary result.
        if (testCase.refusal.empty()) {
            // Declared before the macro because ASSERT_NO_THROW wraps its statement in a block of
            // its own, and the result is needed after it.
            Fetch result;
            ASSERT_NO_THROW(result = fetch(address, options));
            EXPECT_TRUE(result.ok) << result.error;
            EXPECT_EQ(result.page, page);
        } else {
            EXPECT_EQ(networkErrorOf(address, options),
                      "Secure connection to " + hostPort + " failed: " + testCase.refusal);
        }
    }
}

TEST(HttpGetPage, FailedTlsHandshakeIsANetworkError) {
    // A server that answers in plain HTTP where a TLS handshake is expected.
    FakeSpotServer server(
        {FakeSpotServer::okResponse("plain"), FakeSpotServer::Behaviour::AnswerAtOnce});
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::string message = networkErrorOf("https://" + hostPort + queryPath);
    // Just the prefix is compared: the rest is the wording of the TLS library for bytes that are
    // not a TLS record.
    EXPECT_TRUE(message.starts_with("Secure connection to " + hostPort + " failed: ")) << message;
}

TEST(HttpGetPage, RefusesUnusableAddresses) {
    // A working server stands behind the addresses that carry its port. If one of them were
    // fetched after all, the count checked after the loop would no longer be zero.
    FakeSpotServer server(FakeSpotServer::okResponse("must not be fetched"));
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    // A line break inside an address would end the request line and start a header of its own, so
    // blanks and control characters are refused and not escaped. The NulByte row gives the length
    // 4 explicitly, because a string built from the bare literal would stop at the zero byte. An
    // unsupported scheme is quoted as it was written, capitals included.
    const struct {
        const char* name;
        std::string address;
        std::string error; // the exact message, or its beginning when it ends in ": "
    } cases[] = {
        {"Empty", "", "Invalid address: the server address is empty"},
        {"NoScheme", hostPort + queryPath,
         "Invalid address: \"" + hostPort + queryPath + "\" does not begin with \"http://\""},
        {"SchemeOnlyColon", "://" + hostPort, "Invalid address: "},
        {"Ftp", "ftp://" + hostPort + "/olddb", "Invalid protocol : \"ftp\""},
        {"FileScheme", "file:///etc/passwd", "Invalid protocol : \"file\""},
        {"SchemeAsWritten", "Gopher://" + hostPort, "Invalid protocol : \"Gopher\""},
        {"NoSlashes", "http:" + hostPort + queryPath, "Invalid address: "},
        {"NoHost", "http://", "Invalid address: "},
        {"NoHostButPath", "http:///olddb?x=1", "Invalid address: "},
        {"NoHostButPort", "http://:" + std::to_string(server.port()) + "/", "Invalid address: "},
        {"BlankInPath", "http://" + hostPort + "/olddb?findcall=QX9 ZZQ",
         "Invalid address: it contains a blank or a control character"},
        {"BlankAtEnd", "http://" + hostPort + "/ ",
         "Invalid address: it contains a blank or a control character"},
        {"LineBreakInQuery", "http://" + hostPort + "/olddb?x=1\r\nX-Injected: 1",
         "Invalid address: it contains a blank or a control character"},
        {"NulByte", "http://" + hostPort + std::string("/a\0b", 4),
         "Invalid address: it contains a blank or a control character"},
        {"Delete", "http://" + hostPort + "/a\x7F",
         "Invalid address: it contains a blank or a control character"},
        {"UserInfo", "http://user:secret@" + hostPort + "/",
         "Invalid address: a user name or password in the address is not supported"},
        {"PortOutOfRange", "http://127.0.0.1:99999/", "Invalid address: "},
        {"PortNotNumber", "http://127.0.0.1:port/", "Invalid address: "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fetch result{true, "stale", "stale"};
        // A bad address is reported by the return value and the message, not by an exception: a
        // NetworkError here would fail the test.
        ASSERT_NO_THROW(result.ok = HttpGetPage(testCase.address, result.page, result.error));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.page, "");
        // An expected text ending in ": " is followed by a reason that the table leaves open, so
        // it is compared as a prefix. The other texts must match in full.
        if (testCase.error.ends_with(": "))
            EXPECT_TRUE(result.error.starts_with(testCase.error)) << result.error;
        else
            EXPECT_EQ(result.error, testCase.error);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(HttpRequestHead, HostHeaderCarriesThePortOnlyWhenItIsNotTheDefault) {
    // The port is dropped by its value, not by whether it was written out: ":80" disappears for
    // http but stays for https, and ":443" the other way round. An IPv6 address keeps its
    // brackets, without which its colons could not be told from the one before the port.
    const struct {
        const char* name;
        std::string address;
        std::string host;
    } cases[] = {
        {"HttpDefaultPort", "http://wspr.example/olddb?x=1", "wspr.example"},
        {"HttpsDefaultPort", "https://wspr.example/olddb?x=1", "wspr.example"},
        {"HttpPortWrittenOut", "http://wspr.example:80/", "wspr.example"},
        {"HttpsPortWrittenOut", "https://wspr.example:443/", "wspr.example"},
        {"HttpOtherPort", "http://wspr.example:8080/", "wspr.example:8080"},
        {"HttpOnTheHttpsPort", "http://wspr.example:443/", "wspr.example:443"},
        {"HttpsOnTheHttpPort", "https://wspr.example:80/", "wspr.example:80"},
        {"SchemeInCapitals", "HTTPS://wspr.example/", "wspr.example"},
        {"Ipv6DefaultPort", "http://[::1]/", "[::1]"},
        {"Ipv6OtherPort", "http://[::1]:8080/", "[::1]:8080"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string error = "stale";
        // Builds the head from the address alone, with no server behind it, which is why host
        // names that are not meant to be reached can be used here.
        const std::optional<std::string> head = HttpRequestHead(testCase.address, error);
        ASSERT_TRUE(head.has_value()) << error;
        EXPECT_EQ(error, "");
        const std::string path = testCase.address.substr(testCase.address.find('/', 8));
        EXPECT_EQ(*head,
                  "GET " + path + " HTTP/1.1\r\nHost: " + testCase.host
                      + "\r\nUser-Agent: Mozilla/5.0\r\nConnection: close\r\n\r\n");
    }
}

TEST(HttpRequestHead, RefusesWhatTheFetchRefuses) {
    // Shared by both calls without being cleared in between, so the second check also shows that
    // the earlier message is replaced and not added to.
    std::string error;
    EXPECT_FALSE(HttpRequestHead("ftp://wspr.example/", error).has_value());
    EXPECT_EQ(error, "Invalid protocol : \"ftp\"");
    EXPECT_FALSE(HttpRequestHead("", error).has_value());
    EXPECT_EQ(error, "Invalid address: the server address is empty");
}

TEST(HttpGetPage, AcceptsTheSchemeInAnyCase) {
    FakeSpotServer server(FakeSpotServer::okResponse("page"));
    const Fetch result = fetch("HTTP://127.0.0.1:" + std::to_string(server.port()) + queryPath);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.page, "page");
}

TEST(HttpGetPage, HandsOutTheBodyOfAnotherStatusWhenAsked) {
    // An empty error marks the row that must succeed. In the row CutShort the body is incomplete,
    // so its text is withheld although the status is still reported.
    const struct {
        const char* name;
        std::string response;
        std::string error;
        std::string statusBody;
        int status;
    } cases[] = {
        {"Refused",
         FakeSpotServer::statusResponse(400, "Bad Request", "",
                                        "Code: 62. DB::Exception: Syntax error\nmore\n"),
         "Unexpected response status code: 400", "Code: 62. DB::Exception: Syntax error\nmore\n",
         400},
        {"ChunkedServerError",
         "HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n"
         "4\r\nbusy\r\n0\r\n\r\n",
         "Unexpected response status code: 500", "busy", 500},
        {"CutShort", "HTTP/1.1 503 Unavailable\r\nContent-Length: 40\r\n\r\nhalf",
         "Unexpected response status code: 503", "", 503},
        {"PageStillArrives", FakeSpotServer::okResponse("page"), "", "", 200},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.response);
        HttpFetchOptions options;
        options.readErrorStatusBody = true;
        std::string page = "stale page";
        // Filled with values that no row expects, so a field the fetch forgot to set or reset
        // would be noticed, on success as well as on failure.
        HttpFetchResult result{1, "stale error", true, "stale"};
        const bool ok = HttpGetPage(server.baseAddress() + queryPath, page, result, options);
        EXPECT_EQ(ok, testCase.error.empty());
        EXPECT_EQ(result.errorText, testCase.error);
        // The body of another status goes to errorStatusBody; the page stays empty then, even
        // though reading that body was asked for.
        EXPECT_EQ(page, ok ? "page" : "");
        EXPECT_EQ(result.errorStatusBody, testCase.statusBody);
        EXPECT_EQ(result.statusCode, testCase.status);
        EXPECT_FALSE(result.stopped);
    }
}

// The streamed fetch: the body handed out piece by piece as it arrives.
namespace {

// What a streamed fetch returned, together with what its receiver saw: the pieces joined in order
// of arrival, their number, and whether one of them was empty.
struct Stream {
    bool ok = false;
    HttpFetchResult result;
    std::string joined;
    std::size_t pieces = 0;
    bool emptyPiece = false;
};

/// Streams the address; receiver stops once stopAfterBytes have been handed out.
Stream stream(const std::string& address, std::uint64_t stopAfterBytes = UINT64_MAX,
              const HttpFetchOptions& options = {}) {
    Stream out;
    // Filled beforehand: the fetch must reset it.
    out.result = {7, "stale error", true, "stale body"};
    // The receiver writes into the local object through a reference, which holds because it is
    // called before HttpGetStream returns.
    out.ok = HttpGetStream(
        address,
        [&out, stopAfterBytes](std::string_view piece) {
            // Once set, the flag stays set, so a single empty piece among many is not lost.
            out.emptyPiece = out.emptyPiece || piece.empty();
            ++out.pieces;
            out.joined.append(piece);
            // The piece is appended before the size is checked, so the one that reaches the limit
            // is kept and joined may be longer than stopAfterBytes. With the default UINT64_MAX
            // the answer stays true.
            return out.joined.size() < stopAfterBytes;
        },
        out.result, options);
    return out;
}

} // namespace

TEST(HttpGetStream, HandsOutPiecesThatJoinToTheBody) {
    using Behaviour = FakeSpotServer::Behaviour;
    const std::string body = "<tr><td>2022-05-10 12:22</td></tr>\r\n<tr><td>x</td></tr>\r\n";
    // 3 MiB and 17 bytes, which is no multiple of a round buffer size, so the end of the body
    // falls inside a read and not on its edge.
    const std::string large(3 * 1024 * 1024 + 17, 'q');
    const struct {
        const char* name;
        FakeSpotServer::Options server;
        std::string body;
        // A lower bound, since how many bytes one read of the socket returns depends on timing. An
        // empty body must still succeed, with no piece at all.
        std::size_t fewestPieces;
    } cases[] = {
        {"ContentLength", {FakeSpotServer::okResponse(body)}, body, 1},
        {"Empty", {FakeSpotServer::okResponse("")}, "", 0},
        {"CloseDelimited", {"HTTP/1.1 200 OK\r\n\r\n" + body}, body, 1},
        {"ChunkedSlowly",
         {FakeSpotServer::chunkedResponse({body.substr(0, 20), body.substr(20)}),
          Behaviour::AnswerSlowly, 5, std::chrono::milliseconds(1)},
         body,
         2},
        // Larger than one read of the socket: handed out before the whole body is there.
        {"LargerThanOneRead", {FakeSpotServer::okResponse(large)}, large, 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.server);
        const Stream result = stream(server.baseAddress() + queryPath);
        EXPECT_TRUE(result.ok) << result.result.errorText;
        EXPECT_EQ(result.result.statusCode, 200);
        EXPECT_EQ(result.result.errorText, "");
        EXPECT_FALSE(result.result.stopped);
        EXPECT_EQ(result.result.errorStatusBody, "");
        EXPECT_TRUE(result.joined == testCase.body) << result.joined.size() << " bytes";
        EXPECT_GE(result.pieces, testCase.fewestPieces);
        EXPECT_FALSE(result.emptyPiece);
    }
}

TEST(HttpGetStream, StopsWhenTheReceiverWantsNoMore) {
    using Behaviour = FakeSpotServer::Behaviour;
    // An endless body: only the receiver's no ends the transfer before the size limit.
    FakeSpotServer server({"", Behaviour::EndlessBody});
    const Stream result = stream(server.baseAddress() + queryPath, 1024 * 1024);
    // A stop asked for by the receiver is a third outcome: the return value is false as for a
    // failure, but the message stays empty and stopped tells the two apart.
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.result.stopped);
    EXPECT_EQ(result.result.errorText, "");
    EXPECT_EQ(result.result.statusCode, 200);
    EXPECT_GE(result.joined.size(), 1024u * 1024u);
    // Nothing after the piece that was refused.
    EXPECT_LT(result.joined.size(), 2u * 1024u * 1024u);
}

TEST(HttpGetStream, ReportsTheStatusAndHandsOutNothingOfAnotherStatus) {
    // The malformed status line leaves the status at 0, since no code could be taken from it. The
    // other rows report the code next to the message.
    const struct {
        const char* name;
        std::string response;
        bool readErrorStatusBody;
        int status;
        std::string error;
        std::string statusBody;
    } cases[] = {
        {"NotFound", FakeSpotServer::statusResponse(404, "Not Found", "", "no such page"), false,
         404, "Unexpected response status code: 404", ""},
        {"RefusalRead",
         FakeSpotServer::statusResponse(400, "Bad Request", "", "Code: 62. Syntax error\n"), true,
         400, "Unexpected response status code: 400", "Code: 62. Syntax error\n"},
        {"Redirect",
         FakeSpotServer::statusResponse(302, "Found", "Location: http://127.0.0.1:1/\r\n", "x"),
         false, 302, "Unexpected response status code: 302", ""},
        {"MalformedStatusLine", "HTP/1.1 200 OK\r\n\r\nbody", false, 0,
         "Invalid protocol version in response: \"HTP/1.1\"", ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.response);
        HttpFetchOptions options;
        options.readErrorStatusBody = testCase.readErrorStatusBody;
        // UINT64_MAX repeats the default and is written out to reach the options parameter behind
        // it.
        const Stream result = stream(server.baseAddress() + queryPath, UINT64_MAX, options);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.result.statusCode, testCase.status);
        EXPECT_EQ(result.result.errorText, testCase.error);
        EXPECT_EQ(result.result.errorStatusBody, testCase.statusBody);
        EXPECT_FALSE(result.result.stopped);
        // The text of another status reaches the caller through errorStatusBody alone. A receiver
        // may therefore treat the pieces it gets as parts of a page with status 200.
        EXPECT_EQ(result.pieces, 0u);
    }
}

TEST(HttpGetStream, HandsOutNoMoreThanTheBodyLimit) {
    using Behaviour = FakeSpotServer::Behaviour;
    const struct {
        const char* name;
        Behaviour behaviour;
        bool anyPiece;
    } cases[] = {
        {"NoLength", Behaviour::EndlessBody, true},
        {"EndlessChunks", Behaviour::EndlessChunks, true},
        // Refused at its head: not one byte is handed out.
        {"ContentLengthTenToTheFifteenth", Behaviour::HugeContentLength, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server({"", testCase.behaviour});
        std::uint64_t handedOut = 0;
        HttpFetchResult result;
        // Calls HttpGetStream directly and not through the stream helper, which would join up to
        // 256 MiB in memory. Here the pieces are merely counted.
        const bool ok = HttpGetStream(
            server.baseAddress() + queryPath,
            [&handedOut](std::string_view piece) {
                handedOut += piece.size();
                return true;
            },
            result);
        EXPECT_FALSE(ok);
        EXPECT_EQ(result.errorText, "Response body too large: more than 256 MiB");
        EXPECT_EQ(result.statusCode, 200);
        // The pieces handed out before the limit was met cannot be taken back, so a receiver must
        // treat them as part of a failed page once the call returns false.
        EXPECT_LE(handedOut, HttpResponseParser::MaxBodySize);
        EXPECT_EQ(handedOut > 0, testCase.anyPiece);
    }
}

TEST(HttpGetStream, ConnectionFailuresAreNetworkErrors) {
    const std::string address
        = "http://127.0.0.1:" + std::to_string(FakeSpotServer::freePort()) + queryPath;
    HttpFetchResult result;
    // As with the page fetch, a connection that cannot be made is thrown and not written into the
    // result.
    EXPECT_THROW(HttpGetStream(
                     address, [](std::string_view) { return true; }, result),
                 NetworkError);
}

// The slow-transfer limit against servers that keep a fetch alive with a trickle of bytes, each
// of which restarts the no-data limit; the window is shortened from 60 s, the amount kept or
// made smaller to fit the window.
TEST(HttpGetPage, EndsATransferThatCrawls) {
    using Behaviour = FakeSpotServer::Behaviour;
    using std::chrono::milliseconds;
    const std::string page = FakeSpotServer::okResponse(std::string(20000, 'x'));
    // In the first row about three bytes arrive within 2.5 s, far below 1024; in the second, ten
    // bytes every 100 ms make about 100 in a second, below 300. Their no-data limit of two minutes
    // is out of reach, so the window must be what ends them. In the message 1024 bytes read "1
    // KiB" and 300 stay "300 bytes".
    const struct {
        const char* name;
        FakeSpotServer::Options server;
        milliseconds noDataLimit;
        milliseconds window;
        std::size_t bytes;
        std::string message; // "%1" for host and port
    } cases[] = {
        {"OneByteASecond",
         {page, Behaviour::AnswerSlowly, 1, milliseconds(1000)},
         milliseconds(120000),
         milliseconds(2500),
         1024,
         "Too slow: less than 1 KiB from %1 in 2.5 s"},
        {"FewerBytesThanTheWindowAsks",
         {page, Behaviour::AnswerSlowly, 10, milliseconds(100)},
         milliseconds(120000),
         milliseconds(1000),
         300,
         "Too slow: less than 300 bytes from %1 in 1 s"},
        // A silent server meets both limits: the first to run out ends the fetch.
        {"SilentServerMeetsTheShorterWindow",
         {"", Behaviour::StallBeforeHead},
         milliseconds(2000),
         milliseconds(500),
         1024,
         "Too slow: less than 1 KiB from %1 in 0.5 s"},
        {"SilentServerMeetsTheShorterNoDataLimit",
         {"", Behaviour::StallBeforeHead},
         milliseconds(300),
         milliseconds(2000),
         1024,
         "No data from %1 for 0.3 s"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.server);
        HttpFetchOptions options;
        options.noDataLimit = testCase.noDataLimit;
        options.slowTransferWindow = testCase.window;
        options.slowTransferBytes = testCase.bytes;
        const auto start = std::chrono::steady_clock::now();
        const Fetch result = fetch(server.baseAddress() + queryPath, options);
        const auto took = std::chrono::steady_clock::now() - start;
        std::string message = testCase.message;
        // The port is known once the server is up, so the mark in the table is replaced here.
        message.replace(message.find("%1"), 2, "127.0.0.1:" + std::to_string(server.port()));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, message);
        EXPECT_EQ(result.page, "");
        // The smaller of the two limits is the earliest moment at which the fetch may give up,
        // whichever of them ended it.
        EXPECT_GE(took, std::min(testCase.window, testCase.noDataLimit));
    }
}

TEST(HttpGetPage, SlowTransferLimitLeavesASteadyTransferAlone) {
    // 100 bytes every 50 ms for about 1.5 s: some 2000 bytes in every second, twice the amount
    // the window asks for.
    const std::string body(3000, 'y');
    FakeSpotServer server({FakeSpotServer::okResponse(body),
                           FakeSpotServer::Behaviour::AnswerSlowly, 100,
                           std::chrono::milliseconds(50)});
    HttpFetchOptions options;
    // Shorter than the transfer itself, so at least one full window is measured before the body is
    // complete.
    options.slowTransferWindow = std::chrono::milliseconds(1000);
    options.slowTransferBytes = 1024;
    const Fetch result = fetch(server.baseAddress() + queryPath, options);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.page, body);
}

// A fetch on a thread of its own, cancelled from this one while it waits: for the connect, for
// the head, for the rest of the body. It ends within moments, long before any limit, with no
// message.
TEST(HttpGetPage, EndsSoonAfterItIsCancelled) {
    using Behaviour = FakeSpotServer::Behaviour;
    using std::chrono::milliseconds;
    // The servers and the listener are made before the table and outlive the loop, because a fetch
    // may still be waiting on them until its thread has been joined.
    FakeSpotServer stallBeforeHead({"", Behaviour::StallBeforeHead});
    FakeSpotServer stallInBody(
        {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<html>", Behaviour::StallAfterHead});
    const FullBacklogListener connectHangs;
    const struct {
        const char* name;
        std::string address;
    } cases[] = {
        {"WhileConnecting", connectHangs.baseAddress()},
        {"BeforeTheHead", stallBeforeHead.baseAddress()},
        {"InTheBody", stallInBody.baseAddress()},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Written by this thread while the other one reads it, hence atomic. The options hold just
        // its address, so it must live until the join.
        std::atomic<bool> cancel{false};
        HttpFetchOptions options;
        options.cancel = &cancel;
        std::string page = "stale";
        HttpFetchResult result;
        std::chrono::steady_clock::duration took{};
        // The exception of a failed connect would end the program if it left the thread function,
        // so the case WhileConnecting also depends on a cancelled connect returning false.
        std::thread fetching([&] {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(HttpGetPage(testCase.address + queryPath, page, result, options));
            took = std::chrono::steady_clock::now() - start;
        });
        // Gives the fetch time to reach the wait its case is named after. The span counts towards
        // took, whose clock starts in the other thread.
        std::this_thread::sleep_for(milliseconds(300));
        cancel = true;
        // The join must come before the checks: page, result and took are plain variables written
        // by the other thread, and it is the join that makes reading them here well-defined.
        fetching.join();
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.errorText, "");
        EXPECT_EQ(page, "");
        // 300 ms, then a look at the flag every 100 ms (libcurl's about once a second during
        // the connect); the connect limit is 3 s, the no-data limit 120 s.
        EXPECT_LT(took, milliseconds(2000));
    }
}

TEST(HttpGetPage, CountsTheBytesItReceives) {
    const std::string response = FakeSpotServer::okResponse(std::string(70000, 'z'));
    FakeSpotServer server(
        {response, FakeSpotServer::Behaviour::AnswerSlowly, 4096, std::chrono::milliseconds(1)});
    std::atomic<std::uint64_t> received{0};
    HttpFetchOptions options;
    options.receivedBytes = &received;
    const Fetch result = fetch(server.baseAddress() + queryPath, options);
    EXPECT_TRUE(result.ok) << result.error;
    // The expected figure is the size of the whole response, head included, and not the 70000
    // bytes of its body.
    EXPECT_EQ(received.load(), response.size());
}
