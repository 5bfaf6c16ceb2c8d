// SPDX-License-Identifier: GPL-3.0-or-later
// The shading of one series of the time-of-day chart by cell (TimeOfDayDensity), drawn inside
// the chart's plot area where the series' points would be: each cell in the series' colour, the
// more points the stronger. It follows the plot area when the chart is laid out anew, and a
// repaint draws one picture, however many points were counted.
#pragma once

#include "stats/TimeOfDayDensity.h"

#include <QColor>
#include <QGraphicsItem>
#include <QImage>

class QChart;
class QAbstractSeries;

class TimeOfDayDensityItem : public QGraphicsItem {
public:
    /// The faintest shade, a cell of one point, and the strongest, the cell with the most
    /// (opacity 0-255): the other series' cells still show through.
    static constexpr int FaintestAlpha = 40;
    static constexpr int StrongestAlpha = 200;

    /// @param[in] chart the chart it is drawn in; it owns the item.
    /// @param[in] series the series whose axes place the cells; it stays in the chart.
    /// @param[in] density the counts.
    /// @param[in] colour the series' colour.
    TimeOfDayDensityItem(QChart* chart, QAbstractSeries* series, const TimeOfDayDensity& density,
                         const QColor& colour);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /// The colour a cell is shaded with: nothing (transparent) for no point.
    [[nodiscard]] static QColor shadeOf(int count, int most, const QColor& colour);
    /// Where the cells lie in the chart's scene.
    [[nodiscard]] QRectF cellsRect() const;
    /// The cells, one pixel each, the first row at the bottom.
    [[nodiscard]] const QImage& cells() const { return cellImage; }

    /// Tells the item that the plot area has moved or changed its size.
    void plotAreaChanged();

private:
    QChart* chart;
    QAbstractSeries* series;
    TimeOfDayDensity density;
    QImage cellImage;
    // The cells scaled to the size they were last drawn at.
    QImage scaled;
};
