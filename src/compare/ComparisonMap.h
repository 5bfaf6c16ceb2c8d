// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window's map: the azimuthal map around A's locator with one dot per paired
// reporter, coloured by the median of its differences (DifferenceColours.h), and the scale's
// legend beside it. The map is drawn at the main map's size onto the background picture the
// window is handed, and shown scaled to the room there is.
#pragma once

#include "analysis/SignalComparison.h"

#include <vector>

#include <QImage>
#include <QString>
#include <QWidget>

class ComparisonMap : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonMap(QWidget* parent = nullptr);

    /// Replaces the map: the background (null: white), the map radius (km), a note for its
    /// corner (empty: none) and the reporters, of which those with a pair are drawn.
    void setMap(QImage background, double radiusKm, QString note,
                const std::vector<ReporterComparison>& reporters);

    /// The map with its legend as shown, at full size.
    [[nodiscard]] const QImage& image() const { return drawn; }
    /// The dots drawn and those beyond the map's rim.
    [[nodiscard]] int dotsDrawn() const { return shownDots; }
    [[nodiscard]] int dotsBeyondRim() const { return beyondRim; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage drawn;
    int shownDots = 0;
    int beyondRim = 0;
};
