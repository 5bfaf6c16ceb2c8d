// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map area finds its background picture. The working folder comes first: a picture
// put or drawn there ("Lag kart") is the one shown. An installed program also finds the user's
// own data folder and the shipped picture, the way the XDG base directory rules look for data:
// $XDG_DATA_HOME, then each folder of $XDG_DATA_DIRS, with vindrosk/ below each.
#pragma once

#include <string>

/// The map picture for a file name, as a redraw reads it: the first regular file (or link to
/// one) among
///  - ./NAME, in the working folder;
///  - $XDG_DATA_HOME/vindrosk/NAME, $HOME/.local/share/vindrosk/NAME when XDG_DATA_HOME is
///    unset, empty or relative (skipped when HOME is unset or relative too);
///  - DIR/vindrosk/NAME for each DIR of $XDG_DATA_DIRS in order, /usr/local/share and
///    /usr/share when it is unset or empty; relative and empty entries are skipped.
/// The environment is read at each call.
/// @param[in] fileName the picture's file name, as MapPictureFileName gives it.
/// @return the path of the first picture found, as it was put together from the folder
///   ("./NAME", "/usr/share/vindrosk/NAME"); "./NAME" when there is none, so that a missing
///   picture is reported by the working folder's path.
[[nodiscard]] std::string FindMapPicture(const std::string& fileName);
