// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapRadius.h"

#include <cmath>

// Only the exact EarthMapRadiusKm gets the Earth name; a radius a hair off it is named by its
// rounded kilometres, 20015.
std::string MapPictureFileName(double radiusKm) {
    const std::string size
        = std::to_string(MapPictureSizePx) + "x" + std::to_string(MapPictureSizePx);
    if (radiusKm == EarthMapRadiusKm) {
        return "AzimuthalMapEarth" + size + ".bmp";
    }
    return "AzimuthalMap" + std::to_string(std::llround(radiusKm)) + "km" + size + ".bmp";
}
