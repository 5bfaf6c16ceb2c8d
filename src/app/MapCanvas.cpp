// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapCanvas.h"

#include "MapPictureError.h"
#include "VindroskApplication.h"

#include "analysis/AnalysisLineFields.h"
#include "geo/Locator.h"
#include "map/MapRadius.h"
#include "text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A marker whose point lies this far outside the map has nothing visible to draw (its ring
// and label reach far less); skipping it keeps the painter away from extreme coordinates.
constexpr std::int64_t MarkerDrawLimitPx = 100000;
constexpr double InchesPerMeter = 39.37007874015748;
// The corner notes' box (pixels): its distance from the map area's edges, and the room
// around the text inside it.
constexpr int MapNoteMarginPx = 6;
constexpr int MapNotePaddingPx = 4;

} // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setFixedSize(MapPictureSizePx, MapPictureSizePx);
    MapRect = QRect(0, 0, width(), height());
}

void MapCanvas::setLineSource(LineSource source) {
    lineSource = std::move(source);
}

void MapCanvas::setLocatorSource(LocatorSource source) {
    locatorSource = std::move(source);
}

QString MapCanvas::picturePathFor(double radiusKm) {
    return QStringLiteral("./") + QString::fromStdString(MapPictureFileName(radiusKm));
}

QString MapCanvas::radiusLabel(double radiusKm) {
    if (radiusKm == EarthMapRadiusKm)
        return QStringLiteral("Hele jorden");
    return QString::number(std::llround(radiusKm)) + QStringLiteral(" km");
}

MapPictureCache::ReadingAhead MapCanvas::readPictureAhead(double radiusKm) {
    return MapPictureCache::readAhead(picturePathFor(radiusKm));
}

void MapCanvas::takePictureReadAhead(MapPictureCache::ReadingAhead reading) {
    pictures.takeReadingAhead(std::move(reading));
}

void MapCanvas::setRadiusKm(double radiusKm) {
    if (radiusKm == mapRadiusKm)
        return;
    mapRadiusKm = radiusKm;
    // Another picture: a fault of the new one is reported in its turn.
    pictureFaultReported = false;
    update();
}

void MapCanvas::setPageNote(const QString& note) {
    pageNote = note;
}

QStringList MapCanvas::notes() const {
    QStringList all = redrawNotes;
    if (!pageNote.isEmpty())
        all.prepend(pageNote);
    return all;
}

void MapCanvas::makeBareMapIfPending() const {
    if (!bareMapPending)
        return;
    bareMapPending = false;
    MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
    MapBitmap.fill(Qt::white);
}

void MapCanvas::activate() {
    Centre = ComputeMapCentre(width(), height());
    if (released)
        return;
    drawBackgroundReportedOnce();
}

void MapCanvas::release() {
    bareMapPending = false;
    MapBitmap = QImage();
    shownMap = QImage();
    released = true;
}

void MapCanvas::redraw() {
    if (released)
        return;
    redrawNotes.clear();
    if (!drawBackgroundReportedOnce())
        return;
    const std::vector<std::string> lines = lineSource ? lineSource() : std::vector<std::string>();
    // Nothing on the earth lies beyond the antipode, the rim of the whole-earth map.
    const bool countBeyond = mapRadiusKm != EarthMapRadiusKm;
    int beyondRim = 0;
    if (lines.size() > MostRingedLines) {
        // Rings would cover each other: the density of the spots instead.
        beyondRim = drawDensity(lines);
        redrawNotes.append(
            tr("%n spot vist som tetthet (mørkere: flere)", "", static_cast<int>(lines.size())));
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const MapLineFields fields = MapFieldsOfLine(lines[i]);
            const std::int32_t bearing = TextToInteger(fields.bearingText);
            const std::int32_t distance = TextToInteger(fields.distanceText);
            plotSpot(distance, bearing, static_cast<std::int32_t>(i + 1));
            if (countBeyond && distance > mapRadiusKm)
                ++beyondRim;
        }
    }
    if (!countBeyond)
        beyondRim = 0;
    if (beyondRim > 0)
        redrawNotes.append(
            QStringLiteral("%1 spot utenfor %2").arg(beyondRim).arg(radiusLabel(mapRadiusKm)));
    shownMap = MapBitmap;
    if (!painting)
        update();
}

