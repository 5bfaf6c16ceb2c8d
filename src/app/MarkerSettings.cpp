// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkerSettings.h"

namespace MarkerSettings {

MapMarkerOptions read(const QSettings& settings) {
    MapMarkerOptions options;
    const std::string colour = settings.value(ColourKey).toString().toStdString();
    options.colouring = MarkerColouringOfValue(colour).value_or(options.colouring);
    const std::string labels = settings.value(LabelsKey).toString().toStdString();
    options.labelling = MarkerLabellingOfValue(labels).value_or(options.labelling);
    const QString avoid = settings.value(AvoidOverlapKey).toString();
    options.avoidOverlap = avoid == QLatin1String("true");
    return options;
}

void write(QSettings& settings, const MapMarkerOptions& options) {
    const auto text = [](std::string_view value) {
        return QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
    };
    settings.setValue(ColourKey, text(MarkerColouringValue(options.colouring)));
    settings.setValue(LabelsKey, text(MarkerLabellingValue(options.labelling)));
    settings.setValue(AvoidOverlapKey,
                      options.avoidOverlap ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace MarkerSettings
