// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the map follows the sender, kept between runs: the QSettings key MapFollowsSender,
// read at start and written whenever the user turns "Kart følger senderen" on or off in the
// map's menu.
#pragma once

#include <QSettings>
#include <QString>

class SettingsFile;
#include <QString>

namespace MapFollowsSenderSetting {

/// The key, in the program's settings (organisation and application "Vindrosk").
inline const QString Key = QStringLiteral("MapFollowsSender");

/// The stored choice: true only for a stored true ("true", "1"); off when nothing or
/// anything else is stored.
/// @param[in] settings the program's settings.
[[nodiscard]] bool read(const QSettings& settings);

/// Stores the choice under Key.
/// @return the message of a settings file that cannot be stored in (SettingsFile::store);
///   empty text otherwise.
[[nodiscard]] QString write(SettingsFile& settings, bool follows);

} // namespace MapFollowsSenderSetting
