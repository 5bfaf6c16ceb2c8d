// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window: it follows the analysis list, its reporter table sorts, and a
// double-click on a reporter hands that reporter's best spot to the calculator.
#include "AppTestSupport.h"

#include "stats/AxisTicks.h"

#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"
#include "stats/ReporterTableModel.h"
#include "stats/TimeOfDayDensity.h"
#include "stats/TimeOfDayDensityItem.h"
#include "stats/u_frmStat.h"

#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPolarChart>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QValueAxis>

namespace {

// QX1 is heard three times, its best SNR twice (lines 2 and 4); QX2 twice, QX3 once.
const std::vector<std::string> DayLines = {
    "2022-05-10 00:10;QX1;IO91WM;-10;37;1156;221", "2022-05-10 00:50;QX2;KP20LE;-12;30;785;82",
    "2022-05-10 01:05;QX1;IO91WN;-5;33;1160;222",  "2022-05-10 02:00;QX3;FN42LI;-20;37;5619;289",
    "2022-05-10 13:30;QX1;IO91WO;-5;37;1170;223",  "2022-05-10 13:45;QX2;KP20LF;-20;37;790;83",
};

// Drives the main window as a user would: a test fills the analysis list, opens the statistics
// window with its button, and then reads labels, tables and charts by their object names. The
// calculator is connected to the main window, so a double-click in the reporter table can be
// followed to the fields it fills. The helpers read what the widgets hold at that moment; where a
// change is handled through the event loop, the test calls RunPendingEvents before it looks.
class StatisticsWindowTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the window already exists when the calculator is
    // attached and the list is looked up.
    void SetUp() override {
        WriteMapPicture();
        calculator = new TfrmKalk(&window);
        window.setCalculator(calculator);
        // Found by object name, so renaming the widget gives a null pointer here and not an error
        // when compiling.
        list = window.findChild<LineListView*>("SynEdit3");
    }

    // Clicks the button rather than creating the window directly, so first opening and reopening
    // take the user's path. An ASSERT cannot be used in a function that returns a value, hence the
    // EXPECT; callers must check for null before they use the result.
    TfrmStat* openStatistics() {
        QTest::mouseClick(window.findChild<QPushButton*>("Button5"), Qt::LeftButton);
        TfrmStat* stat = window.statisticsWindow();
        EXPECT_NE(stat, nullptr);
        return stat;
    }

    static QString summary(const TfrmStat* stat) {
        return stat->findChild<QLabel*>("lblSummary")->text();
    }

    // Reads through the model that the table view shows, so the texts come in the order the user
    // sees after a sort.
    static QStringList column(const TfrmStat* stat, int column) {
        const QAbstractItemModel* model = stat->findChild<QTableView*>("tblReporters")->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    // Members are built from the top down and destroyed in reverse: the window is made after the
    // working directory and the box recorder, and is gone before they are. Keep this order.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    TfrmKalk* calculator = nullptr;
    LineListView* list = nullptr;
};

TEST_F(StatisticsWindowTest, ButtonSitsInTheFreeSpaceOfTheSecondRow) {
    // isVisible is true only when the parents are shown too, so the window must be shown before
    // the button and its neighbours are examined.
    window.show();
    auto* button = window.findChild<QPushButton*>("Button5");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Statistikk"));
    EXPECT_EQ(button->geometry(), QRect(360, 72, 94, 31));
    EXPECT_TRUE(button->isVisible());
    // findChildren also returns nested widgets, whose geometry is relative to their own parent.
    // Only direct children of the window share the button's coordinates, so only they can be
    // compared with it.
    for (QWidget* other : window.findChildren<QWidget*>()) {
        if (other != button && other->isVisible() && other->parentWidget() == &window) {
            SCOPED_TRACE(other->objectName().toStdString());
            EXPECT_FALSE(other->geometry().intersects(button->geometry()));
        }
    }
    EXPECT_EQ(window.statisticsWindow(), nullptr); // made only when first asked for
}

TEST_F(StatisticsWindowTest, OpensNotModalAndHidesWhenClosed) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->isVisible());
    EXPECT_FALSE(stat->isModal());
    EXPECT_EQ(stat->windowTitle(), QStringLiteral("Statistikk"));
    EXPECT_EQ(stat->statistics().spots, 6);

    // Closing must hide the window and keep the object: the main window still returns the same
    // pointer, and another click shows that object again.
    EXPECT_TRUE(stat->close());
    EXPECT_FALSE(stat->isVisible());
    EXPECT_EQ(window.statisticsWindow(), stat); // hidden, not gone
    EXPECT_EQ(openStatistics(), stat);
    EXPECT_TRUE(stat->isVisible());
}

