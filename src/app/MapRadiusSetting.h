// SPDX-License-Identifier: GPL-3.0-or-later
// The map radius kept between runs: the QSettings key MapRadiusKm, read at start and written
// whenever the user chooses another radius from the map's "Kartradius" menu.
#pragma once

#include "app/SettingsFile.h"

#include <QSettings>
#include <QString>

namespace MapRadiusSetting {

/// The key, in the program's settings (organisation and application "Vindrosk").
inline const QString Key = QStringLiteral("MapRadiusKm");

/// The stored radius: the choice of the "Kartradius" menu nearest to the stored number when
/// one lies within half a kilometre of it, else (nothing stored, not a number, a radius the
/// menu does not offer) the default 3000 km.
///
/// @param[in] settings the program's settings.
/// @return one of MapRadiusChoicesKm (km).
[[nodiscard]] double read(const QSettings& settings);

/// Stores a radius (km) under Key, as SettingsFile::store stores a value.
/// @return the message to show once when it cannot be stored (SettingsFile::store).
[[nodiscard]] QString write(SettingsFile& settings, double radiusKm);

} // namespace MapRadiusSetting
