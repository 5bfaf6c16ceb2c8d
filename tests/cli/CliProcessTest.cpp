// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"
#include "cli/LogCommand.h"
#include "map/MapPictureTag.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"
#include "support/ClickHouseServer.h"
#include "support/FakeSpotServer.h"
#include "support/HostileServers.h"
#include "support/SpotPage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    long peakMemoryKb = 0; ///< the process's peak resident memory
};

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the program's memory use is the sanitizer's as much as its own.
constexpr bool PeakMemoryMeaningful = false;
#else
constexpr bool PeakMemoryMeaningful = true;
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Runs the built vindrosk-cli with its output captured in files of a fresh folder.
class CliProcess : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // A table case is named "Test/Case": one folder, not a folder within a folder that
        // TearDown would leave behind.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = fs::path(testing::TempDir())
            / ("vindrosk-cli-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program (vindrosk-cli unless another is given) with its standard output in a
    // file of the folder or, when given, in outputPath.
    ProcessResult run(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {},
                      const std::string& program = VINDROSK_CLI_PATH,
                      const fs::path& outputPath = {}) {
        const fs::path outPath = outputPath.empty() ? folder / "stdout" : outputPath;
        const fs::path errPath = folder / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> all = {program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        std::vector<std::string> environment = extraEnvironment;
        std::vector<char*> envp;
        for (char** variable = environ; *variable != nullptr; ++variable)
            envp.push_back(*variable);
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        ProcessResult result;
        pid_t pid = 0;
        const int spawned
            = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return result;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.peakMemoryKb = usage.ru_maxrss;
        result.out = outputPath.empty() ? readFile(outPath) : "";
        result.err = readFile(errPath);
        return result;
    }

    std::string pageFile(const std::string& body) {
        const fs::path path = folder / "page.html";
        writeFile(path, body);
        return path.string();
    }

    // The arguments with "PAGE" replaced by a page file of one spot row and "SERVER" by the
    // server's address.
    std::vector<std::string> withOneRowPage(std::vector<std::string> arguments,
                                            const FakeSpotServer& server) {
        for (std::string& argument : arguments) {
            if (argument == "PAGE")
                argument = pageFile(SpotPage({SpotPageRow{}}));
            else if (argument == "SERVER")
                argument = server.baseAddress();
        }
        return arguments;
    }

    fs::path folder;
};

TEST_F(CliProcess, WritesAnalysisLinesOfPage) {
    SpotPageRow london;
    SpotPageRow oslo;
    oslo.timeStamp = "2022-05-10 12:24";
    oslo.reporter = "QX1ABC";
    oslo.reporterGrid = "KP20LE";
    oslo.snr = "-05";
    SpotPageRow otherDay;
    otherDay.timeStamp = "2022-05-09 23:58";

    const ProcessResult result = run({"--page", pageFile(SpotPage({london, otherDay, oslo}))});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n"
              "2022-05-10 12:24;QX1ABC;KP20LE;-5;37;785;82\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliProcess, CsvWritesHeaderThenLines) {
    SpotPageRow oslo;
    oslo.reporter = "QX1ABC";
    oslo.reporterGrid = "KP20LE";
    const std::string page = pageFile(SpotPage({SpotPageRow{}, oslo}));
    const ProcessResult result = run({"--csv", "--page", page});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg\n"
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n"
              "2022-05-10 12:22;QX1ABC;KP20LE;-21;37;785;82\n");
    EXPECT_EQ(result.err, "");

    // A page that cannot be read gives no header either.
    const ProcessResult missing = run({"--csv", "--page", (folder / "missing.html").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
}

// A reporter a spreadsheet would run as a formula is written as a text; the other lines stand
// as they are.
TEST_F(CliProcess, CsvWritesNoFormula) {
    SpotPageRow command;
    command.reporter = "=cmd|'/C calc'!A0";
    SpotPageRow sum;
    sum.reporter = "+SUM(1)";
    const ProcessResult result
        = run({"--csv", "--page", pageFile(SpotPage({command, SpotPageRow{}, sum}))});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "time;reporter;locator;snr_db;power_dbm;distance_km;bearing_deg\n"
              "2022-05-10 12:22;'=cmd|'/C calc'!A0;IO91WM;-21;37;1156;221\n"
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n"
              "2022-05-10 12:22;'+SUM(1);IO91WM;-21;37;1156;221\n");
}

TEST_F(CliProcess, DateSelectsRows) {
    SpotPageRow otherDay;
    otherDay.timeStamp = "2022-05-09 23:58";
    const std::string page = pageFile(SpotPage({SpotPageRow{}, otherDay}));
    const ProcessResult result = run({"--page", page, "--date", "2022-05-09"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "2022-05-09 23:58;QX7RPT;IO91WM;-21;37;1156;221\n");
    EXPECT_EQ(run({"--page", page, "--date", "2022-05-11"}).out, "");
}

TEST_F(CliProcess, AnalysisErrorKeepsEarlierLines) {
    SpotPageRow bad;
    bad.powerDbm = "37 W";
    const ProcessResult result
        = run({"--page", pageFile(SpotPage({SpotPageRow{}, SpotPageRow{}, bad, SpotPageRow{}}))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n"
              "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n");
    EXPECT_EQ(result.err, "vindrosk-cli: \"37 W\" is an invalid integer\n");
}

TEST_F(CliProcess, UnreadablePageFails) {
    const ProcessResult missing = run({"--page", (folder / "missing.html").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing.html"), std::string::npos) << missing.err;

    const ProcessResult directory = run({"--page", folder.string()});
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_NE(directory.err.find("cannot read page file"), std::string::npos) << directory.err;
}

// A page from anything that can be read is bounded by the fetch's body limit: a device, a
// FIFO and a pipe that never end, a sparse file one byte too long. Each run is bounded in time,
// so a reading that went on for ever fails the test instead of holding it. (A saved answer of
// wspr.live meets its reader's own bound first: the most an answer of the rows asked for may
// take.)
TEST_F(CliProcess, PageFromAStreamIsBounded) {
    const fs::path fifo = folder / "endless-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = folder / "sparse.html";
    {
        const int file = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::ftruncate(file, (off_t{256} << 20) + 1), 0);
        ::close(file);
    }
    const std::string cli = VINDROSK_CLI_PATH;
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        std::string page; // as the message names it
    } cases[] = {
        {"DevZero", cli, {"--page", "/dev/zero"}, "/dev/zero"},
        {"EndlessFifo", cli, {"--page", fifo.string()}, fifo.string()},
        {"EndlessPipe",
         "/bin/sh",
         {"-c", "yes 2>/dev/null | '" + cli + "' --page /dev/stdin"},
         "/dev/stdin"},
        {"SparseFileOneBytePastTheLimit", cli, {"--page", sparse.string()}, sparse.string()},
    };
    // The FIFO's writer: it writes until the reader has gone (or 300 MiB at most).
    const auto feedFifo = [&fifo] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int file = -1;
        while (file < 0 && std::chrono::steady_clock::now() < giveUp) {
            file = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (file < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (file < 0)
            return;
        ::fcntl(file, F_SETFL, 0);
        const std::string block(64 * 1024, '<');
        for (std::size_t sent = 0; sent < (std::size_t{300} << 20);) {
            const ssize_t wrote = ::write(file, block.data(), block.size());
            if (wrote <= 0)
                break;
            sent += static_cast<std::size_t>(wrote);
        }
        ::close(file);
    };
    const auto previousSigpipe = std::signal(SIGPIPE, SIG_IGN);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::thread writer;
        if (std::string(testCase.name) == "EndlessFifo")
            writer = std::thread(feedFifo);
        std::vector<std::string> arguments = {"60", testCase.program};
        arguments.insert(arguments.end(), testCase.arguments.begin(), testCase.arguments.end());
        const ProcessResult result = run(arguments, {}, "/usr/bin/timeout");
        if (writer.joinable())
            writer.join();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "vindrosk-cli: the page " + testCase.page + " is larger than 256 MiB\n");
    }
    std::signal(SIGPIPE, previousSigpipe);

    // A FIFO that brings a page, and ends, gives its lines as a file does.
    std::thread writer(
        [&fifo] { std::ofstream(fifo, std::ios::binary) << SpotPage({SpotPageRow{}}); });
    const ProcessResult small = run({"--page", fifo.string()});
    writer.join();
    EXPECT_EQ(small.exitCode, 0) << small.err;
    EXPECT_EQ(small.out, "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n");
}

// Memory that runs out while a page is read ends the reading at once with its message; it
// used to go on reading for ever, saying nothing.
TEST_F(CliProcess, PageReadingEndsWhenMemoryRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    // A page without a line feed: its one line grows until memory runs out.
    const ProcessResult result
        = run({"60", "/usr/bin/prlimit", "--as=" + std::to_string(std::size_t{160} << 20),
               VINDROSK_CLI_PATH, "--page", "/dev/zero"},
              {}, "/usr/bin/timeout");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "vindrosk-cli: cannot read page file '/dev/zero': Cannot allocate memory\n");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* messagePart;
};

class CliProcessUsage : public CliProcess, public testing::WithParamInterface<UsageCase> { };

TEST_P(CliProcessUsage, ExitsTwo) {
    const ProcessResult result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().messagePart), std::string::npos) << result.err;
}

