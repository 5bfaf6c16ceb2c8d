// SPDX-License-Identifier: GPL-3.0-or-later
// How the map's markers are drawn, kept between runs: the QSettings keys MarkerColour
// ("red", "snr-margin", "band", "age"), MarkerLabels ("number", "callsign", "none") and
// MarkerLabelsAvoidOverlap ("true", "false"), read at start and written whenever the user
// chooses from the map's "Farge" or "Etiketter" menu.
#pragma once

#include "app/MapCanvas.h"

#include <QSettings>
#include <QString>

class SettingsFile;

namespace MarkerSettings {

inline const QString ColourKey = QStringLiteral("MarkerColour");
inline const QString LabelsKey = QStringLiteral("MarkerLabels");
inline const QString AvoidOverlapKey = QStringLiteral("MarkerLabelsAvoidOverlap");

/// The stored choices; a missing or unknown value gives that choice's default.
[[nodiscard]] MapMarkerOptions read(const QSettings& settings);

/// Stores the choices under the three keys.
/// @return the message of a settings file that cannot be stored in (SettingsFile::store);
///   empty text otherwise.
[[nodiscard]] QString write(SettingsFile& settings, const MapMarkerOptions& options);

} // namespace MarkerSettings
