// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/AzimuthalMapPicture.h"

#include "geo/Angles.h"
#include "geo/Locator.h"
#include "map/MapPictureTag.h"
#include "map/MapRadius.h"
#include "map/mapmaker/AzimuthalEquidistantMap.h"
#include "map/mapmaker/Bmp24.h"
#include "map/mapmaker/LandIndex.h"
#include "map/mapmaker/MapPalette.h"
#include "text/AsciiText.h"
#include "text/VindroskError.h"
#include "text/VisibleText.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t bearingMarkStepDeg = 30;
// The radius that the lengths along the rim below (ticks, label offsets, the reach margin) are
// given for, the default one; at other radii they scale with it, so that they keep their size
// in pixels.
constexpr double layoutRadiusKm = MapRadiusKm;
// At most this many distance rings, the rim included.
constexpr double mostRangeRings = 6.0;
// Ring labels sit on this bearing, just off the north mark.
constexpr double ringLabelBearingDeg = 15.0;
// Longest piece of an outline drawn as one straight line (degrees); longer edges (a few
// borders along parallels) are cut so they bend as the projection bends them.
constexpr double longestStraightPieceDeg = 0.5;
// Extra distance beyond the square's far corners within which outlines are still drawn, so
// that lines leaving the picture run on to its edge.
constexpr double reachMarginKm = 300.0;
// A straight piece of an outline longer than this on the picture (pixels) is cut in halves,
// down to pieces of longestStraightPieceDeg / 2^mostHalvings: near the antipode the projection
// stretches round the rim. A piece still longer after that jumps across the antipode, from one
// side of the rim to the other, and is not drawn. At 3000 km every piece is shorter than this.
constexpr double longestStraightPiecePx = 16.0;
constexpr int mostHalvings = 10;

// The spacing of the distance rings for a map radius: the finest of 1, 2, 2.5 and 5 times a
// power of ten that gives at most mostRangeRings rings within the radius (500 km at 3000 km,
// 1000 km at 6000 km, 2000 km at 10000 km, 5000 km for the whole earth).
double rangeRingStepKm(double radiusKm) {
    for (double decade = 1.0;; decade *= 10.0) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            if (radiusKm / (factor * decade) <= mostRangeRings)
                return factor * decade;
        }
    }
}

QColor toQColor(Rgb colour, int alpha = 255) {
    return QColor(colour.red, colour.green, colour.blue, alpha);
}

// Owns an offscreen QGuiApplication for the time of one picture when the process has none
// (the command-line tool); inside the running program it leaves the program's own alone.
class GuiForDrawing {
public:
    GuiForDrawing() {
        QCoreApplication* existing = QCoreApplication::instance();
        if (existing == nullptr) {
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else if (qobject_cast<QGuiApplication*>(existing) == nullptr) {
            throw VindroskError("The map picture needs a Qt GUI application to draw its text");
        }
    }
    GuiForDrawing(const GuiForDrawing&) = delete;
    GuiForDrawing& operator=(const GuiForDrawing&) = delete;

private:
    // QGuiApplication keeps argc and argv by reference and removes the options it reads, so
    // they live here, fresh for every instance.
    char programName[9] = "vindrosk";
    char platformOption[10] = "-platform";
    char platformName[10] = "offscreen";
    char* argv[4] = {programName, platformOption, platformName, nullptr};
    int argc = 3;
    std::unique_ptr<QGuiApplication> application;
};

class PictureRenderer {
public:
    PictureRenderer(GeoPoint centre, std::string caption, double radiusKm)
        : centre(centre),
          caption(std::move(caption)),
          radiusKm(radiusKm),
          layoutScale(radiusKm / layoutRadiusKm),
          ringStepKm(rangeRingStepKm(radiusKm)),
          pixelCentre(ComputeMapCentre(MapPictureSizePx, MapPictureSizePx)),
          projection(centre, MapPictureSizePx, pixelCentre, radiusKm),
          outlines(DecodeMapOutlines(EmbeddedMapData())),
          reachKm(std::hypot(pixelCentre.MapCentreX + 1.0, pixelCentre.MapCentreY + 1.0)
                      * projection.KmPerPixel()
                  + reachMarginKm * layoutScale),
          image(MapPictureSizePx, MapPictureSizePx, QImage::Format_RGB32) { }

    QImage render() {
        fillLandAndSea();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawOutlines(painter, outlines.borderLines, false, borderPen());
        drawOutlines(painter, outlines.landRings, true, coastlinePen());
        drawBearingMarks(painter);
        drawRangeRings(painter);
        drawCentre(painter);
        drawCorners(painter);
        painter.end();
        return image;
    }

private:
    // The pixel (i, j) of the markers covers [i, i + 1) × [j, j + 1) of the painter.
    static QPointF painterPoint(double xPx, double yPx) { return {xPx + 0.5, yPx + 0.5}; }