TEST_F(StatisticsWindowTest, FollowsTheEditedList) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->statistics().reporters.size(), 3u);

    // The user types two lines that do not cut into fields and one that does.
    QTextCursor cursor(list->document());
    // Typed keys go in at the caret, so it is moved to the end of the last line. The cursor is a
    // separate object and has no effect on the editor until setTextCursor.
    cursor.movePosition(QTextCursor::End);
    list->setTextCursor(cursor);
    // The first line has no fields and the last has "x" for its SNR; both count as skipped. Only
    // the middle one adds a spot: 6 + 1 = 7 spots, and QX4 is the fourth reporter.
    for (const char* typed : {"not a spot", "2022-05-10 14:00;QX4;JO65HP;-3;37;480;170",
                              "2022-05-10 14:02;QX4;JO65HP;x;37;480;170"}) {
        // The caret stands at the end of an existing line, so Return comes first to start a new
        // one.
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClicks(list, QString::fromUtf8(typed));
    }
    RunPendingEvents();
    EXPECT_EQ(stat->statistics().spots, 7);
    EXPECT_EQ(stat->statistics().skippedLines, 2);
    EXPECT_EQ(stat->statistics().reporters.size(), 4u);
    EXPECT_TRUE(summary(stat).contains(QStringLiteral("2 linjer kunne ikke leses")))
        << summary(stat).toStdString();
    // The typed -3 dB beats QX1's -5 dB, so the summary must name the new reporter.
    EXPECT_TRUE(summary(stat).contains(QStringLiteral("Beste SNR: -3 dB (QX4)")))
        << summary(stat).toStdString();

    // While hidden it is not redrawn; shown again it has caught up.
    stat->close();
    list->setLines({DayLines[0]});
    // No events are run by hand after this click, so the window must have caught up by the time it
    // is shown again.
    openStatistics();
    EXPECT_EQ(stat->statistics().spots, 1);
    EXPECT_FALSE(summary(stat).contains(QStringLiteral("kunne ikke leses")));
}

TEST_F(StatisticsWindowTest, RecomputedAfterHentLogg) {
    // Opened before the fetch on purpose: the window has to go from 0 to 40 spots while it is
    // showing.
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->statistics().spots, 0);
    // Answers the fetch locally with a page of 40 rows; the summary below expects a different
    // reporter in each.
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage(GeneratedRows(40))));
    window.setServerBaseAddress(server.baseAddress());
    ClickHentLogg(window);
    RunPendingEvents();
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_EQ(stat->statistics().spots, 40);
    EXPECT_EQ(stat->statistics().skippedLines, 0);
    EXPECT_TRUE(summary(stat).startsWith(QStringLiteral("Spot: 40   Mottakere: 40")))
        << summary(stat).toStdString();
}

// SummaryText is static and takes computed statistics, so the wording is checked without opening
// the window. A dash stands for a value that no spot supplies, and the unreadable part appears
// only when there is something to tell, with "linje" for one and "linjer" for more.
TEST_F(StatisticsWindowTest, SummaryLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        {"Empty", {}, "Spot: 0   Mottakere: 0   Lengste avstand: \u2013   Beste SNR: \u2013"},
        {"Day", DayLines,
         "Spot: 6   Mottakere: 3   Lengste avstand: 5619 km (QX3)   Beste SNR: -5 dB (QX1)"},
        {"OneUnreadable",
         {DayLines[0], "x"},
         "Spot: 1   Mottakere: 1   Lengste avstand: 1156 km (QX1)   Beste SNR: -10 dB (QX1)"
         "   1 linje kunne ikke leses"},
        {"TwoUnreadable",
         {"x", "y;z"},
         "Spot: 0   Mottakere: 0   Lengste avstand: \u2013   Beste SNR: \u2013"
         "   2 linjer kunne ikke leses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TfrmStat::SummaryText(ComputeSpotStatistics(c.lines)), QString::fromUtf8(c.text));
    }
}

