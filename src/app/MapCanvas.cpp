// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapCanvas.h"

#include "app/MapPictureError.h"
#include "app/MapPictureSearch.h"
#include "app/VindroskApplication.h"

#include "analysis/AnalysisLineFields.h"
#include "analysis/SpotAnalysis.h"
#include "geo/Locator.h"
#include "map/MapPictureTag.h"
#include "map/MapRadius.h"
#include "map/mapmaker/MapPalette.h"
#include "retrieval/SpotQuery.h"
#include "text/ConversionError.h"
#include "text/NumberText.h"
#include "text/RunOnThreads.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// A marker whose point lies this far outside the map has nothing visible to draw (its ring
// and label reach far less); skipping it keeps the painter away from extreme coordinates.
constexpr std::int64_t MarkerDrawLimitPx = 100000;
// Inches in a metre (1 / 0.0254), to turn the screen's dots per inch into the dots per metre a
// QImage keeps: 96 dpi becomes 3780 after rounding.
constexpr double InchesPerMeter = 39.37007874015748;
// The corner notes' box (pixels): its distance from the map area's edges, and the room
// around the text inside it.
constexpr int MapNoteMarginPx = 6;
constexpr int MapNotePaddingPx = 4;
// How near a marker's point the pointer must be to point at it (pixels): the ring's outer
// edge.
constexpr int MarkerHitRadiusPx = 6;
// The legend's swatches (pixels).
constexpr int LegendSwatchPx = 10;
constexpr int LegendGapPx = 6;

QColor qColour(const MarkerColour& colour) {
    return {colour.red, colour.green, colour.blue};
}

// The whole number in field k (from 1) of a line; nothing when it is not one.
std::optional<std::int32_t> integerField(const std::string& line, int k) {
    // A field that is no number costs the line its colour, not the whole redraw: the conversion
    // error ends here, while redraw() lets the same error from a bearing or a distance through.
    try {
        return TextToInteger(SpotField(line, k));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The minutes since 1970 of a time stamp "yyyy-mm-dd hh:mm" (anything after it ignored);
// nothing for another text.
std::optional<long long> timeStampMinutes(std::string_view text) {
    const auto number = [&text](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        // Checked before from_chars gets its end pointer, which must not lie past the text. The
        // number must then fill its whole width, so "7 " is refused where two digits are wanted.
        if (at + length > text.size())
            return std::nullopt;
        const auto [end, error]
            = std::from_chars(text.data() + at, text.data() + at + length, value);
        if (error != std::errc() || end != text.data() + at + length)
            return std::nullopt;
        return value;
    };
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2),
               mi = number(14, 2);
    // The numbers are tested before the separators: once the minutes have been read the text holds
    // at least 16 characters, so the indices up to 13 exist.
    if (!y || !mo || !d || !h || !mi || text[4] != '-' || text[7] != '-' || text[10] != ' '
        || text[13] != ':')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*y},
                                           std::chrono::month{static_cast<unsigned>(*mo)},
                                           std::chrono::day{static_cast<unsigned>(*d)}};
    // The calendar test refuses days such as 30 February, which the digits alone would let
    // through.
    if (!date.ok() || *h > 23 || *mi > 59)
        return std::nullopt;
    // Whole days times 1440, plus the time of day: "1970-01-02 01:30" gives 1440 + 60 + 30 = 1530.
    return std::chrono::sys_days{date}.time_since_epoch().count() * 1440LL + *h * 60LL + *mi;
}

// The frequency (MHz) in field 3 of a spot row; nothing when it is no number.
std::optional<double> rowFrequencyMhz(const std::string& row) {
    // The text is kept in a variable because from_chars works on pointers into it. The number must
    // reach the end of the text, so "14.1 MHz" gives nothing, and the decimal sign is a point
    // whatever the user's locale.
    const std::string text = SpotField(row, 3);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The picture's labels: its text in the caption colour, and the light halo round it and the
// corner boxes under it. A pixel whose red, green and blue each lie this near the caption
// colour is text, one whose red, green and blue are all at least LabelHaloLeast is halo; the
// shading is left out there and LabelClearancePx around, where the text's edges are smoothed.
// No colour of land, sea, coast or ring in the picture is either.
constexpr int CaptionColourTolerance = 48;
constexpr int LabelHaloLeast = 240;
constexpr int LabelClearancePx = 1;

// The shading by cell with the labels of the picture under it left clear.
QImage WithLabelsLeftClear(const QImage& cells, const QImage& picture) {
    // In this format a scan line can be read as an array of QRgb, whatever format the picture came
    // in. The picture may differ in size from the shading, so just the part they share is
    // examined.
    const QImage background = picture.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(cells.width(), background.width());
    const int height = std::min(cells.height(), background.height());
    const auto near
        = [](int value, int wanted) { return std::abs(value - wanted) <= CaptionColourTolerance; };
    const auto isLabel = [&near](QRgb pixel) {
        const bool text = near(qRed(pixel), MapPalette::Caption.red)
            && near(qGreen(pixel), MapPalette::Caption.green)
            && near(qBlue(pixel), MapPalette::Caption.blue);
        const bool halo = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= LabelHaloLeast;
        return text || halo;
    };
    // A copy, so that the full shading stays as it was and can be cut again for another picture.
    // The label test reads the background and never this image, so a cleared pixel does not spread
    // further.
    QImage clear = cells;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(background.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!isLabel(line[x]))
                continue;
            // Clears the pixel and its neighbours, kept within the image: a label pixel at (0, 0)
            // clears x 0 to 1 and y 0 to 1. The value 0 is a fully transparent pixel.
            for (int dy = std::max(0, y - LabelClearancePx);
                 dy <= std::min(height - 1, y + LabelClearancePx); ++dy) {
                auto* cleared = reinterpret_cast<QRgb*>(clear.scanLine(dy));
                for (int dx = std::max(0, x - LabelClearancePx);
                     dx <= std::min(width - 1, x + LabelClearancePx); ++dx)
                    cleared[dx] = 0;
            }
        }
    }
    return clear;
}

