// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an HTTP/1.1 response from the bytes of a connection, in whatever pieces they arrive.
// It does no I/O of its own: the fetch feeds it what the socket delivered and tells it when
// the connection has ended, so the whole of it can be driven from a byte buffer alone (unit
// tests, fuzzing).
//
// It understands the status line, header lines, interim 1xx responses (skipped), bodies
// delimited by Content-Length, chunked bodies (chunk extensions and trailers are read and
// dropped) and bodies that run to the end of the connection. Only a final status 200 is a
// success; every other status ends the parse as soon as its status line is read, unless the
// parser was asked to read the body of such an answer too. The body of a 200 answer is kept
// (body()) or, when the parser is given a receiver, handed to it piece by piece as it is read.
// A body is never let grow past MaxBodySize, and one in a content coding other than identity
// is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class HttpResponseParser {
public:
    enum class State {
        Reading, ///< more bytes are wanted
        Done, ///< a complete status 200 response has been read; body() holds its body
        Failed, ///< the response is unusable; errorText() says why
        Stopped ///< the receiver of the body asked to read no more
    };
    /// What becomes of an answer whose final status is not 200.
    enum class ErrorStatus {
        Stop, ///< fail as soon as its status line is read
        /// read its body to the end as for a 200 answer, then fail with body() holding it;
        /// any failure while reading it leaves body() empty. The message is always the
        /// status one.
        ReadBody
    };

    /// Takes the next piece of a 200 answer's body, never empty; returns false to stop the
    /// reading (the state becomes Stopped). The piece lives only for the call.
    using BodyReceiver = std::function<bool(std::string_view piece)>;

    /// @param[in] errorStatus what becomes of an answer whose status is not 200.
    /// @param[in] receiver when set, takes the body of a 200 answer as it is read, and body()
    ///   stays empty; the body of an answer with another status is kept as without it.
    explicit HttpResponseParser(ErrorStatus errorStatus = ErrorStatus::Stop,
                                BodyReceiver receiver = {})
        : errorStatusHandling(errorStatus), bodyReceiver(std::move(receiver)) { }

    /// Largest body kept, in bytes (256 MiB, about a thousand times the largest page the
    /// spot database sends). A larger body fails with "Response body too large: more than
    /// 256 MiB" before its bytes are stored: at once for a larger Content-Length or chunk
    /// size, otherwise at the first byte past the limit.
    static constexpr std::uint64_t MaxBodySize = std::uint64_t{256} << 20;

    /// Largest chunk a chunked body may announce, in bytes (1 GiB). A larger size fails with
    /// "Chunk too big: Got N, maximum allowed size: 1073741824"; N is the announced size in
    /// decimal, or 18446744073709551615 (the largest 64-bit value) when it does not fit in
    /// 64 bits.
    static constexpr std::uint64_t MaxChunkSize = std::uint64_t{1} << 30;
    /// Longest status line, header line or chunk line accepted, in bytes, and the most header
    /// bytes one response head may have. They keep a hostile server from making the head grow
    /// without end.
    static constexpr std::size_t MaxLineLength = 64 * 1024;
    static constexpr std::size_t MaxHeadLength = 1024 * 1024;

    /// The message of an answer whose final status is not 200: "Unexpected response status
    /// code: N".
    [[nodiscard]] static std::string StatusFailureText(int status);

    /// Takes the next bytes of the connection. Bytes after the end of a complete response
    /// are ignored.
    /// @param[in] bytes what the connection delivered, may be empty.
    /// @return the state after these bytes.
    State feed(std::string_view bytes);

    /// Tells the parser that the connection has ended (the peer closed it). A body that runs
    /// to the end of the connection is complete now; anything else still unfinished fails.
    /// @return the final state, never Reading.
    State finish();

    [[nodiscard]] State state() const { return currentState; }
    /// The final status code, or 0 while no final status line has been read.
    [[nodiscard]] int statusCode() const { return status; }
    /// The message of a failure; empty unless state() is Failed.
    [[nodiscard]] const std::string& errorText() const { return error; }
    /// The de-chunked body read so far (empty for a 200 answer given to a receiver).
    [[nodiscard]] const std::string& body() const { return bodyBytes; }
    /// Moves the body out (for the caller's page buffer).
    [[nodiscard]] std::string takeBody() { return std::move(bodyBytes); }

private:
    enum class Step {
        StatusLine,
        HeaderLine,
        FixedBody,
        CloseBody,
        ChunkLine,
        ChunkData,
        ChunkDataEnd,
        TrailerLine,
        Finished
    };
    enum class LineResult { Complete, Incomplete, TooLong };

    State fail(std::string message);
    State stop();
    /// The end of a complete answer: Done for status 200, Failed for another status.
    State complete();
    /// Whether the body goes to the receiver rather than into bodyBytes.
    [[nodiscard]] bool handsOutBody() const { return bodyReceiver && statusFailure.empty(); }
    /// Hands the bytes to the receiver or appends them to the body, growing its storage in
    /// steps of powers of two up to MaxBodySize so that a body near the limit never holds much
    /// more memory than its size. False, after stopping, when the receiver wants no more.
    bool appendBody(std::string_view bytes);
    /// False, after failing, when the body would grow past MaxBodySize by more bytes.
    bool bodyFits(std::uint64_t moreBytes);
    /// Takes one line (LF or CR LF ended) from the input into currentLine.
    LineResult takeLine(std::string_view& input, bool& sawLineEnd);
    bool handleStatusLine(std::string_view line);
    bool handleHeaderLine(std::string_view line);
    bool startBody();
    bool handleChunkLine(std::string_view line);

    State currentState = State::Reading;
    Step step = Step::StatusLine;
    std::string error;
    std::string bodyBytes;
    std::uint64_t bodySize = 0; // bytes of the body read so far, kept or handed out
    std::string currentLine; // bytes of a line not yet ended
    std::size_t headBytes = 0;
    int status = 0;
    ErrorStatus errorStatusHandling;
    BodyReceiver bodyReceiver;
    std::string statusFailure; // the message for a final status other than 200
    bool interim = false; // reading the head of a 1xx answer
    bool chunked = false;
    bool haveContentLength = false;
    std::uint64_t contentLength = 0;
    std::uint64_t remaining = 0; // bytes left of the fixed body or the current chunk
    bool anyByteSeen = false;
};
