// SPDX-License-Identifier: GPL-3.0-or-later
// The background picture for the benchmarks and probes that run the main window: the map
// picture of the source tree when there is one, else a generated 705 × 705 24-bit BMP of the
// same size and format, so that loading it costs what loading the real one costs.
#pragma once

#include <string>

/// Puts the background picture into the folder under the name the main window reads, dated an
/// hour back, as a picture installed or made before the program starts.
///
/// @param[in] folder an existing folder (the working directory the window will run in).
/// @return "source tree" or "generated", for the reports; throws std::runtime_error when
///   the file cannot be written.
std::string PlaceMapPicture(const std::string& folder);
