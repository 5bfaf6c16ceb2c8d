// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeSpotServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client that sends no complete request head within this time is given up.
constexpr int RequestWaitMs = 5000;
// A client that stops reading is given up after this time.
constexpr int SendWaitMs = 5000;
// Before a reset, a short pause lets the client take in the bytes already sent.
constexpr std::chrono::milliseconds ResetPause{50};
// A head that has not ended by this size is given up by serve(): the connection closes with no
// answer and the request is not counted.
constexpr std::size_t MaxRequestHead = 64 * 1024;
constexpr std::size_t SendBlock = 1024 * 1024;

// Never returns, so a caller has to close its descriptors before the call; no line after it runs.
[[noreturn]] void failSystemCall(const char* what) {
    throw std::runtime_error(std::string("FakeSpotServer: ") + what + " failed, errno "
                             + std::to_string(errno));
}

// Port 0 makes bind() pick a free port. The port and the address are stored in network byte order,
// hence htons and htonl.
sockaddr_in loopbackAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A TCP socket bound to 127.0.0.1 on a port the system picks.
int boundLoopbackSocket(std::uint16_t& port) {
    // The caller owns the returned descriptor; on a failure below it is closed before the throw.
    // SOCK_CLOEXEC keeps programs started by a test from inheriting the socket and holding the
    // port.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        failSystemCall("socket");
    sockaddr_in address = loopbackAddress(0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        failSystemCall("bind");
    }
    // After a bind to port 0 only the kernel knows the port, so it is asked back here.
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        failSystemCall("getsockname");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string loopbackBase(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

/// The CRC-32 of the gzip format (the reflected polynomial 0xEDB88320).
std::uint32_t crc32(const std::string& bytes) {
    // Starts from all ones and ends with the complement, so an empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and flip the upper 24 bits
        // too.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lowest byte first: 300 (0x012C) in two bytes becomes 2C 01.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

/// One table row, repeated to a block of about a mebibyte: the filler of the endless bodies.
std::string endlessBlock() {
    const std::string row = "<tr><td>&nbsp;2022-05-10 12:22&nbsp;</td><td>endless</td></tr>\r\n";
    std::string block;
    while (block.size() < 1024 * 1024)
        block += row;
    return block;
}

} // namespace

FakeSpotServer::FakeSpotServer(std::string rawResponse)
    : FakeSpotServer(Options{.response = std::move(rawResponse)}) { }

// The socket listens before the thread starts, so a client may connect as soon as the constructor
// returns; the kernel queues it until run() accepts. The destructor does not run for a constructor
// that throws, so each failure branch closes what is open by then.
FakeSpotServer::FakeSpotServer(Options serverOptions) : options(std::move(serverOptions)) {
    listenFd = boundLoopbackSocket(listenPort);
    if (listen(listenFd, 16) != 0) {
        close(listenFd);
        failSystemCall("listen");
    }
    if (pipe2(wakeFds, O_CLOEXEC) != 0) {
        close(listenFd);
        failSystemCall("pipe2");
    }
    // Started last, because run() uses the listener and the pipe from its first step.
    thread = std::thread([this] { run(); });
}

FakeSpotServer::~FakeSpotServer() {
    // The flag is set before the byte is written, so the woken thread finds it set. The byte is
    // never read: the pipe stays readable and every later wait ends at once too.
    stopping = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFds[1], &wake, 1);
    // The thread must have ended before the descriptors close, since it polls them until then.
    if (thread.joinable())
        thread.join();
    close(listenFd);
    close(wakeFds[0]);
    close(wakeFds[1]);
}

std::string FakeSpotServer::okResponse(const std::string& body) {
    return statusResponse(200, "OK", "Content-Type: text/html\r\n", body);
}

std::string FakeSpotServer::statusResponse(int status, const std::string& reason,
                                           const std::string& extraHeaders,
                                           const std::string& body) {
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    response += extraHeaders;
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    return response;
}

std::string FakeSpotServer::chunkedResponse(const std::vector<std::string>& chunks,
                                            const std::string& extension,
                                            const std::string& trailers) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (const std::string& chunk : chunks) {
        std::string size;
        // Takes the hex digits from the lowest up and puts each in front: 300 gives "c", "2c",
        // "12c".
        for (std::size_t n = chunk.size(); n > 0; n /= 16)
            size.insert(size.begin(), hexDigits[n % 16]);
        // An empty chunk is written with size 0, which in the chunked coding ends the body; a
        // reader takes no later chunk as body.
        response += (size.empty() ? "0" : size) + extension + "\r\n" + chunk + "\r\n";
    }
    response += "0\r\n" + trailers + "\r\n";
    return response;
}

