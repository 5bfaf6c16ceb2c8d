// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP/1.1 GET of a page, into a byte buffer or handed out as it arrives, over libcurl.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The choices of one fetch; every one at its default is how the program fetches.
struct HttpFetchOptions {
    /// The fetch fails when no byte has arrived for this long ("No data from HOST:PORT for
    /// 120 s"); a transfer that makes progress has no time limit. Must be positive.
    std::chrono::milliseconds noDataLimit{std::chrono::seconds{120}};
    /// The fetch fails when fewer than slowTransferBytes arrive in any slowTransferWindow of
    /// the transfer ("Too slow: less than 1 KiB from HOST:PORT in 60 s"), so a server that
    /// sends a byte now and then cannot hold the fetch for ever. The window runs from the
    /// connect, as the no-data limit does, and counts every byte received. Both limits apply
    /// and the first to run out ends the fetch, the no-data limit when both run out at once:
    /// at their defaults a silent server is ended by this one, after 60 s. The window must be
    /// positive; no bytes (0) turn the limit off.
    std::chrono::milliseconds slowTransferWindow{std::chrono::seconds{60}};
    std::size_t slowTransferBytes = 1024;
    /// When set, the fetch watches the flag and ends soon after it is raised (within 100 ms of
    /// waiting for the server; during the connect, at libcurl's next look at its progress,
    /// about once a second): false with HttpFetchResult::cancelled set and no message. For a fetch
    /// on a thread of its own, raised from another thread; it must outlive the fetch.
    const std::atomic<bool>* cancel = nullptr;
    /// When set, the fetch adds every byte it receives (the head and the body as sent) to this
    /// count as it arrives, for a progress display on another thread; it must outlive the
    /// fetch.
    std::atomic<std::uint64_t>* receivedBytes = nullptr;
    /// A file of trusted CA certificates (PEM) that replaces the system's CA store for https;
    /// empty: the system's store. For tests; the program never sets it.
    std::string caFile;
    /// When set, the body of an answer whose status is not 200 is read to its end under the
    /// same size limit as a page, into HttpFetchResult::errorStatusBody (the failure message
    /// stays "Unexpected response status code: N"). When not set, the fetch stops at the
    /// status line of such an answer.
    bool readErrorStatusBody = false;
};

/// How a fetch ended, besides its body.
struct HttpFetchResult {
    /// The final status code the server sent (200 for a page fetched); 0 when no status line
    /// was read (a bad address, a connection that closed or stalled first).
    int statusCode = 0;
    /// Empty after success; the failure's message otherwise (empty when stopped). For an
    /// answer whose status is not 200 it is "Unexpected response status code: N", whatever
    /// else went wrong after the status line.
    std::string errorText;
    /// Whether the receiver of a streamed body stopped the transfer (HttpGetStream).
    bool stopped = false;
    /// With HttpFetchOptions::readErrorStatusBody, the body of an answer whose status is not
    /// 200 when it was read whole; empty otherwise.
    std::string errorStatusBody;
    /// Whether the fetch ended because HttpFetchOptions::cancel was raised.
    bool cancelled = false;
};

/// Fetches one page, handing its body to onBody piece by piece as it arrives instead of
/// storing it.
///
/// One GET over HTTP/1.1 with "User-Agent: Mozilla/5.0" (besides Host and "Connection:
/// close"); connect timeout 3000 ms (the host name's resolution included); no limit on a
/// transfer that makes progress, but one during which no byte arrives for options.noDataLimit
/// fails, and so does one that brings fewer than options.slowTransferBytes in any
/// options.slowTransferWindow; redirects are not followed;
/// only status 200 succeeds; a chunked body is de-chunked; a body larger than
/// HttpResponseParser::MaxBodySize (256 MiB) fails before its bytes past the limit are handed
/// over (at once when its Content-Length or a chunk size says so); https verifies the
/// server's certificate and its name against the system's CA store (or options.caFile). Proxy
/// settings of the environment are ignored: the request goes to the host the address names, and
/// nowhere else.
///
/// @param[in] address the full address, "http://" or "https://" and a host, optionally a
///   port, path and query. The scheme may be written in any case. An address that is empty,
///   has no scheme or host, holds a blank or a control character, carries a user name or
///   password, or is otherwise malformed is refused (result false, "Invalid address: ..."),
///   never repaired; another scheme gives "Invalid protocol : "scheme"". The path and query
///   are sent as written; a fragment ("#...") is not sent.
/// @param[in] onBody takes each piece of the body of a 200 answer, in order, never an empty
///   one; the pieces joined are the body exactly as sent (after de-chunking). Returning false
///   stops the transfer: the fetch closes the connection and returns false with
///   result.stopped set and no message. Pieces handed over before a later failure stay
///   handed over: the caller drops what it made of them when the result is false. An
///   exception thrown by onBody ends the fetch and reaches the caller.
/// @param[out] result reset first; the status code, the failure's message, and the body of
///   another status when asked for.
/// @return true when the whole body was received, false on a failure at the HTTP level: a
///   status other than 200 ("Unexpected response status code: N"), a malformed status line or
///   chunk line, a chunk over HttpResponseParser::MaxChunkSize, a body over
///   HttpResponseParser::MaxBodySize ("Response body too large: more than 256 MiB"), a
///   Content-Encoding other than identity ("Unsupported content coding in response: gzip"),
///   a read error or reset ("Error reading data from socket"), no byte for the no-data limit
///   ("No data from host:port for 120 s"), too few bytes in the slow-transfer window ("Too
///   slow: less than 1 KiB from host:port in 60 s"), a body cut short of its Content-Length
///   or its last chunk, a bad address or scheme; and, with no message, when onBody stopped it
///   or options.cancel was raised.
/// @throws NetworkError for failures below the HTTP level: "Host name resolution for
///   "host" failed.", "Connect to host:port failed.", "Connection to host:port timed out.",
///   and "Secure connection to host:port failed: ..." for a TLS handshake or certificate
///   failure. The port is the address's or the scheme's default.
bool HttpGetStream(const std::string& address,
                   const std::function<bool(std::string_view piece)>& onBody,
                   HttpFetchResult& result, const HttpFetchOptions& options = {});

/// Fetches one page into a byte buffer: the fetch of HttpGetStream, the body kept whole.
///
/// @param[out] pageBuffer receives the response body exactly as sent (after de-chunking);
///   cleared first, and empty after a failure.
/// @param[out] result as for HttpGetStream (never stopped; cancelled when options.cancel was
///   raised).
/// @return true when the page was fetched; false on a failure at the HTTP level.
/// @throws NetworkError as HttpGetStream.
bool HttpGetPage(const std::string& address, std::string& pageBuffer, HttpFetchResult& result,
                 const HttpFetchOptions& options = {});

/// HttpGetPage for a caller that needs only the message of a failure.
/// @param[out] errorText set to empty text first; holds the failure's message when the
///   result is false.
bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText,
                 const HttpFetchOptions& options = {});

/// The request head (request line and header lines, each ending in CR LF, and the empty line)
/// that HttpGetPage sends for an address; nothing, with the message in errorText, for an
/// address HttpGetPage refuses. The Host header carries the port only when it is not the
/// scheme's default.
[[nodiscard]] std::optional<std::string> HttpRequestHead(const std::string& address,
                                                         std::string& errorText);

/// libcurl for the whole program; create one in main() before any fetch. The library is
/// loaded from libcurl.so.4 and initialised by the first fetch, which throws NetworkError when
/// it cannot be loaded or initialised; the end of this object releases it.
class HttpLibrary {
public:
    HttpLibrary();
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;
};
