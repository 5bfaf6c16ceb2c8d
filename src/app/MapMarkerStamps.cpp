// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapMarkerStamps.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// Marker geometry (pixels): the ring's box reaches this far from the point, the label's
// top-left corner lies this far right of and above it.
constexpr int MarkerRingRadiusPx = 4;
constexpr int MarkerPenWidthPx = 4;
constexpr int MarkerLabelOffsetXPx = 8;
constexpr int MarkerLabelOffsetYPx = 18;
// The room around the ring's box in which its stamp is looked for: far more than half the
// pen's width.
constexpr int RingStampMarginPx = 16;
// The room around a label's box and the ink of its text in which its stamp is looked for.
constexpr int LabelStampMarginPx = 8;
// Labels are kept for the numbers up to this one (some 2 KiB each); those of a longer list are
// drawn directly, so the kept labels stay within a few MiB however long the list.
constexpr std::int32_t LargestStampedNumber = 2000;

// The two backgrounds a stamp is drawn on: neither is a colour of a marker.
const QRgb FirstBackground = qRgb(0, 0, 0);
const QRgb SecondBackground = qRgb(0, 255, 0);

// The highlight's ring around a chosen marker (pixels): its box's half-width and its pen.
constexpr int HighlightRadiusPx = 9;
constexpr int HighlightPenWidthPx = 2;

QRect ringBox(int x, int y) {
    return {x - MarkerRingRadiusPx, y - MarkerRingRadiusPx, 2 * MarkerRingRadiusPx,
            2 * MarkerRingRadiusPx};
}

void drawRing(QPainter& painter, int x, int y) {
    painter.setPen(QPen(QColor(255, 0, 0), MarkerPenWidthPx, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawEllipse(ringBox(x, y));
}

QRect labelBox(const QFontMetrics& metrics, const QString& label, int x, int y) {
    return {x + MarkerLabelOffsetXPx, y - MarkerLabelOffsetYPx, metrics.horizontalAdvance(label),
            metrics.height()};
}

void drawLabelInBox(QPainter& painter, const QRect& box, const QString& label) {
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    // Drawn at its baseline: the same pixels as a top-left aligned box, without the layout.
    painter.drawText(QPoint(box.left(), box.top() + painter.fontMetrics().ascent()), label);
}

void drawLabel(QPainter& painter, int x, int y, std::int32_t number) {
    const QString label = QString::number(number);
    drawLabelInBox(painter, labelBox(painter.fontMetrics(), label, x, y), label);
}

// A scratch picture of the map's format and resolution, filled with one colour.
QImage scratch(const QImage& map, int width, int height, QRgb background) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.setDotsPerMeterX(map.dotsPerMeterX());
    picture.setDotsPerMeterY(map.dotsPerMeterY());
    picture.fill(background);
    return picture;
}

} // namespace

void DrawMapMarkerDirect(QImage& map, int x, int y, std::int32_t number) {
    QPainter painter(&map);
    drawRing(painter, x, y);
    drawLabel(painter, x, y, number);
}