std::string FakeSpotServer::gzipResponse(const std::string& body) {
    // A gzip member holding the body in stored (uncompressed) deflate blocks of at most
    // 65535 bytes each.
    std::string coded("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
    std::size_t at = 0;
    // Runs at least once, so an empty body still gets its final block, of length 0. A body of
    // 100000 bytes becomes blocks of 65535 and 34465 bytes, since the length field has 16 bits.
    do {
        const std::size_t length = std::min<std::size_t>(body.size() - at, 65535);
        const bool last = at + length == body.size();
        // Bit 0 marks the last block and the two type bits above it are 0 for stored; the rest
        // pads to a whole byte, where the length must start.
        coded.push_back(last ? '\x01' : '\x00');
        appendLittleEndian(coded, static_cast<std::uint32_t>(length), 2);
        // The format wants the length's complement after the length: 5 is followed by FA FF.
        appendLittleEndian(coded, static_cast<std::uint32_t>(~length & 0xFFFFu), 2);
        coded.append(body, at, length);
        at += length;
    } while (at < body.size());
    // The trailer describes the uncoded body, while the Content-Length added below counts the
    // coded bytes.
    appendLittleEndian(coded, crc32(body), 4);
    appendLittleEndian(coded, static_cast<std::uint32_t>(body.size()), 4);
    return statusResponse(200, "OK", "Content-Type: text/html\r\nContent-Encoding: gzip\r\n",
                          coded);
}

std::uint16_t FakeSpotServer::freePort() {
    std::uint16_t port = 0;
    // Bound but never listening, then closed: connections to the port are refused.
    close(boundLoopbackSocket(port));
    // Nothing holds the port after the return, so it should be used soon.
    return port;
}

std::uint16_t FakeSpotServer::port() const {
    return listenPort;
}

std::string FakeSpotServer::baseAddress() const {
    return loopbackBase(listenPort);
}

// Returns a copy taken under the lock, as the serving thread may replace the head at any time. It
// is empty until a first whole head has arrived, and stays so with AnswerAtOnce.
std::string FakeSpotServer::lastRequest() const {
    const std::lock_guard lock(mutex);
    return lastHead;
}

// Counts complete request heads, not connections.
int FakeSpotServer::requestCount() const {
    const std::lock_guard lock(mutex);
    return requests;
}

bool FakeSpotServer::waitFor(int fd, short events, int timeoutMs) const {
    // The wake pipe is polled along with fd, so the destructor can end a wait with no time limit
    // (-1).
    pollfd fds[2] = {{fd, events, 0}, {wakeFds[0], POLLIN, 0}};
    while (!stopping) {
        const int ready = poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // A stop wins over a ready fd. An error or hang-up on fd counts as ready; the caller
        // learns of it from its next recv or send.
        if (ready <= 0 || fds[1].revents != 0)
            return false;
        return true;
    }
    return false;
}

bool FakeSpotServer::pause(std::chrono::milliseconds delay) const {
    pollfd wake{wakeFds[0], POLLIN, 0};
    // True only if the whole delay went by: poll gives 0 on a timeout and 1 once the wake byte is
    // there.
    return poll(&wake, 1, static_cast<int>(delay.count())) == 0 && !stopping;
}

bool FakeSpotServer::sendAll(int client, const char* data, std::size_t size) const {
    while (size > 0) {
        // The time limit starts anew for each block, so a client that reads slowly but steadily is
        // not given up.
        if (!waitFor(client, POLLOUT, SendWaitMs))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the test program. MSG_DONTWAIT keeps a large block from blocking where the
        // wake pipe cannot reach; what was not taken goes out in the next round.
        const ssize_t sent
            = send(client, data, std::min(size, SendBlock), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return false; // the client has gone
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void FakeSpotServer::sendEndlessly(int client, const std::string& head,
                                   const std::string& block) const {
    if (!sendAll(client, head.data(), head.size()))
        return;
    // Counts whole blocks, chunk framing included but not the head, so the last one may pass
    // endlessBytes. A client that closes ends the loop early.
    for (std::uint64_t sent = 0; sent < options.endlessBytes; sent += block.size()) {
        if (!sendAll(client, block.data(), block.size()))
            return;
    }
}

void FakeSpotServer::run() {
    while (!stopping) {
        if (!waitFor(listenFd, POLLIN, -1))
            return;
        const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serve(client);
        // The one place that closes the client, however serve() returned; the reset of ResetMidway
        // happens here.
        close(client);
    }
}

void FakeSpotServer::serve(int client) {
    if (options.behaviour == Behaviour::AnswerAtOnce) {
        // For clients that do not speak HTTP, such as a TLS client expecting a handshake.
        if (sendAll(client, options.response.data(), options.response.size()))
            shutdown(client, SHUT_WR);
        return;
    }
    std::string received;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    // Searches all the bytes received so far, so an end mark split between two reads is still
    // found.
    while (headEnd == std::string::npos && received.size() < MaxRequestHead) {
        if (!waitFor(client, POLLIN, RequestWaitMs))
            return;
        const ssize_t n = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return;
        received.append(buffer, static_cast<std::size_t>(n));
        headEnd = received.find("\r\n\r\n");
    }
    if (headEnd == std::string::npos)
        return;
    {
        // Recorded before anything is sent: a test that has its answer already sees this request
        // in lastRequest() and requestCount().
        const std::lock_guard lock(mutex);
        lastHead = received.substr(0, headEnd + 2);
        ++requests;
    }

    const std::string* chosen = &options.response;
    // The first entry in list order wins, and an empty text matches every request. The search
    // stops at the head's end, so a request body cannot match.
    for (const auto& [text, answer] : options.responsesByRequestText) {
        if (std::string_view(received).substr(0, headEnd).find(text) != std::string_view::npos) {
            chosen = &answer;
            break;
        }
    }
    const std::string& response = *chosen;
    switch (options.behaviour) {
    case Behaviour::Answer:
        if (!sendAll(client, response.data(), response.size()))
            return;
        break;
    case Behaviour::AnswerSlowly:
        // pieceBytes must be above 0, or the loop makes no progress. With 7, a response of 100
        // bytes goes out as 14 full pieces and one of 2.
        for (std::size_t at = 0; at < response.size(); at += options.pieceBytes) {
            const std::size_t piece = std::min(options.pieceBytes, response.size() - at);
            if (!sendAll(client, response.data() + at, piece) || !pause(options.pieceDelay))
                return;
        }
        break;
    case Behaviour::ResetMidway: {
        const std::size_t count = std::min(options.resetAfterBytes, response.size());
        if (!sendAll(client, response.data(), count))
            return;
        pause(ResetPause);
        // A zero linger time makes close() send a reset instead of an orderly end.
        const linger reset{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        // Returns past the shutdown below, which would announce an orderly end before the reset.
        return;
    }
    case Behaviour::StallAfterHead:
        if (!sendAll(client, response.data(), response.size()))
            return;
        [[fallthrough]];
    case Behaviour::StallBeforeHead:
        pause(options.stallTime);
        break;
    case Behaviour::EndlessBody:
        sendEndlessly(client, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", endlessBlock());
        break;
    case Behaviour::EndlessChunks: {
        // 0x10000 bytes, to agree with the size line "10000" (hex) sent before them; a change of
        // one needs the other.
        const std::string data = endlessBlock().substr(0, 0x10000);
        sendEndlessly(client,
                      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n",
                      "10000\r\n" + data + "\r\n");
        break;
    }
    case Behaviour::HugeContentLength:
        sendEndlessly(client,
                      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                      "Content-Length: 1000000000000000\r\n\r\n",
                      endlessBlock());
        break;
    case Behaviour::CloseWithoutAnswer:
    // Handled at the top of serve(); listed so that the switch names every behaviour.
    case Behaviour::AnswerAtOnce:
        break;
    }
    // An orderly end: the client sees the end of the stream after the last byte.
    shutdown(client, SHUT_WR);
}

FullBacklogListener::FullBacklogListener() {
    listenFd = boundLoopbackSocket(listenPort);
    if (listen(listenFd, 0) != 0) {
        close(listenFd);
        failSystemCall("listen");
    }
    // With a backlog of 0 the queue holds one finished connection; the second filler's
    // handshake already stays pending. Both go to our own listener on 127.0.0.1 only.
    const sockaddr_in address = loopbackAddress(listenPort);
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, since the connect of the second filler would otherwise hang just as a
        // client's does.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        fillers.push_back(fd);
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Give the first handshake time to finish so the queue is full before the next.
        pollfd wait{fd, POLLOUT, 0};
        // Returns as soon as the handshake is done; the 200 ms bound the wait for the one that
        // stays pending.
        poll(&wait, 1, 200);
    }
}

FullBacklogListener::~FullBacklogListener() {
    for (const int fd : fillers)
        close(fd);
    close(listenFd);
}

std::string FullBacklogListener::baseAddress() const {
    return loopbackBase(listenPort);
}