void MapCanvas::drawBackground() {
    bareMapPending = false;
    MapRect = QRect(0, 0, width(), height());
    // The white map, made only where no picture replaces it.
    const auto fillWhite = [this] {
        MapBitmap = QImage(MapRect.size(), QImage::Format_RGB32);
        MapBitmap.fill(Qt::white);
    };
    // The labels' font size must not follow the resolution written in the picture's header.
    const int dotsPerMeterX = qRound(logicalDpiX() * InchesPerMeter);
    const int dotsPerMeterY = qRound(logicalDpiY() * InchesPerMeter);
    const QString path = picturePath();
    if (mapRadiusKm != MapRadiusKm && !QFileInfo::exists(path)) {
        fillWhite();
        QString note = QStringLiteral("Kartbildet ") + QFileInfo(path).fileName()
            + QStringLiteral(" finnes ikke");
        // The offer, once there is a locator to draw the map for.
        const QString locator = locatorSource ? locatorSource() : QString();
        if (IsLocator(locator.toStdString()))
            note += QStringLiteral(": høyreklikk og velg «Lag kart for ") + locator
                + QStringLiteral("»");
        redrawNotes.append(note);
    } else {
        try {
            MapBitmap = pictures.picture(path, dotsPerMeterX, dotsPerMeterY);
        } catch (...) {
            fillWhite();
            throw;
        }
        if (MapBitmap.size() != MapRect.size())
            redrawNotes.append(QStringLiteral("Kartbildet er %1 × %2, ikke %3 × %4")
                                   .arg(MapBitmap.width())
                                   .arg(MapBitmap.height())
                                   .arg(MapRect.width())
                                   .arg(MapRect.height()));
    }
    MapBitmap.setDotsPerMeterX(dotsPerMeterX);
    MapBitmap.setDotsPerMeterY(dotsPerMeterY);
}

void MapCanvas::plotSpot(std::int32_t distanceKm, std::int32_t bearingDeg, std::int32_t number) {
    const PixelPoint p = PolarToPixel(distanceKm, bearingDeg, width(), Centre, mapRadiusKm);
    if (std::llabs(p.x) > MarkerDrawLimitPx || std::llabs(p.y) > MarkerDrawLimitPx)
        return;

    makeBareMapIfPending();
    markerStamps.draw(MapBitmap, p.x, p.y, number);
}

int MapCanvas::drawDensity(const std::vector<std::string>& lines) {
    makeBareMapIfPending();
    const int columns = (width() + DensityCellPx - 1) / DensityCellPx;
    const int rows = (height() + DensityCellPx - 1) / DensityCellPx;
    std::vector<int> counts(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    int beyondRim = 0;
    for (const std::string& line : lines) {
        const MapLineFields fields = MapFieldsOfLine(line);
        const std::int32_t bearing = TextToInteger(fields.bearingText);
        const std::int32_t distance = TextToInteger(fields.distanceText);
        if (distance > mapRadiusKm)
            ++beyondRim;
        const PixelPoint p = PolarToPixel(distance, bearing, width(), Centre, mapRadiusKm);
        if (p.x < 0 || p.y < 0 || p.x >= width() || p.y >= height())
            continue;
        ++counts[static_cast<std::size_t>(p.y / DensityCellPx * columns + p.x / DensityCellPx)];
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    if (most == 0)
        return beyondRim;

    // Viridis from its light end: one spot light yellow, the most dark violet.
    static constexpr std::array<QRgb, 5> Scale
        = {qRgb(0xfd, 0xe7, 0x25), qRgb(0x5e, 0xc9, 0x62), qRgb(0x21, 0x91, 0x8c),
           qRgb(0x3b, 0x52, 0x8b), qRgb(0x44, 0x01, 0x54)};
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
    const double logMost = std::log(static_cast<double>(most) + 1.0);
    QPainter painter(&MapBitmap);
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
    return beyondRim;
}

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
    shownMap = QImage();
    painting = true;
    try {
        redraw();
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
        const QRect area = event->rect() & MapRect & shownMap.rect();
        painter.drawImage(area, shownMap, area);
    }
    drawNotes(painter);
}

void MapCanvas::drawNotes(QPainter& painter) const {
    const QStringList all = notes();
    if (all.isEmpty())
        return;
    // The lower left corner: beyond the rim of the map's circle, where the pictures hold
    // neither labels nor the attribution.
    const QFontMetrics metrics = painter.fontMetrics();
    int textWidth = 0;
    for (const QString& note : all)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(note));
    const int textHeight = metrics.height() * static_cast<int>(all.size());
    const QRect box(MapNoteMarginPx,
                    MapRect.height() - MapNoteMarginPx - textHeight - 2 * MapNotePaddingPx,
                    textWidth + 2 * MapNotePaddingPx, textHeight + 2 * MapNotePaddingPx);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    int baseline = box.top() + MapNotePaddingPx + metrics.ascent();
    for (const QString& note : all) {
        painter.drawText(QPoint(box.left() + MapNotePaddingPx, baseline), note);
        baseline += metrics.height();
    }
}
