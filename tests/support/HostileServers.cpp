// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HostileServers.h"

#include "support/SpotPage.h"

// Builds the table of servers that never deliver a usable page, each with the error a fetch must
// end with, and fills in the marks of such a message. A case holds only options: the test starts
// the server, then passes its port to get the final text. The endless cases share one message, as
// all of them break the same size limit.
std::vector<HostileServerCase> HostileServerCases() {
    using Behaviour = FakeSpotServer::Behaviour;
    const std::string tooLarge = "Response body too large: more than 256 MiB";
    return {
        {"StallBeforeTheHead", {"", Behaviour::StallBeforeHead}, "No data from %1 for %2 s", true},
        {"StallAfterTheHead",
         {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<html>", Behaviour::StallAfterHead},
         "No data from %1 for %2 s",
         true},
        {"EndlessBodyWithoutLength", {"", Behaviour::EndlessBody}, tooLarge},
        {"EndlessChunks", {"", Behaviour::EndlessChunks}, tooLarge},
        {"ContentLengthTenToTheFifteenth", {"", Behaviour::HugeContentLength}, tooLarge},
        // A spot page the program would read, had it undone a coding it never asked for.
        {"GzipPage",
         {FakeSpotServer::gzipResponse(SpotPage({SpotPageRow{}}))},
         "Unsupported content coding in response: gzip"},
    };
}

std::string HostileServerMessage(const HostileServerCase& hostile, std::uint16_t port,
                                 const std::string& noDataLimitText) {
    std::string message = hostile.message;
    const auto replace = [&message](const std::string& mark, const std::string& text) {
        // Replaces the first occurrence only; a message without the mark, such as tooLarge, stays
        // as it is.
        if (const auto at = message.find(mark); at != std::string::npos)
            message.replace(at, mark.size(), text);
    };
    replace("%1", "127.0.0.1:" + std::to_string(port));
    replace("%2", noDataLimitText);
    return message;
}
