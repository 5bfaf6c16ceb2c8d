// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start of vindrosk-cli --version: a C++ program that prints one line
// and does nothing else, linked dynamically as every program of the package is.
#include <iostream>

int main() {
    std::cout << "vindrosk-bench-bare\n";
    return 0;
}
