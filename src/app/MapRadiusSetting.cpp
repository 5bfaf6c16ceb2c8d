// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapRadiusSetting.h"

#include "map/MapRadius.h"

#include <cmath>

namespace MapRadiusSetting {

double read(const QSettings& settings) {
    bool isNumber = false;
    const double stored = settings.value(Key).toDouble(&isNumber);
    // The table's own number is returned, not the stored one: with 3000 among the choices, a
    // stored 2999.6 gives exactly 3000. A missing key leaves isNumber false.
    if (isNumber)
        for (const double choiceKm : MapRadiusChoicesKm)
            if (std::fabs(stored - choiceKm) <= 0.5)
                return choiceKm;
    return MapRadiusChoicesKm[0];
}

QString write(SettingsFile& settings, double radiusKm) {
    return settings.store(Key, radiusKm);
}

} // namespace MapRadiusSetting
