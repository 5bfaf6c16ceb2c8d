// SPDX-License-Identifier: GPL-3.0-or-later
// The land rings and country borders that the map picture draws, decoded from the compact
// Natural Earth file that is embedded into the library (data/naturalearth-50m.vmap).
#pragma once

#include "geo/GeoPoint.h"

#include <span>
#include <vector>

/// Land rings (closed: the last point joins the first) and border lines (open).
struct MapOutlines {
    std::vector<std::vector<GeoPoint>> landRings;
    std::vector<std::vector<GeoPoint>> borderLines;
};

/// Decodes the compact outline file written by tools/make_map_data.py.
///
/// @param[in] bytes the whole file.
/// @return the outlines in degrees.
/// @throws VindroskError when the bytes are not such a file or end too soon.
[[nodiscard]] MapOutlines DecodeMapOutlines(std::span<const unsigned char> bytes);

/// The outline file built into the library.
[[nodiscard]] std::span<const unsigned char> EmbeddedMapData();
