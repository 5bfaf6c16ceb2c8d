// SPDX-License-Identifier: GPL-3.0-or-later
// The map area of the main window (PaintBox1): the azimuthal map with one numbered marker per
// line of the analysis list, and the notes in its lower left corner. Every paint redraws the
// map: the background picture for the map radius into MapBitmap, the markers of the lines
// the line source gives at that moment, then the copy to the screen. The window hands in the
// lines and the locator; the canvas owns the rest (the picture and its cache, the centre, the
// radius, the markers, the notes).
#pragma once

#include "app/MapMarkerStamps.h"
#include "app/MapPictureCache.h"
#include "app/SenderMapCache.h"

#include "map/AzimuthalProjection.h"
#include "map/LabelPlacement.h"
#include "map/MarkerColours.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFontMetrics;
class QMouseEvent;
class QPainter;

/// How the markers are drawn; every choice at its default gives the plain numbered red rings.
struct MapMarkerOptions {
    MarkerColouring colouring = MarkerColouring::Red;
    MarkerLabelling labelling = MarkerLabelling::Number;
    /// A label that would overlap an earlier one moves to a free place near its marker, or
    /// is left out.
    bool avoidOverlap = false;
    friend bool operator==(const MapMarkerOptions&, const MapMarkerOptions&) = default;
};

class MapCanvas : public QWidget {
    Q_OBJECT

public:
    /// The lines whose markers a redraw draws, the analysis list's lines at that moment.
    using LineSource = std::function<std::shared_ptr<const std::vector<std::string>>()>;
    /// The transmitter's locator (the QRA box), as the user typed it: the picture's tag is
    /// compared with it, and the notes offer a map for it.
    using LocatorSource = std::function<QString()>;

    /// The spot rows the lines came from, in the same order: their frequencies give the
    /// markers' band colours.
    using RowSource = std::function<std::vector<std::string>()>;
    /// The decode threshold (dB) of the calculator's chosen mode, for the SNR margin's colours;
    /// nothing while there is none.
    using ThresholdSource = std::function<std::optional<int>()>;
    /// Up to this many lines each gets its numbered ring; more are drawn as the density of
    /// the spots by cell, so that the map stays readable at any count.
    static constexpr std::size_t MostRingedLines = 2000;
    /// The side of a density cell (pixels).
    static constexpr int DensityCellPx = 8;

    explicit MapCanvas(QWidget* parent = nullptr);

    /// The lines from now on; the next redraw reads them.
    void setLineSource(LineSource source);
    /// Tells the canvas that the line source gives other lines than before. Above
    /// MostRingedLines a redraw with the same lines, radius and background draws the shading it
    /// counted before and does not read the lines again; any other change reads them anew.
    void linesChanged();
    void setLocatorSource(LocatorSource source);
    void setRowSource(RowSource source);
    void setThresholdSource(ThresholdSource source);

    /// How the markers are drawn; another choice redraws on the next paint.
    void setMarkerOptions(const MapMarkerOptions& options);
    [[nodiscard]] const MapMarkerOptions& markerOptions() const { return options; }
    /// Which lines are new since the previous fetch, drawn filled; empty for none.
    void setNewLines(std::vector<bool> fresh);
    /// The line chosen in the list (from 0), drawn highlighted; nothing for none.
    void setChosenLine(std::optional<int> line);
    [[nodiscard]] std::optional<int> chosenLine() const { return chosen; }
    /// The line (from 0) whose marker the last redraw drew under a point of the map area, the
    /// one drawn last where markers overlap; nothing where there is none.
    [[nodiscard]] std::optional<int> lineAt(const QPoint& point) const;
    /// Where the last redraw drew the marker of a line (from 0); nothing for a line it did not
    /// draw.
    [[nodiscard]] std::optional<QPoint> markerPointOf(int line) const {
        if (line < 0 || static_cast<std::size_t>(line) >= markerPoints.size())
            return std::nullopt;
        return markerPoints[static_cast<std::size_t>(line)];
    }
    /// The text shown when the pointer rests on a line's marker.
    [[nodiscard]] static QString markerToolTip(const std::string& line);

