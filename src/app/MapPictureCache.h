// SPDX-License-Identifier: GPL-3.0-or-later
// The map's background picture as the map canvas reads it: a BMP file decoded into an RGB32
// picture, kept between redraws while its file is unchanged. Decoding the BMP is the larger
// part of a redraw, and the file seldom changes from one redraw to the next.
//
// The kept picture is keyed by the file's path, size and modification time. A time stamp
// is only as fine as its file system's clock, so a file rewritten within that step can keep
// its size and time: a picture whose file was changed less than RecentChangeS before it was
// read is checked by the file's bytes instead, until a read finds the file older.
#pragma once

#include "map/MapPictureTag.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QImage>
#include <QString>

class MapPictureCache {
public:
    /// A picture file's size and modification time, as the kept picture is keyed.
    struct FileStamp {
        std::uintmax_t sizeBytes = 0;
        std::filesystem::file_time_type modified;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    /// A picture read and decoded on a helper thread, started before the window that shows it
    /// is made; handed to the cache with takeReadingAhead. Destroying it waits for the
    /// reading to end.
    class ReadingAhead;

    /// How long after its last change a file's time stamp is not trusted (seconds): more than
    /// the step of any file system's clock (FAT's is 2 s).
    static constexpr int RecentChangeS = 3;

    MapPictureCache();
    ~MapPictureCache();
    MapPictureCache(const MapPictureCache&) = delete;
    MapPictureCache& operator=(const MapPictureCache&) = delete;

    /// Starts reading and decoding the picture in a file on a helper thread.
    /// @param[in] path the BMP file.
    [[nodiscard]] static ReadingAhead readAhead(const QString& path);

    /// Takes a reading started ahead: the next picture() of the same path uses it, once it
    /// has ended, while the file still holds what was decoded. A reading of another path is
    /// dropped there; one that failed leaves the file to be read as without it.
    void takeReadingAhead(ReadingAhead reading);

    /// The picture in the file as RGB32, with the given resolution set, decoded anew only
    /// when the file changed since the picture kept.
    /// @param[in] path the BMP file.
    /// @param[in] dotsPerMeterX, dotsPerMeterY the resolution written into the picture.
    /// @throws MapPictureError when the file is missing, is not a BMP image that the reader
    ///   decodes within its memory limit, or ends before its last pixel row.
    [[nodiscard]] QImage picture(const QString& path, int dotsPerMeterX, int dotsPerMeterY);
    /// The tag of the file that the last picture() came from, read with its pixels; none for
    /// a picture without one (or before the first picture()).
    [[nodiscard]] const std::optional<MapPictureTag>& pictureTag() const { return lastTag; }

    /// The picture in the file as RGB32, read and decoded without the cache: the plain form
    /// that picture() keeps the result of.
    /// @throws MapPictureError as picture() does.
    [[nodiscard]] static QImage readPicture(const QString& path);
    /// The tag in a picture file's head; none when it has none or cannot be read.
    [[nodiscard]] static std::optional<MapPictureTag> readTag(const QString& path);

private:
    struct Kept {
        QString path;
        // Empty when the file changed while it was read: the picture is used once, not kept.
        std::optional<FileStamp> stamp;
        // Empty for a file older than RecentChangeS when it was read, whose stamp is trusted;
        // else the bytes that the picture was decoded from.
        QByteArray bytes;
        QImage picture;
        std::optional<MapPictureTag> tag;
    };

    static std::optional<FileStamp> stampOf(const QString& path);
    // The picture with the file's stamp and, for a recently changed file, the bytes that the
    // file held before and after the decoding.
    static Kept readKept(const QString& path);
    // Whether the kept picture is that of the file at path as it is now.
    bool keptIsCurrent(const QString& path);

    std::future<Kept> ahead;
    Kept kept;
    std::optional<MapPictureTag> lastTag;
};

class MapPictureCache::ReadingAhead {
public:
    ReadingAhead() = default;

private:
    friend class MapPictureCache;
    explicit ReadingAhead(std::future<Kept> reading) : reading(std::move(reading)) { }
    std::future<Kept> reading;
};
