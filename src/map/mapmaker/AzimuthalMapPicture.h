// The background picture of the map area: an azimuthal equidistant map of 3000 km radius
// centred on a locator, as a 705 × 705, 24-bit BMP.
#pragma once

#include <string>
#include <string_view>

/// Renders the map picture for a locator and writes it to path. The file is replaced only
/// once the new picture is complete (written beside it, then renamed over it).
///
/// @param[in] locator a six- or four-character Maidenhead locator; its centre is the map's.
/// @param[in] path the BMP file to write.
/// @throws VindroskError when the locator cannot be decoded or the file cannot be written.
void MakeAzimuthalMap(std::string_view locator, const std::string& path);
