// A scripted stand-in for the spot database's web server, for tests. It listens on
// 127.0.0.1 only, on a port the system picks, answers every connection with the response it
// was given, records what it received, and stops when destroyed.
#pragma once

#include <cstdint>
#include <string>

class FakeSpotServer {
public:
    /// Starts serving; every connection receives rawResponse (status line, headers and body
    /// exactly as given) after the request head has arrived, then the connection is closed.
    explicit FakeSpotServer(std::string rawResponse);
    ~FakeSpotServer();
    FakeSpotServer(const FakeSpotServer&) = delete;
    FakeSpotServer& operator=(const FakeSpotServer&) = delete;

    /// A complete status 200 response with a Content-Length header and the given body.
    [[nodiscard]] static std::string okResponse(const std::string& body);

    [[nodiscard]] std::uint16_t port() const;
    /// "http://127.0.0.1:<port>", a server base address.
    [[nodiscard]] std::string baseAddress() const;
    /// The head (request line and headers, up to the empty line) of the last request.
    [[nodiscard]] std::string lastRequest() const;
    /// How many requests have arrived.
    [[nodiscard]] int requestCount() const;
};
