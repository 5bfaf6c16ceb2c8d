// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/u_frmCompare.h"

#include "stats/u_frmStat.h"

#include "compare/DifferenceColours.h"
#include "compare/ReporterComparisonModel.h"

#include "analysis/ComparisonCsv.h"
#include "analysis/SpotStatistics.h"
#include "map/AzimuthalProjection.h"
#include "retrieval/SpotQuery.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include <QCategoryAxis>
#include <QChart>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPolarChart>
#include <QSaveFile>
#include <QScatterSeries>
#include <QThread>
#include <QValueAxis>

namespace {

// The angular axis runs from 0 to this value; sector 0, at the start of the circle, gets its label
// here at the end.
constexpr double FullCircleDeg = 360.0;
// Points along the zero ring of the direction chart: the chart joins points with lines.
constexpr int ZeroRingPoints = 72;
// The least half span of a difference axis (dB), so that a few tenths do not fill it.
constexpr double LeastHalfSpanDb = 4.0;
// Partly transparent, so that places where many pairs coincide look darker than single ones.
const QColor PairColour(120, 120, 120, 110);
const QColor IntervalColour(60, 60, 60);
const QColor ZeroLineColour(0, 0, 0);

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A chart with nothing of its own yet; the view owns it.
template <typename Chart> Chart* freshChart(QChartView* view) {
    auto* chart = new Chart;
    // Without animation a chart is complete as soon as it is drawn, so currentTabImage() cannot
    // grab it halfway through a movement.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    view->setRenderHint(QPainter::Antialiasing);
    view->setChart(chart); // deletes the chart shown before
    return chart;
}

// The half span of a difference axis centred on 0 that holds every value, in whole steps.
double halfSpanDb(const std::vector<double>& values, double& stepDb) {
    // Starting from the least span also covers an empty list, which gives -4 to +4 dB in steps of
    // 2.
    double largest = LeastHalfSpanDb;
    for (const double value : values)
        largest = std::max(largest, std::abs(value));
    // The step grows with the span to keep the labels few. A largest value of 7.3 gives step 2 and
    // half span 8, 8.5 gives step 5 and 10, and 23 gives step 10 and 30. Since the half span is a
    // multiple of the step, 0 and both ends fall on ticks.
    stepDb = largest <= 8.0 ? 2.0 : largest <= 20.0 ? 5.0 : 10.0;
    return std::ceil(largest / stepDb) * stepDb;
}

// The order matters: a series can be attached only once it belongs to the chart, and to axes that
// have been added to that chart already. The chart takes ownership of the series.
void addSeries(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// The series has no owner until it is passed to addSeries(), so each result must be handed on to a
// chart.
QLineSeries* line(const QPointF& from, const QPointF& to, const QPen& pen) {
    auto* series = new QLineSeries;
    series->append(from);
    series->append(to);
    series->setPen(pen);
    return series;
}

// A scatter series of one point, since a series has one colour and each median needs its own. The
// black border keeps the light grey of the middle class visible.
QScatterSeries* medianMark(const QPointF& at, double medianDb) {
    auto* mark = new QScatterSeries;
    mark->append(at);
    mark->setMarkerSize(13.0);
    mark->setColor(DifferenceColour(medianDb));
    mark->setBorderColor(Qt::black);
    return mark;
}

// One group of a chart against distance or time: its span on the x axis, its median and
// interval.
struct GroupMark {
    // The x values are in the unit of the chart's axis: km in drawDistance(), hours in
    // drawHours().
    double fromX = 0.0;
    double toX = 0.0;
    double medianDb = 0.0;
    // Empty when the group has a median but no interval; the whisker is then left out.
    std::optional<MedianInterval> ci95;
};

// The pairs as points, each group's median as a line over its span with a mark and the
// interval's whisker at its middle, the zero line.
void drawGroupChart(QChart* chart, const std::vector<QPointF>& pairs,
                    const std::vector<GroupMark>& groups, QValueAxis* x, const QString& pairsName,
                    const QString& mediansName) {
    // The difference axis must hold every pair and both ends of every interval, so all are
    // gathered before the range is set.
    std::vector<double> values;
    for (const QPointF& pair : pairs)
        values.push_back(pair.y());
    for (const GroupMark& group : groups)
        if (group.ci95) {
            values.push_back(group.ci95->lowDb);
            values.push_back(group.ci95->highDb);
        }
    double stepDb = 0.0;
    const double half = halfSpanDb(values, stepDb);
    auto* y = new QValueAxis;
    y->setRange(-half, half);
    // Ticks are counted from the anchor at 0 in steps of stepDb, so the zero line has a label
    // whatever the span.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0.0);
    y->setTickInterval(stepDb);
    y->setLabelFormat(QStringLiteral("%+.0f"));
    y->setTitleText(TfrmCompare::tr("d (dB), B mot A"));
    // Both axes go in before the first series, because addSeries() attaches to them.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto* points = new QScatterSeries;
    points->setName(pairsName);
    points->setMarkerSize(5.0);
    points->setColor(PairColour);
    points->setBorderColor(PairColour);
    for (const QPointF& pair : pairs)
        points->append(pair);
    addSeries(chart, points, x, y);

    QPen zeroPen(ZeroLineColour, 1.0, Qt::DashLine);
    // The line takes its ends from the x axis, so the caller must have set that axis's range
    // before calling this function.
    QLineSeries* zero = line(QPointF(x->min(), 0.0), QPointF(x->max(), 0.0), zeroPen);
    addSeries(chart, zero, x, y);
    // The legend makes a series' marker when the series joins the chart. The marker can therefore
    // be hidden only after addSeries(); before it the list is empty and front() is invalid.
    chart->legend()->markers(zero).front()->setVisible(false);

    // Every group has its own median series, but the legend should name them once: the first one
    // drawn keeps its marker and gets the name, the others are hidden.
    bool named = false;
    for (const GroupMark& group : groups) {
        // Interval and mark stand halfway along the group's span: for the hour from 13 to 14 that
        // is 13.5.
        const double middle = (group.fromX + group.toX) / 2.0;
        QLineSeries* median = line(QPointF(group.fromX, group.medianDb),
                                   QPointF(group.toX, group.medianDb), QPen(Qt::black, 2.5));
        addSeries(chart, median, x, y);
        if (named) {
            chart->legend()->markers(median).front()->setVisible(false);
        } else {
            median->setName(mediansName);
            named = true;
        }
        if (group.ci95) {
            QLineSeries* whisker
                = line(QPointF(middle, group.ci95->lowDb), QPointF(middle, group.ci95->highDb),
                       QPen(IntervalColour, 2.0));
            addSeries(chart, whisker, x, y);
            chart->legend()->markers(whisker).front()->setVisible(false);
        }
        // Added after the median line and the whisker that it marks, and coloured by its own
        // value.
        QScatterSeries* mark = medianMark(QPointF(middle, group.medianDb), group.medianDb);
        addSeries(chart, mark, x, y);
        chart->legend()->markers(mark).front()->setVisible(false);
    }
}

// The hours and minutes of a time stamp's time of day as hours ("12:30" is 12.5); the
// pair's hour when the stamp holds no minutes.
double hoursOfStamp(const SignalPair& pair) {
    // The hour is taken from the pair and only the minutes from the stamp, so a point stays within
    // the span of its hour's group.
    const std::string& stamp = pair.timeStamp;
    const std::size_t colon = stamp.rfind(':');
    // Two characters must follow the last colon. "12:30" has it at 2, and 2 + 3 does not exceed
    // the length 5, so the minutes are read. Otherwise the point goes to the middle of the hour.
    if (colon == std::string::npos || colon + 3 > stamp.size())
        return pair.hour + 0.5;
    // The characters are not checked for being digits; the clamp below keeps whatever they yield
    // from 0 to 59, and so the result below the next full hour.
    const int minutes = (stamp[colon + 1] - '0') * 10 + (stamp[colon + 2] - '0');
    return pair.hour + std::clamp(minutes, 0, 59) / 60.0;
}

} // namespace

// What the worker thread hands to the window. The thread alone writes it while running and the
// window reads it after the finished signal, so it needs no lock.
struct TfrmCompare::Outcome {
    // Stays false unless both fetching and comparing succeeded; the other results mean something
    // only when it is true.
    bool compared = false;
    FetchedComparison comparison;
    std::string locatorA;
    QString failedCallsign; // the callsign whose fetch failed, with errorText
    std::string errorText;
};

// The model must exist before showComparison() is called below, since that fills it. The services
// are stored first because showComparison() asks them for the map's picture.
TfrmCompare::TfrmCompare(CompareWindowServices windowServices, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), services(std::move(windowServices)) {
    ui.setupUi(this);
    reporterModel = new ReporterComparisonModel(this);
    ui.tblReporters->setModel(reporterModel);
    ui.tblReporters->verticalHeader()->hide();
    ui.tblReporters->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Sets the header's sort arrow along with the order; the model starts with the same column and
    // order.
    ui.tblReporters->sortByColumn(ReporterComparisonModel::Median, Qt::DescendingOrder);

    connect(ui.btnFetch, &QPushButton::clicked, this, [this] { btnFetchClick(); });
    connect(ui.edA, &QLineEdit::returnPressed, this, [this] { btnFetchClick(); });
    connect(ui.edB, &QLineEdit::returnPressed, this, [this] { btnFetchClick(); });
    connect(ui.cbPairing, &QComboBox::currentIndexChanged, this, [this] { pairingChanged(); });
    connect(ui.btnSavePairs, &QPushButton::clicked, this, [this] { btnSavePairsClick(); });
    connect(ui.btnSaveSummary, &QPushButton::clicked, this, [this] { btnSaveSummaryClick(); });
    connect(ui.btnSaveChart, &QPushButton::clicked, this, [this] { btnSaveChartClick(); });

    // Connecting sends no signal for the choice already made, so the fields are brought into line
    // with it by hand.
    pairingChanged();
    // An empty comparison gives every chart its axes and the map its background before the first
    // fetch. It must not count as a result: shown is cleared, and the lines after that replace the
    // summary, hide the notes and disable the two CSV buttons, all of which showComparison() has
    // just set.
    showComparison(FetchedComparison{}, std::string(), MapRadiusKm);
    shown.reset();
    ui.lblSummary->setText(tr("Skriv inn A og B og trykk «Hent begge»."));
    ui.lblNotes->hide();
    ui.btnSavePairs->setEnabled(false);
    ui.btnSaveSummary->setEnabled(false);
}

// The worker is a child of the window, and Qt aborts the program when a running QThread is
// destroyed. Closing can therefore take as long as the fetch still needs.
TfrmCompare::~TfrmCompare() {
    // The fetch holds no part of the window; it is waited for so that its thread ends here.
    if (worker)
        worker->wait();
}

void TfrmCompare::showWithSender(const QString& sender) {
    ui.edA->setText(sender);
    // Centred on the main window the first time only; afterwards the window stays where the user
    // left it. A top-level window is not placed relative to its parent, so the parent's geometry
    // is used directly.
    if (!placed && parentWidget()) {
        QRect frame = rect();
        frame.moveCenter(parentWidget()->geometry().center());
        move(frame.topLeft());
        placed = true;
    }
    show();
    // show() alone does not bring forward a window that is already open behind another.
    raise();
    activateWindow();
}

// The first choice compares two callsigns. The others compare one callsign's transmissions with
// each other, split by minute, so B's field has no use. No selection (-1) counts as the first
// choice, here and in btnFetchClick().
void TfrmCompare::pairingChanged() {
    const bool alternate = ui.cbPairing->currentIndex() > 0;
    ui.edB->setEnabled(!alternate);
    ui.lblB->setEnabled(!alternate);
    ui.btnFetch->setText(alternate ? tr("Hent") : tr("Hent begge"));
}

// Checks the input and copies the settings in the window's thread, fetches and compares in a
// worker thread, and shows the result or the failure back in the window's thread.
void TfrmCompare::btnFetchClick() {
    // The button is disabled during a fetch, but Enter in either callsign field comes here too;
    // this test keeps a second worker from replacing the first.
    if (worker)
        return;
    // The pairings follow the order of the entries in the box, so changing that order means
    // changing these numbers.
    const SignalPairing pairing = ui.cbPairing->currentIndex() == 1
        ? SignalPairing::AlternateAInMinutesZeroFourEight
        : ui.cbPairing->currentIndex() == 2 ? SignalPairing::AlternateAInMinutesTwoSixTen
                                            : SignalPairing::Simultaneous;
    const QString callsignA = ui.edA->text().trimmed();
    const QString callsignB = ui.edB->text().trimmed();
    // B is required for the simultaneous pairing alone; with an alternate one, text left in its
    // field is ignored.
    if (callsignA.isEmpty() || (pairing == SignalPairing::Simultaneous && callsignB.isEmpty())) {
        services.showFetchFailure(this,
                                  pairing == SignalPairing::Simultaneous
                                      ? tr("Skriv inn kallesignalene til A og B.")
                                      : tr("Skriv inn kallesignalet til A."));
        return;
    }
    // The settings are asked for at each fetch, so a change in them takes effect next time.
    // Without a source the defaults of CompareQuestion apply.
    const CompareQuestion question = questionSource ? questionSource() : CompareQuestion{};
    SignalQuestion asked;
    asked.source = question.source;
    std::string errorText;
    // An address that cannot be prepared is reported here, before any thread is started.
    if (!PrepareServerBaseAddress(question.baseAddress, asked.baseAddress, errorText)) {
        services.showFetchFailure(this, fromUtf8(errorText));
        return;
    }
    asked.question.bandPosition = question.bandPosition;
    asked.question.limitPosition = question.limitPosition;
    asked.question.dateText = question.dateText;

    // Both lambdas below hold a share, so the outcome lives until the later of them is gone, even
    // if the window closes first.
    auto outcome = std::make_shared<Outcome>();
    const HttpFetchOptions fetchOptions = question.fetchOptions;
    // Everything is captured by value and nothing of the window is touched: widgets belong to the
    // window's thread, and the user may edit the fields meanwhile.
    worker = QThread::create([asked, pairing, fetchOptions, outcome, callsignA, callsignB] {
        // The callsign being fetched, named in a failure's message.
        try {
            FetchedSignal a;
            FetchedSignal b;
            // Set before the fetch rather than on failure, so that an exception thrown by the
            // fetch is also reported with its callsign.
            outcome->failedCallsign = callsignA;
            if (!FetchSignal(asked, callsignA.toStdString(), fetchOptions, a, outcome->errorText))
                return;
            // With an alternate pairing b stays empty and the comparison gets both signals from a.
            if (pairing == SignalPairing::Simultaneous) {
                outcome->failedCallsign = callsignB;
                if (!FetchSignal(asked, callsignB.toStdString(), fetchOptions, b,
                                 outcome->errorText))
                    return;
            }
            // A failure from here on concerns the comparison, not one callsign, so the message
            // will name none.
            outcome->failedCallsign.clear();
            outcome->comparison = CompareFetchedSignals(asked, a, b, pairing);
            outcome->locatorA = a.locator;
            // Set last: an exception in the comparison leaves it false and the outcome is treated
            // as failed.
            outcome->compared = true;
        } catch (const std::exception& error) {
            // An exception leaving the thread's function would end the program, so it is turned
            // into a message.
            outcome->errorText = error.what();
        }
    });
    worker->setParent(this);
    // A radius of 0 or less is replaced by the standard one.
    const double mapRadiusKm = question.mapRadiusKm > 0 ? question.mapRadiusKm : MapRadiusKm;
    // With the window as context the lambda runs in the window's thread, where it may use the
    // widgets. It is connected before start(), so even a fetch that ends at once is noticed.
    connect(worker, &QThread::finished, this,
            [this, outcome, mapRadiusKm, callsignA, callsignB, pairing, question] {
                // Deletion is put off because this code is answering the thread's own signal.
                // Clearing the pointer lets the next fetch begin and tells the destructor that
                // there is nothing to wait for.
                worker->deleteLater();
                worker = nullptr;
                ui.btnFetch->setEnabled(true);
                // After a failure the former comparison stays on display and can still be saved;
                // just the progress text is removed.
                if (!outcome->compared) {
                    ui.lblNotes->hide();
                    const QString text = fromUtf8(outcome->errorText);
                    services.showFetchFailure(
                        this,
                        outcome->failedCallsign.isEmpty()
                            ? text
                            : tr("Spot for %1: %2").arg(outcome->failedCallsign, text));
                    return;
                }
                // Noted on success only and from the values of the click, so the file names fit
                // the comparison shown even when the fields have been edited since.
                shownA = callsignA;
                shownB = pairing == SignalPairing::Simultaneous ? callsignB : QString();
                shownDate = question.dateText;
                showComparison(outcome->comparison, outcome->locatorA, mapRadiusKm);
            });
    ui.btnFetch->setEnabled(false);
    // The notes' label doubles as progress text; showComparison() overwrites it and a failure
    // hides it.
    ui.lblNotes->setText(tr("Henter …"));
    ui.lblNotes->show();
    worker->start();
}

// Keeps a copy for the CSV files and then refreshes every part of the window from the same result,
// so that tables, charts and map agree.
void TfrmCompare::showComparison(const FetchedComparison& compared, const std::string& locatorA,
                                 double mapRadiusKm) {
    shown = compared;
    const ComparisonResult& result = compared.result;
    ui.lblSummary->setText(SummaryText(result));

    QStringList notes;
    // The note tells why the time was narrowed: an answer reached its limit, or the source returns
    // the newest spots. Without a common span there are no times to insert, so another text is
    // used.
    if (compared.commonSpanOnly) {
        if (result.commonSpan)
            notes << (compared.cutAtLimit
                          ? tr("Ett av svarene fra wspr.live nådde grensen; sammenligningen "
                               "dekker bare tiden begge svarene spenner over, fra %1 til %2.")
                          : tr("Spørresiden gir de nyeste spottene; sammenligningen dekker bare "
                               "tiden begge svarene spenner over, fra %1 til %2."))
                         .arg(fromUtf8(result.commonSpan->firstTimeStamp),
                              fromUtf8(result.commonSpan->lastTimeStamp));
        else
            notes << tr("Svarene overlapper ikke i tid; sammenligningen dekker ingen spot.");
    }
    if (compared.unreadSpots > 0)
        notes << tr("%n spot uten klokkeslett eller hel effekt er utelatt.", nullptr,
                    compared.unreadSpots);
    if (result.offSlotSpots > 0)
        notes << tr("%n spot på odde minutter, i ingen av signalenes vinduer, er utelatt.", nullptr,
                    result.offSlotSpots);
    // Duplicates of both signals share one note: 2 for A and 1 for B are reported as 3.
    const int duplicates = result.duplicateSpotsA + result.duplicateSpotsB;
    if (duplicates > 0)
        notes << tr("%n gjentatt rapport i samme vindu er telt én gang, med høyeste SNR.", nullptr,
                    duplicates);
    ui.lblNotes->setText(notes.join(QLatin1Char(' ')));
    ui.lblNotes->setVisible(!notes.isEmpty());

    reporterModel->setReporters(result.reporters);
    drawSectors(result);
    drawDistance(result);
    drawHours(result);
    QString note;
    QImage background;
    // Without the service the background stays null, which the map shows as white. The radius
    // given here must also go to setMap(), or the dots would not fit the picture.
    if (services.mapPicture)
        background = services.mapPicture(fromUtf8(locatorA), mapRadiusKm, note);
    ui.mapCompare->setMap(std::move(background), mapRadiusKm, note, result.reporters);
    // Enabled for a comparison without pairs as well, since shown is set in either case.
    ui.btnSavePairs->setEnabled(true);
    ui.btnSaveSummary->setEnabled(true);
}

// The locale is fixed, so 2.5 is written "2,5" whatever the system's language.
QString TfrmCompare::decibelText(double valueDb) {
    return QLocale(QLocale::NorwegianBokmal, QLocale::Norway).toString(valueDb, 'f', 1);
}

QString TfrmCompare::SummaryText(const ComparisonResult& result) {
    const ComparisonGroup& all = result.all;
    if (all.pairs == 0 || !all.medianDb)
        return tr("Ingen par: A og B ble ikke hørt av samme mottaker i samme vindu.");
    const double median = *all.medianDb;
    // "svakere" reads the interval as B's shortfall, so it is turned round with the sign.
    const double shown = std::abs(median);
    if (all.ci95) {
        // Turning the sign also swaps the ends. A median of -3 with the interval -5 to -1 reads as
        // 3 dB weaker, 1 to 5. An interval across zero keeps a negative end: -3 to +0.5 becomes
        // -0.5 to 3.
        const double low = median < 0 ? -all.ci95->highDb : all.ci95->lowDb;
        const double high = median < 0 ? -all.ci95->lowDb : all.ci95->highDb;
        const QString text = median > 0
            ? tr("B er %1 dB sterkere enn A (95 %: %2 til %3 dB) · %4 par fra %n mottakere · "
                 "bare A: %5 · bare B: %6",
                 nullptr, all.reporters)
            : median < 0 ? tr("B er %1 dB svakere enn A (95 %: %2 til %3 dB) · %4 par fra %n "
                              "mottakere · bare A: %5 · bare B: %6",
                              nullptr, all.reporters)
                         : tr("B er like sterk som A, %1 dB (95 %: %2 til %3 dB) · %4 par fra "
                              "%n mottakere · bare A: %5 · bare B: %6",
                              nullptr, all.reporters);
        // tr() has already put in %n. The first call fills %1 to %3 together; each later one fills
        // the lowest number left, so the calls must follow the order pairs, only A, only B.
        return text.arg(decibelText(shown), decibelText(low), decibelText(high))
            .arg(all.pairs)
            .arg(all.onlyA)
            .arg(all.onlyB);
    }
    // Without an interval its two places are gone from the texts, so the pairs are %2 here and not
    // %4.
    const QString text = median > 0
        ? tr("B er %1 dB sterkere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4",
             nullptr, all.reporters)
        : median < 0
        ? tr("B er %1 dB svakere enn A · %2 par fra %n mottakere · bare A: %3 · bare B: %4",
             nullptr, all.reporters)
        : tr("B er like sterk som A, %1 dB · %2 par fra %n mottakere · bare A: %3 · bare B: %4",
             nullptr, all.reporters);
    return text.arg(decibelText(shown)).arg(all.pairs).arg(all.onlyA).arg(all.onlyB);
}

void TfrmCompare::drawSectors(const ComparisonResult& result) {
    auto* chart = freshChart<QPolarChart>(ui.chartSectors);
    chart->setTitle(tr("Median d etter retning fra A (dB, B mot A; strek: 95 %-intervall)"));
    chart->legend()->hide();

    auto* angular = new QCategoryAxis;
    angular->setRange(0.0, FullCircleDeg);
    angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A category must end at a higher value than the one before it. The loop therefore starts at
    // sector 1, and sector 0 is added last at 360 degrees, the same direction as 0.
    for (int sector = 1; sector < CompassSectorCount; ++sector)
        angular->append(TfrmStat::compassName(sector), sector * CompassSectorWidthDeg);
    angular->append(TfrmStat::compassName(0), FullCircleDeg);
    chart->addAxis(angular, QPolarChart::PolarOrientationAngular);

    // Single pairs are not drawn in this chart, so they do not count towards the scale either and
    // a stray pair cannot flatten the medians.
    std::vector<double> values;
    for (const ComparisonGroup& sector : result.sectors) {
        if (sector.medianDb)
            values.push_back(*sector.medianDb);
        if (sector.ci95) {
            values.push_back(sector.ci95->lowDb);
            values.push_back(sector.ci95->highDb);
        }
    }
    double stepDb = 0.0;
    const double half = halfSpanDb(values, stepDb);
    auto* radial = new QValueAxis;
    // The centre is -half, the rim +half; the ring of 0 dB is drawn bold.
    radial->setRange(-half, half);
    // One tick per step and one more for the end: a half span of 8 in steps of 2 gives 9 ticks,
    // the fifth at 0 dB.
    radial->setTickCount(static_cast<int>(std::lround(2 * half / stepDb)) + 1);
    radial->setMinorTickCount(0);
    radial->setLabelFormat(QStringLiteral("%+.0f"));
    chart->addAxis(radial, QPolarChart::PolarOrientationRadial);

    auto* zero = new QLineSeries;
    // The last index is included so that the ring closes: 73 points, 5 degrees apart, from 0 to
    // 360.
    for (int i = 0; i <= ZeroRingPoints; ++i)
        zero->append(FullCircleDeg * i / ZeroRingPoints, 0.0);
    zero->setPen(QPen(ZeroLineColour, 1.5));
    addSeries(chart, zero, angular, radial);

    for (int sector = 0; sector < CompassSectorCount; ++sector) {
        const ComparisonGroup& group = result.sectors[static_cast<std::size_t>(sector)];
        // A sector without a median is left empty; a mark at 0 dB would claim equal signals.
        if (!group.medianDb)
            continue;
        // A sector is drawn at its number times the width, where its name stands on the axis.
        const double angle = sector * CompassSectorWidthDeg;
        if (group.ci95)
            addSeries(chart,
                      line(QPointF(angle, group.ci95->lowDb), QPointF(angle, group.ci95->highDb),
                           QPen(IntervalColour, 3.0, Qt::SolidLine, Qt::RoundCap)),
                      angular, radial);
        addSeries(chart, medianMark(QPointF(angle, *group.medianDb), *group.medianDb), angular,
                  radial);
    }
}

void TfrmCompare::drawDistance(const ComparisonResult& result) {
    auto* chart = freshChart<QChart>(ui.chartDistance);
    chart->setTitle(tr("d mot avstand fra A"));
    // Starting from the last band's bound gives the axis room for all bands even when every pair
    // is near.
    double farthest = DistanceBandUpperKm.back();
    std::vector<QPointF> pairs;
    // Pairs with an unknown, negative distance have no place on this axis and are left out of the
    // points.
    for (const SignalPair& pair : result.pairs)
        if (pair.distanceKm >= 0) {
            pairs.emplace_back(pair.distanceKm, pair.differenceDb);
            farthest = std::max(farthest, static_cast<double>(pair.distanceKm));
        }
    // Rounded up to whole thousands plus one more, so that the open last band has a width to be
    // drawn over. If the farthest is 12340 km, the axis ends at 14000.
    const double rightKm = std::ceil(farthest / 1000.0) * 1000.0 + 1000.0;
    std::vector<GroupMark> groups;
    for (int band = 0; band < DistanceBandCount; ++band) {
        const ComparisonGroup& group = result.bands[static_cast<std::size_t>(band)];
        if (!group.medianDb)
            continue;
        // A band begins where the one before it ends, the first at 0; the last has no drawn bound
        // of its own and reaches to the edge of the chart.
        const double from
            = band == 0 ? 0.0 : DistanceBandUpperKm[static_cast<std::size_t>(band - 1)];
        const double to = band == DistanceBandCount - 1
            ? rightKm
            : DistanceBandUpperKm[static_cast<std::size_t>(band)];
        groups.push_back({from, to, *group.medianDb, group.ci95});
    }
    auto* x = new QValueAxis;
    x->setRange(0.0, rightKm);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0.0);
    // A long axis gets wider steps so that the labels fit: 14000 km has 7 steps of 2000, 12000 km
    // has 12 of 1000.
    x->setTickInterval(rightKm > 12000.0 ? 2000.0 : 1000.0);
    x->setLabelFormat(QStringLiteral("%.0f"));
    x->setTitleText(tr("Avstand fra A (km)"));
    drawGroupChart(chart, pairs, groups, x, tr("Par"), tr("Median per avstandsbånd"));
}

