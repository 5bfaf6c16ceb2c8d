// SPDX-License-Identifier: GPL-3.0-or-later
// A real ClickHouse server for the tests of the wspr.live source: Debian's clickhouse-server,
// started in a fresh temporary folder on a free port of 127.0.0.1, with the table wspr.rx of
// wspr.live's columns filled from the committed fixture tests/data/wsprlive-spots.tsv.
//
// Like the public service, the server answers unauthenticated questions as a read-only user;
// the fixture is loaded by a second user whose password is made up for each run. The server
// runs in the foreground as a child of the test program, which kills it when the object goes;
// should the test program die first, the kernel kills it (parent-death signal), so no server
// outlives its test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ClickHouseServer {
public:
    /// The server of this test program, started (and loaded) at the first call and stopped
    /// when the program ends. Every test of one program shares it: starting a server takes a
    /// good part of a second.
    static ClickHouseServer& shared();

    /// Starts a server and loads the fixture; throws std::runtime_error with the server's log
    /// when it does not come up.
    ClickHouseServer();
    /// Kills the server, waits for it and removes its folder.
    ~ClickHouseServer();
    ClickHouseServer(const ClickHouseServer&) = delete;
    ClickHouseServer& operator=(const ClickHouseServer&) = delete;

    /// "http://127.0.0.1:<port>", the base address of its HTTP interface.
    [[nodiscard]] std::string baseAddress() const;
    [[nodiscard]] std::uint16_t port() const { return httpPort; }

    /// Runs a statement as the loading user (who may write), with data as the body that
    /// follows it (the rows of an INSERT ... FORMAT ...). Returns the answer's body; throws
    /// std::runtime_error for a status other than 200.
    std::string execute(const std::string& statement, const std::string& data = {}) const;

private:
    void writeConfiguration() const;
    void start();
    void waitUntilReady();
    void stop();

    std::filesystem::path folder;
    std::string loaderPassword;
    std::uint16_t httpPort = 0;
    pid_t pid = -1;
};

/// One spot of the fixture, the columns the tests compare with.
struct FixtureSpot {
    std::uint64_t id = 0;
    std::string time; ///< "YYYY-MM-DD hh:mm:ss", UTC
    int band = 0; ///< wspr.rx's band code
    std::string reporter;
    std::string reporterGrid;
    std::string sender;
    std::string grid;
    std::uint32_t frequencyHz = 0;
    int powerDbm = 0;
    int snrDb = 0;
};

/// The fixture's spots, in the file's order (by time, then id).
[[nodiscard]] const std::vector<FixtureSpot>& WsprLiveFixtureSpots();

/// The fixture's spots a question asks for, newest first (same second: higher id first), at
/// most limit of them: the sender's (every sender's when it is empty and a reporter is
/// given, as the receiver's question asks), of the band code unless none is given, of the date
/// ("YYYY-MM-DD") unless it is empty, of the reporter unless it is empty.
[[nodiscard]] std::vector<FixtureSpot>
FixtureSpotsAsked(const std::string& sender, std::optional<int> band, const std::string& date,
                  const std::string& reporter, std::size_t limit);

/// The query page that shows the spots as its rows, in their order: each row's time stamp (to
/// the minute), sender, SNR, locators, power in dBm (with its sign) and reporter are the
/// spot's; its other cells are SpotPageRow's defaults.
[[nodiscard]] std::string FixtureQueryPage(const std::vector<FixtureSpot>& spots);
