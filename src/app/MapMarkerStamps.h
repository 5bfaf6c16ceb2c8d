// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered markers of the map redraw: a red ring with a white centre at a point, and the
// marker's number in black on a white box above and to the right of it.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

/// Draws the marker numbered `number` at (x, y) with QPainter: the reference drawing.
void DrawMapMarkerDirect(QImage& map, int x, int y, std::int32_t number);

/// How a marker's ring is drawn when it is not the plain red one.
struct MarkerLook {
    QColor colour{255, 0, 0}; ///< the ring's colour
    bool filled = false; ///< the ring's inside in its colour too (a spot new in this fetch)
    bool highlighted = false; ///< a black ring around it (the line chosen in the list)
};

/// Draws a marker's ring at (x, y) as the plain marker does, in the look's colour, filled
/// and highlighted as the look says.
void DrawMapMarkerRing(QPainter& painter, int x, int y, const MarkerLook& look);
/// The box of a label at its usual place for a marker at (x, y): up and to the right of it.
[[nodiscard]] QRect MapMarkerLabelBox(const QFontMetrics& metrics, const QString& label, int x,
                                      int y);
/// Draws a label in black on white into its box, as the plain marker draws its number.
void DrawMapMarkerLabel(QPainter& painter, const QRect& box, const QString& label);

/// Draws markers as DrawMapMarkerDirect does, pixel for pixel, by copying pixels: the ring is
/// drawn once into a small picture, each label once per number. A stamp is made by drawing
/// the marker directly onto two backgrounds of different colours; pixels that differ between
/// them and from both backgrounds (a blend) or a label that reaches outside its white box
/// mean the copy could differ from the direct drawing, and that part is drawn directly, as are
/// the labels of numbers above 2000, which are not kept.
class MapMarkerStamps {
public:
    /// Draws the marker into map; a map whose format is not RGB32 is drawn on directly.
    void draw(QImage& map, int x, int y, std::int32_t number);

    /// Whether a marker of this number on this map is copied from stamps, ring and label,
    /// rather than drawn with QPainter.
    [[nodiscard]] bool copiesMarker(const QImage& map, std::int32_t number);

private:
    struct Pixel {
        int dx;
        int dy;
        QRgb colour;
    };
    struct Label {
        bool direct = false; // the label is drawn with QPainter
        int left = 0; // its box relative to the marker's point
        int top = 0;
        QImage box; // the box's pixels as the direct drawing leaves them
    };

    void prepare(const QImage& map);
    const Label& label(std::int32_t number);

    bool prepared = false;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QFont font;
    bool ringDirect = false;
    std::vector<Pixel> ring;
    std::unordered_map<std::int32_t, Label> labels;
};
