// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/http/HttpResponseParser.h"

#include "text/AsciiText.h"
#include "text/VisibleText.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <optional>
#include <vector>

namespace {

constexpr char ChunkLineEndMissing[] = "Chunk line end missing";

// Reserving the whole announced Content-Length up front saves re-allocations for large
// pages, but a hostile length must not make us allocate gigabytes before any byte arrives.
constexpr std::uint64_t MaxReserveBytes = 64 * 1024 * 1024;
// How much of a malformed line a message quotes.
constexpr std::size_t MaxQuotedLength = 64;
// The first storage a growing body gets; a power of two, as every later step is.
constexpr std::size_t FirstBodyCapacity = 64 * 1024;

// Only space and tab count as blank. A CR left inside a line is not trimmed and stays part of its
// word or value.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's text, so nothing is copied and the result lives only as long as
// that text. Text made only of blanks comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiUpper(char c) {
    return AsciiUpper(c);
}

// A run of blanks separates words just as one does, so "HTTP/1.1  200 OK" gives three words and no
// empty one. The views point into line, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            result.push_back(line.substr(start, i - start));
    }
    return result;
}

/// A run of decimal digits as a value; nothing when empty, not all digits or beyond 64 bits.
std::optional<std::uint64_t> decimalValue(std::string_view text) {
    // Refusing empty text keeps a Content-Length without a value, or a status line without a code,
    // from being read as 0.
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since an unsigned overflow would wrap silently. With value
        // 1844674407370955161 a next digit of 5 gives exactly UINT64_MAX and passes; a 6 lowers
        // the bound to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result.append(VisibleText(text.substr(0, MaxQuotedLength)));
    if (text.size() > MaxQuotedLength)
        result.append("...");
    result.append("\"");
    return result;
}

} // namespace

// Ends the parse as Failed. Handlers that return bool call this first and then return false, so
// feed() only has to hand back currentState.
HttpResponseParser::State HttpResponseParser::fail(std::string message) {
    // Whatever went wrong in the rest of an answer with another status, that status is what
    // the caller is told.
    error = statusFailure.empty() ? std::move(message) : statusFailure;
    // A failed parse offers no partial body. clear() alone would keep the capacity, so
    // shrink_to_fit() asks for the storage to be given back too.
    bodyBytes.clear();
    bodyBytes.shrink_to_fit();
    currentLine.clear();
    currentState = State::Failed;
    step = Step::Finished;
    return currentState;
}

std::string HttpResponseParser::StatusFailureText(int status) {
    return "Unexpected response status code: " + std::to_string(status);
}

// The end chosen by the body's receiver: unlike fail() it leaves error as it was, so a stopped
// transfer brings no message of its own.
HttpResponseParser::State HttpResponseParser::stop() {
    currentLine.clear();
    currentState = State::Stopped;
    step = Step::Finished;
    return currentState;
}

// Reached when the message has arrived whole, which is not yet success: with statusFailure set the
// state becomes Failed. Unlike fail() it keeps bodyBytes, so the body of a 404 read to its end is
// still there beside the error.
HttpResponseParser::State HttpResponseParser::complete() {
    step = Step::Finished;
    currentLine.clear();
    if (statusFailure.empty()) {
        currentState = State::Done;
    } else {
        error = statusFailure;
        currentState = State::Failed;
    }
    return currentState;
}

// Call it before taking bytes; when it returns false the parse has already failed. The first
// comparison keeps the subtraction in the second from wrapping, and subtracting instead of adding
// means that a huge announced size cannot overflow the sum.
bool HttpResponseParser::bodyFits(std::uint64_t moreBytes) {
    if (moreBytes <= MaxBodySize && bodySize <= MaxBodySize - moreBytes)
        return true;
    fail("Response body too large: more than " + std::to_string(MaxBodySize >> 20) + " MiB");
    return false;
}

// Hands the bytes to the receiver or stores them. It does not check the size limit, so each path
// here must have passed bodyFits() first. False means that the receiver stopped the transfer and
// the state is already Stopped.
bool HttpResponseParser::appendBody(std::string_view bytes) {
    if (bytes.empty())
        return true;
    // Counted apart from bodyBytes because that stays empty when the body is handed out, and
    // bodyFits() needs the total in both modes.
    bodySize += bytes.size();
    if (handsOutBody()) {
        if (bodyReceiver(bytes))
            return true;
        stop();
        return false;
    }
    const std::size_t needed = bodyBytes.size() + bytes.size();
    if (needed > bodyBytes.capacity()) {
        // Capacity grows in powers of two, so many small pieces cause few re-allocations: a need
        // of 10 bytes reserves 65536, one of 100000 reserves 131072. The cap below still covers
        // needed, which bodyFits() has held to MaxBodySize.
        const std::size_t wanted = std::bit_ceil(std::max(needed, FirstBodyCapacity));
        bodyBytes.reserve(std::min(wanted, static_cast<std::size_t>(MaxBodySize)));
    }
    bodyBytes.append(bytes);
    return true;
}

