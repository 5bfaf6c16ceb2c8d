// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickHouseServer.h"

#include "SpotPage.h"

#include "retrieval/SpotQuery.h"
#include "retrieval/http/HttpGetPage.h"
#include "retrieval/http/NetworkError.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef VINDROSK_WSPRLIVE_FIXTURE
#error "VINDROSK_WSPRLIVE_FIXTURE must name the fixture file"
#endif

// Runs a real clickhouse-server as a child process for tests, and gives the rows it was loaded
// with as C++ values to compare its answers with. The constructor makes a temporary folder, picks
// a port, writes the configuration, forks the server and polls its ping; then it creates the table
// and fills it over HTTP. These steps share the folder, the port, the password and the pid, so the
// configuration must come after the port is chosen and before the start. Apart from the server,
// the fixture file is parsed once into spots, which can be filtered like a question or shown as a
// page.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A server that has not answered its ping by then will not: the fixture gives up.
constexpr auto StartTimeout = std::chrono::seconds(60);
// Also bounds how late an early exit of the server is noticed, since each round of the wait looks
// at the child once.
constexpr auto PingInterval = std::chrono::milliseconds(50);
// Starts on a port that another program took between our look and the server's bind are
// tried again on another port.
constexpr int StartAttempts = 3;
// Used both as an element name in users.xml and as the user name execute() sends, so it must be
// valid as an XML element name.
constexpr const char* LoaderUser = "loader";

// wspr.live's table, with its column names and types.
constexpr const char* CreateTable
    = "CREATE TABLE wspr.rx (id UInt64, time DateTime, band Int16, rx_sign String, "
      "rx_lat Float32, rx_lon Float32, rx_loc String, tx_sign String, tx_lat Float32, "
      "tx_lon Float32, tx_loc String, distance UInt16, azimuth UInt16, rx_azimuth UInt16, "
      "frequency UInt32, power Int8, snr Int8, drift Int8, version String, code Int8) "
      "ENGINE = MergeTree() PARTITION BY toYYYYMMDD(time) ORDER BY (time, id)";

// Being noreturn lets serverProgram() end in a call to it without returning a path.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("ClickHouseServer: " + what);
}

// A file that cannot be opened gives an empty string, not an error. The error messages of
// waitUntilReady() need this, as the server may end before it has made its logs.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // The stream buffers, so a full disk may show only when the text is really written; hence the
    // flush before the check.
    if (!out.flush())
        fail("cannot write " + path.string());
}

/// A port of 127.0.0.1 that is free at the moment of the call.
std::uint16_t freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail("socket failed");
    // The zeroed port number lets the kernel choose a free one at bind(); getsockname() then tells
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        fail("no free port on 127.0.0.1");
    }
    // The server has to bind the port itself, so it cannot be held until then.
    close(fd);
    return ntohs(address.sin_port);
}

// Hex digits need no escaping in the XML of users.xml. Each one takes the low four bits of a fresh
// draw, so 32 digits make 128 bits.
std::string madeUpPassword() {
    std::random_device random;
    std::string password;
    static constexpr char Digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        password += Digits[random() % 16];
    return password;
}