TEST_F(StatisticsWindowTest, SummaryShowsCallsignsAsPlainText) {
    // A callsign is text from the list and may contain markup.
    list->setLines({"2022-05-10 12:22;<b>QX1</b>;IO91WM;-21;37;1156;221"});
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    // text() returns the same string whatever the format is, so the check below would pass for a
    // label that drew bold text. The format is what decides that the tags are shown as typed.
    EXPECT_EQ(stat->findChild<QLabel*>("lblSummary")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(summary(stat).contains(QStringLiteral("(<b>QX1</b>)")));
}

TEST_F(StatisticsWindowTest, TableSortsByEveryColumnKeepingTiesInListOrder) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    auto* table = stat->findChild<QTableView*>("tblReporters");
    ASSERT_EQ(table->model()->rowCount(), 3);
    ASSERT_EQ(table->model()->columnCount(), 7);
    // At first the most spots come first.
    EXPECT_EQ(column(stat, ReporterTableModel::Callsign), (QStringList{"QX1", "QX2", "QX3"}));

    // Distances and bearings are compared as numbers: as text, 785 would come before 5619 when
    // sorted down, and 222 before 82 when sorted up. The locator is that of the best spot, so QX1
    // sorts as IO91WN.
    const struct {
        const char* name;
        int column;
        Qt::SortOrder order;
        QStringList callsigns;
    } cases[] = {
        {"CallsignDown", ReporterTableModel::Callsign, Qt::DescendingOrder, {"QX3", "QX2", "QX1"}},
        {"LocatorUp", ReporterTableModel::Locator, Qt::AscendingOrder, {"QX3", "QX1", "QX2"}},
        {"SpotsUp", ReporterTableModel::Spots, Qt::AscendingOrder, {"QX3", "QX2", "QX1"}},
        {"BestSnrDown", ReporterTableModel::BestSnr, Qt::DescendingOrder, {"QX1", "QX2", "QX3"}},
        // QX2 and QX3 both have -20 as their worst: in list order either way.
        {"WorstSnrUp", ReporterTableModel::WorstSnr, Qt::AscendingOrder, {"QX2", "QX3", "QX1"}},
        {"WorstSnrDown", ReporterTableModel::WorstSnr, Qt::DescendingOrder, {"QX1", "QX2", "QX3"}},
        {"DistanceDown", ReporterTableModel::Distance, Qt::DescendingOrder, {"QX3", "QX1", "QX2"}},
        {"BearingUp", ReporterTableModel::Bearing, Qt::AscendingOrder, {"QX2", "QX1", "QX3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->sortByColumn(c.column, c.order);
        EXPECT_EQ(column(stat, ReporterTableModel::Callsign), c.callsigns);
    }

    // A row shows its best spot: the first of QX1's two -5 dB spots.
    table->sortByColumn(ReporterTableModel::Callsign, Qt::AscendingOrder);
    const QAbstractItemModel* model = table->model();
    // QX1 has three spots with -5 as best and -10 as worst. Locator, distance and bearing come
    // from the 01:05 line, the first with -5, and not from the 13:30 line with 1170 km.
    const QStringList first = {"QX1", "IO91WN", "3", "-5", "-10", "1160", "222"};
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_EQ(model->index(0, c).data().toString(), first[c]) << c;
}

TEST_F(StatisticsWindowTest, SelectionFollowsItsReporterWhenSorted) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    auto* table = stat->findChild<QTableView*>("tblReporters");
    // The table starts with the most spots first, so QX3 with its single spot is in row 2. Sorted
    // by callsign downwards it moves to row 0, and the current index has to move with it.
    table->selectRow(2); // QX3
    table->sortByColumn(ReporterTableModel::Callsign, Qt::DescendingOrder);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(table->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("QX3"));
}

TEST_F(StatisticsWindowTest, DoubleClickHandsTheBestSpotOver) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    // The table must be on the page in front, or its cells have no place on the screen to click.
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2); // "Mottakere"
    auto* table = stat->findChild<QTableView*>("tblReporters");
    ASSERT_TRUE(table->isVisible());
    // Fixes which reporter is in which row, since the cases below address rows by number.
    table->sortByColumn(ReporterTableModel::Callsign, Qt::AscendingOrder);
    ASSERT_EQ(column(stat, ReporterTableModel::Callsign), (QStringList{"QX1", "QX2", "QX3"}));

    const struct {
        const char* name;
        int row;
        const char* callsign;
        const char* locator;
        int snrDb;
        int powerDbm;
        const char* distance;
        const char* direction;
    } cases[] = {
        {"EarlierOfTwoEqualBest", 0, "QX1", "IO91WN", -5, 33, "1160km", "222 \u00B0"},
        {"BestOfTwo", 1, "QX2", "KP20LE", -12, 30, "785km", "82 \u00B0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden before each double-click, so that its being visible afterwards is the work of
        // this double-click and not of the one before.
        calculator->hide();
        table->scrollTo(table->model()->index(c.row, 0));
        // visualRect is in the viewport's coordinates, so the clicks below go to the viewport and
        // not to the table itself. Scrolling first makes sure that the row lies inside it.
        const QRect cell = table->visualRect(table->model()->index(c.row, 0));
        // A double-click as the window system delivers it: a click, then the second press.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(calculator->findChild<QLineEdit*>("leSpotterCS")->text(), c.callsign);
        EXPECT_EQ(calculator->findChild<QLineEdit*>("Locator1")->text(), c.locator);
        EXPECT_EQ(calculator->findChild<QSpinBox*>("SpinEdit1")->value(), c.snrDb);
        EXPECT_EQ(calculator->findChild<QSpinBox*>("SpinEdit3")->value(), c.powerDbm);
        EXPECT_EQ(calculator->findChild<QLabel*>("DistanceKM")->text(),
                  QString::fromUtf8(c.distance));
        EXPECT_EQ(calculator->findChild<QLabel*>("DistanceAngle")->text(),
                  QString::fromUtf8(c.direction));
        EXPECT_TRUE(calculator->isVisible());
    }
    EXPECT_TRUE(boxes.errorReports.empty());
}