QString clockText(long long minutes) {
    // The remainder of a negative number is negative in C++, so a day is added before the second
    // remainder: -30 minutes becomes 1410, shown as 23:30.
    const long long inDay = ((minutes % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2")
        .arg(inDay / 60, 2, 10, QLatin1Char('0'))
        .arg(inDay % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setFixedSize(MapPictureSizePx, MapPictureSizePx);
    // Set already here because the notes' box is computed from it, possibly before
    // drawBackground() has set it for the first time.
    MapRect = QRect(0, 0, width(), height());
}

// The source is kept and called at each redraw that needs the lines, and again for a tool tip; it
// is not called here.
void MapCanvas::setLineSource(LineSource source) {
    lineSource = std::move(source);
    linesChanged();
}

// To be called whenever the source would give other lines: a density shading is otherwise reused
// without asking the source. It asks for no repaint, so the new lines appear at the next one.
void MapCanvas::linesChanged() {
    ++linesRevision;
    shading.reset();
}

void MapCanvas::setLocatorSource(LocatorSource source) {
    locatorSource = std::move(source);
}

void MapCanvas::setRowSource(RowSource source) {
    rowSource = std::move(source);
}

void MapCanvas::setThresholdSource(ThresholdSource source) {
    thresholdSource = std::move(source);
}

// Equal options return early because update() leads to a paint, and a paint draws the whole map
// again from the lines.
void MapCanvas::setMarkerOptions(const MapMarkerOptions& chosenOptions) {
    if (chosenOptions == options)
        return;
    options = chosenOptions;
    update();
}

// Entry i belongs to line i. A list shorter than the lines leaves the rest as not new, and an
// empty one lets redraw() use the faster stamps again.
void MapCanvas::setNewLines(std::vector<bool> fresh) {
    newLines = std::move(fresh);
    update();
}

// The number is not checked against the lines here; drawStyledMarkers() marks nothing for one
// outside them.
void MapCanvas::setChosenLine(std::optional<int> line) {
    if (line == chosen)
        return;
    chosen = line;
    update();
}

// Searches the points of the latest redraw, where index i is line i. A map shown as density has no
// points, so nothing is found on it.
std::optional<int> MapCanvas::lineAt(const QPoint& point) const {
    // The last one drawn lies on top.
    for (std::size_t i = markerPoints.size(); i-- > 0;) {
        const std::optional<QPoint>& at = markerPoints[i];
        if (!at)
            continue;
        const QPoint d = point - *at;
        // Squares are compared, which needs no root: 4 right and 4 down gives 32, within 36 and a
        // hit, while 5 and 4 gives 41 and misses.
        if (d.x() * d.x() + d.y() * d.y() <= MarkerHitRadiusPx * MarkerHitRadiusPx)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString MapCanvas::markerToolTip(const std::string& line) {
    const MapLineFields place = MapFieldsOfLine(line);
    // The texts go to arg() in one call below, so a "%1" that happens to stand in a field is not
    // itself replaced.
    const auto field = [&line](int k) { return QString::fromStdString(SpotField(line, k)); };
    return tr("%1\n%2 i %3\nSNR %4 dB, %5 dBm\n%6 km, %7°")
        .arg(field(1), field(2), field(3), field(4), field(5),
             QString::fromStdString(place.distanceText), QString::fromStdString(place.bearingText));
}

// The name in the working directory, whether or not such a file exists; foundPicturePathFor() does
// the searching.
QString MapCanvas::picturePathFor(double radiusKm) {
    return QStringLiteral("./") + QString::fromStdString(MapPictureFileName(radiusKm));
}

QString MapCanvas::foundPicturePathFor(double radiusKm) {
    return QString::fromStdString(FindMapPicture(MapPictureFileName(radiusKm)));
}

// The whole earth is recognised by exact equality, so the radius must be set from the constant
// itself. Other radii are rounded for display: 2500.4 reads 2500 km.
QString MapCanvas::radiusLabel(double radiusKm) {
    if (radiusKm == EarthMapRadiusKm)
        return tr("Hele jorden");
    return tr("%1 km").arg(std::llround(radiusKm));
}

// Takes the path from the same search as a redraw that follows no sender, so that what is read
// ahead is the picture the redraw will ask for. The result goes to takePictureReadAhead().
MapPictureCache::ReadingAhead MapCanvas::readPictureAhead(double radiusKm) {
    return MapPictureCache::readAhead(foundPicturePathFor(radiusKm));
}

void MapCanvas::takePictureReadAhead(MapPictureCache::ReadingAhead reading) {
    pictures.takeReadingAhead(std::move(reading));
}

void MapCanvas::setFollowsSender(bool follows) {
    if (follows == following)
        return;
    following = follows;
    // Forgets the last failed attempt, so switching the following off and on again tries the same
    // locator and radius once more.
    followFailedFor.clear();
    update();
}

// A shading made for the old radius need not be dropped here, since shadingIsCurrent() compares
// the radius it was made for.
void MapCanvas::setRadiusKm(double radiusKm) {
    if (radiusKm == mapRadiusKm)
        return;
    mapRadiusKm = radiusKm;
    // Another picture: a fault of the new one is reported in its turn.
    pictureFaultReported = false;
    update();
}

// Unlike the other two notes this one asks for no repaint; it appears with the next paint.
void MapCanvas::setPageNote(const QString& note) {
    pageNote = note;
}

void MapCanvas::setProgressNote(const QString& note) {
    if (note == fetchNote)
        return;
    fetchNote = note;
    update();
}

void MapCanvas::setFollowNote(const QString& note) {
    if (note == followingNote)
        return;
    followingNote = note;
    update();
}

// The later a note is prepended the higher it stands: fetch, follow, page, then those of the
// redraw. shownImageWithNotes() relies on the fetch note being first.
QStringList MapCanvas::notes() const {
    QStringList all = redrawNotes;
    if (!pageNote.isEmpty())
        all.prepend(pageNote);
    if (!followingNote.isEmpty())
        all.prepend(followingNote);
    if (!fetchNote.isEmpty())
        all.prepend(fetchNote);
    return all;
}

// Measured with the widget's own font, which a painter on the widget starts with, so a click is
// tested against the box that was painted.
QRect MapCanvas::notesBox() const {
    return notesBoxOf(notes(), fontMetrics());
}

// The box is as wide as the longest note and grows upwards from the lower edge. Two notes in a
// font 15 pixels high give a text of 30 and a box of 38, whose top lies 44 pixels above the bottom
// of the map.
QRect MapCanvas::notesBoxOf(const QStringList& all, const QFontMetrics& metrics) const {
    if (all.isEmpty())
        return {};
    int textWidth = 0;
    for (const QString& note : all)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(note));
    const int textHeight = metrics.height() * static_cast<int>(all.size());
    return {MapNoteMarginPx, MapRect.height() - MapNoteMarginPx - textHeight - 2 * MapNotePaddingPx,
            textWidth + 2 * MapNotePaddingPx, textHeight + 2 * MapNotePaddingPx};
}

// Makes the white bitmap at the first thing drawn on it. The flag is cleared before the bitmap is
// made, so later calls return at once and do not wipe markers already drawn.
void MapCanvas::makeBareMapIfPending() const {
    if (!bareMapPending)
        return;
    bareMapPending = false;
    MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
    MapBitmap.fill(Qt::white);
}

// The centre must be known before a marker is placed, as markerPoint() and drawDensity() both
// measure from it. The background is drawn here too, so a fault in the picture reaches the caller
// of this method.
void MapCanvas::activate() {
    Centre = ComputeMapCentre(width(), height());
    if (released)
        return;
    drawBackgroundReportedOnce();
}

// Frees the bitmaps and stops further drawing: redraw() and activate() test the flag. The pending
// white map is cancelled as well, or the next call that needs it would allocate it again.
void MapCanvas::release() {
    bareMapPending = false;
    MapBitmap = QImage();
    shownMap = QImage();
    released = true;
}

// Builds the map from the bottom up: background, then shading or markers, then the legend, and
// finishRedraw() hands the result to the painting. A line whose bearing or distance is no whole
// number ends it with an exception.
void MapCanvas::redraw() {
    if (released)
        return;
    // Emptied before the background is drawn, because drawBackground() adds notes of its own.
    redrawNotes.clear();
    if (!drawBackgroundReportedOnce())
        return;
    // A day too large for rings, shaded before: drawn again without reading the lines.
    if (shadingIsCurrent()) {
        drawShading();
        // Otherwise the pointer would still find rings of an earlier redraw under the shading.
        markerPoints.clear();
        redrawNotes.append(tr("%n spot vist som tetthet (mørkere: flere)", "",
                              static_cast<int>(shading->lineCount)));
        finishRedraw(shading->beyondRim);
        return;
    }
    // The shared pointer is held to the end of the redraw, so the lines read here stay alive even
    // if the source lets go of its own list. No source or a null list counts as no lines.
    const std::shared_ptr<const std::vector<std::string>> heldLines
        = lineSource ? lineSource() : nullptr;
    static const std::vector<std::string> noLines;
    const std::vector<std::string>& lines = heldLines ? *heldLines : noLines;
    // The plain red numbered rings are copied from stamps as each line is read; any other
    // look is drawn once every line's point is known.
    const bool plain = options == MapMarkerOptions() && newLines.empty() && !chosen;
    const bool countBeyond = mapRadiusKm != EarthMapRadiusKm;
    int beyondRim = 0;
    markerPoints.clear();
    if (lines.size() > MostRingedLines) {
        // Rings would cover each other: the density of the spots instead.
        beyondRim = drawDensity(lines, DensitySlices(lines.size()));
        // drawDensity() leaves this false, since it cannot tell where its lines came from. Set
        // here, it lets the next redraw reuse the shading.
        shading->ofLineSource = true;
        redrawNotes.append(
            tr("%n spot vist som tetthet (mørkere: flere)", "", static_cast<int>(lines.size())));
    } else {
        // Every line gets an entry, with nothing in it when its marker cannot be drawn, so that
        // the index stays the line's number from 0.
        markerPoints.reserve(lines.size());
        try {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Everything that can fail on a line's text comes before its point is stored. If
                // the line at index 3 is bad, three points are stored, and that size tells the
                // handler below how many markers to draw.
                const MapLineFields fields = MapFieldsOfLine(lines[i]);
                const std::int32_t bearing = TextToInteger(fields.bearingText);
                const std::int32_t distance = TextToInteger(fields.distanceText);
                const PixelPoint p = markerPoint(distance, bearing);
                // The limit is tested before the coordinates go into a QPoint, which holds plain
                // ints.
                const bool drawable
                    = std::llabs(p.x) <= MarkerDrawLimitPx && std::llabs(p.y) <= MarkerDrawLimitPx;
                markerPoints.push_back(drawable ? std::optional<QPoint>(QPoint(p.x, p.y))
                                                : std::nullopt);
                if (plain && drawable) {
                    // The white map, if still pending, must exist before a stamp is copied onto
                    // it. The rings are numbered from 1, so the line at index 0 gets the number 1.
                    makeBareMapIfPending();
                    markerStamps.draw(MapBitmap, p.x, p.y, static_cast<std::int32_t>(i + 1));
                }
                // A spot exactly on the rim is not counted as beyond it.
                if (countBeyond && distance > mapRadiusKm)
                    ++beyondRim;
            }
        } catch (...) {
            // The markers of the lines before the failing one are drawn all the same.
            if (!plain)
                drawStyledMarkers(lines, markerPoints.size());
            // Passed on after the drawing, so the caller still learns of the bad line.
            throw;
        }
        if (!plain)
            drawStyledMarkers(lines, lines.size());
        // Drawn after the markers, so the box covers those in its corner.
        if (options.colouring != MarkerColouring::Red)
            drawLegend(lines);
    }
    finishRedraw(beyondRim);
}

void MapCanvas::finishRedraw(int beyondRim) {
    // Nothing on the earth lies beyond the antipode, the rim of the whole-earth map.
    if (mapRadiusKm != EarthMapRadiusKm && beyondRim > 0)
        redrawNotes.append(
            tr("%n spot utenfor %1", nullptr, beyondRim).arg(radiusLabel(mapRadiusKm)));
    // The two images share their pixels until the next redraw changes MapBitmap, which then gets
    // its own copy, so this costs no copying here.
    shownMap = MapBitmap;
    // Inside a paint event the map is about to be painted anyway, and an update() there would ask
    // for a new paint from each paint without end.
    if (!painting)
        update();
}

// Leaves MapBitmap holding either the chosen picture or a white map, and pictureUnderMap telling
// which. A missing or unsuitable picture becomes a note; a failure to load it becomes an
// exception.
void MapCanvas::drawBackground() {
    bareMapPending = false;
    // Comes first because the choice of picture and the white map both depend on the map's size.
    MapRect = QRect(0, 0, width(), height());
    // The white map, made only where no picture replaces it.
    const auto fillWhite = [this] {
        MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
        MapBitmap.fill(Qt::white);
        pictureUnderMap = false;
    };
    pictureUnderMap = true;
    // The labels' font size must not follow the resolution written in the picture's header.
    const int dotsPerMeterX = qRound(logicalDpiX() * InchesPerMeter);
    const int dotsPerMeterY = qRound(logicalDpiY() * InchesPerMeter);
    const QString locator = locatorSource ? locatorSource() : QString();
    const QString path = chosenPicturePath(locator);
    // For the standard radius a missing file is not settled here: the path goes on to the picture
    // cache. For another radius it gives a white map and a note.
    if (mapRadiusKm != MapRadiusKm && !QFileInfo::exists(path)) {
        fillWhite();
        const QString name = QFileInfo(path).fileName();
        // The offer, once there is a locator to draw the map for.
        redrawNotes.append(
            IsLocator(locator.toStdString())
                ? tr("Kartbildet %1 finnes ikke: høyreklikk og velg «Lag kart for %2»")
                      .arg(name, locator)
                : tr("Kartbildet %1 finnes ikke").arg(name));
    } else {
        // If loading fails, a white map is put in place before the exception goes on, so MapBitmap
        // does not keep the picture and markers of the previous redraw.
        try {
            MapBitmap = pictures.picture(path, dotsPerMeterX, dotsPerMeterY);
        } catch (...) {
            fillWhite();
            throw;
        }
        // Markers on a picture of another place would lie beside the wrong towns.
        const QString fitNote = pictureFitNote(locator);
        // The note can be made only after loading, since it is judged by the tag of the picture
        // now loaded and by the width of MapBitmap. A picture that does not fit is replaced by
        // white, with the reason as a note.
        if (!fitNote.isEmpty()) {
            fillWhite();
            redrawNotes.append(fitNote);
        } else if (MapBitmap.size() != MapRect.size()) {
            // A picture of the wrong size is still used, unscaled; the note tells the user.
            redrawNotes.append(tr("Kartbildet er %1 × %2, ikke %3 × %4")
                                   .arg(MapBitmap.width())
                                   .arg(MapBitmap.height())
                                   .arg(MapRect.width())
                                   .arg(MapRect.height()));
        }
    }
    // Set on the finished bitmap, because fillWhite() makes a new image with a resolution of its
    // own.
    MapBitmap.setDotsPerMeterX(dotsPerMeterX);
    MapBitmap.setDotsPerMeterY(dotsPerMeterY);
}

// Without following, or without a valid locator, the picture found on disk is used. With both,
// that picture is kept if it suits the sender, and otherwise one is asked of the sender map cache.
QString MapCanvas::chosenPicturePath(const QString& locator) {
    const QString found = foundPicturePathFor(mapRadiusKm);
    if (!following || !IsLocator(locator.toStdString()))
        return found;
    if (QFileInfo::exists(found)) {
        const std::optional<MapPictureTag> tag = MapPictureCache::readTag(found);
        // A picture without a tag says nothing of its centre or radius, so it is accepted as it
        // is.
        if (!tag
            || FitOfMapPicture(*tag, locator.toStdString(), mapRadiusKm, MapRect.width())
                == MapPictureFit::Fits)
            return found;
    }
    // The key of an attempt is locator and radius, for example "JO59 2500". The locator is in
    // capitals so that the same place typed in small letters does not count as a new attempt.
    const QString attempt = locator.toUpper() + QLatin1Char(' ') + QString::number(mapRadiusKm);
    if (attempt == followFailedFor)
        return found; // its fault was reported; the picture found, with its note
    try {
        return senderMapCache.pictureFor(locator, mapRadiusKm);
    } catch (...) {
        // Remembered before the exception goes on. Each paint comes through here, and without this
        // each would try and fail again; another locator or radius gives another key and so a new
        // try.
        followFailedFor = attempt;
        throw;
    }
}

// An empty text means that the picture fits or that this cannot be judged, for want of a tag or a
// valid locator. drawBackground() then keeps the picture.
QString MapCanvas::pictureFitNote(const QString& locator) const {
    const std::optional<MapPictureTag>& tag = pictures.pictureTag();
    if (!tag || !IsLocator(locator.toStdString()))
        return QString();
    const QString wanted = locator.toUpper();
    switch (FitOfMapPicture(*tag, locator.toStdString(), mapRadiusKm, MapBitmap.width())) {
    case MapPictureFit::Fits:
        break;
    case MapPictureFit::OtherCentre:
        return tr("Kartbildet er laget for %1, ikke %2: høyreklikk og velg «Lag kart for %2»")
            .arg(QString::fromStdString(tag->locator), wanted);
    case MapPictureFit::OtherRadius:
        return tr("Kartbildet er laget for %1, ikke %2: høyreklikk og velg «Lag kart for %3»")
            .arg(radiusLabel(tag->radiusKm), radiusLabel(mapRadiusKm), wanted);
    }
    return QString();
}

// Needs the centre that activate() computes. The point may lie far outside the map, so callers
// test it before drawing.
PixelPoint MapCanvas::markerPoint(std::int32_t distanceKm, std::int32_t bearingDeg) const {
    return PolarToPixel(distanceKm, bearingDeg, width(), Centre, mapRadiusKm);
}

// Draws one ring straight onto MapBitmap. No point is stored, so lineAt() does not find it, and
// the next redraw starts from a new background without it.
void MapCanvas::plotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number) {
    const PixelPoint p = markerPoint(distanceKm, bearingDeg);
    if (std::llabs(p.x) > MarkerDrawLimitPx || std::llabs(p.y) > MarkerDrawLimitPx)
        return;

    makeBareMapIfPending();
    markerStamps.draw(MapBitmap, p.x, p.y, number);
}

// Counts the spots in square cells on several threads, colours the cells by their counts, keeps
// the result as the current shading and draws it. Returns the number of spots beyond the rim; a
// bad line throws before the kept shading is touched.
int MapCanvas::drawDensity(const std::vector<std::string>& lines, std::size_t slices) {
    makeBareMapIfPending();
    // Rounded up so that a partial cell at the right or lower edge has its own counter: with cells
    // of 4 pixels, a width of 10 gives 3 columns.
    const int columns = (width() + DensityCellPx - 1) / DensityCellPx;
    const int rows = (height() + DensityCellPx - 1) / DensityCellPx;
    const std::size_t cellCount
        = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // The lines counted in slices, each on a thread; a slice stops at its first bad line, and
    // the first slice's failure is the first bad line of all.
    struct Slice {
        std::vector<int> counts;
        int beyondRim = 0;
        std::exception_ptr failure;
    };
    // At least one slice, even without lines, and no more slices than lines.
    const std::size_t sliceCount
        = std::clamp<std::size_t>(slices, 1, std::max<std::size_t>(lines.size(), 1));
    std::vector<Slice> sliced(sliceCount);
    // Read before the threads start, so that the workers do not call the widget for them.
    const int mapWidth = width();
    const int mapHeight = height();
    RunOnThreads(sliceCount, [&](std::size_t k) {
        Slice& slice = sliced[k];
        // Each slice writes to its own counts, so the threads need no lock.
        slice.counts.assign(cellCount, 0);
        try {
            // The end of one slice is by the same formula the start of the next, so no line is
            // lost or counted twice: 10 lines in 3 slices give 0 to 2, 3 to 5 and 6 to 9.
            for (std::size_t i = lines.size() * k / sliceCount;
                 i < lines.size() * (k + 1) / sliceCount; ++i) {
                const MapLineFields fields = MapFieldsOfLine(lines[i]);
                const std::int32_t bearing = TextToInteger(fields.bearingText);
                const std::int32_t distance = TextToInteger(fields.distanceText);
                if (distance > mapRadiusKm)
                    ++slice.beyondRim;
                const PixelPoint p = PolarToPixel(distance, bearing, mapWidth, Centre, mapRadiusKm);
                // Must come before the division below: -1 divided by the cell size rounds to 0,
                // and a spot just outside would be counted in the first cell. A spot beyond the
                // rim has already been counted as such.
                if (p.x < 0 || p.y < 0 || p.x >= mapWidth || p.y >= mapHeight)
                    continue;
                // Cells lie row by row: with cells of 4 pixels and 3 columns, the point (9, 5) is
                // in row 1, column 2, which is index 5.
                ++slice.counts[static_cast<std::size_t>(p.y / DensityCellPx * columns
                                                        + p.x / DensityCellPx)];
            }
        } catch (...) {
            // An exception that left a thread would end the program, so it is kept and thrown
            // again by the caller's thread.
            slice.failure = std::current_exception();
        }
    });
    std::vector<int> counts(cellCount);
    int beyondRim = 0;
    // Gone through in slice order, which is the order of the lines, so the failure thrown is that
    // of the earliest bad line whichever thread stopped first.
    for (const Slice& slice : sliced) {
        if (slice.failure)
            std::rethrow_exception(slice.failure);
        for (std::size_t cell = 0; cell < cellCount; ++cell)
            counts[cell] += slice.counts[cell];
        beyondRim += slice.beyondRim;
    }

    // Carries what the counts depend on: revision of the lines, radius, centre and size.
    // shadingIsCurrent() compares these later.
    DensityShading counted{linesRevision,
                           mapRadiusKm,
                           Centre,
                           size(),
                           lines.size(),
                           beyondRim,
                           QImage(size(), QImage::Format_ARGB32_Premultiplied),
                           0,
                           QImage(),
                           false};
    counted.cells.fill(Qt::transparent);
    // There is at least one cell, as the canvas has a fixed size, so max_element has something to
    // point at. Without a spot on the map the most is 0 and the image stays transparent.
    const int most = *std::max_element(counts.begin(), counts.end());
    if (most > 0) {
        // Viridis from its light end: one spot light yellow, the most dark violet.
        static constexpr std::array<QRgb, 5> Scale
            = {qRgb(0xfd, 0xe7, 0x25), qRgb(0x5e, 0xc9, 0x62), qRgb(0x21, 0x91, 0x8c),
               qRgb(0x3b, 0x52, 0x8b), qRgb(0x44, 0x01, 0x54)};
        // Blends the two neighbouring colours of the scale. A share of 0.5 gives position 2.0, the
        // third colour exactly; a share of 1 gives 4.0, where low is held at 3 so that low + 1
        // still exists and the blend is wholly the last colour.
        const auto colourAt = [](double share) {
            const double at = std::clamp(share, 0.0, 1.0) * (Scale.size() - 1);
            const auto low = std::min(static_cast<std::size_t>(at), Scale.size() - 2);
            const double t = at - static_cast<double>(low);
            const auto mix
                = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
            const QRgb a = Scale[low];
            const QRgb b = Scale[low + 1];
            // A little of the map shows through: the coasts stay readable under the cells.
            return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)),
                          215);
        };
        // The scale is logarithmic, so a few crowded cells do not push the rest to the light end.
        // With a most of 7, a count of 3 gives (log 4 - log 2) / (log 8 - log 2) = 0.5. A most of
        // 1 is handled apart, as the divisor would be 0.
        const double logMost = std::log(static_cast<double>(most) + 1.0);
        QPainter painter(&counted.cells);
        // Writes the half-transparent colour as it is instead of blending it, so the cells keep
        // their own alpha until the image is drawn over the map.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int count = counts[static_cast<std::size_t>(row * columns + column)];
                if (count == 0)
                    continue;
                // log(1 + n) / log(1 + most): one spot near the light end, the most at the dark.
                const double share = most == 1
                    ? 0.0
                    : (std::log(static_cast<double>(count) + 1.0) - std::log(2.0))
                        / (logMost - std::log(2.0));
                painter.fillRect(column * DensityCellPx, row * DensityCellPx, DensityCellPx,
                                 DensityCellPx, colourAt(share));
            }
        }
    }
    // Stored before drawShading(), which draws the kept shading and adds the version with clear
    // labels to it.
    shading = std::move(counted);
    drawShading();
    return beyondRim;
}