void TfrmCompare::drawHours(const ComparisonResult& result) {
    auto* chart = freshChart<QChart>(ui.chartHours);
    chart->setTitle(tr("d over døgnet (UTC)"));
    std::vector<QPointF> pairs;
    for (const SignalPair& pair : result.pairs)
        pairs.emplace_back(hoursOfStamp(pair), pair.differenceDb);
    std::vector<GroupMark> groups;
    // Each hour with a median covers its whole hour on the axis, so hour 23 goes from 23 to 24,
    // where the axis ends.
    for (int hour = 0; hour < HoursPerDay; ++hour) {
        const ComparisonGroup& group = result.hours[static_cast<std::size_t>(hour)];
        if (group.medianDb)
            groups.push_back({static_cast<double>(hour), hour + 1.0, *group.medianDb, group.ci95});
    }
    auto* x = new QValueAxis;
    x->setRange(0.0, HoursPerDay);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0.0);
    x->setTickInterval(2.0);
    x->setLabelFormat(QStringLiteral("%02.0f"));
    x->setTitleText(tr("Klokkeslett (UTC)"));
    drawGroupChart(chart, pairs, groups, x, tr("Par"), tr("Median per time"));
}

// Built from what is shown and not from the fields. B is missing for an alternate pairing and the
// date when none was given, each together with its hyphen. The callers add the part and the file
// type.
QString TfrmCompare::fileStem() const {
    QString stem = QStringLiteral("vindrosk-sammenlign-")
        + QString::fromStdString(FileNamePart(shownA.toStdString()));
    if (!shownB.isEmpty())
        stem += QLatin1Char('-') + QString::fromStdString(FileNamePart(shownB.toStdString()));
    if (!shownDate.empty())
        stem += QLatin1Char('-') + fromUtf8(shownDate);
    return stem;
}