TEST_F(StatisticsWindowTest, ChartsDrawTheStatistics) {
    // One spot due east at 500 km, two at 13 UTC.
    list->setLines({"2022-05-10 13:00;QX1;JO65HP;-3;37;500;90",
                    "2022-05-10 13:20;QX2;FN42LI;-20;37;5619;289"});
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);

    auto* rose = qobject_cast<QPolarChart*>(stat->findChild<QChartView*>("chartRose")->chart());
    ASSERT_NE(rose, nullptr);
    const auto angular = rose->axes(QPolarChart::PolarOrientationAngular);
    ASSERT_EQ(angular.size(), 1);
    // The compass is a category axis: a label belongs to the angle where its category ends. North
    // therefore stands at 360 and not at 0, and the first label is the one after north.
    auto* compass = qobject_cast<QCategoryAxis*>(angular[0]);
    ASSERT_NE(compass, nullptr);
    // Norwegian points of the compass: Ø for øst.
    EXPECT_EQ(compass->categoriesLabels().constFirst(), QStringLiteral("NNØ"));
    EXPECT_EQ(compass->endValue(QStringLiteral("Ø")), 90.0); // clockwise from north
    EXPECT_EQ(compass->endValue(QStringLiteral("N")), 360.0);

    const QStringList bands
        = {"0–1000 km", "1000–3000 km", "3000–6000 km", "6000–10000 km", "over 10000 km"};
    // There is one series for each distance band even when it has no spots, so the legend and the
    // series indexes stay the same for any list.
    ASSERT_EQ(rose->series().size(), bands.size());
    EXPECT_TRUE(rose->legend()->isVisible());
    for (int band = 0; band < bands.size(); ++band) {
        SCOPED_TRACE(band);
        auto* area = qobject_cast<QAreaSeries*>(rose->series()[band]);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->name(), bands[band]);
        // Where the band's bar stands: the angles at which its top lies above its bottom.
        const QList<QPointF> top = area->upperSeries()->points();
        const QList<QPointF> bottom = area->lowerSeries()->points();
        ASSERT_EQ(top.size(), bottom.size());
        // Starts the wrong way round, so a band without a bar leaves from at 360 and to at 0. That
        // is what the last branch tests for.
        double from = 360.0, to = 0.0;
        for (qsizetype i = 0; i < top.size(); ++i) {
            // Upper and lower line share their angles; where they coincide there is no bar. The
            // height of one is the single spot in that direction and band.
            if (top[i].y() > bottom[i].y()) {
                from = std::min(from, top[i].x());
                to = std::max(to, top[i].x());
                EXPECT_EQ(top[i].y() - bottom[i].y(), 1.0);
            }
        }
        // Each of the sixteen directions is 22.5° wide. The spot at 500 km and 90° belongs to the
        // first band, between 90 - 11.25 and 90 + 11.25.
        if (band == 0) { // E: 78.75° to 101.25°
            EXPECT_GE(from, 78.75);
            EXPECT_LE(to, 101.25);
            EXPECT_LT(from, 90.0);
            EXPECT_GT(to, 90.0);
        } else if (band == 2) { // WNW: 281.25° to 303.75°
            // 5619 km falls in the third band, 3000 to 6000 km, and 289° in the sector around
            // 292.5°.
            EXPECT_GE(from, 281.25);
            EXPECT_LE(to, 303.75);
        } else {
            EXPECT_GT(from, to) << "no bar";
        }
    }

    auto* hours = stat->findChild<QChartView*>("chartHours")->chart();
    ASSERT_EQ(hours->series().size(), 1);
    const QBarSet* perHour = qobject_cast<QBarSeries*>(hours->series()[0])->barSets().value(0);
    ASSERT_NE(perHour, nullptr);
    ASSERT_EQ(perHour->count(), 24);
    // 13:00 and 13:20 fall in the same bar, and the other 23 hours must be present with zero.
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(perHour->at(hour), hour == 13 ? 2.0 : 0.0) << hour;

    auto* day = stat->findChild<QChartView*>("chartTimeOfDay")->chart();
    ASSERT_EQ(day->series().size(), 2);
    // The first series holds SNR and the second distance, both over the time in hours: 13:20 is 13
    // + 20/60.
    const QList<QPointF> snr = qobject_cast<QScatterSeries*>(day->series()[0])->points();
    EXPECT_EQ(snr, (QList<QPointF>{{13.0, -3.0}, {13.0 + 20.0 / 60.0, -20.0}}));
    const QList<QPointF> distance = qobject_cast<QScatterSeries*>(day->series()[1])->points();
    EXPECT_EQ(distance, (QList<QPointF>{{13.0, 500.0}, {13.0 + 20.0 / 60.0, 5619.0}}));
}

TEST_F(StatisticsWindowTest, FailingHandOverIsReportedAsFromTheList) {
    // The power "lots" is no number, yet the line still gets a row in the table. The bad field
    // comes to light only when the spot is handed to the calculator.
    list->setLines({"2022-05-10 12:22;QX7RPT;IO91WM;-21;lots;1156;221"});
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    auto* table = stat->findChild<QTableView*>("tblReporters");
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    RunPendingEvents();
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"lots\" is an invalid integer."));
    // The fields before the bad one have been handed over, as from the list.
    EXPECT_EQ(calculator->findChild<QLineEdit*>("leSpotterCS")->text(), QStringLiteral("QX7RPT"));
    // The SNR was already set when the power failed: fields are filled in order, and those done
    // are not taken back.
    EXPECT_EQ(calculator->findChild<QSpinBox*>("SpinEdit1")->value(), -21);
}

// The ticks a value axis shows: from its anchor at its interval (dynamic ticks), else evenly
// over its range.
QList<double> TickValues(const QValueAxis* axis) {
    QList<double> values;
    if (axis->tickType() == QValueAxis::TicksDynamic) {
        const double step = axis->tickInterval();
        // Finds the first tick at or above the lower end. With min -0.5, anchor 0 and step 6, the
        // quotient of about -0.08 rounds up to zero, so the first tick is 0 and not -6.
        double value
            = axis->tickAnchor() + std::ceil((axis->min() - axis->tickAnchor()) / step) * step;
        // The small allowance keeps the top tick when repeated addition of the step ends a hair
        // above the maximum.
        for (; value <= axis->max() + 1e-9; value += step)
            values << value;
    } else {
        // n ticks divide the range into n - 1 equal parts. QValueAxis accepts no tick count below
        // 2, so the divisor is not zero.
        for (int i = 0; i < axis->tickCount(); ++i)
            values << axis->min() + (axis->max() - axis->min()) * i / (axis->tickCount() - 1);
    }
    return values;
}

