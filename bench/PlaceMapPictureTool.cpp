// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_bench_picture FOLDER: puts the background picture into FOLDER under the name the
// main window reads, for the process measurements of scripts/bench; prints where it came
// from ("source tree" or "generated").
#include "MapPictureFile.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vindrosk_bench_picture FOLDER\n", stderr);
        return 2;
    }
    try {
        std::printf("%s\n", PlaceMapPicture(argv[1]).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vindrosk_bench_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
