// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted stand-in for the spot database's web server, for tests. It listens on
// 127.0.0.1 only, on a port the system picks, answers every connection with the response it
// was given, records what it received, and stops when destroyed.
//
// Connections are served one after the other on one background thread. Every wait of the
// server is bounded (a silent client is given up after a few seconds) and the destructor
// wakes the thread at once, so a test never hangs on it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class FakeSpotServer {
public:
    /// What the server does with a connection once the request head has arrived (all but
    /// AnswerAtOnce wait for it).
    enum class Behaviour {
        Answer, ///< send the response, then close the connection
        AnswerSlowly, ///< send the response in small pieces with a pause between them
        ResetMidway, ///< send the first resetAfterBytes bytes, then reset the connection
        CloseWithoutAnswer, ///< close the connection without sending anything
        AnswerAtOnce, ///< send the response as soon as the client connects, reading nothing
        // Hostile servers. The endless ones stop after endlessBytes, the stalling ones after
        // stallTime, so that a client without limits still ends.
        StallBeforeHead, ///< send nothing, keep the connection open
        StallAfterHead, ///< send the response (a head, maybe some body), then nothing more
        EndlessBody, ///< a status 200 head without length, then body bytes without end
        EndlessChunks, ///< a chunked status 200 head, then chunks without end
        HugeContentLength ///< a status 200 head with a Content-Length of 10^15, then bytes
    };

    struct Options {
        std::string response;
        Behaviour behaviour = Behaviour::Answer;
        /// AnswerSlowly: bytes per piece and the pause after each piece.
        std::size_t pieceBytes = 7;
        std::chrono::milliseconds pieceDelay{3};
        /// ResetMidway: how many bytes of the response go out before the reset.
        std::size_t resetAfterBytes = 0;
        /// The endless behaviours: how many body bytes go out before the server gives up
        /// (512 MiB, twice the largest body the fetch takes).
        std::uint64_t endlessBytes = std::uint64_t{512} << 20;
        /// The stalling behaviours: how long the silent connection is kept open.
        std::chrono::milliseconds stallTime{30000};
        /// Answer and Answer-like behaviours: the response for a request whose head holds the
        /// text (the first that matches), in place of response; for a server that answers
        /// each callsign's query with its own page.
        std::vector<std::pair<std::string, std::string>> responsesByRequestText{};
    };

    /// Starts serving; every connection receives rawResponse (status line, headers and body
    /// exactly as given) after the request head has arrived, then the connection is closed.
    explicit FakeSpotServer(std::string rawResponse);
    /// Starts serving with the given behaviour.
    explicit FakeSpotServer(Options options);
    ~FakeSpotServer();
    FakeSpotServer(const FakeSpotServer&) = delete;
    FakeSpotServer& operator=(const FakeSpotServer&) = delete;

    /// A complete status 200 response with a Content-Length header and the given body.
    [[nodiscard]] static std::string okResponse(const std::string& body);
    /// A response with the given status and reason, extra header lines (each ending in CR LF)
    /// and body; a Content-Length header is added.
    [[nodiscard]] static std::string statusResponse(int status, const std::string& reason,
                                                    const std::string& extraHeaders = {},
                                                    const std::string& body = {});
    /// A status 200 response with "Transfer-Encoding: chunked": each chunk goes out as its
    /// size in hex, the extension (if any, e.g. ";name=value"), CR LF, its data and CR LF;
    /// then the last chunk "0", the trailer lines (each ending in CR LF) and the empty line.
    [[nodiscard]] static std::string chunkedResponse(const std::vector<std::string>& chunks,
                                                     const std::string& extension = {},
                                                     const std::string& trailers = {});

    /// A status 200 response whose body is the given one in gzip format, with
    /// "Content-Encoding: gzip" and a Content-Length: a page the client did not ask to be
    /// coded.
    [[nodiscard]] static std::string gzipResponse(const std::string& body);

    /// A port on 127.0.0.1 on which nothing listens: a connection to it is refused.
    [[nodiscard]] static std::uint16_t freePort();

    [[nodiscard]] std::uint16_t port() const;
    /// "http://127.0.0.1:<port>", a server base address.
    [[nodiscard]] std::string baseAddress() const;
    /// The head (request line and headers, each line with its CR LF, without the empty line
    /// that ends the head) of the last request.
    [[nodiscard]] std::string lastRequest() const;
    /// How many requests have arrived.
    [[nodiscard]] int requestCount() const;

private:
    void run();
    void serve(int client);
    /// Waits until fd is ready for events or the server stops; false on stop or timeout.
    bool waitFor(int fd, short events, int timeoutMs) const;
    bool sendAll(int client, const char* data, std::size_t size) const;
    bool pause(std::chrono::milliseconds delay) const;
    /// Sends the head, then the block again and again until endlessBytes have gone out.
    void sendEndlessly(int client, const std::string& head, const std::string& block) const;

    Options options;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1}; // a pipe; a byte on it tells the thread to stop
    std::uint16_t listenPort = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::string lastHead;
    int requests = 0;
    std::thread thread;
};

/// A listener on 127.0.0.1 whose queue of waiting connections is full: it listens with a
/// backlog of 0, never accepts, and fills its queue with connections of its own. The kernel
/// then drops every further connection request, so a client's connect attempt hangs until
/// its own timeout.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    [[nodiscard]] std::uint16_t port() const { return listenPort; }
    /// "http://127.0.0.1:<port>".
    [[nodiscard]] std::string baseAddress() const;

private:
    int listenFd = -1;
    std::vector<int> fillers;
    std::uint16_t listenPort = 0;
};
