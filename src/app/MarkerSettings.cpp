// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MarkerSettings.h"

#include "app/SettingsFile.h"

namespace MarkerSettings {

MapMarkerOptions read(const QSettings& settings) {
    MapMarkerOptions options;
    const std::string colour = settings.value(ColourKey).toString().toStdString();
    // An unknown or missing text gives no value, and the field keeps what MapMarkerOptions set it
    // to.
    options.colouring = MarkerColouringOfValue(colour).value_or(options.colouring);
    const std::string labels = settings.value(LabelsKey).toString().toStdString();
    options.labelling = MarkerLabellingOfValue(labels).value_or(options.labelling);
    const QString avoid = settings.value(AvoidOverlapKey).toString();
    // Only the exact text "true" turns this on: a missing key, "1" or "True" gives false.
    options.avoidOverlap = avoid == QLatin1String("true");
    return options;
}

QString write(SettingsFile& settings, const MapMarkerOptions& options) {
    // The length is passed along because a string_view need not end in a null character.
    const auto text = [](std::string_view value) {
        return QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
    };
    // A file that cannot be stored in is told once, by the first of the three.
    QString problem = settings.store(ColourKey, text(MarkerColouringValue(options.colouring)));
    const QString labels = settings.store(LabelsKey, text(MarkerLabellingValue(options.labelling)));
    const QString overlap = settings.store(
        AvoidOverlapKey, options.avoidOverlap ? QStringLiteral("true") : QStringLiteral("false"));
    // All three values have been stored by now, so a refusal of one does not skip the others. The
    // message can be the second's or third's if the file was replaced between them.
    for (const QString& other : {labels, overlap}) {
        if (problem.isEmpty())
            problem = other;
    }
    return problem;
}

} // namespace MarkerSettings
