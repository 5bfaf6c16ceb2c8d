// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/u_frmStat.h"
#include "ui_u_frmStat.h"

#include "stats/AxisTicks.h"
#include "stats/ReporterTableModel.h"
#include "stats/TimeOfDayDensity.h"
#include "stats/TimeOfDayDensityItem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>

namespace {

constexpr double FullCircleDeg = 360.0;
// Each sector's bar leaves this share of the sector free, so neighbouring bars stand apart.
constexpr double SectorGapShare = 0.15;
// Points along each bar's outer arc: the chart joins points with straight lines.
constexpr int ArcPointsPerBar = 12;
// The time axis: a tick every two hours.
constexpr AxisTicks HourTicks{0, 2, 13};
// Beyond the outer ticks of the time-of-day chart, a margin of this share of the span between
// them, so that a point on a tick at the end is drawn whole.
constexpr double AxisMarginShare = 0.04;
// The bars' and areas' outline, in their own colour (px).
constexpr double OutlineWidthPx = 1.0;
// The ring labels of the rose: drawn above the bars on a light ground, right of the north line.
constexpr double RingLabelOffsetPx = 3.0;
const QColor RingLabelGround(255, 255, 255, 200);
// Above the chart's own items: grid, axes, series and legend.
constexpr double RingLabelZ = 100.0;

// One colour per distance band, near to far.
const QColor BandColours[DistanceBandCount]
    = {QColor(0x4d, 0xaf, 0x4a), QColor(0x37, 0x7e, 0xb8), QColor(0x98, 0x4e, 0xa3),
       QColor(0xff, 0x7f, 0x00), QColor(0xe4, 0x1a, 0x1c)};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whole-number ticks on a value axis, with margin (a share of the ticks' span) below the
// first tick and above the last.
void setTicks(QValueAxis* axis, const AxisTicks& ticks, double lowMarginShare,
              double highMarginShare) {
    const double span = ticks.last() - ticks.first;
    axis->setRange(ticks.first - lowMarginShare * span, ticks.last() + highMarginShare * span);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(ticks.first);
    axis->setTickInterval(ticks.step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
}

QPen outline(const QColor& colour) {
    QPen pen(colour);
    pen.setWidthF(OutlineWidthPx);
    return pen;
}

// A chart with nothing of its own yet; the view owns it.
template <typename Chart> Chart* freshChart(QChartView* view) {
    auto* chart = new Chart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    view->setRenderHint(QPainter::Antialiasing);
    view->setChart(chart); // deletes the chart shown before
    return chart;
}

// The points of the time-of-day chart: up to MostScatterPoints one marker each; beyond, where
// the scatter series' item per point takes seconds to lay out and the markers would cover the
// chart as one block, the points counted by cell and shaded (TimeOfDayDensityItem), and the
// series stays empty, for the legend and the axes.
constexpr std::size_t MostScatterPoints = 2000;
// The rows of the distance's shading: this many to a step of the distance axis's ticks. The
// SNR's rows are whole dB, as the SNR is.
constexpr int DistanceRowsPerTick = 20;

QScatterSeries* timeOfDaySeries(const std::vector<TimeOfDayPoint>& points, const QColor& colour,
                                double markerSize, QScatterSeries::MarkerShape shape) {
    auto* scatter = new QScatterSeries;
    scatter->setMarkerShape(shape);
    scatter->setMarkerSize(markerSize);
    scatter->setColor(colour);
    scatter->setBorderColor(colour);
    if (points.size() <= MostScatterPoints) {
        for (const TimeOfDayPoint& point : points)
            scatter->append(point.hours, point.value);
    }
    return scatter;
}

// The shading of a series' points above MostScatterPoints, once the series has its axes.
void shadeTimeOfDay(QChart* chart, QXYSeries* series, const std::vector<TimeOfDayPoint>& points,
                    const AxisTicks& ticks, std::int32_t valueStep) {
    if (points.size() <= MostScatterPoints)
        return;
    auto* shading = new TimeOfDayDensityItem(
        chart, series, CountTimeOfDayDensity(points, ticks.first, ticks.last(), valueStep),
        series->color());
    shading->setData(0, TfrmStat::TimeOfDayShadingKey);
    QObject::connect(chart, &QChart::plotAreaChanged, chart,
                     [shading] { shading->plotAreaChanged(); });
}

// The line along a stack of bars at the given heights (one per sector), from 0° round to
// 360°: up at each bar's first edge, along its arc, down at its second edge. Sector 0 is
// centred on 0°, so its bar is drawn in two halves, at the start and at the end.
QLineSeries* roseOutline(const std::array<int, CompassSectorCount>& heights, QObject* owner) {
    auto* line = new QLineSeries(owner);
    const double halfBar = CompassSectorWidthDeg * (1.0 - SectorGapShare) / 2.0;
    const auto arc = [&](double from, double to, int height) {
        line->append(from, 0);
        for (int i = 0; i <= ArcPointsPerBar; ++i)
            line->append(from + (to - from) * i / ArcPointsPerBar, height);
        line->append(to, 0);
    };
    arc(0.0, halfBar, heights[0]);
    for (int sector = 1; sector < CompassSectorCount; ++sector) {
        const double centre = sector * CompassSectorWidthDeg;
        arc(centre - halfBar, centre + halfBar, heights[static_cast<std::size_t>(sector)]);
    }
    arc(FullCircleDeg - halfBar, FullCircleDeg, heights[0]);
    return line;
}

// The rose's ring labels, one per ring but the centre, in the radial axis's font, above the
// bars; they follow the plot area when the chart is laid out anew.
void addRingLabels(QPolarChart* chart, const QValueAxis* radial, const AxisTicks& rings) {
    std::vector<std::pair<QGraphicsRectItem*, int>> labels;
    for (int ring = 1; ring < rings.count; ++ring) {
        const int value = rings.first + ring * rings.step;
        auto* ground = new QGraphicsRectItem(chart); // the chart owns it
        ground->setBrush(RingLabelGround);
        ground->setPen(Qt::NoPen);
        ground->setZValue(RingLabelZ);
        ground->setData(0, TfrmStat::RingLabelKey);
        auto* text = new QGraphicsSimpleTextItem(QString::number(value), ground);
        text->setFont(radial->labelsFont());
        text->setBrush(radial->labelsBrush());
        ground->setRect(text->boundingRect());
        labels.emplace_back(ground, value);
    }
    const auto place = [chart, labels] {
        for (const auto& [ground, value] : labels) {
            const QPointF ring = chart->mapToPosition(QPointF(0.0, value));
            ground->setPos(ring.x() + RingLabelOffsetPx, ring.y() - ground->rect().height() / 2);
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
    place();
}

} // namespace

TfrmStat::TfrmStat(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), ui(std::make_unique<Ui::frmStat>()) {
    ui->setupUi(this);
    reporterModel = new ReporterTableModel(this);
    ui->tblReporters->setModel(reporterModel);
    ui->tblReporters->verticalHeader()->hide();
    // Every column as wide as its head and its cells at least, the room to spare shared out.
    ui->tblReporters->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->tblReporters->viewport()->installEventFilter(this);
    ui->tblReporters->sortByColumn(ReporterTableModel::Spots, Qt::DescendingOrder);

    connect(ui->tblReporters, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { tblReportersDblClick(index.row()); });
    setLines(std::vector<std::string>());
}

TfrmStat::~TfrmStat() = default;

void TfrmStat::setHandOver(HandOver newHandOver) {
    handOver = std::move(newHandOver);
}

void TfrmStat::setSide(SpotSide side) {
    linesSide = side;
}

void TfrmStat::setLines(std::vector<std::string> newLines) {
    setLines(std::make_shared<const std::vector<std::string>>(std::move(newLines)));
}

void TfrmStat::setLines(std::shared_ptr<const std::vector<std::string>> newLines) {
    lines = std::move(newLines);
    stats = ComputeSpotStatisticsOnThreads(*lines, SpotStatisticsSlices(lines->size()));
    ui->lblSummary->setText(SummaryText(stats, linesSide));
    ui->PageControl1->setTabText(ui->PageControl1->indexOf(ui->tsMottakere),
                                 linesSide == SpotSide::Receiver ? tr("Sendere") : tr("Mottakere"));
    reporterModel->setReporters(stats.reporters);
    fitColumns();
    drawRose();
    drawHours();
    drawTimeOfDay();
}

void TfrmStat::showInFront() {
    if (!placed && parentWidget()) {
        QRect frame = rect();
        frame.moveCenter(parentWidget()->geometry().center());
        move(frame.topLeft());
        placed = true;
    }
    show();
    raise();
    activateWindow();
}

void TfrmStat::tblReportersDblClick(int row) {
    if (!handOver || row < 0 || row >= reporterModel->rowCount())
        return;
    handOver(lines->at(reporterModel->reporterAt(row).bestLine));
}

bool TfrmStat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->tblReporters->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void TfrmStat::fitColumns() {
    QHeaderView* header = ui->tblReporters->horizontalHeader();
    // The widest cell, through the view's public face (the table hides it).
    const QAbstractItemView* cells = ui->tblReporters;
    const int columns = reporterModel->columnCount();
    std::vector<int> widths;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        widths.push_back(
            std::max(header->sectionSizeHint(column), cells->sizeHintForColumn(column)));
        total += widths.back();
    }
    // Beyond the room there is, the table scrolls sideways rather than cut a head.
    const int spare = std::max(0, ui->tblReporters->viewport()->width() - total);
    for (int column = 0; column < columns; ++column) {
        const int share = spare / columns + (column < spare % columns ? 1 : 0);
        header->resizeSection(column, widths[static_cast<std::size_t>(column)] + share);
    }
}

QString TfrmStat::compassName(int sector) {
    // Norwegian points of the compass: Ø for øst, V for vest.
    static const char* const Names[CompassSectorCount]
        = {QT_TR_NOOP("N"), QT_TR_NOOP("NNØ"), QT_TR_NOOP("NØ"), QT_TR_NOOP("ØNØ"),
           QT_TR_NOOP("Ø"), QT_TR_NOOP("ØSØ"), QT_TR_NOOP("SØ"), QT_TR_NOOP("SSØ"),
           QT_TR_NOOP("S"), QT_TR_NOOP("SSV"), QT_TR_NOOP("SV"), QT_TR_NOOP("VSV"),
           QT_TR_NOOP("V"), QT_TR_NOOP("VNV"), QT_TR_NOOP("NV"), QT_TR_NOOP("NNV")};
    return tr(Names[sector]);
}

QString TfrmStat::bandName(int band) {
    const auto upper
        = [](int index) { return DistanceBandUpperKm[static_cast<std::size_t>(index)]; };
    if (band == DistanceBandCount - 1)
        return tr("over %1 km").arg(upper(band - 1));
    return tr("%1\u2013%2 km").arg(band == 0 ? 0 : upper(band - 1)).arg(upper(band));
}

QString TfrmStat::SummaryText(const SpotStatistics& s, SpotSide side) {
    const QString none = QStringLiteral("\u2013");
    QString text = side == SpotSide::Receiver
        ? tr("Spot: %1   Sendere: %2").arg(s.spots).arg(s.reporters.size())
        : tr("Spot: %1   Mottakere: %2").arg(s.spots).arg(s.reporters.size());
    text += tr("   Lengste avstand: %1")
                .arg(s.longest
                         ? tr("%1 km (%2)").arg(s.longest->value).arg(fromUtf8(s.longest->reporter))
                         : none);
    text += tr("   Beste SNR: %1")
                .arg(s.bestSnr
                         ? tr("%1 dB (%2)").arg(s.bestSnr->value).arg(fromUtf8(s.bestSnr->reporter))
                         : none);
    if (s.skippedLines > 0)
        text += tr("   %n linje(r) kunne ikke leses", "", s.skippedLines);
    return text;
}

void TfrmStat::drawRose() {
    auto* chart = freshChart<QPolarChart>(ui->chartRose);
    chart->setTitle(tr("Spot etter retning og avstand"));

    // Angles run clockwise from north at the top, as on the map.
    auto* angular = new QCategoryAxis;
    angular->setRange(0.0, FullCircleDeg);
    angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int sector = 1; sector < CompassSectorCount; ++sector)
        angular->append(compassName(sector), sector * CompassSectorWidthDeg);
    angular->append(compassName(0), FullCircleDeg);
    chart->addAxis(angular, QPolarChart::PolarOrientationAngular);

    int tallest = 0;
    for (const auto& sector : stats.sectorBands) {
        int sum = 0;
        for (const int count : sector)
            sum += count;
        tallest = std::max(tallest, sum);
    }
    auto* radial = new QValueAxis;
    const AxisTicks rings = WholeNumberTicks(0, tallest);
    // The polar chart spaces its rings evenly over the range; it knows no tick interval.
    radial->setRange(rings.first, rings.last());
    radial->setTickCount(rings.count);
    radial->setMinorTickCount(0);
    // Qt draws the ring labels under the bars; they are drawn above them instead.
    radial->setLabelsVisible(false);
    chart->addAxis(radial, QPolarChart::PolarOrientationRadial);

    // Each band is an area between the bars' tops up to the band below and up to itself.
    std::array<int, CompassSectorCount> below{};
    for (int band = 0; band < DistanceBandCount; ++band) {
        std::array<int, CompassSectorCount> top = below;
        for (int sector = 0; sector < CompassSectorCount; ++sector)
            top[static_cast<std::size_t>(sector)]
                += stats.sectorBands[static_cast<std::size_t>(sector)]
                                    [static_cast<std::size_t>(band)];
        // The area does not own its lines: they go with it as its children.
        auto* area = new QAreaSeries;
        area->setUpperSeries(roseOutline(top, area));
        area->setLowerSeries(roseOutline(below, area));
        area->setName(bandName(band));
        area->setColor(BandColours[band]);
        area->setPen(Qt::NoPen);
        chart->addSeries(area);
        area->attachAxis(angular);
        area->attachAxis(radial);
        below = top;
    }
    addRingLabels(chart, radial, rings);

    QStringList notes;
    if (stats.ownLocatorSpots > 0)
        notes << tr("%n spot ved egen lokator (uten retning)", "", stats.ownLocatorSpots);
    if (stats.spotsWithoutDistance > 0)
        notes << tr("%n spot uten avstand", "", stats.spotsWithoutDistance);
    ui->lblRoseNote->setText(notes.join(QStringLiteral("   ")));
    ui->lblRoseNote->setVisible(!notes.isEmpty());
}

void TfrmStat::drawHours() {
    auto* chart = freshChart<QChart>(ui->chartHours);
    chart->setTitle(tr("Spot per time (UTC)"));
    chart->legend()->hide();

    auto* set = new QBarSet(tr("Spot"));
    QStringList hours;
    int most = 0;
    for (int hour = 0; hour < HoursPerDay; ++hour) {
        const int count = stats.spotsPerHour[static_cast<std::size_t>(hour)];
        *set << count;
        most = std::max(most, count);
        hours << QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    }
    set->setColor(BandColours[1]);
    set->setPen(outline(BandColours[1]));
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(hours);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    setTicks(y, WholeNumberTicks(0, most), 0.0, 0.0);
    y->setTitleText(tr("Spot"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

void TfrmStat::drawTimeOfDay() {
    auto* chart = freshChart<QChart>(ui->chartTimeOfDay);
    chart->setTitle(tr("SNR og avstand over døgnet (UTC)"));

    QXYSeries* const snr
        = timeOfDaySeries(stats.snrByTime, BandColours[1], 7.0, QScatterSeries::MarkerShapeCircle);
    snr->setName(tr("SNR (dB)"));
    QXYSeries* const distance = timeOfDaySeries(stats.distanceByTime, BandColours[4], 6.0,
                                                QScatterSeries::MarkerShapeRectangle);
    distance->setName(tr("Avstand (km)"));
    chart->addSeries(snr);
    chart->addSeries(distance);

    auto* x = new QValueAxis;
    setTicks(x, HourTicks, AxisMarginShare, AxisMarginShare);
    x->setLabelFormat(QStringLiteral("%02d"));
    x->setTitleText(tr("Klokkeslett (UTC)"));
    chart->addAxis(x, Qt::AlignBottom);
    snr->attachAxis(x);
    distance->attachAxis(x);

    const auto range = [](const std::vector<TimeOfDayPoint>& points, int low, int high) {
        for (const TimeOfDayPoint& point : points) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
        return std::pair{low, high};
    };
    const auto [snrLow, snrHigh] = range(stats.snrByTime, -30, 10);
    auto* snrAxis = new QValueAxis;
    const AxisTicks snrTicks = WholeNumberTicks(snrLow, snrHigh);
    setTicks(snrAxis, snrTicks, AxisMarginShare, AxisMarginShare);
    snrAxis->setTitleText(tr("SNR (dB)"));
    chart->addAxis(snrAxis, Qt::AlignLeft);
    snr->attachAxis(snrAxis);

    const auto [distanceLow, distanceHigh] = range(stats.distanceByTime, 0, 1000);
    auto* distanceAxis = new QValueAxis;
    const AxisTicks distanceTicks = WholeNumberTicks(distanceLow, distanceHigh);
    setTicks(distanceAxis, distanceTicks, AxisMarginShare, AxisMarginShare);
    distanceAxis->setTitleText(tr("Avstand (km)"));
    chart->addAxis(distanceAxis, Qt::AlignRight);
    distance->attachAxis(distanceAxis);

    // The distance above the SNR, as its markers lie above the SNR's.
    shadeTimeOfDay(chart, snr, stats.snrByTime, snrTicks, 1);
    shadeTimeOfDay(chart, distance, stats.distanceByTime, distanceTicks,
                   std::max(1, distanceTicks.step / DistanceRowsPerTick));
    const bool shaded
        = std::max(stats.snrByTime.size(), stats.distanceByTime.size()) > MostScatterPoints;
    ui->lblTimeOfDayNote->setText(
        shaded
            ? tr("%n spot vist som tetthet per 2 minutter (sterkere farge: flere)", "", stats.spots)
            : QString());
    ui->lblTimeOfDayNote->setVisible(shaded);
}