    QPointF polarPoint(double distanceKm, double bearingDeg) const {
        const double r = distanceKm / projection.KmPerPixel();
        const double b = DegreesToRadians(bearingDeg);
        return painterPoint(pixelCentre.MapCentreX + r * std::sin(b),
                            pixelCentre.MapCentreY - r * std::cos(b));
    }

    void fillLandAndSea() {
        const LandIndex land(outlines.landRings);
        const QRgb sea = toQColor(MapPalette::Sea).rgb();
        const QRgb ground = toQColor(MapPalette::Land).rgb();
        const QRgb space = toQColor(MapPalette::BeyondTheEarth).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Beyond the antipode's rim the inverse would wrap round the sphere and show
                // the far side a second time.
                if (!projection.IsOnEarth(x, y))
                    line[x] = space;
                else
                    line[x] = land.IsLand(projection.Inverse(x, y)) ? ground : sea;
            }
        }
    }

    static QPen coastlinePen() {
        QPen pen(toQColor(MapPalette::Coastline), 1.0);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    static QPen borderPen() {
        QPen pen(toQColor(MapPalette::Border), 0.9);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    // Natural Earth closes the rings that it cuts at the antimeridian and round the south
    // pole with edges along those lines; they are no coast.
    static bool isCutEdge(GeoPoint a, GeoPoint b) {
        constexpr double edge = 179.999;
        return (std::abs(a.lonDeg) >= edge && std::abs(b.lonDeg) >= edge)
            || (a.latDeg <= -89.99 && b.latDeg <= -89.99);
    }

    void drawOutlines(QPainter& painter, const std::vector<std::vector<GeoPoint>>& lines,
                      bool closed, const QPen& pen) const {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPolygonF run;
        auto flush = [&] {
            if (run.size() >= 2)
                painter.drawPolyline(run);
            run.clear();
        };
        for (const auto& line : lines) {
            const std::size_t edgeCount = closed ? line.size() : line.size() - 1;
            for (std::size_t i = 0; i < edgeCount; ++i) {
                const GeoPoint a = line[i];
                const GeoPoint b = line[(i + 1) % line.size()];
                if (isCutEdge(a, b)) {
                    flush();
                    continue;
                }
                // Pieces are drawn only when both ends lie within reach of the square: this
                // also drops the far side of the globe, where the projection wraps round.
                const double span = std::max(std::abs(b.latDeg - a.latDeg),
                                             std::abs(NormalisedLongitudeDeg(b.lonDeg - a.lonDeg)));
                const int pieces = std::max(1, int(std::ceil(span / longestStraightPieceDeg)));
                for (int p = 0; p < pieces; ++p) {
                    const double t0 = double(p) / pieces;
                    const double t1 = double(p + 1) / pieces;
                    const MapPosition from = projection.Forward(interpolate(a, b, t0));
                    const MapPosition to = projection.Forward(interpolate(a, b, t1));
                    if (from.distanceKm > reachKm || to.distanceKm > reachKm) {
                        flush();
                        continue;
                    }
                    if (run.isEmpty())
                        run << painterPoint(from.xPx, from.yPx);
                    addPiece(run, flush, a, b, t0, t1, from, to, 0);
                }
            }
            flush();
        }
    }

    static double pixelLength(const MapPosition& from, const MapPosition& to) {
        return std::hypot(to.xPx - from.xPx, to.yPx - from.yPx);
    }

    // Adds the piece of the edge a-b from t0 (at from, already in the run) to t1 (at to),
    // halving it where the picture stretches it; a piece that jumps across the antipode ends
    // the run and starts the next one at its far end.
    template <typename Flush>
    void addPiece(QPolygonF& run, Flush& flush, GeoPoint a, GeoPoint b, double t0, double t1,
                  const MapPosition& from, const MapPosition& to, int halvings) const {
        if (pixelLength(from, to) <= longestStraightPiecePx) {
            run << painterPoint(to.xPx, to.yPx);
            return;
        }
        if (halvings == mostHalvings) {
            flush();
            run << painterPoint(to.xPx, to.yPx);
            return;
        }
        const double tMiddle = (t0 + t1) / 2.0;
        const MapPosition middle = projection.Forward(interpolate(a, b, tMiddle));
        addPiece(run, flush, a, b, t0, tMiddle, from, middle, halvings + 1);
        addPiece(run, flush, a, b, tMiddle, t1, middle, to, halvings + 1);
    }

    // A point of the edge from a to b; the edge runs the short way round in longitude, as
    // across the antimeridian.
    static GeoPoint interpolate(GeoPoint a, GeoPoint b, double t) {
        return {a.latDeg + (b.latDeg - a.latDeg) * t,
                a.lonDeg + NormalisedLongitudeDeg(b.lonDeg - a.lonDeg) * t};
    }

    // Text with a light halo, readable on land, sea and lines alike.
    static void drawHaloText(QPainter& painter, QPointF centreOfText, const QString& text,
                             const QFont& font) {
        QPainterPath path;
        const QFontMetricsF metrics(font);
        const QRectF box = metrics.tightBoundingRect(text);
        path.addText(centreOfText - box.center(), font, text);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(toQColor(MapPalette::Halo, 210), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(MapPalette::Caption));
        painter.drawPath(path);
    }

    static QFont labelFont(int pixelSize, bool bold = false) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        return font;
    }

    // The distances of the rings: every ring step up to half a step short of the rim, then
    // the rim itself.
    std::vector<double> rangeRingsKm() const {
        std::vector<double> rings;
        for (int i = 1; i * ringStepKm <= radiusKm - ringStepKm / 2.0; ++i)
            rings.push_back(i * ringStepKm);
        rings.push_back(radiusKm);
        return rings;
    }

    void drawRangeRings(QPainter& painter) const {
        const QPointF middle = painterPoint(pixelCentre.MapCentreX, pixelCentre.MapCentreY);
        const std::vector<double> rings = rangeRingsKm();
        for (const double km : rings) {
            const bool rim = km == radiusKm;
            const double r = km / projection.KmPerPixel();
            QPen pen(toQColor(MapPalette::RangeRing, rim ? 230 : 170), rim ? 1.4 : 1.0);
            if (!rim)
                pen.setDashPattern({6.0, 3.0});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(middle, r, r);
        }
        const QFont font = labelFont(11);
        for (const double km : rings) {
            // The outermost label goes a little inside its ring, clear of the picture's edge.
            const double labelKm = km == radiusKm ? km - 90.0 * layoutScale : km;
            drawHaloText(painter, polarPoint(labelKm, ringLabelBearingDeg),
                         QString::number(std::llround(km)) + QStringLiteral(" km"), font);
        }
    }

    // Ticks round the rim every 10°, longer every 30°, and the north-south and east-west axes
    // through the centre; no other lines cross the map.
    void drawBearingMarks(QPainter& painter) const {
        QPen axis(toQColor(MapPalette::BearingMark, 120), 0.8);
        axis.setDashPattern({2.0, 3.0});
        painter.setPen(axis);
        for (int b = 0; b < 360; b += 90)
            painter.drawLine(polarPoint(ringStepKm, b), polarPoint(radiusKm, b));
        const QPen tick(toQColor(MapPalette::BearingMark, 230), 1.2);
        painter.setPen(tick);
        for (int b = 0; b < 360; b += 10) {
            const double tickKm = (b % bearingMarkStepDeg == 0 ? 110.0 : 45.0) * layoutScale;
            painter.drawLine(polarPoint(radiusKm - tickKm, b), polarPoint(radiusKm, b));
        }
        const QFont compass = labelFont(14, true);
        const QFont degrees = labelFont(11);
        for (int b = 0; b < 360; b += bearingMarkStepDeg) {
            const QPointF at = polarPoint(radiusKm - 190.0 * layoutScale, b);
            switch (b) {
            case 0:
                drawHaloText(painter, at, QStringLiteral("N"), compass);
                break;
            case 90:
                drawHaloText(painter, at, QStringLiteral("E"), compass);
                break;
            case 180:
                drawHaloText(painter, at, QStringLiteral("S"), compass);
                break;
            case 270:
                drawHaloText(painter, at, QStringLiteral("W"), compass);
                break;
            default:
                drawHaloText(painter, at, QString::number(b) + QChar(0x00B0), degrees);
            }
        }
    }

    void drawCentre(QPainter& painter) const {
        const QPointF middle = painterPoint(pixelCentre.MapCentreX, pixelCentre.MapCentreY);
        painter.setPen(QPen(toQColor(MapPalette::Caption), 1.5));
        painter.drawLine(middle - QPointF(6, 0), middle + QPointF(6, 0));
        painter.drawLine(middle - QPointF(0, 6), middle + QPointF(0, 6));
    }

    static QString degreesText(double value, char positive, char negative) {
        return QString::number(std::abs(value), 'f', 2) + QChar(0x00B0) + QChar(' ')
            + QChar(value < 0 ? negative : positive);
    }

    static void drawCornerBox(QPainter& painter, const QRectF& box) {
        painter.setPen(QPen(toQColor(MapPalette::RangeRing, 200), 1.0));
        painter.setBrush(toQColor(MapPalette::Halo, 215));
        painter.drawRoundedRect(box, 3.0, 3.0);
    }

    void drawCorners(QPainter& painter) const {
        const QFont title = labelFont(16, true);
        const QFont small = labelFont(11);
        const QString position = degreesText(centre.latDeg, 'N', 'S') + QStringLiteral("  ")
            + degreesText(centre.lonDeg, 'E', 'W');
        const QString titleText = QString::fromStdString(caption);
        const QFontMetricsF titleMetrics(title);
        const QFontMetricsF smallMetrics(small);
        const double boxWidth = std::max(titleMetrics.horizontalAdvance(titleText),
                                         smallMetrics.horizontalAdvance(position))
            + 12.0;
        const double boxHeight = titleMetrics.height() + smallMetrics.height() + 8.0;
        const QRectF topLeft(5.5, 5.5, boxWidth, boxHeight);
        drawCornerBox(painter, topLeft);
        painter.setPen(toQColor(MapPalette::Caption));
        painter.setFont(title);
        painter.drawText(QPointF(topLeft.left() + 6.0, topLeft.top() + 4.0 + titleMetrics.ascent()),
                         titleText);
        painter.setFont(small);
        painter.drawText(
            QPointF(topLeft.left() + 6.0,
                    topLeft.top() + 4.0 + titleMetrics.height() + smallMetrics.ascent()),
            position);

        const QString credit = QStringLiteral("Kartdata: Natural Earth");
        const double creditWidth = smallMetrics.horizontalAdvance(credit) + 12.0;
        const double creditHeight = smallMetrics.height() + 6.0;
        const QRectF bottomRight(image.width() - 5.5 - creditWidth,
                                 image.height() - 5.5 - creditHeight, creditWidth, creditHeight);
        drawCornerBox(painter, bottomRight);
        painter.setPen(toQColor(MapPalette::Caption));
        painter.drawText(
            QPointF(bottomRight.left() + 6.0, bottomRight.top() + 3.0 + smallMetrics.ascent()),
            credit);
    }

    GeoPoint centre;
    std::string caption;
    double radiusKm;
    double layoutScale; // radiusKm / layoutRadiusKm
    double ringStepKm;
    MapCentre pixelCentre;
    AzimuthalEquidistantMap projection;
    MapOutlines outlines;
    double reachKm;
    QImage image;
};