std::size_t MapCanvas::DensitySlices(std::size_t lineCount) {
    return SliceCount(lineCount, LinesPerDensitySlice);
}

// True when nothing the cells were computed from has changed. One made from lines that were not
// marked as the source's does not count.
bool MapCanvas::shadingIsCurrent() const {
    return shading && shading->ofLineSource && shading->linesRevision == linesRevision
        && shading->radiusKm == mapRadiusKm && shading->centre.MapCentreX == Centre.MapCentreX
        && shading->centre.MapCentreY == Centre.MapCentreY && shading->size == size();
}

void MapCanvas::drawShading() {
    makeBareMapIfPending();
    // A white map has no labels to leave clear.
    if (!pictureUnderMap) {
        QPainter(&MapBitmap).drawImage(0, 0, shading->cells);
        return;
    }
    // The cut shading is kept with the key of the bitmap it was cut for and made again when the
    // key differs. The key must be read before the shading is painted, because painting gives the
    // bitmap another key.
    if (shading->shown.isNull() || shading->backgroundKey != MapBitmap.cacheKey()) {
        shading->backgroundKey = MapBitmap.cacheKey();
        shading->shown = WithLabelsLeftClear(shading->cells, MapBitmap);
    }
    QPainter(&MapBitmap).drawImage(0, 0, shading->shown);
}