fs::path serverProgram() {
    const char* path = std::getenv("PATH");
    // The system folders come last, so a server found through PATH wins, and one in /usr/sbin is
    // still found when the user's PATH leaves that folder out.
    std::string folders = std::string(path ? path : "") + ":/usr/sbin:/usr/bin";
    std::istringstream list(folders);
    for (std::string folder; std::getline(list, folder, ':');) {
        const fs::path candidate = fs::path(folder) / "clickhouse-server";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    fail("clickhouse-server is not installed (scripts/setup installs it)");
}

// curl may deliver one answer in several pieces, so each is appended. The returned count must
// equal the bytes offered; curl takes any other number as a write error and ends the transfer.
std::size_t appendToString(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

ClickHouseServer& ClickHouseServer::shared() {
    // Initialisation of a local static is thread-safe, and if the constructor throws, the next
    // call tries again.
    static const std::unique_ptr<ClickHouseServer> server = std::make_unique<ClickHouseServer>();
    return *server;
}

ClickHouseServer::ClickHouseServer() {
    // mkdtemp() replaces the X's in place, so it needs a writable string, and makes the folder
    // accessible to its owner only.
    std::string pattern = (fs::temp_directory_path() / "vindrosk-clickhouse-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("cannot make a temporary folder");
    folder = pattern;
    loaderPassword = madeUpPassword();
    // The destructor does not run for an object whose constructor throws, so a failure here must
    // kill the server and remove the folder itself.
    try {
        for (int attempt = 1;; ++attempt) {
            httpPort = freeLoopbackPort();
            writeConfiguration();
            // Outside the inner try: a missing program or a failed fork would fail on another port
            // too, so it ends the construction at once.
            start();
            try {
                waitUntilReady();
                break;
            } catch (const std::exception&) {
                // Must come before the next start(), which overwrites pid and would leave this
                // child running with nobody to stop it.
                stop();
                if (attempt == StartAttempts)
                    throw;
            }
        }
        execute("CREATE DATABASE wspr");
        execute(CreateTable);
        execute("INSERT INTO wspr.rx FORMAT TabSeparated", readFile(VINDROSK_WSPRLIVE_FIXTURE));
    } catch (...) {
        stop();
        // With an error code remove_all() does not throw for a file it cannot remove, so the first
        // exception is the one that reaches the caller.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        throw;
    }
}

ClickHouseServer::~ClickHouseServer() {
    // The server has to be gone before its folder is removed, or it could still write files there
    // during the removal.
    stop();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string ClickHouseServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(httpPort);
}

// Needs folder, httpPort and loaderPassword to be set. It can run again for each attempt: existing
// folders are accepted and both files are overwritten.
void ClickHouseServer::writeConfiguration() const {
    const std::string root = folder.string() + "/";
    for (const char* sub : {"data", "tmp", "user_files", "format_schemas"})
        fs::create_directories(folder / sub);
    // Only the HTTP interface, on 127.0.0.1; every path inside the folder; times in UTC.
    writeFile(folder / "config.xml",
              "<?xml version=\"1.0\"?>\n<yandex>\n"
              "  <logger><level>warning</level><log>"
                  + root + "server.log</log><errorlog>" + root
                  + "server.err.log</errorlog><console>false</console></logger>\n"
                    "  <http_port>"
                  + std::to_string(httpPort)
                  + "</http_port>\n"
                    "  <listen_host>127.0.0.1</listen_host>\n"
                    "  <path>"
                  + root + "data/</path>\n  <tmp_path>" + root + "tmp/</tmp_path>\n"
                  + "  <user_files_path>" + root + "user_files/</user_files_path>\n"
                  + "  <format_schema_path>" + root + "format_schemas/</format_schema_path>\n"
                  + "  <users_config>" + root + "users.xml</users_config>\n"
                  + "  <default_profile>default</default_profile>\n"
                    "  <default_database>default</default_database>\n"
                    "  <timezone>UTC</timezone>\n"
                    "  <mark_cache_size>67108864</mark_cache_size>\n"
                    "  <uncompressed_cache_size>67108864</uncompressed_cache_size>\n"
                    "  <max_concurrent_queries>16</max_concurrent_queries>\n"
                    "</yandex>\n");
    // The user of unauthenticated questions reads only, as on the public service; the loader
    // writes the fixture.
    writeFile(folder / "users.xml",
              "<?xml version=\"1.0\"?>\n<yandex>\n"
              "  <profiles><default></default><readonly><readonly>1</readonly></readonly>"
              "</profiles>\n"
              "  <users>\n"
              "    <default><password></password><networks><ip>127.0.0.1</ip></networks>"
              "<profile>readonly</profile><quota>default</quota></default>\n"
              "    <"
                  + std::string(LoaderUser) + "><password>" + loaderPassword
                  + "</password><networks><ip>127.0.0.1</ip></networks>"
                    "<profile>default</profile><quota>default</quota></"
                  + LoaderUser
                  + ">\n"
                    "  </users>\n"
                    "  <quotas><default></default></quotas>\n"
                    "</yandex>\n");
    // The file holds the loader's password in plain text, so only the owner may read it.
    fs::permissions(folder / "users.xml", fs::perms::owner_read | fs::perms::owner_write);
}

// Sets pid and returns without knowing whether the server runs. A child that cannot get as far as
// the server exits with 127, which waitUntilReady() then finds.
void ClickHouseServer::start() {
    // Everything the child needs is made before the fork: after it, only calls that are safe
    // in a child of a threaded program.
    const std::string program = serverProgram().string();
    const std::string configArgument = "--config-file=" + (folder / "config.xml").string();
    // An inherited TZ is left out below, so the child sees one TZ entry and not two that disagree.
    std::vector<std::string> environment = {"TZ=UTC"};
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "TZ=", 3) != 0)
            environment.emplace_back(*variable);
    }
    // The pointers lead into the strings of environment, so they are taken only once that vector
    // is complete; its growth would move the strings.
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    std::string configCopy = configArgument;
    char* const argv[] = {programCopy.data(), configCopy.data(), nullptr};
    const std::string consolePath = (folder / "console.log").string();
    // Close-on-exec applies to this descriptor but not to the copies dup2() makes, so the server
    // keeps just its standard output and error.
    const int console = open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (console < 0)
        fail("cannot open " + consolePath);
    const pid_t parent = getpid();

    pid = fork();
    if (pid < 0) {
        close(console);
        fail("fork failed");
    }
    if (pid == 0) {
        // Killed with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took effect, no death signal will come. The child then
        // has another parent, and ends itself.
        if (getppid() != parent)
            _exit(127);
        dup2(console, STDOUT_FILENO);
        dup2(console, STDERR_FILENO);
        // Keeps the server from reading the test program's input.
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            dup2(nothing, STDIN_FILENO);
        // Files the server makes in its working directory then vanish with the folder.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        execve(program.c_str(), argv, envp.data());
        // Reached only when execve() fails. _exit() skips the exit handlers and stream buffers
        // copied from the test program, which exit() would run and flush a second time.
        _exit(127);
    }
    close(console);
}