// Serves both CSV buttons. An empty path means that no file was chosen, which is not reported as a
// failure.
void TfrmCompare::saveText(const QString& caption, const QString& suggested,
                           const std::string& text) {
    const QString path = services.saveFileName(this, caption, suggested, tr("CSV-filer (*.csv)"),
                                               QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // Written under a temporary name and renamed when complete, as the main window's list.
    QSaveFile file(path);
    QString reason;
    // Opened without text mode, so line ends are written just as the text has them. A short write
    // or a failed commit counts as failure; the file that was there before is then left as it was.
    // The reason is read before cancelWriting().
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(text.data(), static_cast<qint64>(text.size()))
                   != static_cast<qint64>(text.size())
               || !file.commit()) {
        reason = file.errorString();
        file.cancelWriting();
    }
    if (!reason.isEmpty())
        services.showSaveFailure(this, tr("Kunne ikke lagre \"%1\": %2").arg(path, reason));
}

// Does nothing until a comparison has been shown; the same holds for the summary below.
void TfrmCompare::btnSavePairsClick() {
    if (shown)
        saveText(tr("Lagre par som CSV"), fileStem() + QStringLiteral("-par.csv"),
                 ComparisonPairsText(shown->result));
}

void TfrmCompare::btnSaveSummaryClick() {
    if (shown)
        saveText(tr("Lagre sammendrag som CSV"), fileStem() + QStringLiteral("-sammendrag.csv"),
                 ComparisonTableText(shown->result));
}

