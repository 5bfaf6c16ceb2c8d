// One HTTP/1.1 GET of a page into a byte buffer, over libcurl.
#pragma once

#include <string>

/// Fetches one page.
///
/// One GET over HTTP/1.1 with "User-Agent: Mozilla/5.0" (besides Host and "Connection:
/// close"); connect timeout 3000 ms, no read timeout; redirects are not followed; only status
/// 200 succeeds; a chunked body is de-chunked; https verifies the server's certificate
/// against the system's CA store. Proxy settings of the environment are ignored: the request
/// goes to the host the address names, and nowhere else.
///
/// @param[in] address the full address, "http://" or "https://" and a host, optionally a
///   port, path and query. The scheme may be written in any case. An address that is empty,
///   has no scheme or host, holds a blank or a control character, carries a user name or
///   password, or is otherwise malformed is refused (result false, "Invalid address: ..."),
///   never repaired; another scheme gives "Invalid protocol : "scheme"". The path and query
///   are sent as written; a fragment ("#...") is not sent.
/// @param[out] pageBuffer receives the response body exactly as sent (after de-chunking);
///   cleared first, and empty after a failure.
/// @param[out] errorText set to empty text first; holds the failure's message when the
///   result is false.
/// @return true when the page was fetched, false on a failure at the HTTP level: a status
///   other than 200 ("Unexpected response status code: N"), a malformed status line or
///   chunk line, a chunk over HttpResponseParser::MaxChunkSize, a read error or reset
///   ("Error reading data from socket"), a body cut short of its Content-Length or its last
///   chunk, a bad address or scheme.
/// @throws NetworkError for failures below the HTTP level: "Host name resolution for
///   "host" failed.", "Connect to host:port failed.", "Connection to host:port timed out.",
///   and "Secure connection to host:port failed: ..." for a TLS handshake or certificate
///   failure. The port is the address's or the scheme's default.
bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText);

/// Initialises libcurl for the whole program; create one in main() before any fetch and
/// before other threads start. Throws NetworkError when libcurl cannot be initialised.
class HttpLibrary {
public:
    HttpLibrary();
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;
};