void ClickHouseServer::waitUntilReady() {
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    const std::string ping = baseAddress() + "/ping";
    for (;;) {
        int status = 0;
        // Looking at the child first reports a crash at once, with its logs, instead of after the
        // whole timeout.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child is reaped and its number may be reused, so stop() must not signal it any
            // more.
            pid = -1;
            // The status is the raw value of waitpid(): exit code 127 shows as 127 * 256 = 32512,
            // a death by SIGKILL as 9.
            fail("clickhouse-server ended at start (status " + std::to_string(status) + "):\n"
                 + readFile(folder / "console.log") + readFile(folder / "server.err.log"));
        }
        std::string body;
        std::string errorText;
        try {
            if (HttpGetPage(ping, body, errorText) && body.starts_with("Ok."))
                return;
        } catch (const NetworkError&) {
            // not listening yet
        }
        // Checked after the ping, so an answer that comes late but within the round still counts.
        if (std::chrono::steady_clock::now() > deadline)
            fail("clickhouse-server did not answer within 60 s:\n"
                 + readFile(folder / "server.err.log"));
        std::this_thread::sleep_for(PingInterval);
    }
}

void ClickHouseServer::stop() {
    // Makes a second call harmless. The guard is vital: kill() with -1 would signal every process
    // this user may signal, and with 0 the whole process group.
    if (pid <= 0)
        return;
    // The data is thrown away with the folder: no orderly shutdown needed.
    kill(pid, SIGKILL);
    // Waits until the process is really gone, so that the folder can be removed and no zombie
    // stays. A signal may interrupt the wait, which is then repeated.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    pid = -1;
}