// The map is returned at its full drawn size, independent of the window. The other tabs are
// grabbed as they look at their present size, so table rows scrolled out of view are not in the
// picture.
QImage TfrmCompare::currentTabImage() const {
    const QWidget* page = ui.tabs->currentWidget();
    if (page == ui.tsMap)
        return ui.mapCompare->image();
    if (page == ui.tsSectors)
        return ui.chartSectors->grab().toImage();
    if (page == ui.tsDistance)
        return ui.chartDistance->grab().toImage();
    if (page == ui.tsHours)
        return ui.chartHours->grab().toImage();
    return ui.tblReporters->grab().toImage();
}

void TfrmCompare::btnSaveChartClick() {
    // These name parts follow the order of the tabs, while currentTabImage() goes by the page
    // itself; moving a tab means moving its name here.
    static const char* const Parts[] = {"retning", "avstand", "time", "mottakere", "kart"};
    // The clamp keeps the index inside the five names, also when no tab is selected (-1).
    const int tab = std::clamp(ui.tabs->currentIndex(), 0, 4);
    // Taken before the file dialog opens, so the picture is the one on display at the click.
    const QImage image = currentTabImage();
    const QString path = services.saveFileName(
        this, tr("Lagre som PNG"),
        fileStem() + QLatin1Char('-') + QLatin1String(Parts[tab]) + QStringLiteral(".png"),
        tr("PNG-bilder (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (!image.save(&file, "PNG") || !file.commit()) {
        // Writing the PNG can fail without any error in the file itself, which would then have no
        // useful text to give; a general one is used instead.
        reason = file.error() != QFileDevice::NoError ? file.errorString() : tr("skrivefeil");
        file.cancelWriting();
    }
    if (!reason.isEmpty())
        services.showSaveFailure(this, tr("Kunne ikke lagre \"%1\": %2").arg(path, reason));
}
