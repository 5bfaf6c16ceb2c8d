#include "u_frmStat.h"

#include "ReporterTableModel.h"

#include <algorithm>
#include <utility>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>

namespace {

constexpr double FullCircleDeg = 360.0;
// Each sector's bar leaves this share of the sector free, so neighbouring bars stand apart.
constexpr double SectorGapShare = 0.15;
// Points along each bar's outer arc: the chart joins points with straight lines.
constexpr int ArcPointsPerBar = 12;
constexpr double HoursPerDayAxis = 24.0;

// One colour per distance band, near to far.
const QColor BandColours[DistanceBandCount]
    = {QColor(0x4d, 0xaf, 0x4a), QColor(0x37, 0x7e, 0xb8), QColor(0x98, 0x4e, 0xa3),
       QColor(0xff, 0x7f, 0x00), QColor(0xe4, 0x1a, 0x1c)};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

} // namespace

TfrmStat::TfrmStat(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
    ui.setupUi(this);
    reporterModel = new ReporterTableModel(this);
    ui.tblReporters->setModel(reporterModel);
    ui.tblReporters->verticalHeader()->hide();
    ui.tblReporters->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui.tblReporters->sortByColumn(ReporterTableModel::Spots, Qt::DescendingOrder);

    connect(ui.tblReporters, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { tblReportersDblClick(index.row()); });
    setLines({});
}

TfrmStat::~TfrmStat() = default;

void TfrmStat::setHandOver(HandOver newHandOver) {
    handOver = std::move(newHandOver);
}

void TfrmStat::setLines(std::vector<std::string> newLines) {
    lines = std::move(newLines);
    stats = ComputeSpotStatistics(lines);
    ui.lblSummary->setText(SummaryText(stats));
    reporterModel->setReporters(stats.reporters);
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
    handOver(lines.at(reporterModel->reporterAt(row).bestLine));
}

QString TfrmStat::SummaryText(const SpotStatistics& s) {
    const QString none = QStringLiteral("\u2013");
    QString text = tr("Spot: %1   Mottakere: %2").arg(s.spots).arg(s.reporters.size());
    text += tr("   Lengste avstand: %1")
                .arg(s.longest
                         ? tr("%1 km (%2)").arg(s.longest->value).arg(fromUtf8(s.longest->reporter))
                         : none);
    text += tr("   Beste SNR: %1")
                .arg(s.bestSnr
                         ? tr("%1 dB (%2)").arg(s.bestSnr->value).arg(fromUtf8(s.bestSnr->reporter))
                         : none);
    if (s.skippedLines == 1)
        text += tr("   1 linje kunne ikke leses");
    else if (s.skippedLines > 1)
        text += tr("   %1 linjer kunne ikke leses").arg(s.skippedLines);
    return text;
}

void TfrmStat::drawRose() {
    auto* chart = freshChart<QPolarChart>(ui.chartRose);
    chart->setTitle(tr("Spot etter retning og avstand"));

    // Angles run clockwise from north at the top, as on the map.
    auto* angular = new QCategoryAxis;
    angular->setRange(0.0, FullCircleDeg);
    angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int sector = 1; sector < CompassSectorCount; ++sector)
        angular->append(fromUtf8(CompassSectorNames[static_cast<std::size_t>(sector)]),
                        sector * CompassSectorWidthDeg);
    angular->append(fromUtf8(CompassSectorNames[0]), FullCircleDeg);
    chart->addAxis(angular, QPolarChart::PolarOrientationAngular);

    int tallest = 0;
    for (const auto& sector : stats.sectorBands) {
        int sum = 0;
        for (const int count : sector)
            sum += count;
        tallest = std::max(tallest, sum);
    }
    auto* radial = new QValueAxis;
    radial->setRange(0, std::max(tallest, 1));
    radial->applyNiceNumbers();
    radial->setLabelFormat(QStringLiteral("%d"));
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
        area->setName(fromUtf8(DistanceBandNames[static_cast<std::size_t>(band)]));
        area->setColor(BandColours[band]);
        area->setBorderColor(BandColours[band].darker(130));
        chart->addSeries(area);
        area->attachAxis(angular);
        area->attachAxis(radial);
        below = top;
    }

    QStringList notes;
    if (stats.ownLocatorSpots > 0)
        notes << tr("%1 spot ved egen lokator (uten retning)").arg(stats.ownLocatorSpots);
    if (stats.spotsWithoutDistance > 0)
        notes << tr("%1 spot uten avstand").arg(stats.spotsWithoutDistance);
    ui.lblRoseNote->setText(notes.join(QStringLiteral("   ")));
    ui.lblRoseNote->setVisible(!notes.isEmpty());
}

void TfrmStat::drawHours() {
    auto* chart = freshChart<QChart>(ui.chartHours);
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
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(hours);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, std::max(most, 1));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(tr("Spot"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

void TfrmStat::drawTimeOfDay() {
    auto* chart = freshChart<QChart>(ui.chartTimeOfDay);
    chart->setTitle(tr("SNR og avstand over døgnet (UTC)"));

    auto* snr = new QScatterSeries;
    snr->setName(tr("SNR (dB)"));
    snr->setMarkerSize(7.0);
    snr->setColor(BandColours[1]);
    snr->setBorderColor(BandColours[1]);
    for (const TimeOfDayPoint& point : stats.snrByTime)
        snr->append(point.hours, point.value);
    auto* distance = new QScatterSeries;
    distance->setName(tr("Avstand (km)"));
    distance->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    distance->setMarkerSize(6.0);
    distance->setColor(BandColours[4]);
    distance->setBorderColor(BandColours[4]);
    for (const TimeOfDayPoint& point : stats.distanceByTime)
        distance->append(point.hours, point.value);
    chart->addSeries(snr);
    chart->addSeries(distance);

    auto* x = new QValueAxis;
    x->setRange(0.0, HoursPerDayAxis);
    x->setTickCount(13);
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
    snrAxis->setRange(snrLow, snrHigh);
    snrAxis->applyNiceNumbers();
    snrAxis->setLabelFormat(QStringLiteral("%d"));
    snrAxis->setTitleText(tr("SNR (dB)"));
    chart->addAxis(snrAxis, Qt::AlignLeft);
    snr->attachAxis(snrAxis);

    const auto [distanceLow, distanceHigh] = range(stats.distanceByTime, 0, 1000);
    auto* distanceAxis = new QValueAxis;
    distanceAxis->setRange(distanceLow, distanceHigh);
    distanceAxis->applyNiceNumbers();
    distanceAxis->setLabelFormat(QStringLiteral("%d"));
    distanceAxis->setTitleText(tr("Avstand (km)"));
    chart->addAxis(distanceAxis, Qt::AlignRight);
    distance->attachAxis(distanceAxis);
}