std::string ClickHouseServer::execute(const std::string& statement, const std::string& data) const {
    // The deleter frees the handle on each way out, including the exceptions below.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl)
        fail("curl_easy_init failed");
    // With data, the statement goes into the address and the data is the body.
    const std::string address
        = baseAddress() + "/" + (data.empty() ? "" : "?query=" + PercentEncode(statement));
    const std::string& body = data.empty() ? statement : data;
    std::string answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, LoaderUser);
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, loaderPassword.c_str());
    // curl keeps only the pointer, so body must live until the transfer is done; it refers to one
    // of the caller's arguments. Setting it also makes the request a POST.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    // With an explicit size curl does not look for a terminating zero, so the data may contain
    // zero bytes.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &appendToString);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK)
        fail(std::string("statement not sent: ") + curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // curl counts an HTTP error as a successful transfer, so the status is checked apart. The
    // server explains a refusal in the body, which goes into the message.
    if (status != 200)
        fail("statement refused (" + std::to_string(status) + "): " + answer);
    return answer;
}

const std::vector<FixtureSpot>& WsprLiveFixtureSpots() {
    static const std::vector<FixtureSpot> spots = [] {
        std::vector<FixtureSpot> read;
        std::istringstream lines(readFile(VINDROSK_WSPRLIVE_FIXTURE));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::istringstream cellStream(line);
            for (std::string cell; std::getline(cellStream, cell, '\t');)
                cells.push_back(cell);
            // The cells are the columns of CreateTable in order, which the indexes below rely on.
            // An empty line has 0 cells and is refused; getline() gives no cell after a final tab,
            // so a line with an empty last column counts 19.
            if (cells.size() != 20)
                fail("fixture line with " + std::to_string(cells.size()) + " cells: " + line);
            FixtureSpot spot;
            spot.id = std::stoull(cells[0]);
            spot.time = cells[1];
            spot.band = std::stoi(cells[2]);
            spot.reporter = cells[3];
            spot.reporterGrid = cells[6];
            spot.sender = cells[7];
            spot.grid = cells[10];
            spot.frequencyHz = static_cast<std::uint32_t>(std::stoul(cells[14]));
            spot.powerDbm = std::stoi(cells[15]);
            spot.snrDb = std::stoi(cells[16]);
            read.push_back(spot);
        }
        return read;
    }();
    return spots;
}

std::vector<FixtureSpot> FixtureSpotsAsked(const std::string& sender, std::optional<int> band,
                                           const std::string& date, const std::string& reporter,
                                           std::size_t limit) {
    std::vector<FixtureSpot> found;
    for (const FixtureSpot& spot : WsprLiveFixtureSpots()) {
        // As the question: no sender but a reporter asks for every sender.
        const bool anySender = sender.empty() && !reporter.empty();
        // With neither sender nor reporter given, the sender is still compared, so only spots with
        // an empty sender could match.
        if ((anySender || spot.sender == sender) && (!band || spot.band == *band)
            && (date.empty() || spot.time.starts_with(date))
            && (reporter.empty() || spot.reporter == reporter))
            found.push_back(spot);
    }
    std::sort(found.begin(), found.end(), [](const FixtureSpot& a, const FixtureSpot& b) {
        // The time text has fixed width and starts with the year, so comparing strings compares
        // times. The id settles equal times, which std::sort would otherwise leave in no certain
        // order.
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    // Cut only after sorting, so that the newest spots are the ones kept.
    if (found.size() > limit)
        found.resize(limit);
    return found;
}

std::string FixtureQueryPage(const std::vector<FixtureSpot>& spots) {
    std::vector<SpotPageRow> rows;
    for (const FixtureSpot& spot : spots) {
        SpotPageRow row;
        // The first 16 characters of "YYYY-MM-DD hh:mm:ss" end after the minutes.
        row.timeStamp = spot.time.substr(0, 16);
        row.call = spot.sender;
        row.snr = std::to_string(spot.snrDb);
        row.grid = spot.grid;
        row.powerDbm = "+" + std::to_string(spot.powerDbm);
        row.reporter = spot.reporter;
        row.reporterGrid = spot.reporterGrid;
        rows.push_back(row);
    }
    return SpotPage(rows);
}