const UsageCase usageCases[] = {
    {"UnknownOption", {"--frequency", "3.5"}, "accepted options:"},
    {"MissingValue", {"--call"}, "needs a value"},
    {"BandNotInList", {"--band", "2m"}, "accepted: All, LF, MF"},
    {"LimitNotInList", {"--lines", "1000"}, "accepted: 25, 50"},
    {"MalformedDate", {"--date", "2022-02-30"}, "YYYY-MM-DD"},
    {"UnknownSource", {"--source", "qrz"}, "unknown source 'qrz'"},
    {"ServerWithQuery", {"--server", "http://127.0.0.1:9/?x=1"}, "Invalid address: "},
};

INSTANTIATE_TEST_SUITE_P(Table, CliProcessUsage, testing::ValuesIn(usageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliProcess, HelpGoesToStandardOutput) {
    const ProcessResult result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: vindrosk-cli [OPTION]...\n")) << result.out;
    EXPECT_NE(result.out.find("--band BAND"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliProcess, VersionGoesToStandardOutput) {
    const ProcessResult result = run({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.starts_with("vindrosk-cli (Vindrosk) 0.5.0\n")) << result.out;
    EXPECT_NE(result.out.find("\nLicense GPLv3+: GNU GPL version 3 or later "), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("WARRANTY"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliProcess, FetchesQueryFromServer) {
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    const ProcessResult result = run(
        {"--server", server.baseAddress(), "--call", "QX9ZZQ/P", "--band", "40m", "--lines", "25"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n");
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.lastRequest().starts_with(
        "GET /olddb?mode=html&band=40&limit=25&findcall=QX9ZZQ/P&findreporter=&sort=date "
        "HTTP/1.1\r\n"))
        << server.lastRequest();
}

/// The analysis line of SpotPageRow{}.
constexpr const char* OneSpotLine = "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n";

struct HttpLibraryLoadCase {
    const char* name;
    std::vector<std::string> arguments; // "PAGE" and "SERVER" stand for a page file and a server
    bool loadsHttpLibrary;
};

const HttpLibraryLoadCase httpLibraryLoadCases[] = {
    {"PageFile", {"--page", "PAGE"}, false},
    {"Version", {"--version"}, false},
    {"Help", {"--help"}, false},
    {"UsageError", {"--lines", "7"}, false},
    {"Fetch", {"--server", "SERVER"}, true},
};

class CliHttpLibraryLoad : public CliProcess,
                           public testing::WithParamInterface<HttpLibraryLoadCase> { };

// The HTTP library and its dependencies are loaded by a fetch only. The dynamic loader's
// own report (LD_DEBUG=files, on standard error) tells which files the process loaded.
TEST_P(CliHttpLibraryLoad, OnlyFetchLoadsIt) {
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    const std::vector<std::string> arguments = withOneRowPage(GetParam().arguments, server);
    const ProcessResult result = run(arguments, {"LD_DEBUG=files"});
    EXPECT_NE(result.exitCode, -1);
    EXPECT_EQ(result.err.find("file=libcurl.so.4") != std::string::npos,
              GetParam().loadsHttpLibrary)
        << result.err;
    if (GetParam().loadsHttpLibrary) {
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliHttpLibraryLoad, testing::ValuesIn(httpLibraryLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AloneCase {
    const char* name;
    std::vector<std::string> arguments; // "PAGE" and "SERVER" stand for a page file and a server
    int exitCode;
    const char* out;
    const char* err;
    int requests; // what the server is asked
};

const AloneCase aloneCases[] = {
    {"Fetch", {"--server", "SERVER"}, 0, OneSpotLine, "", 1},
    {"PageFile", {"--page", "PAGE"}, 0, OneSpotLine, "", 0},
    {"UsageError",
     {"--server", "SERVER", "--lines", "7"},
     2,
     "",
     "vindrosk-cli: unknown number of lines '7'; accepted: 25, 50, 75, 100, 150, 200, 250, "
     "500; with --source wsprlive also 1000, 5000, 20000, all\nTry 'vindrosk-cli --help' for "
     "more information.\n",
     0},
};

class CliAlone : public CliProcess, public testing::WithParamInterface<AloneCase> { };

// vindrosk-cli is one program: copied alone to a folder of its own, it fetches and reads a
// page file itself, and asks the server nothing for a command it refuses.
TEST_P(CliAlone, FetchesItself) {
    const fs::path programs = folder / "bin";
    fs::create_directory(programs);
    fs::copy_file(VINDROSK_CLI_PATH, programs / "vindrosk-cli");
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    const std::vector<std::string> arguments = withOneRowPage(GetParam().arguments, server);
    const ProcessResult result = run(arguments, {}, (programs / "vindrosk-cli").string());
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(server.requestCount(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Table, CliAlone, testing::ValuesIn(aloneCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnwritableOutputCase {
    const char* name;
    std::vector<std::string> arguments; // "PAGE" and "SERVER" stand for a page file and a server
    const char* err;
};

const UnwritableOutputCase unwritableOutputCases[] = {
    {"Version", {"--version"}, ""},
    {"Help", {"--help"}, ""},
    {"PageFile", {"--page", "PAGE"}, "vindrosk-cli: cannot write to standard output\n"},
    {"Csv", {"--csv", "--page", "PAGE"}, "vindrosk-cli: cannot write to standard output\n"},
    {"Fetch", {"--server", "SERVER"}, "vindrosk-cli: cannot write to standard output\n"},
};

class CliUnwritableOutput : public CliProcess,
                            public testing::WithParamInterface<UnwritableOutputCase> { };

// Output that cannot be written (a full device) fails the command.
TEST_P(CliUnwritableOutput, ExitsOne) {
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    const std::vector<std::string> arguments = withOneRowPage(GetParam().arguments, server);
    const ProcessResult result = run(arguments, {}, VINDROSK_CLI_PATH, "/dev/full");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Table, CliUnwritableOutput, testing::ValuesIn(unwritableOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliProcess, HttpFailureExitsOne) {
    FakeSpotServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    const ProcessResult result = run({"--server", server.baseAddress()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vindrosk-cli: Unexpected response status code: 404\n");
}

// Every kind of bad locator, as the server sends it: one that names no place gives -1 for the
// distance and the bearing; a four-character one stands for its sub-square LL.
TEST_F(CliProcess, BadLocatorsFromTheServer) {
    const struct {
        const char* grid;
        const char* reporterGrid;
        const char* fields;
    } cases[] = {
        {"JO59JW", "JO59L", "JO59L;-21;37;-1;-1"}, // five characters
        {"JO59L", "IO91WM", "IO91WM;-21;37;-1;-1"}, // a five-character transmitter
        {"JO59JW", "", ";-21;37;-1;-1"},
        {"JO59JW", "ZZ99ZZ", "ZZ99ZZ;-21;37;-1;-1"}, // letters far beyond the range
        {"JO59JW", "JO31", "JO31;-21;37;970;196"},
        {"JO59JW", "JO59ZZ", "JO59ZZ;-21;37;75;79"}, // beyond the range, still on the earth
    };
    std::vector<SpotPageRow> rows;
    std::string expected;
    for (const auto& c : cases) {
        SpotPageRow row;
        row.grid = c.grid;
        row.reporterGrid = c.reporterGrid;
        rows.push_back(row);
        expected += std::string("2022-05-10 12:22;QX7RPT;") + c.fields + "\n";
    }
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage(rows)));
    const ProcessResult result = run({"--server", server.baseAddress()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliProcess, BadLocatorDigitStopsTheAnalysis) {
    SpotPageRow bad;
    bad.reporterGrid = "IO9xWM";
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}, bad})));
    const ProcessResult result = run({"--server", server.baseAddress()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221\n");
    EXPECT_EQ(result.err, "vindrosk-cli: \"x\" is an invalid integer\n");
}

TEST_F(CliProcess, NulInAnSnrCellIsShownInTheMessage) {
    SpotPageRow bad;
    bad.snr = std::string("-5\0", 3);
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({bad})));
    const ProcessResult result = run({"--server", server.baseAddress()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vindrosk-cli: \"-5\\x00\" is an invalid integer\n");
}

TEST_F(CliProcess, HostileServerEndsTheFetchWithItsMessage) {
    // The stalling servers need a short no-data limit, which only the in-process log command
    // takes (CliLogCommand).
    for (const HostileServerCase& testCase : HostileServerCases()) {
        if (testCase.stalls)
            continue;
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.server);
        const ProcessResult result = run({"--server", server.baseAddress()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "vindrosk-cli: " + HostileServerMessage(testCase, server.port(), "") + "\n");
        if (PeakMemoryMeaningful) {
            EXPECT_LT(result.peakMemoryKb * 1024, 600'000'000) << "peak resident memory";
        }
    }
}

TEST_F(CliProcess, PageWithoutATableRowExitsOne) {
    const struct {
        const char* name;
        std::string body;
        int exitCode;
        std::string err;
    } cases[] = {
        {"ErrorPage", "<html><body><h1>Database unavailable</h1></body></html>\r\n", 1,
         "vindrosk-cli: the page holds no spot table\n"},
        {"EmptyBody", "", 1, "vindrosk-cli: the page holds no spot table\n"},
        {"CompressedBytes", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03<t", 12), 1,
         "vindrosk-cli: the page holds no spot table\n"},
        {"HeaderRowOnly", SpotPage({}), 0, ""},
        {"UpperCaseRow", "<TABLE>\r\n<TR>\r\n</TABLE>\r\n", 0, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(FakeSpotServer::okResponse(testCase.body));
        const ProcessResult result = run({"--server", server.baseAddress()});
        EXPECT_EQ(result.exitCode, testCase.exitCode);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, testCase.err);
    }
}

TEST_F(CliProcess, RefusedConnectionExitsOne) {
    std::string address;
    {
        // A port that was just free: nothing listens there once the server is gone.
        FakeSpotServer server(FakeSpotServer::okResponse(""));
        address = server.baseAddress();
    }
    const ProcessResult result = run({"--server", address});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("failed."), std::string::npos) << result.err;
}

} // namespace

namespace {

TEST_F(CliProcess, MakeMapWritesPicture) {
    const fs::path picture = folder / "map.bmp";
    const ProcessResult result = run({"--make-map", "FN42LI", "--out", picture.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string bytes = readFile(picture);
    ASSERT_EQ(bytes.size(), 54u + MapPictureTagBytes + 2116u * 705u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The picture records what it was drawn for.
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(ReadMapPictureTag(std::span(head, MapPictureTagHeadBytes)),
              (MapPictureTag{"FN42LI", 3000.0}));
}

// The whole earth leaves the square's corners, beyond the antipode, white; at 3000 km the
// map reaches into them.
TEST_F(CliProcess, MakeMapDrawsTheRadiusAskedFor) {
    const auto cornerOf = [](const std::string& bmp) {
        // The top-left pixel: the last row of the bottom-up picture, blue, green, red.
        return bmp.substr(54 + MapPictureTagBytes + 2116u * 704u, 3);
    };
    const fs::path earth = folder / "earth.bmp";
    const ProcessResult result = run({"--make-map", "JO59JW", "--earth", "--out", earth.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const fs::path near = folder / "near.bmp";
    EXPECT_EQ(run({"--make-map", "JO59JW", "--out", near.string()}).exitCode, 0);
    const fs::path wide = folder / "wide.bmp";
    EXPECT_EQ(run({"--make-map", "JO59JW", "--radius=10000", "--out", wide.string()}).exitCode, 0);
    const std::string earthBytes = readFile(earth);
    const std::string nearBytes = readFile(near);
    const std::string wideBytes = readFile(wide);
    ASSERT_EQ(earthBytes.size(), 54u + MapPictureTagBytes + 2116u * 705u);
    ASSERT_EQ(nearBytes.size(), earthBytes.size());
    ASSERT_EQ(wideBytes.size(), earthBytes.size());
    EXPECT_EQ(cornerOf(earthBytes), "\xff\xff\xff");
    EXPECT_NE(cornerOf(nearBytes), "\xff\xff\xff");
    EXPECT_NE(cornerOf(wideBytes), "\xff\xff\xff");
    EXPECT_NE(wideBytes, nearBytes);
}

// A FIFO, or a symlink to one, is not replaced by the picture: the check looks at what the name
// leads to (lstat and stat only, so nothing here ever opens the FIFO and blocks).
TEST_F(CliProcess, MakeMapLeavesSpecialFilesAlone) {
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = folder / "link-to-pipe";
    fs::create_symlink(fifo, link);
    for (const fs::path& target : {fifo, link}) {
        SCOPED_TRACE(target.filename().string());
        const ProcessResult result = run({"--make-map", "JO59JW", "--out", target.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "vindrosk-cli: will not replace " + target.string()
                      + ": it is not a regular file\n");
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    EXPECT_EQ(fs::read_symlink(link), fifo);
    // Nothing was left beside them, the captured output apart.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link-to-pipe", "pipe", "stderr", "stdout"}));
}

TEST_F(CliProcess, MakeMapRefusesBadLocator) {
    const fs::path picture = folder / "map.bmp";
    const ProcessResult result = run({"--make-map", "XX", "--out", picture.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("\"XX\""), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(picture));
}

// The map maker's rule: texts that decode to a place on the earth but are no locator.
TEST_F(CliProcess, MakeMapRefusesWhatTheMapMakerRefuses) {
    const fs::path picture = folder / "map.bmp";
    for (const char* locator : {"JO59ZZ", "JO59J!", "JO59L"}) {
        SCOPED_TRACE(locator);
        const ProcessResult result = run({"--make-map", locator, "--out", picture.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  std::string("vindrosk-cli: \"") + locator
                      + "\" is not a Maidenhead locator such as JO59 or JO59JW\n");
        EXPECT_FALSE(fs::exists(picture));
    }
}

} // namespace

namespace {

TEST_F(CliProcess, AnalysesEveryRowOfHugePage) {
    // Far more rows than the table's first 501 records: every one is listed, in page order.
    constexpr int rowCount = 100000;
    const std::vector<SpotPageRow> rows = GeneratedRows(rowCount);
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage(rows)));
    const ProcessResult result = run({"--server", server.baseAddress()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), rowCount);
    const std::string lastLinePrefix = rows.back().timeStamp + ";" + rows.back().reporter + ";"
        + rows.back().reporterGrid + ";" + rows.back().snr + ";37;";
    const std::size_t lastLine = result.out.rfind('\n', result.out.size() - 2) + 1;
    EXPECT_EQ(result.out.compare(lastLine, lastLinePrefix.size(), lastLinePrefix), 0)
        << result.out.substr(lastLine);
}

} // namespace

namespace {

TEST_F(CliProcess, CallsignCannotChangeTheQuery) {
    FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({})));
    const ProcessResult result = run({"--server", server.baseAddress(), "--call", "A&B#C +x"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(server.lastRequest().starts_with(
        "GET /olddb?mode=html&band=80&limit=100&findcall=A%26B%23C%20%2Bx&findreporter=&sort=date "
        "HTTP/1.1\r\n"))
        << server.lastRequest();
}

// The log command in this process, for what the program would take 120 s to show: a stalled
// server, met with a shorter no-data limit.
TEST(CliLogCommand, StalledServerEndsWithTheNoDataMessage) {
    using Behaviour = FakeSpotServer::Behaviour;
    const struct {
        const char* name;
        FakeSpotServer::Options server;
    } cases[] = {
        {"BeforeTheHead", {"", Behaviour::StallBeforeHead}},
        {"AfterTheHead",
         {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n<html>",
          Behaviour::StallAfterHead}},
    };
    const HttpLibrary library;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeSpotServer server(testCase.server);
        CliOptions options;
        options.serverBaseAddress = server.baseAddress();
        HttpFetchOptions fetchOptions;
        fetchOptions.noDataLimit = std::chrono::milliseconds(300);
        std::ostringstream out, err;
        EXPECT_EQ(RunLogCommand(options, out, err, fetchOptions), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(),
                  "vindrosk-cli: No data from 127.0.0.1:" + std::to_string(server.port())
                      + " for 0.3 s\n");
    }
}

// A server that sends a byte a second, each of which restarts the no-data limit, is ended by
// the slow-transfer limit (its 60 s window shortened here), for either source.
TEST(CliLogCommand, CrawlingServerEndsWithTheSlowTransferMessage) {
    const HttpLibrary library;
    for (const SpotSource source : {SpotSource::WsprNet, SpotSource::WsprLive}) {
        SCOPED_TRACE(source == SpotSource::WsprNet ? "wsprnet" : "wsprlive");
        FakeSpotServer server({FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})),
                               FakeSpotServer::Behaviour::AnswerSlowly, 1,
                               std::chrono::milliseconds(1000)});
        CliOptions options;
        options.source = source;
        options.serverBaseAddress = server.baseAddress();
        HttpFetchOptions fetchOptions;
        fetchOptions.slowTransferWindow = std::chrono::milliseconds(1500);
        std::ostringstream out, err;
        EXPECT_EQ(RunLogCommand(options, out, err, fetchOptions), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(),
                  "vindrosk-cli: Too slow: less than 1 KiB from 127.0.0.1:"
                      + std::to_string(server.port()) + " in 1.5 s\n");
    }
}

} // namespace

namespace {

// wspr.live's spots and the query page's, from one fixture: the same analysis lines.
TEST_F(CliProcess, WsprLiveGivesTheQueryPagesLines) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    // The page the query page would send for QX9ZZQ on 40m: its 100 latest spots, newest
    // first, those of 2022-05-10 among them.
    const std::vector<FixtureSpot> spots = FixtureSpotsAsked("QX9ZZQ", 7, "2022-05-10", "", 100);
    ASSERT_EQ(spots.size(), 100u);
    FakeSpotServer page(FakeSpotServer::okResponse(FixtureQueryPage(spots)));

    const std::vector<std::string> question
        = {"--call", "QX9ZZQ", "--band", "40m", "--date", "2022-05-10"};
    std::vector<std::string> fromPage = {"--server", page.baseAddress()};
    std::vector<std::string> fromWsprLive
        = {"--source", "wsprlive", "--server", database.baseAddress() + "/"};
    fromPage.insert(fromPage.end(), question.begin(), question.end());
    fromWsprLive.insert(fromWsprLive.end(), question.begin(), question.end());
    const ProcessResult pageResult = run(fromPage);
    const ProcessResult wsprLiveResult = run(fromWsprLive);

    ASSERT_EQ(pageResult.exitCode, 0) << pageResult.err;
    ASSERT_EQ(wsprLiveResult.exitCode, 0) << wsprLiveResult.err;
    EXPECT_EQ(std::count(wsprLiveResult.out.begin(), wsprLiveResult.out.end(), '\n'), 100);
    EXPECT_EQ(wsprLiveResult.out, pageResult.out);
    // Both answers hold the 100 spots asked for, all of the date, and each says the day is
    // cut; wspr.live names the day's 600.
    const std::string reach = " spots reach back only to " + spots.back().time.substr(0, 16)
        + "; earlier spots of 2022-05-10 are not listed\n";
    EXPECT_EQ(pageResult.err, "vindrosk-cli: note: the 100 newest" + reach);
    EXPECT_EQ(wsprLiveResult.err, "vindrosk-cli: note: the 100 newest of 600" + reach);
}

// An answer of as many spots as --lines asks for that misses spots of the date is told on
// standard error, the lines written as ever and the exit status 0: from the query page (a
// fetched page and a page file) and from wspr.live (asked and a saved answer).
TEST_F(CliProcess, CutDayIsANoteOnStandardError) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    const FakeSpotServer cutPage(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom("2022-05-10 23:58", 500))));
    const FakeSpotServer laterPage(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom("2024-03-15 14:18", 100))));
    const FakeSpotServer wholePage(
        FakeSpotServer::okResponse(SpotPage(RowsBackFrom("2022-05-10 01:00", 100))));
    const std::string savedPage = (folder / "cut.html").string();
    writeFile(savedPage, SpotPage(RowsBackFrom("2022-05-10 23:58", 100)));
    const std::string savedAnswer = (folder / "cut.json").string();
    writeFile(savedAnswer,
              database.execute(
                  "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, "
                  "distance, version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' AND band = 3 "
                  "AND time >= '2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' ORDER BY "
                  "time DESC, id DESC LIMIT 25 FORMAT JSONCompact"));
    const auto oldestAsked = [](int band, std::size_t limit) {
        return FixtureSpotsAsked("QX9ZZQ", band, "2022-05-10", "", limit).back().time.substr(0, 16);
    };
    const std::string note = "vindrosk-cli: note: ";
    const std::string earlier = "; earlier spots of 2022-05-10 are not listed\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::size_t lines;
        std::string err;
    } cases[] = {
        {"PageCutWithinTheDay",
         {"--server", cutPage.baseAddress(), "--lines", "500"},
         500,
         note + "the 500 newest spots reach back only to 2022-05-10 07:20" + earlier},
        {"PageNotReachingBackToTheDate",
         {"--server", laterPage.baseAddress()},
         0,
         note
             + "the 100 newest spots reach back only to 2024-03-15 11:00; no spot of 2022-05-10 "
               "is among them\n"},
        {"PageWholeDay", {"--server", wholePage.baseAddress()}, 31, ""},
        {"PageFileCutWithinTheDay",
         {"--page", savedPage, "--lines", "100"},
         100,
         note + "the 100 newest spots reach back only to 2022-05-10 20:40" + earlier},
        {"PageFileOfFewerThanAsked", {"--page", savedPage, "--lines", "150"}, 100, ""},
        {"WsprLiveCutWithinTheDay",
         {"--source", "wsprlive", "--server", database.baseAddress(), "--band", "40m", "--lines",
          "500"},
         500,
         note + "the 500 newest of 600 spots reach back only to " + oldestAsked(7, 500) + earlier},
        {"WsprLiveWholeDay",
         {"--source", "wsprlive", "--server", database.baseAddress(), "--band", "80m"},
         30,
         ""},
        {"WsprLiveSavedAnswerCut",
         {"--source", "wsprlive", "--page", savedAnswer, "--lines", "25"},
         25,
         note + "the 25 newest of 30 spots reach back only to " + oldestAsked(3, 25) + earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(static_cast<std::size_t>(std::count(result.out.begin(), result.out.end(), '\n')),
                  c.lines);
        EXPECT_EQ(result.err, c.err);
    }
}

// A saved answer read with --page gives the lines of the same question asked.
TEST_F(CliProcess, WsprLivePageIsASavedAnswer) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    const std::string saved = database.execute(
        "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance, "
        "version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' AND band = 3 AND time >= "
        "'2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' ORDER BY time DESC, id DESC "
        "LIMIT 100 FORMAT JSONCompact");
    const ProcessResult fromPage = run({"--source", "wsprlive", "--page", pageFile(saved)});
    const ProcessResult asked = run({"--source", "wsprlive", "--server", database.baseAddress()});
    ASSERT_EQ(fromPage.exitCode, 0) << fromPage.err;
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(std::count(fromPage.out.begin(), fromPage.out.end(), '\n'), 30);
    EXPECT_EQ(fromPage.out, asked.out);

    const ProcessResult notAnAnswer
        = run({"--source", "wsprlive", "--page", pageFile(SpotPage({SpotPageRow{}}))});
    EXPECT_EQ(notAnAnswer.exitCode, 1);
    EXPECT_EQ(notAnAnswer.out, "");
    EXPECT_TRUE(notAnAnswer.err.starts_with(
        "vindrosk-cli: Unexpected answer from wspr.live: the body is not JSON"))
        << notAnAnswer.err;
}

// A saved answer must answer the question the command line asks: the date, the sender and
// the band are those of the options.
TEST_F(CliProcess, WsprLivePageOfAnotherQuestionIsRefused) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    const std::string saved = database.execute(
        "SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance, "
        "version, band FROM wspr.rx WHERE tx_sign = 'QX9ZZQ' AND band = 3 AND time >= "
        "'2022-05-10 00:00:00' AND time <= '2022-05-10 23:59:59' ORDER BY time DESC, id DESC "
        "LIMIT 100 FORMAT JSONCompact");
    const std::string page = pageFile(saved);
    const struct {
        const char* name;
        std::vector<std::string> question;
        const char* message;
    } cases[] = {
        {"OtherDate", {"--date", "1999-01-01"}, "row 1 is for another date (2022-05-10 "},
        {"OtherSender", {"--call", "QX1ABC"}, "row 1 is for another sender (QX9ZZQ)"},
        {"OtherBand", {"--band", "40m"}, "row 1 is for another band (80m)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--source", "wsprlive", "--page", page};
        arguments.insert(arguments.end(), c.question.begin(), c.question.end());
        const ProcessResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(std::string("vindrosk-cli: Unexpected answer from wspr.live: ")
                                       + c.message,
                                   0),
                  0u)
            << result.err;
    }
    // A broken time, edited into the saved answer.
    std::string broken = saved;
    const std::size_t time = broken.find("\"2022-05-10 ");
    ASSERT_NE(time, std::string::npos);
    broken.replace(time + 1, 19, "2022-99-99 99:99:99");
    const ProcessResult result = run({"--source", "wsprlive", "--page", pageFile(broken)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "vindrosk-cli: Unexpected answer from wspr.live: row 1 is not a time "
              "(2022-99-99 99:99:99)\n");
}

// An answer of 255 MB of empty rows is read only up to the most an answer of the rows asked
// for may take: it never takes the memory of the whole.
TEST_F(CliProcess, WsprLivePageOfManyRowsEndsAtTheLimit) {
    const fs::path path = folder / "many-rows.json";
    {
        std::ofstream file(path, std::ios::binary);
        file << "{\"meta\": [";
        for (const std::string_view column : WsprLiveColumns)
            file << (column == "time" ? "" : ",") << "{\"name\": \"" << column << "\"}";
        file << "], \"data\": [";
        std::string block;
        for (int i = 0; i < 1 << 16; ++i)
            block += "[],";
        for (std::size_t written = 0; written < 255'000'000; written += block.size())
            file << block;
        file << "[]], \"rows\": 85000001}";
    }
    const ProcessResult result = run({"--source", "wsprlive", "--page", path.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "vindrosk-cli: Unexpected answer from wspr.live: the body is larger than 16802816 "
              "bytes, the most an answer of 100 rows may take\n");
    if (PeakMemoryMeaningful) {
        EXPECT_LT(result.peakMemoryKb * 1024, 150'000'000) << "peak resident memory";
    }
}

// --receiver: the callsign is asked for as the reporter, from either source (findreporter with
// findcall empty; rx_sign), and the lines name the transmitters heard, from the receiver's
// locator; the CSV header names the field "transmitter". The whole day comes with --lines all.
TEST_F(CliProcess, ReceiverListsTheTransmittersHeardFromEitherSource) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    const std::vector<FixtureSpot> heard
        = FixtureSpotsAsked("", 3, "2022-05-10", "QX7RPT", 1000000);
    ASSERT_GE(heard.size(), 10u);
    FakeSpotServer page(FakeSpotServer::okResponse(FixtureQueryPage(heard)));
    const std::vector<std::string> question
        = {"--receiver", "--call", "QX7RPT", "--date", "2022-05-10", "--csv"};
    std::vector<std::string> fromPage = {"--server", page.baseAddress(), "--lines", "500"};
    std::vector<std::string> fromWsprLive
        = {"--source", "wsprlive", "--server", database.baseAddress(), "--lines", "all"};
    fromPage.insert(fromPage.end(), question.begin(), question.end());
    fromWsprLive.insert(fromWsprLive.end(), question.begin(), question.end());
    const ProcessResult pageResult = run(fromPage);
    const ProcessResult wsprLiveResult = run(fromWsprLive);
    ASSERT_EQ(pageResult.exitCode, 0) << pageResult.err;
    ASSERT_EQ(wsprLiveResult.exitCode, 0) << wsprLiveResult.err;
    EXPECT_TRUE(page.lastRequest().starts_with(
        "GET /olddb?mode=html&band=80&limit=500&findcall=&findreporter=QX7RPT&sort=date"))
        << page.lastRequest();
    EXPECT_EQ(wsprLiveResult.out, pageResult.out);
    std::istringstream lines(wsprLiveResult.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "time;transmitter;locator;snr_db;power_dbm;distance_km;bearing_deg");
    for (const FixtureSpot& spot : heard) {
        SCOPED_TRACE(spot.id);
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with(spot.time.substr(0, 16) + ";" + spot.sender + ";" + spot.grid
                                     + ";" + std::to_string(spot.snrDb) + ";"))
            << line;
    }
    EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(CliProcess, WsprLiveFailuresExitOne) {
    const ClickHouseServer& database = ClickHouseServer::shared();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message; // the start of standard error
    } cases[] = {
        {"CallWithLineEnd",
         {"--source", "wsprlive", "--server", database.baseAddress(), "--call", "QX9ZZQ\nX"},
         1,
         "vindrosk-cli: Cannot ask wspr.live for the sender \"QX9ZZQ\\x0aX\""},
        {"ServerWithQuery",
         {"--source", "wsprlive", "--server", database.baseAddress() + "/ping?"},
         2,
         "vindrosk-cli: option '--server': Invalid address: "},
        {"DateBefore1970",
         {"--source", "wsprlive", "--date", "1969-12-31"},
         2,
         "vindrosk-cli: Cannot ask wspr.live for the date 1969-12-31: it holds times from "
         "1970-01-01 to 2105-12-31\nTry 'vindrosk-cli --help'"},
        {"LastDateOfTheCalendar",
         {"--date", "9999-12-31", "--source", "wsprlive", "--page", "/nonexistent"},
         2,
         "vindrosk-cli: Cannot ask wspr.live for the date 9999-12-31: it holds times from "
         "1970-01-01 to 2105-12-31\nTry 'vindrosk-cli --help'"},
        {"DatabaseDown",
         {"--source", "wsprlive", "--server",
          "http://127.0.0.1:" + std::to_string(FakeSpotServer::freePort())},
         1,
         "vindrosk-cli: Connect to 127.0.0.1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    }
}

} // namespace