// Filters by side because a chart can have a vertical axis on the left and another on the right.
// Anything but AlignBottom is looked up among the vertical axes, so AlignTop would find nothing.
// The result is null when no axis is on that side or when it is not a value axis.
QValueAxis* ValueAxis(QChart* chart, Qt::Alignment alignment) {
    const auto axes = chart->axes(alignment == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    for (QAbstractAxis* axis : axes)
        if (axis->alignment() == alignment)
            return qobject_cast<QValueAxis*>(axis);
    return nullptr;
}

// Every tick a whole number, the labels ("%d") all different, the largest count under the top
// tick, at most six steps.
void ExpectWholeDistinctTicks(const QValueAxis* axis, int count) {
    // An ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(axis, nullptr);
    const QList<double> ticks = TickValues(axis);
    ASSERT_GE(ticks.size(), 2);
    // Seven ticks are the limit because six steps have seven ends.
    EXPECT_LE(ticks.size(), 7);
    QStringList labels;
    for (const double tick : ticks) {
        EXPECT_EQ(tick, std::round(tick));
        // Cuts a fraction off as the "%d" label would: ticks at 0 and 0.5 would both read "0", and
        // the comparison of sizes below would catch it.
        labels << QString::asprintf("%d", static_cast<int>(tick));
    }
    labels.removeDuplicates();
    EXPECT_EQ(labels.size(), ticks.size()) << labels.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(ticks.first(), 0.0);
    EXPECT_GE(ticks.last(), count);
    EXPECT_LE(axis->max(), ticks.last() + 1e-9) << "a count axis ends at its top tick";
}

// The base fixture already derives from Test, so the parameter is added with WithParamInterface;
// TestWithParam would bring in a second Test base.
class CountAxisTicks : public StatisticsWindowTest, public ::testing::WithParamInterface<int> { };

TEST_P(CountAxisTicks, AreWholeAndDistinct) {
    const int count = GetParam();
    // All spots due east at 500 km, in the 13 UTC hour.
    std::vector<std::string> lines;
    // Minutes start again after 59, so spot 65 is at 13:05 and even 500 spots stay within one
    // hour. Same hour, direction and distance mean that one bar in each chart holds the full
    // count, and its axis has to reach that far.
    for (int i = 0; i < count; ++i)
        lines.push_back(QStringLiteral("2022-05-10 13:%1;QX%2;JO65HP;-3;37;500;90")
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .arg(i)
                            .toStdString());
    list->setLines(lines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    {
        SCOPED_TRACE("Spot per time");
        ExpectWholeDistinctTicks(
            ValueAxis(stat->findChild<QChartView*>("chartHours")->chart(), Qt::AlignLeft), count);
    }
    SCOPED_TRACE("Vindrose");
    auto* rose = qobject_cast<QPolarChart*>(stat->findChild<QChartView*>("chartRose")->chart());
    ASSERT_NE(rose, nullptr);
    // The rings are the radial axis; its ticks follow the same rules as the hour chart's count
    // axis.
    const auto radial = rose->axes(QPolarChart::PolarOrientationRadial);
    ASSERT_EQ(radial.size(), 1);
    const auto* rings = qobject_cast<QValueAxis*>(radial[0]);
    ExpectWholeDistinctTicks(rings, count);
    // The rings' own labels: one per ring but the centre.
    QStringList labels;
    // Labels are told from other scene items by the key in data slot 0. The text is read from the
    // item's first child, and the cast relies on that child being a simple text item.
    for (QGraphicsItem* item : rose->scene()->items())
        if (item->data(0) == TfrmStat::RingLabelKey)
            labels << static_cast<QGraphicsSimpleTextItem*>(item->childItems().value(0))->text();
    // The order of the scene's items is not the order of the rings, so both lists are sorted as
    // text before they are compared.
    labels.sort();
    QStringList expected;
    // Leaves out the first tick, the zero at the centre, which has no label.
    for (const double tick : TickValues(rings).mid(1))
        expected << QString::number(static_cast<int>(tick));
    expected.sort();
    EXPECT_EQ(labels, expected);
}

// 0 is among the counts because an empty list must still give an axis with two different ticks.
// 500 lands exactly on its top tick.
INSTANTIATE_TEST_SUITE_P(Counts, CountAxisTicks, ::testing::Values(0, 1, 2, 3, 5, 7, 10, 37, 500),
                         [](const auto& info) { return "Spots" + std::to_string(info.param); });

TEST(AxisTicksTest, CoverTheValuesInWholeSteps) {
    // The expected ticks are first value, step and number of ticks. For 0 to 37 that is 0, 10, 20,
    // 30, 40; for -37 to 9 the start is moved down to -40, and six ticks of 10 end at 10. A range
    // of a single value still gets two ticks.
    const struct {
        const char* name;
        int low, high;
        AxisTicks ticks;
    } cases[] = {
        {"Nothing", 0, 0, {0, 1, 2}},
        {"One", 0, 1, {0, 1, 2}},
        {"Three", 0, 3, {0, 1, 4}},
        {"Seven", 0, 7, {0, 2, 5}},
        {"ThirtySeven", 0, 37, {0, 10, 5}},
        {"FiveHundred", 0, 500, {0, 100, 6}},
        {"SnrDefault", -30, 10, {-30, 10, 5}},
        {"SnrWide", -37, 9, {-40, 10, 6}},
        {"OneNegativeValue", -3, -3, {-3, 1, 2}},
        {"Distance", 0, 17664, {0, 5000, 5}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const AxisTicks ticks = WholeNumberTicks(testCase.low, testCase.high);
        EXPECT_EQ(ticks.first, testCase.ticks.first);
        EXPECT_EQ(ticks.step, testCase.ticks.step);
        EXPECT_EQ(ticks.count, testCase.ticks.count);
        // Whatever steps are chosen, the ticks must enclose the values at both ends.
        EXPECT_LE(ticks.first, testCase.low);
        EXPECT_GE(ticks.last(), testCase.high);
    }
}

// Points at the ends of the day and of the value ranges are drawn whole: the axes reach beyond
// them by more than a marker's half.
TEST_F(StatisticsWindowTest, PointsOnTheAxisEndsAreDrawnWhole) {
    // The three lines put points at both ends of the day, of -30 to 10 dB and of 0 to 20000 km,
    // where a marker is most easily cut off.
    list->setLines({"2022-05-10 00:00;QX1;JO65HP;-30;37;0;90",
                    "2022-05-10 23:59;QX2;FN42LI;10;37;20000;289",
                    "2022-05-10 12:00;QX3;FN42LI;-7;37;5000;289"});
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    // The chart's page is brought to the front and the events are run so that the plot area has
    // its final size before it is measured.
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    RunPendingEvents();
    QChart* day = stat->findChild<QChartView*>("chartTimeOfDay")->chart();
    const QRectF plot = day->plotArea();
    // Guards the test itself: in a chart not yet laid out, the positions below would mean nothing.
    ASSERT_GT(plot.width(), 100.0);
    for (QAbstractSeries* series : day->series()) {
        auto* points = qobject_cast<QScatterSeries*>(series);
        ASSERT_NE(points, nullptr);
        const double half = points->markerSize() / 2;
        for (const QPointF& point : points->points()) {
            SCOPED_TRACE(points->name().toStdString() + " at " + std::to_string(point.x()) + ", "
                         + std::to_string(point.y()));
            // The series has to be passed along because SNR and distance have different value
            // axes: the same y lands at different heights.
            const QPointF at = day->mapToPosition(point, series);
            // The square is the marker's full extent around the point, so a point inside the area
            // with half its marker outside fails.
            EXPECT_TRUE(plot.contains(QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half))))
                << at.x() << ", " << at.y();
        }
    }
    // The margin is outside the outer ticks: the labels still run 00 to 24.
    const QValueAxis* time = ValueAxis(day, Qt::AlignBottom);
    ASSERT_NE(time, nullptr);
    EXPECT_LT(time->min(), 0.0);
    EXPECT_GT(time->max(), 24.0);
    // The ticks come from the anchor and not from the axis's lower end, which now lies below 0.
    EXPECT_EQ(TickValues(time).first(), 0.0);
    EXPECT_EQ(TickValues(time).last(), 24.0);
}

// The ring labels lie above the bars: a tall bar due north, under the labels, does not hide
// them.
TEST_F(StatisticsWindowTest, RingLabelsAreNotHiddenByBars) {
    // 37 spots at 0° make one tall bar due north. The ring ticks are then 0, 10, 20, 30 and 40,
    // and the bar reaches beneath the lower labels.
    std::vector<std::string> lines(37, "2022-05-10 13:00;QX1;JO65HP;-3;37;500;0");
    list->setLines(lines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    RunPendingEvents();
    QChart* rose = stat->findChild<QChartView*>("chartRose")->chart();
    int seen = 0;
    for (QGraphicsItem* item : rose->scene()->items()) {
        if (item->data(0) != TfrmStat::RingLabelKey)
            continue;
        ++seen;
        const QPointF centre = item->sceneBoundingRect().center();
        // Descending order puts the topmost item first. The label counts as uncovered when that
        // item is the label itself or its own child, the text.
        const QList<QGraphicsItem*> under
            = rose->scene()->items(centre, Qt::IntersectsItemShape, Qt::DescendingOrder);
        ASSERT_FALSE(under.isEmpty());
        EXPECT_TRUE(under.first() == item || under.first()->parentItem() == item)
            << "label at " << centre.x() << ", " << centre.y() << " is covered";
        EXPECT_TRUE(item->isVisible());
    }
    // Without this count the test would pass if no label had been found at all.
    EXPECT_EQ(seen, 4); // 10, 20, 30, 40
}

// The bars have no outline of another colour, and none thicker than a pixel.
TEST_F(StatisticsWindowTest, BarOutlinesAreThinAndInTheBarsColour) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    // Having no outline is allowed too; a pen that does draw must match the fill and be at most
    // one pixel wide.
    const auto thinInOwnColour = [](const QPen& pen, const QColor& fill) {
        return pen.style() == Qt::NoPen || (pen.color() == fill && pen.widthF() <= 1.0);
    };
    for (QAbstractSeries* series : stat->findChild<QChartView*>("chartRose")->chart()->series()) {
        auto* area = qobject_cast<QAreaSeries*>(series);
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(thinInOwnColour(area->pen(), area->color())) << area->name().toStdString();
    }
    const auto* bars = qobject_cast<QBarSeries*>(
        stat->findChild<QChartView*>("chartHours")->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    QBarSet* set = bars->barSets().value(0);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(thinInOwnColour(set->pen(), set->color()));
}

// Every column head is as wide as its text, the sort mark included, in a wide window and in a
// narrow one, sorted by any column.
TEST_F(StatisticsWindowTest, ColumnHeadsAreNeverCut) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    auto* table = stat->findChild<QTableView*>("tblReporters");
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // At 400 the heads may need more than the table's width, at 900 there is room left over;
    // neither may shrink a head below its text.
    for (const int width : {900, 600, 400}) {
        for (const int sorted : {ReporterTableModel::Spots, ReporterTableModel::WorstSnr}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", sorted by "
                         + std::to_string(sorted));
            stat->resize(width, 680);
            table->sortByColumn(sorted, Qt::DescendingOrder);
            RunPendingEvents();
            int total = 0;
            for (int column = 0; column < header->count(); ++column) {
                const QString text = table->model()->headerData(column, Qt::Horizontal).toString();
                SCOPED_TRACE(text.toStdString());
                EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(text));
                // The text's width alone is not enough: the size hint also counts margins and, for
                // the sorted column, the sort mark.
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
                total += header->sectionSize(column);
            }
            // Room to spare is shared out: the heads fill the table.
            EXPECT_GE(total, table->viewport()->width());
        }
    }
}

