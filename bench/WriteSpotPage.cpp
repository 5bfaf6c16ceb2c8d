// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_bench_page ROWS FILE [DATE]: writes a spot page of ROWS generated rows of DATE
// (2022-05-10 when not given), in the database's 14-cell row layout, for the whole-process
// figures of scripts/bench.
#include "support/SpotPage.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: vindrosk_bench_page ROWS FILE [DATE]\n", stderr);
        return 2;
    }
    const std::string_view rowsText = argv[1];
    int rows = 0;
    const auto [end, error] = std::from_chars(rowsText.begin(), rowsText.end(), rows);
    if (error != std::errc() || end != rowsText.end() || rows < 0) {
        std::fprintf(stderr, "vindrosk_bench_page: bad row count \"%s\"\n", argv[1]);
        return 2;
    }
    const std::string page
        = argc == 4 ? SpotPage(GeneratedRows(rows, argv[3])) : SpotPage(GeneratedRows(rows));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "vindrosk_bench_page: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
