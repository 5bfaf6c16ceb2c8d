// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk-makemap LOCATOR FILE [RADIUS]: writes the map picture for one locator, RADIUS km
// at half its width (3000 when left out) or the whole earth for "earth". vindrosk-cli
// --make-map LOCATOR [--radius KM | --earth] --out FILE runs it.
#include "map/MapRadius.h"
#include "map/mapmaker/MakeMapCommand.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

std::optional<double> radiusArgument(std::string_view text) {
    if (text == "earth")
        return EarthMapRadiusKm;
    double radiusKm = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), radiusKm);
    if (error != std::errc() || end != text.data() + text.size() || !(radiusKm > 0.0)
        || radiusKm > EarthMapRadiusKm)
        return std::nullopt;
    return radiusKm;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<double> radiusKm
        = argc == 4 ? radiusArgument(argv[3]) : double(MapRadiusKm);
    if ((argc != 3 && argc != 4) || !radiusKm) {
        std::cerr << "usage: vindrosk-makemap LOCATOR FILE.bmp [RADIUS_KM | earth]\n";
        return 2;
    }
    return RunMakeMap(argv[1], argv[2], *radiusKm);
}