// The cells of the time-of-day shading: the nearest centre takes a point.
struct DensityCellCase {
    const char* name;
    TimeOfDayPoint point;
    // Height of a row: 1 for dB, 250 for km. The test also takes its value range from this number,
    // so another step would be tested against the distance range.
    std::int32_t valueStep;
    int column;
    int row;
};

class TimeOfDayDensityCells : public ::testing::TestWithParam<DensityCellCase> { };

TEST_P(TimeOfDayDensityCells, TakeThePointAtTheNearestCentre) {
    const DensityCellCase& c = GetParam();
    // Rows from -30 up to 10 dB, or 0 up to 20000 km.
    const std::int32_t low = c.valueStep == 1 ? -30 : 0;
    const std::int32_t high = c.valueStep == 1 ? 10 : 20000;
    // The same point is passed twice, so a count of 2 in one cell with a total of 2 shows that
    // both went to that cell and nowhere else.
    const TimeOfDayDensity density
        = CountTimeOfDayDensity({c.point, c.point}, low, high, c.valueStep);
    // A column every two minutes with a centre at both ends of the day: 24 * 30 + 1 = 721.
    EXPECT_EQ(density.columns, 721);
    // Both ends have a row here too: from -30 to 10 in steps of 1 is 41, and 20000 / 250 + 1 is
    // 81.
    EXPECT_EQ(density.rows, c.valueStep == 1 ? 41 : 81);
    EXPECT_EQ(density.most, 2);
    int total = 0;
    for (const int count : density.counts)
        total += count;
    EXPECT_EQ(total, 2);
    EXPECT_EQ(density.count(c.column, c.row), 2);
    // Columns are two minutes apart, so the nearest centre is at most one minute, 1/60 hour, away;
    // the small addition is for rounding.
    EXPECT_NEAR(density.columnHours(c.column), c.point.hours, 1.0 / 60.0 + 1e-9);
    EXPECT_LE(std::abs(density.rowValue(c.row) - c.point.value), c.valueStep / 2.0);
}

