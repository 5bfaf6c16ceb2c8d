// One HTTP/1.1 GET of a page into a byte buffer, over libcurl.
#pragma once

#include <string>

/// Fetches one page.
///
/// One GET with "User-Agent: Mozilla/5.0"; connect timeout 3000 ms, no read timeout;
/// redirects are not followed; only status 200 succeeds; a chunked body is de-chunked; https
/// verifies the server's certificate.
///
/// @param[in] address the full address, "http://" or "https://".
/// @param[out] pageBuffer receives the response body; cleared first.
/// @param[out] errorText set to empty text first; holds the failure's message when the
///   result is false.
/// @return true when the page was fetched, false on a failure at the HTTP level (a status
///   other than 200, a malformed status line or chunk line, a read error, a body cut short,
///   an unknown scheme).
/// @throws NetworkError for failures below the HTTP level: "Host name resolution for
///   "host" failed.", "Connect to host:port failed.", "Connection to host:port timed out.".
bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText);

/// Initialises libcurl for the whole program; create one in main() before any fetch.
class HttpLibrary {
public:
    HttpLibrary();
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;
};