    /// The map radius, the distance at the map area's rim (km; MapRadiusKm unless another is
    /// set). Setting another one redraws the map on the next paint, and a fault of its picture
    /// is reported in its turn.
    void setRadiusKm(double radiusKm);
    [[nodiscard]] double radiusKm() const { return mapRadiusKm; }
    /// The background picture for the map radius in the working directory, where "Lag kart"
    /// writes it.
    [[nodiscard]] QString picturePath() const { return picturePathFor(mapRadiusKm); }
    /// The background picture for a map radius (km) in the working directory ("./NAME").
    [[nodiscard]] static QString picturePathFor(double radiusKm);
    /// The background picture a redraw at a map radius (km) reads: the working directory's
    /// when it is there, else the first in the data folders (FindMapPicture), else the
    /// working directory's path (picturePathFor).
    [[nodiscard]] static QString foundPicturePathFor(double radiusKm);
    /// A map radius (km) as the "Kartradius" menu and the notes name it: "Hele jorden" for
    /// EarthMapRadiusKm, else the whole km and " km".
    [[nodiscard]] static QString radiusLabel(double radiusKm);

    /// Whether the map follows the sender ("Kart følger senderen"; off unless set): a redraw
    /// whose picture (foundPicturePathFor) is missing or made for another centre or radius
    /// draws on the sender's picture in senderMaps(), made there when it has none.
    void setFollowsSender(bool follows);
    [[nodiscard]] bool followsSender() const { return following; }
    /// The pictures made for the sender while the map follows it.
    [[nodiscard]] SenderMapCache& senderMaps() { return senderMapCache; }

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
    /// missing picture leaves MapBitmap white, with a note saying so. A picture whose tag says
    /// it was made for another centre than the transmitter's locator, or another radius,
    /// leaves MapBitmap white too, with a note offering "Lag kart"; one without a tag, or any
    /// picture while the locator is no locator, is drawn as it is.
    /// @throws MapPictureError when the picture is missing (at MapRadiusKm) or cannot be read;
    ///   MapBitmap is white then.
    /// @throws VindroskError when the map follows the sender and its picture cannot be made;
    ///   raised once for the same locator and radius, which are not tried again.
    void drawBackground();
    /// Draws one numbered marker into MapBitmap.
    /// @param[in] distanceKm distance from the transmitter (km).
    /// @param[in] bearingDeg bearing from the transmitter, clockwise from north (degrees).
    /// @param[in] number the label, the line's number in the list.
    void plotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number);

    /// Draws the spots of the lines into MapBitmap as shading by cell: each DensityCellPx
    /// square that holds a spot is filled with a colour of a sequential scale that is safe
    /// for colour-blind eyes (viridis, light yellow for one spot to dark violet for the most),
    /// by the logarithm of its count; a note says what the map shows. The picture's labels
    /// (its text in the caption colour, their light halo and the corner boxes) stay clear of
    /// the shading.
    /// @param[in] slices the lines are counted in this many slices of about the same count,
    ///   each on a thread of its own (1: all on the calling thread); the shading is the same.
    /// @return the number of spots beyond the map radius.
    /// @throws ConversionError for a line whose distance or bearing is not an integer, as the
    ///   rings do: the first such line's.
    int drawDensity(const std::vector<std::string>& lines, std::size_t slices = 1);
    /// The least number of lines that a slice of drawDensity is worth.
    static constexpr std::size_t LinesPerDensitySlice = 20000;
    /// The slices of drawDensity for a list: one per LinesPerDensitySlice lines, at least 1, at
    /// most as many as the machine runs at once (up to 8).
    [[nodiscard]] static std::size_t DensitySlices(std::size_t lineCount);

    /// The note of the page, the first of the corner notes (empty: none); shown from the next
    /// paint on.
    void setPageNote(const QString& note);
    /// The note of a fetch under way, above every other corner note (empty: none); shown at
    /// once. A left click on the corner notes while it shows emits progressNoteClicked.
    void setProgressNote(const QString& note);
    [[nodiscard]] const QString& progressNote() const { return fetchNote; }
    /// The note of "Følg", below the progress note (empty: none); shown at once.
    void setFollowNote(const QString& note);
    [[nodiscard]] const QString& followNote() const { return followingNote; }
    /// The notes in the lower left corner, top line first: the progress note, the note of
    /// "Følg", the page note,
    /// then those of the last redraw (a picture of the wrong size or none for the radius,
    /// spots beyond the rim).
    [[nodiscard]] QStringList notes() const;
    /// Where the corner notes are drawn in the map area; empty when there are none.
    [[nodiscard]] QRect notesBox() const;

    /// The map as the area shows it, the corner notes drawn on it: shownImage with the notes;
    /// null when no map is shown.
    [[nodiscard]] QImage shownImageWithNotes() const;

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

