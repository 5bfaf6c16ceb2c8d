// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapFollowsSenderSetting.h"

#include "app/SettingsFile.h"

namespace MapFollowsSenderSetting {

bool read(const QSettings& settings) {
    // QVariant's own conversion takes any text but "0" and "false" for true.
    const QString stored = settings.value(Key).toString().trimmed().toLower();
    return stored == QLatin1String("true") || stored == QLatin1String("1");
}

QString write(SettingsFile& settings, bool follows) {
    return settings.store(Key, follows);
}

} // namespace MapFollowsSenderSetting
