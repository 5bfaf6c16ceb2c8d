// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SenderMapCache.h"

#include "app/BusyCursor.h"
#include "app/MapPictureCache.h"

#include "map/MapPictureTag.h"
#include "map/MapRadius.h"
#include "map/mapmaker/AzimuthalMapPicture.h"
#include "text/VindroskError.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Keeps drawn map pictures in a folder and draws one only when the file there has no tag that
// fits. pictureFor leads the work: it builds the path, reads the tag, draws and prunes if needed,
// then marks the file used. The order of use lives in the files' own times, so pruning can still
// tell it after a restart.
SenderMapCache::SenderMapCache() : folderPath(defaultFolder()) { }

QString SenderMapCache::defaultFolder() {
    // XDG_CACHE_HOME, or ~/.cache when it is not set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/vindrosk/maps");
}

void SenderMapCache::setFolder(const QString& folder) {
    folderPath = folder;
    lastUsed.clear();
}

void SenderMapCache::setLimit(int pictures) {
    // A limit of 0 or less becomes 1, so the picture just drawn always has room. Nothing is
    // removed here; the new limit applies after the next drawing.
    limitPictures = std::max(pictures, 1);
}

QString SenderMapCache::pathFor(const QString& locator, double radiusKm) const {
    // Upper-casing lets "fn42hn" and "FN42HN" share one file.
    return folderPath + QLatin1Char('/') + locator.toUpper() + QLatin1Char('-')
        + QString::fromStdString(MapPictureFileName(radiusKm));
}

QString SenderMapCache::pictureFor(const QString& locator, double radiusKm) {
    const QString path = pathFor(locator, radiusKm);
    const std::optional<MapPictureTag> tag = MapPictureCache::readTag(path);
    const bool fits = tag
        && FitOfMapPicture(*tag, locator.toStdString(), radiusKm, MapPictureSizePx)
            == MapPictureFit::Fits;
    if (!fits) {
        if (!QDir().mkpath(folderPath))
            throw VindroskError("Unable to make the folder " + folderPath.toStdString()
                                + " for the map pictures");
        {
            const BusyCursor busy;
            MakeAzimuthalMap(locator.toStdString(), path.toStdString(), radiusKm);
        }
        // The file at this path is new, so it must be marked even if the same path was marked
        // last; otherwise markUsed would return early.
        lastUsed.clear();
        removeBeyondLimit(path);
    }
    markUsed(path);
    return path;
}

void SenderMapCache::markUsed(const QString& path) {
    if (path == lastUsed)
        return;
    // QFile can set a time only on an open file. If it cannot be opened, the picture is still
    // used, just not marked.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileAccessTime);
    lastUsed = path;
}

void SenderMapCache::removeBeyondLimit(const QString& keep) const {
    QFileInfoList pictures
        = QDir(folderPath)
              .entryInfoList({QStringLiteral("*.bmp")}, QDir::Files | QDir::NoDotAndDotDot);
    if (pictures.size() <= limitPictures)
        return;
    // The most recently used first; the new picture counts as used now.
    const auto usedAt = [&keep](const QFileInfo& picture) {
        // Both paths are made absolute, so a relative folder still matches. For the others the
        // later time counts: a picture redrawn since it was last read ranks by the redrawing.
        return picture.absoluteFilePath() == QFileInfo(keep).absoluteFilePath()
            ? QDateTime::currentDateTimeUtc()
            : std::max(picture.lastRead(), picture.lastModified());
    };
    std::sort(pictures.begin(), pictures.end(),
              [&usedAt](const QFileInfo& a, const QFileInfo& b) { return usedAt(a) > usedAt(b); });
    // With a limit of 50 and 52 pictures, indexes 50 and 51 go, the two least recently used.
    for (qsizetype i = limitPictures; i < pictures.size(); ++i)
        QFile::remove(pictures[i].absoluteFilePath());
}
