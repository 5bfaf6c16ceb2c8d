// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/TimeOfDayDensityItem.h"

#include <cmath>

#include <QChart>
#include <QPainter>

TimeOfDayDensityItem::TimeOfDayDensityItem(QChart* owner, QAbstractSeries* placing,
                                           const TimeOfDayDensity& counted, const QColor& colour)
    : QGraphicsItem(owner),
      chart(owner),
      series(placing),
      density(counted),
      cellImage(counted.columns, counted.rows, QImage::Format_ARGB32_Premultiplied) {
    cellImage.fill(Qt::transparent);
    for (int row = 0; row < density.rows; ++row)
        for (int column = 0; column < density.columns; ++column)
            if (const int count = density.count(column, row); count > 0)
                cellImage.setPixelColor(column, density.rows - 1 - row,
                                        shadeOf(count, density.most, colour));
}

QColor TimeOfDayDensityItem::shadeOf(int count, int most, const QColor& colour) {
    if (count <= 0)
        return Qt::transparent;
    // log(1 + n) / log(1 + most): a lone point faint, the busiest cell strong, as the map's
    // shading weighs its cells.
    const double share = most <= 1
        ? 1.0
        : (std::log(count + 1.0) - std::log(2.0)) / (std::log(most + 1.0) - std::log(2.0));
    QColor shade = colour;
    shade.setAlpha(
        static_cast<int>(std::lround(FaintestAlpha + (StrongestAlpha - FaintestAlpha) * share)));
    return shade;
}

QRectF TimeOfDayDensityItem::boundingRect() const {
    return chart->plotArea();
}

QRectF TimeOfDayDensityItem::cellsRect() const {
    // Each cell reaches half a step on either side of its centre.
    const double halfSlotHours = TimeOfDaySlotMinutes / 60.0 / 2.0;
    const double halfStep = density.valueStep / 2.0;
    const QPointF low = chart->mapToPosition(
        QPointF(density.columnHours(0) - halfSlotHours, density.rowValue(0) - halfStep), series);
    const QPointF high
        = chart->mapToPosition(QPointF(density.columnHours(density.columns - 1) + halfSlotHours,
                                       density.rowValue(density.rows - 1) + halfStep),
                               series);
    return QRectF(low, high).normalized();
}

void TimeOfDayDensityItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRect target = cellsRect().toAlignedRect();
    if (target.isEmpty() || cellImage.isNull())
        return;
    if (scaled.size() != target.size()) {
        // Along the time, more cells than pixels: averaged, so that no slot is dropped. Along
        // the values, each cell a band of whole pixels.
        scaled = cellImage
                     .scaled(target.width(), density.rows, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation)
                     .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    painter->save();
    painter->setClipRect(chart->plotArea());
    painter->drawImage(target.topLeft(), scaled);
    painter->restore();
}

void TimeOfDayDensityItem::plotAreaChanged() {
    prepareGeometryChange();
    update();
}