// Cells worked out by hand: 12:22 is minute 742, so column 371. 23:59 is minute 1439, half way
// between two centres, and goes up to column 720. In the same way 125 km of a 250 km step goes up
// to row 1, while 124 stays in row 0. -7 dB is 23 rows above -30.
const DensityCellCase DensityCellCases[] = {
    {"Midnight", {0.0, -30}, 1, 0, 0},
    {"LastCycle", {23.0 + 58.0 / 60.0, 10}, 1, 719, 40},
    {"OddMinuteAtTheEnd", {23.0 + 59.0 / 60.0, 0}, 1, 720, 30},
    {"Noon", {12.0, -7}, 1, 360, 23},
    {"BelowHalfAStep", {12.0 + 22.0 / 60.0, 124}, 250, 371, 0},
    {"HalfAStep", {12.0 + 22.0 / 60.0, 125}, 250, 371, 1},
    {"FarthestDistance", {6.0, 20000}, 250, 180, 80},
};

INSTANTIATE_TEST_SUITE_P(Points, TimeOfDayDensityCells, ::testing::ValuesIn(DensityCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// shadeOf takes a cell's count, the highest count of all cells and the colour. An empty cell is
// fully transparent and a single spot is faintest, unless one is also the highest count, in which
// case it is strongest.
TEST(TimeOfDayDensityShade, FaintForOneSpotAndStrongForTheMost) {
    const QColor colour(0x37, 0x7e, 0xb8);
    EXPECT_EQ(TimeOfDayDensityItem::shadeOf(0, 50, colour).alpha(), 0);
    EXPECT_EQ(TimeOfDayDensityItem::shadeOf(1, 50, colour).alpha(),
              TimeOfDayDensityItem::FaintestAlpha);
    EXPECT_EQ(TimeOfDayDensityItem::shadeOf(50, 50, colour).alpha(),
              TimeOfDayDensityItem::StrongestAlpha);
    EXPECT_EQ(TimeOfDayDensityItem::shadeOf(1, 1, colour).alpha(),
              TimeOfDayDensityItem::StrongestAlpha);
    // 7 of 50 must lie strictly between the ends, so the shade grows with the count and does not
    // just switch between two levels.
    const int middle = TimeOfDayDensityItem::shadeOf(7, 50, colour).alpha();
    EXPECT_GT(middle, TimeOfDayDensityItem::FaintestAlpha);
    EXPECT_LT(middle, TimeOfDayDensityItem::StrongestAlpha);
    // rgb() leaves the transparency out, so this checks that shading changes only the alpha and
    // not the colour.
    EXPECT_EQ(TimeOfDayDensityItem::shadeOf(7, 50, colour).rgb(), colour.rgb());
}

// A day of n spots over the whole day, every SNR from -30 to 10 dB and distances up to
// 19 980 km.
std::vector<std::string> BusyDay(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        const int minute = (i * 2) % 1440;
        char line[80];
        // The longest line these ranges give is 45 characters, well within the buffer; snprintf
        // would cut a longer one and not write past the end.
        std::snprintf(line, sizeof line, "2022-05-10 %02d:%02d;QX%d;JO65HP;%d;37;%d;%d",
                      minute / 60, minute % 60, i % 50, -30 + i % 41, (i * 37) % 19981, i % 360);
        lines.emplace_back(line);
    }
    return lines;
}

// Up to 2000 points each is a marker; one more and the time-of-day chart shades its cells
// instead, under the same axes and legend, with a note that says so.
TEST_F(StatisticsWindowTest, MoreThan2000PointsAreShadedByCell) {
    // Exactly at the limit: 2000 must still be drawn as markers.
    list->setLines(BusyDay(2000));
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    RunPendingEvents();
    auto* note = stat->findChild<QLabel*>("lblTimeOfDayNote");
    ASSERT_NE(note, nullptr);

    // Looks the shading up in the scene each time it is called, because changing the list adds or
    // removes it. An item with the key but of another type comes out as null, which is checked
    // below.
    const auto shadings = [stat] {
        std::vector<const TimeOfDayDensityItem*> found;
        for (const QGraphicsItem* item :
             stat->findChild<QChartView*>("chartTimeOfDay")->scene()->items())
            if (item->data(0) == TfrmStat::TimeOfDayShadingKey)
                found.push_back(dynamic_cast<const TimeOfDayDensityItem*>(item));
        return found;
    };
    // The visible ranges of the time axis and the two value axes, as pairs that can be compared in
    // one go; a missing axis would give 0 and 0.
    const auto ranges = [stat] {
        QChart* day = stat->findChild<QChartView*>("chartTimeOfDay")->chart();
        std::vector<std::pair<double, double>> all;
        for (const Qt::Alignment side : {Qt::AlignBottom, Qt::AlignLeft, Qt::AlignRight}) {
            const QValueAxis* axis = ValueAxis(day, side);
            all.emplace_back(axis ? axis->min() : 0.0, axis ? axis->max() : 0.0);
        }
        return all;
    };
    const auto seriesOf
        = [stat] { return stat->findChild<QChartView*>("chartTimeOfDay")->chart()->series(); };

    ASSERT_EQ(seriesOf().size(), 2);
    EXPECT_EQ(qobject_cast<QScatterSeries*>(seriesOf()[0])->count(), 2000);
    EXPECT_EQ(qobject_cast<QScatterSeries*>(seriesOf()[1])->count(), 2000);
    EXPECT_TRUE(shadings().empty());
    // isVisibleTo asks whether the note would show if the window did, so the answer does not
    // depend on the window's own state.
    EXPECT_FALSE(note->isVisibleTo(stat));
    const auto markedRanges = ranges();

    std::vector<std::string> more = BusyDay(2000);
    // A repeat of the first line takes the count over the limit without adding a new time or
    // value, so the axes have no reason to move. That is why the ranges below must be equal.
    more.push_back(more.front());
    list->setLines(more);
    RunPendingEvents();
    ASSERT_EQ(seriesOf().size(), 2);
    for (QAbstractSeries* series : seriesOf()) {
        // The two series stay in the chart without points: their names still feed the legend,
        // while the shading draws the data.
        auto* points = qobject_cast<QScatterSeries*>(series);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->count(), 0);
    }
    EXPECT_EQ(seriesOf()[0]->name(), QStringLiteral("SNR (dB)"));
    EXPECT_EQ(seriesOf()[1]->name(), QStringLiteral("Avstand (km)"));
    EXPECT_EQ(ranges(), markedRanges);
    EXPECT_TRUE(note->isVisibleTo(stat));
    EXPECT_EQ(note->text(),
              QStringLiteral("2001 spot vist som tetthet per 2 minutter (sterkere farge: flere)"));

    const auto shaded = shadings();
    // One for SNR and one for distance, as there were two sets of markers.
    ASSERT_EQ(shaded.size(), 2u);
    const QRectF plot = stat->findChild<QChartView*>("chartTimeOfDay")->chart()->plotArea();
    for (const TimeOfDayDensityItem* item : shaded) {
        ASSERT_NE(item, nullptr);
        // 00:00 to 24:00 inside the plot area's margins; every spot in a cell.
        const QRectF cells = item->cellsRect();
        EXPECT_GT(cells.left(), plot.left());
        EXPECT_LT(cells.right(), plot.right());
        int spots = 0;
        const QImage& image = item->cells();
        // Despite its name, spots counts the pixels that are not fully transparent, one for each
        // shaded cell. 2001 spots fill at most 2000 cells, because the repeated line shares its
        // cell with the original.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                spots += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        // Every line's time and value lies in a cell of its own but the repeated first line.
        EXPECT_GT(spots, 0);
        EXPECT_LE(spots, 2000);
    }

    // Back to a small day: markers again, and no note.
    list->setLines(BusyDay(3));
    // Going back must undo everything: the shading leaves the scene, the series get their points
    // again, and the note is hidden.
    RunPendingEvents();
    EXPECT_TRUE(shadings().empty());
    EXPECT_EQ(qobject_cast<QScatterSeries*>(seriesOf()[0])->count(), 3);
    EXPECT_FALSE(note->isVisibleTo(stat));
}

} // namespace
