// SPDX-License-Identifier: GPL-3.0-or-later
// The hostile servers every front end is tried against: each one a way of never delivering a
// page, with the message the fetch must end with.
#pragma once

#include "support/FakeSpotServer.h"

#include <string>
#include <vector>

struct HostileServerCase {
    const char* name;
    FakeSpotServer::Options server;
    /// The fetch's message. "%1" stands for the server's host and port and "%2" for the fetch's
    /// no-data limit in seconds, as the message writes it.
    std::string message;
    /// The server falls silent: only a fetch with a short no-data limit ends in test time.
    bool stalls = false;
};

/// Stalls before and after the head, endless bodies with and without chunks, a Content-Length
/// of 10^15, and a spot page in a coding the fetch never asked for.
[[nodiscard]] std::vector<HostileServerCase> HostileServerCases();

/// A case's message for a server on port, with the no-data limit written as noDataLimitText.
[[nodiscard]] std::string HostileServerMessage(const HostileServerCase& hostile, std::uint16_t port,
                                               const std::string& noDataLimitText);
