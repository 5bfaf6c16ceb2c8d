// SPDX-License-Identifier: GPL-3.0-or-later
// The map area of the main window (PaintBox1): the azimuthal map with one numbered marker per
// line of the analysis list, and the notes in its lower left corner. Every paint redraws the
// map: the background picture for the map radius into MapBitmap, the markers of the lines
// the line source gives at that moment, then the copy to the screen. The window hands in the
// lines and the locator; the canvas owns the rest (the picture and its cache, the centre, the
// radius, the markers, the notes).
#pragma once

#include "MapMarkerStamps.h"
#include "MapPictureCache.h"

#include "map/AzimuthalProjection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

class MapCanvas : public QWidget {
    Q_OBJECT

public:
    /// The lines whose markers a redraw draws, the analysis list's lines at that moment.
    using LineSource = std::function<std::vector<std::string>()>;
    /// The locator offered in the note on a missing picture, as the user typed it.
    using LocatorSource = std::function<QString()>;

    /// Up to this many lines each gets its numbered ring; more are drawn as the density of
    /// the spots by cell, so that the map stays readable at any count.
    static constexpr std::size_t MostRingedLines = 2000;
    /// The side of a density cell (pixels).
    static constexpr int DensityCellPx = 8;

    explicit MapCanvas(QWidget* parent = nullptr);

    void setLineSource(LineSource source);
    void setLocatorSource(LocatorSource source);

    /// The map radius, the distance at the map area's rim (km; MapRadiusKm unless another is
    /// set). Setting another one redraws the map on the next paint, and a fault of its picture
    /// is reported in its turn.
    void setRadiusKm(double radiusKm);
    [[nodiscard]] double radiusKm() const { return mapRadiusKm; }
    /// The background picture for the map radius, relative to the working directory.
    [[nodiscard]] QString picturePath() const { return picturePathFor(mapRadiusKm); }
    /// The background picture for a map radius (km), relative to the working directory.
    [[nodiscard]] static QString picturePathFor(double radiusKm);
    /// A map radius (km) as the "Kartradius" menu and the notes name it: "Hele jorden" for
    /// EarthMapRadiusKm, else the whole km and " km".
    [[nodiscard]] static QString radiusLabel(double radiusKm);

    /// Starts reading and decoding the background picture for a map radius (km) on a helper
    /// thread, before the window is made; handed in with takePictureReadAhead, the first
    /// redraw finds it decoded. A redraw uses it only while the file holds what it was
    /// decoded from, and reads the file itself otherwise.
    [[nodiscard]] static MapPictureCache::ReadingAhead readPictureAhead(double radiusKm);
    void takePictureReadAhead(MapPictureCache::ReadingAhead reading);

    /// The window's activation: computes the map centre and draws the bare background into
    /// MapBitmap.
    /// @throws MapPictureError as drawBackground, the first time only.
    void activate();
    /// Releases the map picture; no map is drawn afterwards.
    void release();

    /// The redraw: background, then one marker per line of the line source (above
    /// MostRingedLines the density of the spots instead, drawDensity), then the copy to the
    /// map area (on the next paint, unless painting already).
    /// @throws ConversionError for a line whose distance or bearing is not an integer; the
    ///   markers before it are in MapBitmap, and nothing is shown.
    /// @throws MapPictureError as drawBackground, the first time only; later redraws of the
    ///   same radius draw nothing.
    void redraw();
    /// Replaces MapBitmap by the background picture. At a radius other than MapRadiusKm a
    /// missing picture leaves MapBitmap white, with a note saying so.
    /// @throws MapPictureError when the picture is missing (at MapRadiusKm) or cannot be read;
    ///   MapBitmap is white then.
    void drawBackground();
    /// Draws one numbered marker into MapBitmap.
    /// @param[in] distanceKm distance from the transmitter (km).
    /// @param[in] bearingDeg bearing from the transmitter, clockwise from north (degrees).
    /// @param[in] number the label, the line's number in the list.
    void plotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number);

    /// Draws the spots of the lines into MapBitmap as shading by cell: each DensityCellPx
    /// square that holds a spot is filled with a colour of a sequential scale that is safe
    /// for colour-blind eyes (viridis, light yellow for one spot to dark violet for the most),
    /// by the logarithm of its count; a note says what the map shows.
    /// @return the number of spots beyond the map radius.
    /// @throws ConversionError for a line whose distance or bearing is not an integer, as the
    ///   rings do.
    int drawDensity(const std::vector<std::string>& lines);

    /// The note of the page, the first of the corner notes (empty: none); shown from the next
    /// paint on.
    void setPageNote(const QString& note);
    /// The notes in the lower left corner, top line first: the page note, then those of the
    /// last redraw (a picture of the wrong size or none for the radius, spots beyond the rim).
    [[nodiscard]] QStringList notes() const;

    /// The off-screen map as the last drawing left it.
    [[nodiscard]] const QImage& mapBitmap() const {
        makeBareMapIfPending();
        return MapBitmap;
    }
    /// The map the area shows: MapBitmap as the last complete redraw left it; null before the
    /// first one, after a failed one and after release.
    [[nodiscard]] const QImage& shownImage() const { return shownMap; }
    [[nodiscard]] QRect mapRect() const { return MapRect; }
    [[nodiscard]] MapCentre mapCentre() const { return Centre; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // drawBackground, with a picture fault reported once per radius: the first one is
    // raised, later ones give false so that the caller draws nothing.
    bool drawBackgroundReportedOnce();
    void drawNotes(QPainter& painter) const;
    // Makes MapBitmap the white map of the map area's size when it is still to be made.
    void makeBareMapIfPending() const;

    LineSource lineSource;
    LocatorSource locatorSource;
    double mapRadiusKm = MapRadiusKm;
    MapPictureCache pictures;

    mutable QImage MapBitmap; // made white on its first use (bareMapPending)
    mutable bool bareMapPending = true;
    MapMarkerStamps markerStamps; // draws the markers into MapBitmap
    QRect MapRect;
    MapCentre Centre;
    QImage shownMap;
    bool released = false;
    bool pictureFaultReported = false;
    bool painting = false;
    // The corner notes: the page's, and those of the last redraw.
    QString pageNote;
    QStringList redrawNotes;
    // The last error of a paint-time redraw that was reported; the same error from the
    // repaints that follow (closing the report box repaints the map) is not reported again.
    std::string lastPaintError;
};
