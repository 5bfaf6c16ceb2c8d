#include "map/MapRadius.h"

#include <cmath>

std::string MapPictureFileName(double radiusKm) {
    if (radiusKm == EarthMapRadiusKm) {
        return "AzimuthalMapEarth705x705.bmp";
    }
    return "AzimuthalMap" + std::to_string(std::llround(radiusKm)) + "km705x705.bmp";
}