// Throws a picture fault the first time and returns false after that, so that a repaint does not
// report it over and over. setRadiusKm() allows the next report; errors of other kinds pass
// through each time.
bool MapCanvas::drawBackgroundReportedOnce() {
    try {
        drawBackground();
        return true;
    } catch (const MapPictureError&) {
        if (pictureFaultReported)
            return false;
        pictureFaultReported = true;
        throw;
    }
}

void MapCanvas::paintEvent(QPaintEvent* event) {
    // Emptied first, so that the test after the redraw tells whether this redraw came as far as
    // finishRedraw().
    shownMap = QImage();
    painting = true;
    try {
        // An exception must not leave an event handler of Qt, so one from the redraw is caught
        // here and handed on for later.
        redraw();
        // After a paint that succeeds, the same error counts as new and is reported if it returns.
        lastPaintError.clear();
    } catch (const std::exception& error) {
        // Reported after the paint, and only when it differs from the last one reported.
        if (error.what() != lastPaintError) {
            lastPaintError = error.what();
            VindroskApplication::reportLater(std::current_exception());
        }
    }
    painting = false;

    QPainter painter(this);
    if (!shownMap.isNull()) {
        // Limited to the exposed part and to the image's own size. Source and target are the same
        // rectangle, so the map is not scaled, and a picture smaller than the canvas leaves the
        // rest unpainted.
        const QRect area = event->rect() & MapRect & shownMap.rect();
        painter.drawImage(area, shownMap, area);
    }
    drawNotes(painter, notes());
}

