// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_bench_wsprlive_day FOLDER N...: starts a local ClickHouse server (tests/support's
// ClickHouseServer, with the tests' fixture), loads for each N a generated day of N spots of
// one receiving station (tests/support/ReceiverDay.h; the receivers QX8RXA, QX8RXB, ... on
// 2022-05-11, all at JO59JW), asks it the receiver's question of "Hele dagen" for each and
// saves the answer as FOLDER/answer-N.json. It then writes the server's base address on a line
// of its own on standard output and serves until its standard input closes, so that the
// benchmarks can fetch the same answers from it.
#include "support/ClickHouseServer.h"
#include "support/ReceiverDay.h"

#include "retrieval/WsprLiveQuery.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: vindrosk_bench_wsprlive_day FOLDER N...\n", stderr);
        return 2;
    }
    try {
        ClickHouseServer server;
        for (int k = 2; k < argc; ++k) {
            ReceiverDay day;
            day.receiver = std::string("QX8RX") + static_cast<char>('A' + (k - 2));
            day.spots = std::stoul(argv[k]);
            day.firstId = 100000000ULL * static_cast<unsigned>(k);
            day.seed = static_cast<std::uint32_t>(k);
            server.execute(ReceiverDayInsert, ReceiverDayRows(day));

            WsprLiveQuestion question;
            question.reporter = day.receiver;
            question.bandPosition = 0; // All
            question.limitPosition = WsprLiveWholeDayPosition;
            question.dateText = day.date;
            const std::string answer = server.execute(BuildWsprLiveQuery(question));
            const std::string path = std::string(argv[1]) + "/answer-" + argv[k] + ".json";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << answer;
            if (!out.flush()) {
                std::fprintf(stderr, "vindrosk_bench_wsprlive_day: cannot write %s\n",
                             path.c_str());
                return 1;
            }
            std::cerr << day.receiver << " " << day.spots << " spots, " << answer.size()
                      << " bytes\n";
        }
        std::cout << server.baseAddress() << std::endl;
        std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vindrosk_bench_wsprlive_day: %s\n", error.what());
        return 1;
    }
    return 0;
}
