// vindrosk-makemap LOCATOR FILE: writes the map picture for one locator. vindrosk-cli
// --make-map LOCATOR --out FILE runs it.
#include "map/mapmaker/MakeMapCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vindrosk-makemap LOCATOR FILE.bmp\n";
        return 2;
    }
    return RunMakeMap(argv[1], argv[2]);
}