signals:
    /// A left click on the corner notes while the progress note shows.
    void progressNoteClicked();
    /// The user clicked the marker of a line (from 0).
    void markerClicked(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// A marker's point on the map, and whether it lies near enough to be drawn.
    [[nodiscard]] PixelPoint markerPoint(std::int32_t distanceKm, std::int32_t bearingDeg) const;
    // The markers of lines[0..count) as the options, the new lines and the chosen one say.
    void drawStyledMarkers(const std::vector<std::string>& lines, std::size_t count);
    // The shading of drawDensity for the lines, radius and centre it was counted for.
    struct DensityShading {
        std::uint64_t linesRevision = 0;
        double radiusKm = 0.0;
        MapCentre centre;
        QSize size;
        std::size_t lineCount = 0;
        int beyondRim = 0;
        QImage cells; // the shading alone, transparent where no spot is
        qint64 backgroundKey = 0; // the background that shown was made for
        QImage shown; // cells, with the background's labels left clear
        bool ofLineSource = false; // counted by a redraw, not for lines handed to drawDensity
    };
    // The end of a redraw: the note of the spots beyond the rim, and the map shown.
    void finishRedraw(int beyondRim);
    // Whether the shading counted before is for the lines, radius and centre of now.
    [[nodiscard]] bool shadingIsCurrent() const;
    // Draws the shading into MapBitmap, its labels left clear.
    void drawShading();
    // The legend of the colouring in the upper right corner of MapBitmap.
    void drawLegend(const std::vector<std::string>& lines);

    // drawBackground, with a picture fault reported once per radius: the first one is
    // raised, later ones give false so that the caller draws nothing.
    bool drawBackgroundReportedOnce();
    // The picture the background comes from: the one found for the radius, or the sender's
    // own while the map follows it and the one found does not fit.
    QString chosenPicturePath(const QString& locator);
    // The note on a picture made for another centre or radius than the transmitter's locator
    // and the map radius; empty when it fits or tells nothing.
    QString pictureFitNote(const QString& locator) const;
    // Draws the given corner notes, top line first.
    void drawNotes(QPainter& painter, const QStringList& all) const;
    // The box of the given corner notes in the given font.
    [[nodiscard]] QRect notesBoxOf(const QStringList& all, const QFontMetrics& metrics) const;
    // Makes MapBitmap the white map of the map area's size when it is still to be made.
    void makeBareMapIfPending() const;

    LineSource lineSource;
    std::uint64_t linesRevision = 0; // counts linesChanged
    std::optional<DensityShading> shading;
    LocatorSource locatorSource;
    RowSource rowSource;
    ThresholdSource thresholdSource;
    MapMarkerOptions options;
    std::vector<bool> newLines;
    std::optional<int> chosen;
    // Where the last redraw drew each line's marker; a marker too far out to be drawn has
    // none (pointAt's limit).
    std::vector<std::optional<QPoint>> markerPoints;
    double mapRadiusKm = MapRadiusKm;
    MapPictureCache pictures;

    mutable QImage MapBitmap; // made white on its first use (bareMapPending)
    mutable bool bareMapPending = true;
    bool pictureUnderMap = false; // whether drawBackground drew a picture, not the white map
    MapMarkerStamps markerStamps; // draws the markers into MapBitmap
    QRect MapRect;
    MapCentre Centre;
    QImage shownMap;
    bool released = false;
    bool pictureFaultReported = false;
    bool painting = false;
    bool following = false;
    SenderMapCache senderMapCache;
    // The locator and radius whose sender picture could not be made: not tried again.
    QString followFailedFor;
    // The corner notes: the fetch's, the page's, and those of the last redraw.
    QString fetchNote;
    QString followingNote;
    QString pageNote;
    QStringList redrawNotes;
    // The last error of a paint-time redraw that was reported; the same error from the
    // repaints that follow (closing the report box repaints the map) is not reported again.
    std::string lastPaintError;
};