// Moves input up to and including the next LF into currentLine, which gathers a line split over
// several feed() calls. Complete leaves the line there without its line end, a lone LF being
// accepted; TooLong consumes nothing. The 2 added to the limit leaves room for CR LF.
HttpResponseParser::LineResult HttpResponseParser::takeLine(std::string_view& input,
                                                            bool& sawLineEnd) {
    const std::size_t lineEnd = input.find('\n');
    const std::size_t taken = lineEnd == std::string_view::npos ? input.size() : lineEnd + 1;
    if (currentLine.size() + taken > MaxLineLength + 2)
        return LineResult::TooLong;
    currentLine.append(input.substr(0, taken));
    input.remove_prefix(taken);
    sawLineEnd = lineEnd != std::string_view::npos;
    if (!sawLineEnd)
        return LineResult::Incomplete;
    currentLine.pop_back(); // the LF
    if (!currentLine.empty() && currentLine.back() == '\r')
        currentLine.pop_back();
    return LineResult::Complete;
}

// Runs the state machine over input cut at arbitrary places: step says what the next byte belongs
// to, while currentLine and remaining carry unfinished work to the next call. The head leads to a
// body with a length, in chunks, or up to the close; chunks cycle through ChunkLine, ChunkData and
// ChunkDataEnd until the zero chunk leads to the trailers.
HttpResponseParser::State HttpResponseParser::feed(std::string_view input) {
    // Once the parse has ended, further bytes are ignored, and the same result is returned again.
    if (currentState != State::Reading)
        return currentState;
    if (!input.empty())
        anyByteSeen = true;

    while (!input.empty() && currentState == State::Reading) {
        switch (step) {
        case Step::StatusLine:
        case Step::HeaderLine:
        case Step::TrailerLine:
        case Step::ChunkLine: {
            const std::size_t before = input.size();
            bool sawLineEnd = false;
            const LineResult result = takeLine(input, sawLineEnd);
            // Status, header and trailer lines share one budget, line ends included, and interim
            // heads use it up too, so endless short lines cannot go on for ever. Chunk lines are
            // left out, since a long body may have many of them.
            if (step != Step::ChunkLine) {
                headBytes += before - input.size();
                if (headBytes > MaxHeadLength || result == LineResult::TooLong) {
                    return fail(step == Step::TrailerLine ? "Response trailers too long"
                                                          : "Response head too long");
                }
            } else if (result == LineResult::TooLong) {
                return fail(ChunkLineEndMissing);
            }
            if (result == LineResult::Incomplete)
                return currentState;
            // The handlers get views into this separate string, so they stay valid when fail() or
            // complete() clears currentLine. It must also be empty afterwards because ChunkDataEnd
            // uses it to remember a CR.
            const std::string line = std::move(currentLine);
            currentLine.clear();
            bool ok = true;
            if (step == Step::StatusLine)
                ok = handleStatusLine(line);
            else if (step == Step::HeaderLine)
                ok = handleHeaderLine(line);
            else if (step == Step::ChunkLine)
                ok = handleChunkLine(line);
            else if (line.empty())
                complete();
            if (!ok)
                return currentState;
            break;
        }
        case Step::FixedBody:
        case Step::ChunkData: {
            // The minimum is taken in 64 bits, and being at most input.size() it fits size_t. With
            // 10 bytes remaining and 25 in hand, 10 are taken and 15 stay for the next step.
            const auto taken = static_cast<std::size_t>(
                std::min<std::uint64_t>(remaining, static_cast<std::uint64_t>(input.size())));
            // No bodyFits() here: the whole Content-Length or chunk size was checked before this
            // step was entered.
            if (!appendBody(input.substr(0, taken)))
                return currentState;
            input.remove_prefix(taken);
            remaining -= taken;
            if (remaining == 0) {
                if (step == Step::FixedBody) {
                    complete();
                } else {
                    step = Step::ChunkDataEnd;
                }
            }
            break;
        }
        case Step::ChunkDataEnd: {
            // The chunk data must be followed by its line end, CR LF (a lone LF is
            // tolerated); currentLine holds a CR already seen.
            const char c = input.front();
            // Takes one byte per round, so the CR and the LF may arrive in different calls.
            input.remove_prefix(1);
            if (c == '\n') {
                currentLine.clear();
                step = Step::ChunkLine;
            } else if (c == '\r' && currentLine.empty()) {
                currentLine = "\r";
            } else {
                return fail(ChunkLineEndMissing);
            }
            break;
        }
        // With neither a length nor chunks, only the closing of the connection ends the body, so
        // each piece is checked as it comes and finish() completes it.
        case Step::CloseBody:
            if (!bodyFits(input.size()))
                return currentState;
            if (!appendBody(input))
                return currentState;
            input = {};
            break;
        case Step::Finished:
            input = {};
            break;
        }
    }
    return currentState;
}