// A copy of the map as last shown, with its notes drawn in; a null image when no map is shown.
QImage MapCanvas::shownImageWithNotes() const {
    if (shownMap.isNull())
        return QImage();
    QImage image = shownMap.copy();
    QPainter painter(&image);
    // A painter on an image does not take over the widget's font, and the notes would otherwise
    // differ from those on the screen.
    painter.setFont(font());
    // The note of a fetch under way is no part of the map.
    QStringList all = notes();
    // notes() puts the fetch note first, so removing the first entry removes that one and keeps
    // the others.
    if (!fetchNote.isEmpty())
        all.removeFirst();
    drawNotes(painter, all);
    return image;
}

void MapCanvas::drawNotes(QPainter& painter, const QStringList& all) const {
    if (all.isEmpty())
        return;
    // The lower left corner: beyond the rim of the map's circle, where the pictures hold
    // neither labels nor the attribution.
    const QFontMetrics metrics = painter.fontMetrics();
    // Measured with the painter's font, the one the text is drawn in, so the box fits on the
    // screen as well as on a copied image.
    const QRect box = notesBoxOf(all, metrics);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(QColor(255, 255, 255, 230));
    // An outline one pixel wide covers one pixel more than the rectangle's width and height, hence
    // the 1 taken off each.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // drawText() takes the baseline and not the top of the text, so the ascent is added to the
    // first line.
    int baseline = box.top() + MapNotePaddingPx + metrics.ascent();
    for (const QString& note : all) {
        painter.drawText(QPoint(box.left() + MapNotePaddingPx, baseline), note);
        baseline += metrics.height();
    }
}

