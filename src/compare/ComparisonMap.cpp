// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ComparisonMap.h"

#include "compare/DifferenceColours.h"

#include "map/AzimuthalProjection.h"
#include "map/MapRadius.h"

#include <QLocale>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int LegendWidthPx = 150;
constexpr int DotRadiusPx = 6;
constexpr int LegendSwatchPx = 22;
constexpr int PaddingPx = 8;

} // namespace

// Draws an empty map at once, so paintEvent has a picture with its legend before the first real
// call of setMap.
ComparisonMap::ComparisonMap(QWidget* parent) : QWidget(parent) {
    setMap(QImage(), MapRadiusKm, QString(), {});
}

// Draws the whole picture once into drawn: the background, the dots, the legend, then the notes
// over the map's lower edge. paintEvent only scales that image, so any change of data has to come
// through here. A null background leaves the map area white.
void ComparisonMap::setMap(QImage background, double radiusKm, QString note,
                           const std::vector<ReporterComparison>& reporters) {
    const int side = MapPictureSizePx;
    // The map is a square of side pixels and the legend a column to its right, so dot positions
    // are reckoned from side and never from the full width.
    drawn = QImage(side + LegendWidthPx, side, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    if (!background.isNull())
        painter.drawImage(QRect(0, 0, side, side), background);
    painter.setRenderHint(QPainter::Antialiasing);

    const MapCentre centre = ComputeMapCentre(side, side);
    shownDots = 0;
    beyondRim = 0;
    for (const ReporterComparison& reporter : reporters) {
        // A reporter without a median or with a negative distance has no colour or place. It is
        // left out of both counts, so the note on those beyond the rim does not include it.
        if (!reporter.medianDb || reporter.distanceKm < 0)
            continue;
        // A negative bearing is drawn as 0, so the reporter keeps its dot.
        const int bearing = reporter.bearingDeg < 0 ? 0 : reporter.bearingDeg;
        // A reporter exactly at radiusKm is still drawn; only one farther out is counted as beyond
        // the rim.
        if (reporter.distanceKm > radiusKm) {
            ++beyondRim;
            continue;
        }
        // radiusKm sets the scale, so it must be the radius the background was drawn for, or the
        // dots miss their places.
        const PixelPoint at = PolarToPixel(reporter.distanceKm, bearing, side, centre, radiusKm);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(DifferenceColour(*reporter.medianDb));
        painter.drawEllipse(QPointF(at.x, at.y), DotRadiusPx, DotRadiusPx);
        ++shownDots;
    }

    // The legend: one swatch per class, B stronger at the top.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    const int left = side + PaddingPx;
    int y = PaddingPx;
    painter.setPen(Qt::black);
    painter.drawText(QRect(left, y, LegendWidthPx - 2 * PaddingPx, 40),
                     Qt::AlignLeft | Qt::TextWordWrap, tr("Median d (dB), B mot A"));
    // The heading is 40 pixels high and 4 are left free below it: with y starting at 8, the first
    // swatch is at 52 and the next at 76.
    y += 44;
    for (int k = DifferenceClassCount - 1; k >= 0; --k) {
        painter.setPen(QPen(QColor(90, 90, 90), 1.0));
        painter.setBrush(DifferenceClassColour(k));
        painter.drawRect(left, y, LegendSwatchPx, LegendSwatchPx);
        const double middle = DifferenceClassMiddleDb(k);
        // Only a positive middle needs its sign added: 6 becomes "+6", 0 stays bare, and the
        // locale writes the minus itself.
        const QString value
            = (middle > 0 ? QStringLiteral("+") : QString()) + norwegian.toString(middle, 'f', 0);
        // The two end classes are open, so their labels say "and more" and "and less"; the rest
        // show the middle alone.
        const QString label = k == DifferenceClassCount - 1 ? tr("%1 og mer").arg(value)
            : k == 0                                        ? tr("%1 og mindre").arg(value)
                                                            : value;
        painter.setPen(Qt::black);
        painter.drawText(QRect(left + LegendSwatchPx + 6, y, LegendWidthPx, LegendSwatchPx),
                         Qt::AlignVCenter | Qt::AlignLeft, label);
        y += LegendSwatchPx + 2;
    }
    y += PaddingPx;
    painter.drawText(QRect(left, y, LegendWidthPx - 2 * PaddingPx, 80),
                     Qt::AlignLeft | Qt::TextWordWrap, tr("Blå: B sterkere\nRød: B svakere"));

    QStringList notes;
    if (!note.isEmpty())
        notes << note;
    if (beyondRim > 0)
        notes << tr("%n mottaker(e) utenfor kartet", nullptr, beyondRim);
    if (!notes.isEmpty()) {
        const QString text = notes.join(QLatin1Char('\n'));
        // The text is measured first with the wrapping it is drawn with, since the box below is
        // placed by its height: more lines make it grow upwards from the lower edge.
        const QRect box = painter.fontMetrics().boundingRect(
            QRect(0, 0, side - 2 * PaddingPx, side), Qt::TextWordWrap, text);
        const QRect placed(PaddingPx, side - PaddingPx - box.height(), box.width(), box.height());
        // The backing reaches a little beyond the text and is slightly see-through, so the map
        // still shows faintly under it.
        painter.fillRect(placed.adjusted(-3, -2, 3, 2), QColor(255, 255, 255, 220));
        painter.drawText(placed, Qt::TextWordWrap, text);
    }
    painter.end();
    update();
}

void ComparisonMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // The picture keeps its shape and sits in the top left corner; what is left of the widget to
    // the right or below shows the window colour filled in above.
    const QSize fitted = drawn.size().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), fitted), drawn);
}
