// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl resolves the host, connects within the time limit and sets up TLS (connect-only
// mode); the request is written and the response read here, and HttpResponseParser makes
// sense of the bytes. Doing the HTTP part ourselves gives the exact failure messages the
// user sees and behaviour that does not change with the libcurl version.
#include "retrieval/http/HttpGetPage.h"

#include "text/AsciiText.h"
#include "text/VisibleText.h"

#include "retrieval/http/CurlApi.h"
#include "retrieval/http/HttpResponseParser.h"
#include "retrieval/http/NetworkError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <memory>
#include <optional>
#include <poll.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* NoHostNameMessage = "Invalid address: no host name";
constexpr const char* OutOfMemoryMessage = "Out of memory";

constexpr long ConnectTimeoutMs = 3000;
// Large reads keep a 50 MB page from costing thousands of small appends.
constexpr std::size_t ReadBlockBytes = 256 * 1024;

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

/// One part of a parsed address; nothing when the address lacks it.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (Curl().url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr)
        return std::nullopt;
    std::string result(text);
    Curl().free(text);
    return result;
}

bool isSchemeCharacter(char c, bool first) {
    if (first)
        return IsAsciiLetter(c);
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

/// Where the address is to go, taken apart.
struct Target {
    std::string host; // as written, an IPv6 address in brackets
    std::string port; // the address's port or the scheme's default
    std::string hostPort; // host:port, for messages
    std::string hostHeader;
    std::string requestTarget; // path and query
};

/// Checks and takes apart the address; on failure sets errorText and returns nothing. Bad
/// input is refused, never mended, so a fetch goes nowhere but where the address says.
std::optional<Target> parseAddress(const std::string& address, CURLU* url, std::string& errorText) {
    if (address.empty()) {
        errorText = "Invalid address: the server address is empty";
        return std::nullopt;
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            errorText = "Invalid address: it contains a blank or a control character";
            return std::nullopt;
        }
    }
    std::size_t schemeEnd = 0;
    while (schemeEnd < address.size() && isSchemeCharacter(address[schemeEnd], schemeEnd == 0))
        ++schemeEnd;
    if (schemeEnd == 0 || schemeEnd >= address.size() || address[schemeEnd] != ':') {
        errorText = "Invalid address: " + QuotedText(address) + " does not begin with \"http://\"";
        return std::nullopt;
    }
    const std::string scheme = address.substr(0, schemeEnd);
    const bool https = EqualIgnoringAsciiCase(scheme, "https");
    if (!https && !EqualIgnoringAsciiCase(scheme, "http")) {
        errorText = "Invalid protocol : \"" + scheme + "\"";
        return std::nullopt;
    }
    if (address.compare(schemeEnd, 3, "://") != 0) {
        errorText = "Invalid address: \"" + address + "\" lacks \"//\" after the scheme";
        return std::nullopt;
    }
    // libcurl would take "http:///olddb" as the host "olddb"; an address without a host is
    // refused instead.
    const std::size_t authority = schemeEnd + 3;
    if (authority >= address.size() || address.find_first_of("/?#\\", authority) == authority) {
        errorText = NoHostNameMessage;
        return std::nullopt;
    }
    // The path is sent as written: no dot segments removed, nothing encoded.
    const CURLUcode parsed = Curl().url_set(url, CURLUPART_URL, address.c_str(), CURLU_PATH_AS_IS);
    if (parsed != CURLUE_OK) {
        errorText = std::string("Invalid address: ") + Curl().url_strerror(parsed);
        return std::nullopt;
    }
    Target target;
    target.host = urlPart(url, CURLUPART_HOST).value_or("");
    if (target.host.empty()) {
        errorText = NoHostNameMessage;
        return std::nullopt;
    }
    if (urlPart(url, CURLUPART_USER) || urlPart(url, CURLUPART_PASSWORD)) {
        errorText = "Invalid address: a user name or password in the address is not supported";
        return std::nullopt;
    }
    const std::string defaultPort = https ? "443" : "80";
    target.port = urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or(defaultPort);
    target.hostPort = target.host + ":" + target.port;
    target.hostHeader = target.port == defaultPort ? target.host : target.hostPort;
    target.requestTarget = urlPart(url, CURLUPART_PATH).value_or("/");
    if (target.requestTarget.empty())
        target.requestTarget = "/";
    if (const std::optional<std::string> query = urlPart(url, CURLUPART_QUERY))
        target.requestTarget += "?" + *query;
    return target;
}

