// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapPictureCache.h"

#include "app/MapPictureError.h"

#include "map/mapmaker/Bmp24.h"
#include "text/VisibleText.h"

#include <chrono>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The whole file into bytes, which keep their room when the size is the same; false for a
// file that cannot be read or is larger than any map picture.
bool readWholeFile(const QString& path, QByteArray& bytes) {
    constexpr qint64 LargestKept = 64 << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 size = file.size();
    if (size <= 0 || size > LargestKept)
        return false;
    bytes.resize(size);
    char more = 0;
    return file.read(bytes.data(), size) == size && file.read(&more, 1) == 0;
}

bool holdsAllRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(BmpHeadBytes);
    const auto* first = reinterpret_cast<const unsigned char*>(head.constData());
    return BmpHoldsAllRows(std::span(first, static_cast<std::size_t>(head.size())),
                           static_cast<std::uint64_t>(file.size()));
}

} // namespace

MapPictureCache::MapPictureCache() = default;

// A reading still running ends here, while the toolkit it uses is still there.
MapPictureCache::~MapPictureCache() = default;

QImage MapPictureCache::readPicture(const QString& path) {
    const std::string quotedPath = QuotedText(path.toStdString());
    const std::string cannotOpen = "Unable to open file " + quotedPath;
    const std::string cannotRead = "Unable to read file " + quotedPath + " as a BMP image: ";
    if (!QFileInfo(path).isFile())
        throw MapPictureError(cannotOpen);
    // The reader keeps Qt's allocation limit, so a header that announces a huge picture
    // fails here instead of allocating it.
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture)) {
        if (reader.error() == QImageReader::FileNotFoundError)
            throw MapPictureError(cannotOpen);
        throw MapPictureError(cannotRead + reader.errorString().toStdString());
    }
    if (!holdsAllRows(path))
        throw MapPictureError(cannotRead + "the file ends before its last pixel row");
    return picture.convertToFormat(QImage::Format_RGB32);
}

std::optional<MapPictureTag> MapPictureCache::readTag(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(MapPictureTagHeadBytes);
    const auto* first = reinterpret_cast<const unsigned char*>(head.constData());
    return ReadMapPictureTag(std::span(first, static_cast<std::size_t>(head.size())));
}

std::optional<MapPictureCache::FileStamp> MapPictureCache::stampOf(const QString& path) {
    const std::filesystem::path file = path.toStdString();
    std::error_code error;
    FileStamp stamp;
    stamp.sizeBytes = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return stamp;
}

namespace {

// Whether a file stamped now may change again without a new time stamp.
bool changedRecently(const MapPictureCache::FileStamp& stamp) {
    const auto age = std::filesystem::file_time_type::clock::now() - stamp.modified;
    // A time stamp ahead of the clock is not trusted either.
    return age < std::chrono::seconds(MapPictureCache::RecentChangeS)
        || age < std::filesystem::file_time_type::duration::zero();
}

} // namespace

MapPictureCache::Kept MapPictureCache::readKept(const QString& path) {
    Kept reading;
    reading.path = path;
    const std::optional<FileStamp> before = stampOf(path);
    const bool recent = before && changedRecently(*before);
    if (recent && !readWholeFile(path, reading.bytes))
        return Kept{path, std::nullopt, {}, readPicture(path), readTag(path)};
    // Read between the two stamps, as the pixels are: both come from the file that is kept.
    reading.tag = readTag(path);
    reading.picture = readPicture(path);
    // Kept only when the file held the same before and after the decoding.
    QByteArray after;
    if (before && stampOf(path) == before
        && (!recent || (readWholeFile(path, after) && after == reading.bytes)))
        reading.stamp = before;
    return reading;
}

MapPictureCache::ReadingAhead MapPictureCache::readAhead(const QString& path) {
    return ReadingAhead(std::async(std::launch::async, [path] {
        // Any failure leaves the reading empty: the redraw reads the file again and reports it.
        try {
            return readKept(path);
        } catch (...) {
            return Kept();
        }
    }));
}

void MapPictureCache::takeReadingAhead(ReadingAhead reading) {
    ahead = std::move(reading.reading);
}

bool MapPictureCache::keptIsCurrent(const QString& path) {
    if (!kept.stamp || kept.picture.isNull() || kept.path != path)
        return false;
    const std::optional<FileStamp> now = stampOf(path);
    if (!now || *now != *kept.stamp)
        return false;
    if (kept.bytes.isEmpty())
        return true;
    QByteArray bytes;
    if (!readWholeFile(path, bytes) || bytes != kept.bytes)
        return false;
    // Unchanged since the stamp was taken, and old enough now: the stamp alone tells a change
    // from here on.
    if (!changedRecently(*now))
        kept.bytes = QByteArray();
    return true;
}

QImage MapPictureCache::picture(const QString& path, int dotsPerMeterX, int dotsPerMeterY) {
    if (ahead.valid()) {
        Kept reading = ahead.get();
        if (!reading.picture.isNull() && reading.path == path)
            kept = std::move(reading);
    }
    lastTag.reset();
    if (!keptIsCurrent(path)) {
        kept = Kept();
        kept = readKept(path);
    }
    // Set once: setting another resolution copies the picture.
    kept.picture.setDotsPerMeterX(dotsPerMeterX);
    kept.picture.setDotsPerMeterY(dotsPerMeterY);
    QImage picture = kept.picture;
    lastTag = kept.tag;
    if (!kept.stamp)
        kept = Kept(); // the file changed while it was read: used this once
    return picture;
}