// To be called when the connection has ended: the step reached decides whether that close is a
// proper end or a cut. After an earlier end it changes nothing.
HttpResponseParser::State HttpResponseParser::finish() {
    if (currentState != State::Reading)
        return currentState;
    switch (step) {
    case Step::StatusLine:
        if (!anyByteSeen)
            return fail("The server closed the connection without sending a response");
        if (!currentLine.empty()) {
            // A status line without its line end still tells what kind of answer it was.
            const std::string line = std::move(currentLine);
            currentLine.clear();
            // For "HTTP/1.1 404" cut before its line end, the error names the status 404, either
            // from here or through statusFailure in the fail() below. A cut 200 line goes on to
            // "Response head cut short".
            if (!handleStatusLine(line))
                return currentState;
        }
        [[fallthrough]];
    case Step::HeaderLine:
        return fail("Response head cut short");
    case Step::FixedBody:
        // The bytes received are the length less what is outstanding: 1000 announced with 400
        // remaining reports "got 600 of 1000 bytes".
        return fail("Response body cut short: got " + std::to_string(contentLength - remaining)
                    + " of " + std::to_string(contentLength) + " bytes");
    case Step::CloseBody:
    case Step::TrailerLine:
        // The body is complete; trailers carry nothing we keep.
        return complete();
    // A close between chunks is told apart from one inside a size line, but both fail: without the
    // zero chunk the body is not known to be whole.
    case Step::ChunkLine:
        if (!currentLine.empty())
            return fail(ChunkLineEndMissing);
        [[fallthrough]];
    case Step::ChunkData:
    case Step::ChunkDataEnd:
        return fail("Response body cut short: the connection closed before the last chunk");
    case Step::Finished:
        break;
    }
    return currentState;
}

// Only the "HTTP/" prefix, in any case, and the code matter; the version number and the reason
// words are not examined.
bool HttpResponseParser::handleStatusLine(std::string_view line) {
    const std::vector<std::string_view> parts = words(line);
    std::string protocol(parts.empty() ? std::string_view{} : parts[0]);
    std::transform(protocol.begin(), protocol.end(), protocol.begin(), asciiUpper);
    if (!protocol.starts_with("HTTP/")) {
        fail("Invalid protocol version in response: \"" + protocol + "\"");
        return false;
    }
    const std::string_view codeWord = parts.size() > 1 ? parts[1] : std::string_view{};
    const std::optional<std::uint64_t> code = decimalValue(codeWord);
    // The INT_MAX bound makes the cast to int below lossless.
    if (!code || *code > static_cast<std::uint64_t>(INT_MAX)) {
        fail("Invalid response status code: " + std::string(codeWord));
        return false;
    }
    const int value = static_cast<int>(*code);
    // 101 is left out because no further HTTP answer follows it; it is treated as a final status
    // and so as a failure. An interim code is not stored in status.
    if (value >= 100 && value < 200 && value != 101) {
        // An interim answer (100 Continue, 103 Early Hints); the final one follows.
        interim = true;
        step = Step::HeaderLine;
        return true;
    }
    status = value;
    if (value != 200) {
        std::string message = StatusFailureText(value);
        if (errorStatusHandling == ErrorStatus::Stop) {
            fail(std::move(message));
            return false;
        }
        // Reading goes on, but the outcome is settled: from here both fail() and complete() report
        // this message.
        statusFailure = std::move(message);
    }
    interim = false;
    step = Step::HeaderLine;
    return true;
}

