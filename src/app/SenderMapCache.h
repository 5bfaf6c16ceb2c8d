// SPDX-License-Identifier: GPL-3.0-or-later
// The map pictures made for the sender when the map follows it ("Kart følger senderen"): one
// picture per locator and radius in a cache folder, $XDG_CACHE_HOME/vindrosk/maps (or
// ~/.cache/vindrosk/maps), never in the working folder. A picture is made when none that fits
// is there; at most a limit of pictures is kept, the least recently used removed first. Use
// is recorded in the file's access time, which the map picture cache does not key on, so that
// marking a picture used never makes it decode the picture again.
#pragma once

#include <QString>

class SenderMapCache {
public:
    /// Pictures kept in the folder unless another limit is set.
    static constexpr int DefaultLimit = 50;

    SenderMapCache();

    /// The folder of the pictures: $XDG_CACHE_HOME/vindrosk/maps, ~/.cache/vindrosk/maps when
    /// XDG_CACHE_HOME is not set.
    [[nodiscard]] static QString defaultFolder();
    /// The folder the pictures are kept in (made when the first picture is).
    void setFolder(const QString& folder);
    [[nodiscard]] const QString& folder() const { return folderPath; }
    /// How many pictures are kept at most (at least 1).
    void setLimit(int pictures);
    [[nodiscard]] int limit() const { return limitPictures; }

    /// The file of the picture for a locator and radius: the upper-cased locator, "-", then
    /// the name MapPictureFileName gives the radius ("FN42HN-AzimuthalMap3000km705x705.bmp").
    [[nodiscard]] QString pathFor(const QString& locator, double radiusKm) const;

    /// The picture for a locator at a radius: the one in the folder when its tag fits them,
    /// else a new one, drawn under the busy cursor, after which the least recently used
    /// pictures beyond the limit are removed. The picture returned is marked used.
    /// @param[in] locator a locator that IsLocator accepts.
    /// @param[in] radiusKm the map radius (km).
    /// @return the picture's path.
    /// @throws VindroskError when the folder or the picture cannot be made.
    [[nodiscard]] QString pictureFor(const QString& locator, double radiusKm);

private:
    void markUsed(const QString& path);
    void removeBeyondLimit(const QString& keep) const;

    QString folderPath;
    int limitPictures = DefaultLimit;
    // The picture last marked used: marked again only when another one was used between.
    QString lastUsed;
};
