// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_bench_serve FILE: serves FILE as the body of a status 200 answer to every request,
// on 127.0.0.1 and a port the system picks, until its standard input closes. It writes the
// server base address on a line of its own on standard output once it listens.
#include "support/FakeSpotServer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vindrosk_bench_serve FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vindrosk_bench_serve: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const FakeSpotServer server(FakeSpotServer::okResponse(body));
    std::cout << server.baseAddress() << std::endl;
    // Serve until whoever started us closes our input.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    return 0;
}
