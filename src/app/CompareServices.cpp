// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompareServices.h"

#include "app/FileDialogs.h"
#include "app/MapCanvas.h"
#include "app/MapPictureCache.h"
#include "app/MapPictureError.h"
#include "app/UserMessages.h"

#include "geo/Locator.h"
#include "map/MapPictureTag.h"

#include <QCoreApplication>

// Hands the comparison window its message boxes, file dialog and map background as plain function
// pointers, so the window calls back into the application without an object to keep alive; the
// background function reads the picture for the radius, then holds its tag against the locator.
CompareWindowServices ApplicationCompareServices() {
    CompareWindowServices services;
    services.showFetchFailure = &UserMessages::showFetchFailure;
    services.showSaveFailure = &UserMessages::showSaveFailure;
    services.saveFileName = &FileDialogs::saveFileName;
    services.mapPicture = &ComparisonMapPicture;
    return services;
}

QImage ComparisonMapPicture(const QString& locator, double radiusKm, QString& note) {
    const QString path = MapCanvas::picturePathFor(radiusKm);
    QImage picture;
    try {
        picture = MapPictureCache::readPicture(path);
    } catch (const MapPictureError& error) {
        note = QString::fromUtf8(error.what());
        return QImage();
    }
    const std::optional<MapPictureTag> tag = MapPictureCache::readTag(path);
    // Only a picture with a tag and a valid locator can be checked; without either the picture
    // goes through as read. The picture's own width takes part in the fit too.
    if (tag && IsLocator(locator.toStdString())
        && FitOfMapPicture(*tag, locator.toStdString(), radiusKm, picture.width())
            != MapPictureFit::Fits) {
        note = QCoreApplication::translate(
                   "TfrmCompare",
                   "Kartbildet er laget for %1 ved %2, ikke for %3: lag kart for "
                   "%3 i hovedvinduet")
                   .arg(QString::fromStdString(tag->locator), MapCanvas::radiusLabel(tag->radiusKm),
                        locator.toUpper());
        return QImage();
    }
    // On this way out note keeps whatever text the caller put in it.
    return picture;
}