/// Turns a failed connect into the error the user sees.
[[noreturn]] void throwConnectFailure(CURLcode code, const Target& target, const char* detail) {
    const std::string reason = detail[0] != '\0' ? detail : Curl().easy_strerror(code);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        throw NetworkError("Host name resolution for \"" + target.host + "\" failed.");
    case CURLE_COULDNT_CONNECT:
        throw NetworkError("Connect to " + target.hostPort + " failed.");
    case CURLE_OPERATION_TIMEDOUT:
        throw NetworkError("Connection to " + target.hostPort + " timed out.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CLIENTCERT:
        throw NetworkError("Secure connection to " + target.hostPort + " failed: " + reason);
    default:
        throw NetworkError("Connection to " + target.hostPort + " failed: " + reason);
    }
}

/// Sets one option of the client; a refusal means this libcurl cannot do what we need.
template <typename Value> void setOption(CURL* curl, CURLoption option, Value value) {
    const CURLcode code = Curl().easy_setopt(curl, option, value);
    if (code != CURLE_OK)
        throw NetworkError(std::string("The HTTP client could not be set up: ")
                           + Curl().easy_strerror(code));
}

using Clock = std::chrono::steady_clock;

/// The longest a wait for the server lasts before it looks at the cancel flag again.
constexpr std::chrono::milliseconds CancelCheckInterval{100};

enum class Wait { Ready, TimedOut, Cancelled, Failed };