std::vector<unsigned char> toRgbBytes(const QImage& image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(std::size_t(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rgb.push_back(qRed(line[x]));
            rgb.push_back(qGreen(line[x]));
            rgb.push_back(qBlue(line[x]));
        }
    }
    return rgb;
}

// The rename would put a regular file in the place of whatever the name leads to: a FIFO, a
// device node, a folder or /dev/stdout would be replaced rather than written. Only a missing
// target or a regular file is written; a symlink counts as what it finally leads to, and a
// chain of symlinks that never ends there counts as neither.
void refuseSpecialTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status target = fs::status(path, error);
    const bool missing = target.type() == fs::file_type::not_found;
    const bool unresolvable = error == std::errc::too_many_symbolic_link_levels;
    if ((!missing && target.type() != fs::file_type::none && !fs::is_regular_file(target))
        || unresolvable)
        throw VindroskError("will not replace " + path + ": it is not a regular file");
}

void writeReplacing(const std::string& path, const std::vector<unsigned char>& bytes) {
    refuseSpecialTarget(path);
    const QString name = QString::fromStdString(path);
    auto failure = [&](const QString& reason) {
        return VindroskError("Unable to write the map picture " + QuotedText(path) + ": "
                             + reason.toStdString());
    };
    // QSaveFile writes into a new file beside the target (the symlink's target, for a symlink)
    // and renames it over the target only on commit(); on any failure the target stays as it
    // was and the new file is removed.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    const auto size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace

GeoPoint MapCentreOfLocator(std::string_view locator) {
    if (!IsLocator(locator))
        throw NotALocatorError(locator);
    return {LocatorToDegrees(locator, true), LocatorToDegrees(locator, false)};
}

void MakeAzimuthalMap(std::string_view locator, const std::string& path, double radiusKm) {
    // A hair of tolerance, so that a radius given as π × 6371 computed another way still
    // counts as the whole earth.
    if (!(radiusKm > 0.0 && radiusKm <= EarthMapRadiusKm * (1.0 + 1e-12))) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The map radius %g km is out of range: above 0, up to %.3f km (the whole "
                      "earth)",
                      radiusKm, EarthMapRadiusKm);
        throw VindroskError(text);
    }
    const GeoPoint centre = MapCentreOfLocator(locator);
    // Before the drawing too, so that a target that will be refused costs no picture.
    refuseSpecialTarget(path);
    const std::string caption = AsciiUpperCopy(locator);
    std::vector<unsigned char> bmp;
    {
        const GuiForDrawing gui;
        PictureRenderer renderer(centre, caption, radiusKm);
        const QImage picture = renderer.render();
        const auto tag = EncodeMapPictureTag({caption, radiusKm});
        bmp = EncodeBmp24(picture.width(), picture.height(), toRgbBytes(picture), tag);
    }
    writeReplacing(path, bmp);
}
