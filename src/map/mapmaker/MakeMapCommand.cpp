// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/MakeMapCommand.h"

#include "map/mapmaker/AzimuthalMapPicture.h"
#include "text/VindroskError.h"

#include <iostream>

// Runs MakeAzimuthalMap and turns its exceptions into a message and an exit code: both handlers
// fall through to the final return of 1, while anything not derived from the two caught types
// passes on.
int RunMakeMap(const std::string& locator, const std::string& outPath, double radiusKm) {
    try {
        MakeAzimuthalMap(locator, outPath, radiusKm);
        return 0;
    } catch (const VindroskError& error) {
        std::cerr << "vindrosk-cli: " << error.what() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vindrosk-cli: unable to make the map picture: " << error.what() << '\n';
    }
    return 1;
}