// Draws the markers of the first count lines, which is fewer than the lines when redraw() stopped
// at a bad one. markerPoints must hold a point or nothing for each of these.
void MapCanvas::drawStyledMarkers(const std::vector<std::string>& lines, std::size_t count) {
    makeBareMapIfPending();
    // The colours, by what the choice says.
    std::vector<MarkerColour> colours(count, MarkerRed);
    // Stands for a value that could not be read, and is handed to the colour functions in place of
    // a margin or an age.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    switch (options.colouring) {
    case MarkerColouring::Red:
        break;
    case MarkerColouring::SnrMargin: {
        const std::optional<int> threshold = thresholdSource ? thresholdSource() : std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            // The margin is the SNR less the threshold: -20 against -29 gives 9. If either is
            // missing the margin is unknown.
            const std::optional<std::int32_t> snr = integerField(lines[i], 4);
            colours[i] = SnrMarginColour(snr && threshold ? *snr - *threshold : unknown);
        }
        break;
    }
    case MarkerColouring::Band: {
        const std::vector<std::string> rows = rowSource ? rowSource() : std::vector<std::string>();
        // The rows match the lines only while the list holds what the analysis wrote.
        const bool matching = rows.size() == lines.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Rows and lines are paired by position, so with different counts no row is trusted
            // and each marker gets the colour of an unknown band, position 0.
            const std::optional<double> mhz = matching ? rowFrequencyMhz(rows[i]) : std::nullopt;
            colours[i] = BandColour(mhz ? BandPositionOfFrequency(*mhz).value_or(0) : 0);
        }
        break;
    }
    case MarkerColouring::Age: {
        std::vector<std::optional<long long>> minutes(count);
        std::optional<long long> newest, oldest;
        // Goes through every line, also those past count, so that the newest and oldest times are
        // the same as in the legend; just the lines to be drawn keep their own time.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<long long> at = timeStampMinutes(SpotField(lines[i], 1));
            if (i < count)
                minutes[i] = at;
            if (at) {
                newest = std::max(newest.value_or(*at), *at);
                oldest = std::min(oldest.value_or(*at), *at);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!minutes[i]) {
                colours[i] = AgeColour(unknown);
                continue;
            }
            // A line with a time means that newest and oldest are set. With times from 10:00 to
            // 12:00, a spot at 11:30 gets 30 / 120 = 0.25; if the times are all equal the age is 0
            // and nothing is divided.
            const long long span = *newest - *oldest;
            colours[i] = AgeColour(span > 0 ? static_cast<double>(*newest - *minutes[i])
                                           / static_cast<double>(span)
                                            : 0.0);
        }
        break;
    }
    }

    QPainter painter(&MapBitmap);
    const QFontMetrics metrics = painter.fontMetrics();
    // The labels and their boxes, moved or left out where they must not overlap.
    std::vector<QString> labels(count);
    std::vector<std::optional<QRect>> boxes(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!markerPoints[i] || options.labelling == MarkerLabelling::None)
            continue;
        labels[i] = options.labelling == MarkerLabelling::Callsign
            ? QString::fromStdString(SpotField(lines[i], 2))
            : QString::number(i + 1);
        // A line without a callsign gets no box, and so a ring without a label.
        if (!labels[i].isEmpty())
            boxes[i]
                = MapMarkerLabelBox(metrics, labels[i], markerPoints[i]->x(), markerPoints[i]->y());
    }
    if (options.avoidOverlap) {
        std::vector<LabelToPlace> toPlace;
        // toPlace skips the lines without a label, so owners remembers which line each entry came
        // from.
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < count; ++i) {
            if (!boxes[i])
                continue;
            const QRect& box = *boxes[i];
            toPlace.push_back({markerPoints[i]->x(),
                               markerPoints[i]->y(),
                               {box.left(), box.top(), box.width(), box.height()}});
            owners.push_back(i);
        }
        // The answer for entry k belongs to line owners[k]. Where it holds nothing the label is
        // left out, while the ring is still drawn.
        const std::vector<std::optional<PixelBox>> placed = PlaceLabelsWithoutOverlap(toPlace);
        for (std::size_t k = 0; k < owners.size(); ++k) {
            boxes[owners[k]] = placed[k]
                ? std::optional<QRect>(
                    QRect(placed[k]->left, placed[k]->top, placed[k]->width, placed[k]->height))
                : std::nullopt;
        }
    }
    const auto drawMarker = [&](std::size_t i) {
        if (!markerPoints[i])
            return;
        MarkerLook look;
        look.colour = qColour(colours[i]);
        // newLines may be shorter than the lines, or empty, so its size is tested before it is
        // read.
        look.filled = i < newLines.size() && newLines[i];
        look.highlighted = chosen && static_cast<std::size_t>(*chosen) == i;
        DrawMapMarkerRing(painter, markerPoints[i]->x(), markerPoints[i]->y(), look);
        if (boxes[i])
            DrawMapMarkerLabel(painter, *boxes[i], labels[i]);
    };
    // Drawn in the order of the lines, so a later ring covers an earlier one; lineAt() searches
    // backwards to match.
    for (std::size_t i = 0; i < count; ++i)
        drawMarker(i);
    // The chosen line's marker once more, on top of the others.
    if (chosen && *chosen >= 0 && static_cast<std::size_t>(*chosen) < count)
        drawMarker(static_cast<std::size_t>(*chosen));
}