bool HttpResponseParser::handleHeaderLine(std::string_view line) {
    if (line.empty()) {
        // The empty line ends only the interim head, so the parser goes back to wait for another
        // status line.
        if (interim) {
            interim = false;
            step = Step::StatusLine;
            return true;
        }
        return startBody();
    }
    if (interim || isBlank(line.front()))
        return true; // interim headers and folded continuation lines carry nothing we use
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return true;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));

    if (EqualIgnoringAsciiCase(name, "Content-Length")) {
        const std::optional<std::uint64_t> length = decimalValue(value);
        // A repeated Content-Length is accepted when it agrees: 5 and 5 pass, 5 and 6 fail because
        // the end of the body would be ambiguous. A list such as "5, 5" in one header is refused,
        // as it is not all digits.
        if (!length || (haveContentLength && *length != contentLength)) {
            fail("Invalid Content-Length in response: " + quoted(value));
            return false;
        }
        haveContentLength = true;
        contentLength = *length;
    } else if (EqualIgnoringAsciiCase(name, "Transfer-Encoding")) {
        // Walks the comma-separated list; empty items are skipped, and without a comma find()
        // gives npos, so substr() takes all that is left. "gzip, chunked" fails at its first item.
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view coding = trimmed(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            if (coding.empty())
                continue;
            if (!EqualIgnoringAsciiCase(coding, "chunked")) {
                // We ask for no compression, so a coding we cannot undo is a broken answer.
                fail("Unsupported transfer coding in response: " + quoted(coding));
                return false;
            }
            chunked = true;
        }
    } else if (EqualIgnoringAsciiCase(name, "Content-Encoding")) {
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view coding = trimmed(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            if (coding.empty() || EqualIgnoringAsciiCase(coding, "identity"))
                continue;
            // We ask for no coding and undo none: such a body is not the page.
            std::string shown(coding.substr(0, MaxQuotedLength));
            if (coding.size() > MaxQuotedLength)
                shown += "...";
            fail("Unsupported content coding in response: " + shown);
            return false;
        }
    }
    return true;
}

// Called at the empty line after the final head to choose how the body's end will be recognised.
// The order of the tests is the precedence: status, then chunking, then length, then the close.
bool HttpResponseParser::startBody() {
    // Answers to a GET that never carry a body, whatever their head says.
    if (status == 204 || status == 304) {
        complete();
        return true;
    }
    if (chunked) {
        // A chunked body ignores any Content-Length.
        step = Step::ChunkLine;
    } else if (haveContentLength) {
        // Must complete here: FixedBody acts only on arriving bytes, so an empty body would wait
        // for the close and then be reported as cut short.
        if (contentLength == 0) {
            complete();
            return true;
        }
        // Refuses an oversized page from its announced length, before storage is reserved or a
        // byte is handed out.
        if (!bodyFits(contentLength))
            return false;
        remaining = contentLength;
        if (!handsOutBody())
            bodyBytes.reserve(static_cast<std::size_t>(std::min(contentLength, MaxReserveBytes)));
        step = Step::FixedBody;
    } else {
        step = Step::CloseBody;
    }
    return true;
}

// Reads the hexadecimal size and ignores an extension after ";": "1A;name=x" gives 1 * 16 + 10 =
// 26 bytes.
bool HttpResponseParser::handleChunkLine(std::string_view line) {
    std::size_t i = 0;
    std::uint64_t size = 0;
    bool beyond64Bits = false;
    while (i < line.size() && HexDigitValue(line[i]) >= 0) {
        const auto digit = static_cast<std::uint64_t>(HexDigitValue(line[i]));
        // A value above UINT64_MAX >> 4 would lose its top bits in the shift. The loop only notes
        // this and keeps consuming digits, so that what follows them can still be checked.
        if (size > (UINT64_MAX >> 4))
            beyond64Bits = true;
        else
            size = (size << 4) | digit;
        ++i;
    }
    const std::string_view rest = trimmed(line.substr(i));
    // At least one digit is needed, and after optional blanks only an extension may follow: "1A
    // ;x" passes, "1A x" does not.
    if (i == 0 || (!rest.empty() && rest.front() != ';')) {
        fail("Invalid chunk size in response: " + quoted(line));
        return false;
    }
    // The largest value stands in for a size that did not fit, so the limit test does not see the
    // smaller number left in size.
    if (beyond64Bits)
        size = UINT64_MAX;
    if (size > MaxChunkSize) {
        fail("Chunk too big: Got " + std::to_string(size)
             + ", maximum allowed size: " + std::to_string(MaxChunkSize));
        return false;
    }
    // The zero chunk ends the data, but the message ends only at the empty line after the optional
    // trailers.
    if (size == 0) {
        step = Step::TrailerLine;
        return true;
    }
    // bodySize already holds the earlier chunks, so this limits their sum, before any byte of this
    // chunk is taken.
    if (!bodyFits(size))
        return false;
    remaining = size;
    step = Step::ChunkData;
    return true;
}