bool cancelRaised(const HttpFetchOptions& options) {
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

/// Blocks until the socket is ready, the deadline has passed or the cancel flag is raised.
Wait waitForSocket(curl_socket_t socket, short events, Clock::time_point deadline,
                   const HttpFetchOptions& options) {
    pollfd fd{socket, events, 0};
    for (;;) {
        if (cancelRaised(options))
            return Wait::Cancelled;
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Wait::TimedOut;
        const long long slice = options.cancel != nullptr
            ? std::min<long long>(left, CancelCheckInterval.count())
            : std::min<long long>(left, INT_MAX);
        const int ready = poll(&fd, 1, static_cast<int>(slice));
        if (ready > 0)
            return Wait::Ready;
        if (ready < 0 && errno != EINTR)
            return Wait::Failed;
    }
}

/// A duration in seconds with as many decimals as it has: "120", "0.3".
std::string secondsText(std::chrono::milliseconds duration) {
    const long long milliseconds = duration.count();
    std::string seconds = std::to_string(milliseconds / 1000);
    if (const long long fraction = milliseconds % 1000; fraction != 0) {
        std::string decimals = std::to_string(1000 + fraction).substr(1);
        while (decimals.back() == '0')
            decimals.pop_back();
        seconds += "." + decimals;
    }
    return seconds;
}

/// An amount of bytes as the slow-transfer message names it: "1 KiB", "300 bytes".
std::string amountText(std::size_t bytes) {
    if (bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

/// The two limits on the pace of a transfer, from the connect on: no byte for the no-data
/// limit, and fewer than the slow-transfer amount in any slow-transfer window.
class TransferPace {
public:
    TransferPace(const HttpFetchOptions& options, Clock::time_point start)
        : options(options), start(start), lastByte(start) { }

    /// Takes note of bytes that have arrived.
    void received(std::size_t bytes, Clock::time_point now) {
        if (bytes == 0)
            return;
        lastByte = now;
        if (options.slowTransferBytes == 0)
            return;
        // Only the reads that hold the last slowTransferBytes bytes count: the oldest of them
        // is the earliest moment of a window that holds that many.
        recent.emplace_back(now, bytes);
        recentBytes += bytes;
        while (recent.size() > 1
               && recentBytes - recent.front().second >= options.slowTransferBytes) {
            recentBytes -= recent.front().second;
            recent.pop_front();
        }
    }

    /// When the first of the limits runs out.
    [[nodiscard]] Clock::time_point deadline() const {
        return std::min(noDataDeadline(), slowDeadline());
    }

    /// The message of the limit that ran out at the deadline.
    [[nodiscard]] std::string failureText(const Target& target) const {
        if (noDataDeadline() <= slowDeadline())
            return "No data from " + target.hostPort + " for " + secondsText(options.noDataLimit)
                + " s";
        return "Too slow: less than " + amountText(options.slowTransferBytes) + " from "
            + target.hostPort + " in " + secondsText(options.slowTransferWindow) + " s";
    }

private:
    [[nodiscard]] Clock::time_point noDataDeadline() const {
        return lastByte + options.noDataLimit;
    }

    [[nodiscard]] Clock::time_point slowDeadline() const {
        if (options.slowTransferBytes == 0)
            return Clock::time_point::max();
        // Until that many bytes have arrived at all, the first window is the one that counts.
        const Clock::time_point from
            = recentBytes >= options.slowTransferBytes ? recent.front().first : start;
        return from + options.slowTransferWindow;
    }

    const HttpFetchOptions& options;
    Clock::time_point start;
    Clock::time_point lastByte;
    std::deque<std::pair<Clock::time_point, std::size_t>> recent;
    std::size_t recentBytes = 0;
};

Wait sendRequest(CURL* curl, curl_socket_t socket, const std::string& request,
                 const TransferPace& pace, const HttpFetchOptions& options) {
    std::size_t done = 0;
    while (done < request.size()) {
        std::size_t sent = 0;
        const CURLcode code
            = Curl().easy_send(curl, request.data() + done, request.size() - done, &sent);
        if (code == CURLE_AGAIN) {
            if (const Wait wait = waitForSocket(socket, POLLOUT, pace.deadline(), options);
                wait != Wait::Ready)
                return wait;
            continue;
        }
        if (code != CURLE_OK)
            return Wait::Failed;
        done += sent;
    }
    return Wait::Ready;
}

/// libcurl's progress callback during the connect: a non-zero answer aborts it.
int connectProgress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load(std::memory_order_relaxed) ? 1 : 0;
}

std::string requestHead(const Target& target) {
    return "GET " + target.requestTarget + " HTTP/1.1\r\n" + "Host: " + target.hostHeader + "\r\n"
        + "User-Agent: Mozilla/5.0\r\n" + "Connection: close\r\n\r\n";
}

/// The fetch: connects, sends the request and feeds the parser what arrives until it has
/// settled. Sets result.errorText for a failure before the parser settles; the caller reads
/// the parser's outcome.
void transfer(const std::string& address, HttpResponseParser& parser, HttpFetchResult& result,
              const HttpFetchOptions& options) {
    std::string& errorText = result.errorText;

    const UrlHandle url(Curl().url(), Curl().url_cleanup);
    if (!url) {
        errorText = OutOfMemoryMessage;
        return;
    }
    const std::optional<Target> target = parseAddress(address, url.get(), errorText);
    if (!target)
        return;

    // Declared after url: the easy handle refers to it and must go first.
    const CurlHandle curl(Curl().easy_init(), Curl().easy_cleanup);
    if (!curl)
        throw NetworkError("The HTTP client could not be created.");
    char detail[CURL_ERROR_SIZE] = {};
    setOption(curl.get(), CURLOPT_ERRORBUFFER, detail);
    setOption(curl.get(), CURLOPT_CURLU, url.get());
    setOption(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    setOption(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    setOption(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // Proxy environment variables are ignored: the fetch goes where the address says.
    setOption(curl.get(), CURLOPT_PROXY, "");
    // Offers only HTTP/1.1 in the TLS handshake, since that is what we speak.
    setOption(curl.get(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    setOption(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        setOption(curl.get(), CURLOPT_CAINFO, options.caFile.c_str());
        // Only the given file: no folder of further CA certificates.
        setOption(curl.get(), CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }

    if (options.cancel != nullptr) {
        // libcurl looks at the flag while it resolves the host name and connects.
        setOption(curl.get(), CURLOPT_NOPROGRESS, 0L);
        setOption(curl.get(), CURLOPT_XFERINFOFUNCTION, &connectProgress);
        setOption(curl.get(), CURLOPT_XFERINFODATA,
                  static_cast<void*>(const_cast<std::atomic<bool>*>(options.cancel)));
    }

    const CURLcode connected = Curl().easy_perform(curl.get());
    if (cancelRaised(options)) {
        result.cancelled = true;
        return;
    }
    if (connected != CURLE_OK)
        throwConnectFailure(connected, *target, detail);

    curl_socket_t socket = CURL_SOCKET_BAD;
    if (Curl().easy_getinfo(curl.get(), CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK
        || socket == CURL_SOCKET_BAD) {
        errorText = SocketReadErrorMessage;
        return;
    }

    // The limits on the pace run from the connect.
    TransferPace pace(options, Clock::now());
    const Wait sent = sendRequest(curl.get(), socket, requestHead(*target), pace, options);
    if (sent == Wait::Cancelled) {
        result.cancelled = true;
        return;
    }
    if (sent == Wait::TimedOut) {
        errorText = pace.failureText(*target);
        return;
    }
    if (sent != Wait::Ready) {
        errorText = "Error writing data to socket";
        return;
    }

    std::vector<char> block(ReadBlockBytes);
    HttpResponseParser::State state = HttpResponseParser::State::Reading;
    while (state == HttpResponseParser::State::Reading) {
        std::size_t received = 0;
        const CURLcode code = Curl().easy_recv(curl.get(), block.data(), block.size(), &received);
        if (code == CURLE_AGAIN) {
            const Wait wait = waitForSocket(socket, POLLIN, pace.deadline(), options);
            if (wait == Wait::Cancelled) {
                result.cancelled = true;
                return;
            }
            if (wait == Wait::TimedOut) {
                errorText = pace.failureText(*target);
                return;
            }
            if (wait != Wait::Ready) {
                errorText = SocketReadErrorMessage;
                return;
            }
            continue;
        }
        if (code != CURLE_OK) {
            errorText = SocketReadErrorMessage;
            return;
        }
        if (options.receivedBytes != nullptr)
            options.receivedBytes->fetch_add(received, std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        // Bytes that come only once a limit has run out do not undo it.
        if (received > 0 && now >= pace.deadline()) {
            errorText = pace.failureText(*target);
            return;
        }
        pace.received(received, now);
        state = received == 0 ? parser.finish()
                              : parser.feed(std::string_view(block.data(), received));
    }
}

HttpResponseParser::ErrorStatus errorStatusOf(const HttpFetchOptions& options) {
    return options.readErrorStatusBody ? HttpResponseParser::ErrorStatus::ReadBody
                                       : HttpResponseParser::ErrorStatus::Stop;
}

/// The outcome of a transfer into result; true when the parser read a whole 200 answer.
bool settle(HttpResponseParser& parser, HttpFetchResult& result) {
    result.statusCode = parser.statusCode();
    if (result.cancelled)
        return false;
    switch (parser.state()) {
    case HttpResponseParser::State::Done:
        return true;
    case HttpResponseParser::State::Stopped:
        result.stopped = true;
        return false;
    case HttpResponseParser::State::Failed:
        result.errorText = parser.errorText();
        result.errorStatusBody = parser.takeBody();
        return false;
    case HttpResponseParser::State::Reading:
        // The connection failed before the answer was read; the transfer has set the
        // message, unless the answer had another status, which is then what the caller is
        // told (as for every failure the parser meets after such a status line).
        if (result.statusCode != 0 && result.statusCode != 200)
            result.errorText = HttpResponseParser::StatusFailureText(result.statusCode);
        break;
    }
    return false;
}

} // namespace

std::optional<std::string> HttpRequestHead(const std::string& address, std::string& errorText) {
    errorText.clear();
    const UrlHandle url(Curl().url(), Curl().url_cleanup);
    if (!url) {
        errorText = OutOfMemoryMessage;
        return std::nullopt;
    }
    const std::optional<Target> target = parseAddress(address, url.get(), errorText);
    if (!target)
        return std::nullopt;
    return requestHead(*target);
}

bool HttpGetStream(const std::string& address,
                   const std::function<bool(std::string_view piece)>& onBody,
                   HttpFetchResult& result, const HttpFetchOptions& options) {
    result = {};
    HttpResponseParser parser(errorStatusOf(options), onBody);
    transfer(address, parser, result, options);
    return settle(parser, result);
}

bool HttpGetPage(const std::string& address, std::string& pageBuffer, HttpFetchResult& result,
                 const HttpFetchOptions& options) {
    result = {};
    pageBuffer.clear();
    HttpResponseParser parser(errorStatusOf(options));
    transfer(address, parser, result, options);
    if (!settle(parser, result))
        return false;
    pageBuffer = parser.takeBody();
    return true;
}

bool HttpGetPage(const std::string& address, std::string& pageBuffer, std::string& errorText,
                 const HttpFetchOptions& options) {
    HttpFetchResult result;
    const bool fetched = HttpGetPage(address, pageBuffer, result, options);
    errorText = std::move(result.errorText);
    return fetched;
}

// libcurl is loaded and initialised by the first fetch (Curl()).
HttpLibrary::HttpLibrary() = default;

HttpLibrary::~HttpLibrary() {
    ReleaseCurl();
}