// Explains the colours of drawStyledMarkers() in the upper right corner, and must reckon bands and
// times the same way, or the swatches would not match the rings.
void MapCanvas::drawLegend(const std::vector<std::string>& lines) {
    struct Entry {
        MarkerColour colour;
        QString text;
    };
    QString title;
    std::vector<Entry> entries;
    switch (options.colouring) {
    case MarkerColouring::Red:
        return;
    case MarkerColouring::SnrMargin:
        title = tr("SNR over terskelen");
        for (const int db : {20, 10, 0, -10, -20})
            entries.push_back(
                {SnrMarginColour(db),
                 tr("%1 dB").arg(db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db))});
        break;
    case MarkerColouring::Band: {
        title = tr("Bånd");
        const std::vector<std::string> rows = rowSource ? rowSource() : std::vector<std::string>();
        // A set names each band once, in the order of the band positions.
        std::set<int> bands;
        // When the rows do not match the lines, the markers have the colour of an unknown band, so
        // the legend shows that entry alone.
        bool unknownBand = rows.size() != lines.size() && !lines.empty();
        if (!unknownBand) {
            for (const std::string& row : rows) {
                const std::optional<double> mhz = rowFrequencyMhz(row);
                const std::optional<int> band = mhz ? BandPositionOfFrequency(*mhz) : std::nullopt;
                if (band)
                    bands.insert(*band);
                else
                    unknownBand = true;
            }
        }
        for (const int band : bands)
            entries.push_back(
                {BandColour(band),
                 QString::fromUtf8(
                     BandItems[static_cast<std::size_t>(band)].data(),
                     static_cast<qsizetype>(BandItems[static_cast<std::size_t>(band)].size()))});
        if (unknownBand)
            entries.push_back({BandColour(0), tr("ukjent")});
        break;
    }
    case MarkerColouring::Age: {
        title = tr("Alder");
        std::optional<long long> newest, oldest;
        for (const std::string& line : lines) {
            if (const std::optional<long long> at = timeStampMinutes(SpotField(line, 1))) {
                newest = std::max(newest.value_or(*at), *at);
                oldest = std::min(oldest.value_or(*at), *at);
            }
        }
        // If no line has a readable time the legend is just its title.
        if (newest) {
            entries.push_back({AgeColour(0.0), tr("nyest %1").arg(clockText(*newest))});
            // With a single time there is no oldest to tell from the newest, so the second entry
            // is left out.
            if (*oldest != *newest)
                entries.push_back({AgeColour(1.0), tr("eldst %1").arg(clockText(*oldest))});
        }
        break;
    }
    }
    QPainter painter(&MapBitmap);
    const QFontMetrics metrics = painter.fontMetrics();
    int textWidth = metrics.horizontalAdvance(title);
    for (const Entry& entry : entries)
        textWidth = std::max(textWidth,
                             LegendSwatchPx + LegendGapPx + metrics.horizontalAdvance(entry.text));
    // One row for the title and one for each entry: three rows of 15 pixels and the padding make a
    // box 53 high.
    const int rows = 1 + static_cast<int>(entries.size());
    const QRect box(MapRect.width() - MapNoteMarginPx - textWidth - 2 * MapNotePaddingPx,
                    MapNoteMarginPx, textWidth + 2 * MapNotePaddingPx,
                    rows * metrics.height() + 2 * MapNotePaddingPx);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    int top = box.top() + MapNotePaddingPx;
    const int left = box.left() + MapNotePaddingPx;
    painter.setPen(Qt::black);
    painter.drawText(QPoint(left, top + metrics.ascent()), title);
    for (const Entry& entry : entries) {
        top += metrics.height();
        // Centres the swatch in its row: in a row 16 pixels high it starts 3 below the top.
        const int swatchTop = top + (metrics.height() - LegendSwatchPx) / 2;
        painter.setPen(QColor(64, 64, 64));
        painter.setBrush(qColour(entry.colour));
        painter.drawEllipse(QRect(left, swatchTop, LegendSwatchPx, LegendSwatchPx));
        painter.setPen(Qt::black);
        painter.drawText(QPoint(left + LegendSwatchPx + LegendGapPx, top + metrics.ascent()),
                         entry.text);
    }
}

bool MapCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> line = lineAt(help->pos());
        const std::shared_ptr<const std::vector<std::string>> lines
            = line && lineSource ? lineSource() : nullptr;
        // The number comes from the points of the last redraw, and the source may have fewer lines
        // by now, so it is checked again.
        if (lines && static_cast<std::size_t>(*line) < lines->size()) {
            QToolTip::showText(help->globalPos(),
                               markerToolTip((*lines)[static_cast<std::size_t>(*line)]), this);
        } else {
            QToolTip::hideText();
            // Over no marker, an old tip is taken away and the event is marked as not accepted.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The progress note lies above the markers.
        if (!fetchNote.isEmpty() && notesBox().contains(event->position().toPoint())) {
            emit progressNoteClicked();
            return;
        }
        // The progress note has been tried first, so a click on it does not also choose a marker
        // hidden beneath it.
        if (const std::optional<int> line = lineAt(event->position().toPoint())) {
            emit markerClicked(*line);
            return;
        }
    }
    // Other presses go to QWidget, which by default ignores them so that the parent can have them.
    QWidget::mousePressEvent(event);
}