void DrawMapMarkerRing(QPainter& painter, int x, int y, const MarkerLook& look) {
    if (look.highlighted) {
        painter.setPen(QPen(Qt::black, HighlightPenWidthPx, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(x - HighlightRadiusPx, y - HighlightRadiusPx,
                                  2 * HighlightRadiusPx, 2 * HighlightRadiusPx));
    }
    // A ring of another colour than the plain red is edged in dark grey, so that the light
    // colours of a scale stand out from the map too.
    if (look.colour != QColor(255, 0, 0)) {
        painter.setPen(QPen(QColor(64, 64, 64), MarkerPenWidthPx + 2, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ringBox(x, y));
    }
    painter.setPen(QPen(look.colour, MarkerPenWidthPx, Qt::SolidLine));
    painter.setBrush(QBrush(look.filled ? look.colour : QColor(Qt::white), Qt::SolidPattern));
    painter.drawEllipse(ringBox(x, y));
}

QRect MapMarkerLabelBox(const QFontMetrics& metrics, const QString& label, int x, int y) {
    return labelBox(metrics, label, x, y);
}

void DrawMapMarkerLabel(QPainter& painter, const QRect& box, const QString& label) {
    drawLabelInBox(painter, box, label);
}

void MapMarkerStamps::prepare(const QImage& map) {
    const QFont current;
    if (prepared && map.dotsPerMeterX() == dotsPerMeterX && map.dotsPerMeterY() == dotsPerMeterY
        && current == font)
        return;
    prepared = true;
    dotsPerMeterX = map.dotsPerMeterX();
    dotsPerMeterY = map.dotsPerMeterY();
    font = current;
    labels.clear();
    ring.clear();
    ringDirect = false;

    const int side = 2 * (MarkerRingRadiusPx + RingStampMarginPx) + 1;
    const int centre = side / 2;
    QImage first = scratch(map, side, side, FirstBackground);
    QImage second = scratch(map, side, side, SecondBackground);
    for (QImage* picture : {&first, &second}) {
        QPainter painter(picture);
        drawRing(painter, centre, centre);
    }
    for (int y = 0; y < side && !ringDirect; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb a = first.pixel(x, y);
            const QRgb b = second.pixel(x, y);
            if (a == b) {
                const bool atEdge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
                if (atEdge) {
                    ringDirect = true;
                    break;
                }
                ring.push_back({x - centre, y - centre, a});
            } else if (a != FirstBackground || b != SecondBackground) {
                ringDirect = true;
                break;
            }
        }
    }
}

const MapMarkerStamps::Label& MapMarkerStamps::label(std::int32_t number) {
    const auto found = labels.find(number);
    if (found != labels.end())
        return found->second;
    Label made;
    const QString text = QString::number(number);
    QImage probe = scratch(QImage(), 1, 1, FirstBackground);
    probe.setDotsPerMeterX(dotsPerMeterX);
    probe.setDotsPerMeterY(dotsPerMeterY);
    QFontMetrics metrics(font);
    {
        QPainter painter(&probe);
        metrics = painter.fontMetrics();
    }
    // The marker's point in the scratch pictures, so that the box and the ink of the text
    // lie inside with room to spare.
    const QRect box = labelBox(metrics, text, 0, 0);
    const QRect ink
        = metrics.boundingRect(text).translated(box.left(), box.top() + metrics.ascent());
    const QRect area = box.united(ink).adjusted(-LabelStampMarginPx, -LabelStampMarginPx,
                                                LabelStampMarginPx, LabelStampMarginPx);
    const int x = -area.left();
    const int y = -area.top();
    QImage first = scratch(probe, area.width(), area.height(), FirstBackground);
    QImage second = scratch(probe, area.width(), area.height(), SecondBackground);
    for (QImage* picture : {&first, &second}) {
        QPainter painter(picture);
        drawLabel(painter, x, y, number);
    }
    const QRect boxInScratch = box.translated(x, y);
    for (int row = 0; row < area.height() && !made.direct; ++row) {
        for (int column = 0; column < area.width(); ++column) {
            const bool inBox = boxInScratch.contains(column, row);
            const QRgb a = first.pixel(column, row);
            const QRgb b = second.pixel(column, row);
            const bool untouched = a == FirstBackground && b == SecondBackground;
            if (inBox ? a != b : !untouched) {
                made.direct = true;
                break;
            }
        }
    }
    made.left = box.left();
    made.top = box.top();
    if (!made.direct)
        made.box = first.copy(boxInScratch);
    return labels.emplace(number, std::move(made)).first->second;
}

bool MapMarkerStamps::copiesMarker(const QImage& map, std::int32_t number) {
    if (map.format() != QImage::Format_RGB32)
        return false;
    prepare(map);
    return !ringDirect && number >= 1 && number <= LargestStampedNumber && !label(number).direct;
}

void MapMarkerStamps::draw(QImage& map, int x, int y, std::int32_t number) {
    if (map.format() != QImage::Format_RGB32) {
        DrawMapMarkerDirect(map, x, y, number);
        return;
    }
    prepare(map);
    const int width = map.width();
    const int height = map.height();
    if (ringDirect) {
        QPainter painter(&map);
        drawRing(painter, x, y);
    } else {
        for (const Pixel& pixel : ring) {
            const std::int64_t px = std::int64_t{x} + pixel.dx;
            const std::int64_t py = std::int64_t{y} + pixel.dy;
            if (px >= 0 && py >= 0 && px < width && py < height)
                reinterpret_cast<QRgb*>(map.scanLine(static_cast<int>(py)))[px] = pixel.colour;
        }
    }
    if (number < 1 || number > LargestStampedNumber) {
        QPainter painter(&map);
        drawLabel(painter, x, y, number);
        return;
    }
    const Label& stamp = label(number);
    if (stamp.direct) {
        QPainter painter(&map);
        drawLabel(painter, x, y, number);
        return;
    }
    const std::int64_t left = std::int64_t{x} + stamp.left;
    const std::int64_t top = std::int64_t{y} + stamp.top;
    const std::int64_t firstColumn = std::max<std::int64_t>(left, 0);
    const std::int64_t endColumn = std::min<std::int64_t>(left + stamp.box.width(), width);
    if (firstColumn >= endColumn)
        return;
    const std::int64_t firstRow = std::max<std::int64_t>(top, 0);
    const std::int64_t endRow = std::min<std::int64_t>(top + stamp.box.height(), height);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const QRgb* from
            = reinterpret_cast<const QRgb*>(stamp.box.constScanLine(static_cast<int>(row - top)))
            + (firstColumn - left);
        QRgb* to = reinterpret_cast<QRgb*>(map.scanLine(static_cast<int>(row))) + firstColumn;
        std::memcpy(to, from, static_cast<std::size_t>(endColumn - firstColumn) * sizeof(QRgb));
    }
}
