// The statistics window: it follows the analysis list, its reporter table sorts, and a
// double-click on a reporter hands that reporter's best spot to the calculator.
#include "AppTestSupport.h"

#include "LineListView.h"
#include "ReporterTableModel.h"
#include "u_frmKalk.h"
#include "u_frmStat.h"

#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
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

namespace {

// QX1 is heard three times, its best SNR twice (lines 2 and 4); QX2 twice, QX3 once.
const std::vector<std::string> DayLines = {
    "2022-05-10 00:10;QX1;IO91WM;-10;37;1156;221", "2022-05-10 00:50;QX2;KP20LE;-12;30;785;82",
    "2022-05-10 01:05;QX1;IO91WN;-5;33;1160;222",  "2022-05-10 02:00;QX3;FN42LI;-20;37;5619;289",
    "2022-05-10 13:30;QX1;IO91WO;-5;37;1170;223",  "2022-05-10 13:45;QX2;KP20LF;-20;37;790;83",
};

class StatisticsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        calculator = new TfrmKalk(&window);
        window.setCalculator(calculator);
        list = window.findChild<LineListView*>("SynEdit3");
    }

    TfrmStat* openStatistics() {
        QTest::mouseClick(window.findChild<QPushButton*>("Button5"), Qt::LeftButton);
        TfrmStat* stat = window.statisticsWindow();
        EXPECT_NE(stat, nullptr);
        return stat;
    }

    static QString summary(const TfrmStat* stat) {
        return stat->findChild<QLabel*>("lblSummary")->text();
    }

    static QStringList column(const TfrmStat* stat, int column) {
        const QAbstractItemModel* model = stat->findChild<QTableView*>("tblReporters")->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    TfrmKalk* calculator = nullptr;
    LineListView* list = nullptr;
};

TEST_F(StatisticsWindowTest, ButtonSitsInTheFreeSpaceOfTheSecondRow) {
    window.show();
    auto* button = window.findChild<QPushButton*>("Button5");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Statistikk"));
    EXPECT_EQ(button->geometry(), QRect(360, 72, 94, 31));
    EXPECT_TRUE(button->isVisible());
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
    cursor.movePosition(QTextCursor::End);
    list->setTextCursor(cursor);
    for (const char* typed : {"not a spot", "2022-05-10 14:00;QX4;JO65HP;-3;37;480;170",
                              "2022-05-10 14:02;QX4;JO65HP;x;37;480;170"}) {
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClicks(list, QString::fromUtf8(typed));
    }
    RunPendingEvents();
    EXPECT_EQ(stat->statistics().spots, 7);
    EXPECT_EQ(stat->statistics().skippedLines, 2);
    EXPECT_EQ(stat->statistics().reporters.size(), 4u);
    EXPECT_TRUE(summary(stat).contains(QStringLiteral("2 linjer kunne ikke leses")))
        << summary(stat).toStdString();
    EXPECT_TRUE(summary(stat).contains(QStringLiteral("Beste SNR: -3 dB (QX4)")))
        << summary(stat).toStdString();

    // While hidden it is not redrawn; shown again it has caught up.
    stat->close();
    list->setLines({DayLines[0]});
    openStatistics();
    EXPECT_EQ(stat->statistics().spots, 1);
    EXPECT_FALSE(summary(stat).contains(QStringLiteral("kunne ikke leses")));
}

TEST_F(StatisticsWindowTest, RecomputedAfterHentLogg) {
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->statistics().spots, 0);
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage(GeneratedRows(40))));
    window.setServerBaseAddress(server.baseAddress());
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    RunPendingEvents();
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_EQ(stat->statistics().spots, 40);
    EXPECT_EQ(stat->statistics().skippedLines, 0);
    EXPECT_TRUE(summary(stat).startsWith(QStringLiteral("Spot: 40   Mottakere: 40")))
        << summary(stat).toStdString();
}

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
    list->setLines({"2022-05-10 12:22;<b>QX1</b>;IO91WM;-21;37;1156;221"});
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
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
    const QStringList first = {"QX1", "IO91WN", "3", "-5", "-10", "1160", "222"};
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_EQ(model->index(0, c).data().toString(), first[c]) << c;
}

TEST_F(StatisticsWindowTest, SelectionFollowsItsReporterWhenSorted) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    auto* table = stat->findChild<QTableView*>("tblReporters");
    table->selectRow(2); // QX3
    table->sortByColumn(ReporterTableModel::Callsign, Qt::DescendingOrder);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(table->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("QX3"));
}

TEST_F(StatisticsWindowTest, DoubleClickHandsTheBestSpotOver) {
    list->setLines(DayLines);
    TfrmStat* stat = openStatistics();
    ASSERT_NE(stat, nullptr);
    stat->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2); // "Mottakere"
    auto* table = stat->findChild<QTableView*>("tblReporters");
    ASSERT_TRUE(table->isVisible());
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
        calculator->hide();
        table->scrollTo(table->model()->index(c.row, 0));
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
    auto* compass = qobject_cast<QCategoryAxis*>(angular[0]);
    ASSERT_NE(compass, nullptr);
    // Norwegian points of the compass: Ø for øst.
    EXPECT_EQ(compass->categoriesLabels().constFirst(), QStringLiteral("NNØ"));
    EXPECT_EQ(compass->endValue(QStringLiteral("Ø")), 90.0); // clockwise from north
    EXPECT_EQ(compass->endValue(QStringLiteral("N")), 360.0);

    const QStringList bands
        = {"0–1000 km", "1000–3000 km", "3000–6000 km", "6000–10000 km", "over 10000 km"};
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
        double from = 360.0, to = 0.0;
        for (qsizetype i = 0; i < top.size(); ++i) {
            if (top[i].y() > bottom[i].y()) {
                from = std::min(from, top[i].x());
                to = std::max(to, top[i].x());
                EXPECT_EQ(top[i].y() - bottom[i].y(), 1.0);
            }
        }
        if (band == 0) { // E: 78.75° to 101.25°
            EXPECT_GE(from, 78.75);
            EXPECT_LE(to, 101.25);
            EXPECT_LT(from, 90.0);
            EXPECT_GT(to, 90.0);
        } else if (band == 2) { // WNW: 281.25° to 303.75°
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
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(perHour->at(hour), hour == 13 ? 2.0 : 0.0) << hour;

    auto* day = stat->findChild<QChartView*>("chartTimeOfDay")->chart();
    ASSERT_EQ(day->series().size(), 2);
    const QList<QPointF> snr = qobject_cast<QScatterSeries*>(day->series()[0])->points();
    EXPECT_EQ(snr, (QList<QPointF>{{13.0, -3.0}, {13.0 + 20.0 / 60.0, -20.0}}));
    const QList<QPointF> distance = qobject_cast<QScatterSeries*>(day->series()[1])->points();
    EXPECT_EQ(distance, (QList<QPointF>{{13.0, 500.0}, {13.0 + 20.0 / 60.0, 5619.0}}));
}

TEST_F(StatisticsWindowTest, FailingHandOverIsReportedAsFromTheList) {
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
    EXPECT_EQ(calculator->findChild<QSpinBox*>("SpinEdit1")->value(), -21);
}

} // namespace
