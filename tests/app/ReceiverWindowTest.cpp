// SPDX-License-Identifier: GPL-3.0-or-later
// "Som mottaker" and the larger limits of "Log linjer" in the main window: the check box's
// place and focus, the limit list following "Kilde" with its fallback to "500", and the
// receiver's view on both sources (a real ClickHouse server with the fixture; the stand-in
// query page for findreporter): its lines, the QRA box, the map's locator and Statistikk's
// "Sendere".
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"
#include "stats/u_frmStat.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/SpotAnalysis.h"
#include "app/DateField.h"
#include "support/ClickHouseServer.h"
#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

namespace {

TEST(SomMottakerTest, OffBesideTheDateCoveringNothingNextInTheFocusOrder) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    BoxRecorder boxes;
    TfrmMain window;
    window.show();
    auto* box = Child<QCheckBox>(window, "cbAsReceiver");
    EXPECT_EQ(box->text(), QStringLiteral("Som mottaker"));
    EXPECT_EQ(box->geometry(), QRect(400, 53, 152, 19));
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(window.asReceiver());
    // Its text fits the box.
    EXPECT_LE(box->sizeHint().width(), box->width());
    for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != box && other->isVisible()) {
            SCOPED_TRACE(other->objectName().toStdString());
            EXPECT_FALSE(other->geometry().intersects(box->geometry()));
        }
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // After "Statistikk" and "Sammenlign".
    auto* statistikk = Child<QWidget>(window, "Button6");
    statistikk->setFocus();
    QTest::keyClick(statistikk, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box);

    // The user's choice is told (for the setting); setting it is not a choice.
    QSignalSpy chosen(&window, &TfrmMain::asReceiverChosen);
    window.setAsReceiver(true);
    EXPECT_TRUE(window.asReceiver());
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(window.asReceiver());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toBool(), false);
}

class ReceiverHentLoggTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        window.setCalculator(new TfrmKalk(&window));
        window.setWsprLiveBaseAddress(ClickHouseServer::shared().baseAddress());
        window.show();
        window.FormActivate();
    }

    void hentLogg() {
        QTest::mouseClick(Child<QPushButton>(window, "Button1"), Qt::LeftButton);
        ASSERT_TRUE(WaitForFetch(window));
    }

    void chooseSource(int item) {
        auto* source = Child<QComboBox>(window, "cbSource");
        source->setFocus();
        QTest::keyClick(source, item == 1 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(source->currentIndex(), item);
    }

    std::vector<std::string> lines(const char* view) {
        return Child<LineListView>(window, view)->lines();
    }

    QStringList limitItems() {
        auto* box = Child<QComboBox>(window, "cbLines");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

const QStringList PageLimitItems = {"25", "50", "75", "100", "150", "200", "250", "500"};

// "Log linjer" holds the query page's eight items with WSPRnet, wspr.live's larger ones after
// them; a choice the page cannot take falls back to "500", which the query then asks for.
TEST_F(ReceiverHentLoggTest, LimitItemsFollowTheSourceAndFallBackTo500) {
    EXPECT_EQ(limitItems(), PageLimitItems);
    chooseSource(1);
    const QStringList wsprLiveItems
        = PageLimitItems + QStringList{"1000", "5000", "20000", "Hele dagen"};
    EXPECT_EQ(limitItems(), wsprLiveItems);
    auto* limit = Child<QComboBox>(window, "cbLines");
    EXPECT_EQ(limit->currentText(), QStringLiteral("100"));
    limit->setCurrentIndex(limit->findText(QStringLiteral("Hele dagen")));

    const FakeSpotServer page(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    window.setServerBaseAddress(page.baseAddress());
    chooseSource(0);
    EXPECT_EQ(limitItems(), PageLimitItems);
    EXPECT_EQ(limit->currentIndex(), 7);
    EXPECT_EQ(limit->currentText(), QStringLiteral("500"));
    hentLogg();
    EXPECT_TRUE(page.lastRequest().starts_with("GET /olddb?mode=html&band=80&limit=500&"))
        << page.lastRequest();
    // A choice the page can take stays.
    limit->setCurrentIndex(1);
    chooseSource(1);
    chooseSource(0);
    EXPECT_EQ(limit->currentText(), QStringLiteral("50"));
}

// "Hele dagen" lists every spot of the day, past the query page's 500.
TEST_F(ReceiverHentLoggTest, WholeDayListsEverySpotOfTheDate) {
    chooseSource(1);
    Child<QComboBox>(window, "cbBand")->setCurrentIndex(6); // 40m
    auto* limit = Child<QComboBox>(window, "cbLines");
    limit->setCurrentIndex(limit->findText(QStringLiteral("Hele dagen")));
    hentLogg();
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_EQ(lines("SynEdit3").size(),
              FixtureSpotsAsked("QX9ZZQ", 7, "2022-05-10", "", 1000000).size());
    EXPECT_EQ(lines("SynEdit3").size(), 600u);
}

/// The receiver's line of a spot: the transmitter with its locator, from the receiver's
/// locator.
std::string receiverLine(const FixtureSpot& spot) {
    const std::string row = spot.time.substr(0, 16) + ";" + spot.sender + ";x;"
        + std::to_string(spot.snrDb) + ";x;" + spot.grid + ";+" + std::to_string(spot.powerDbm)
        + ";x;" + spot.reporter + ";" + spot.reporterGrid + ";x";
    SpotRowAnalyser analyser(SpotSide::Receiver);
    LinjeType record;
    analyser.analyse(row, record);
    return AnalysisLine(record);
}

// The receiver's view from either source: one line per spot the station heard, the QRA box
// and the map's locator the receiver's, Statistikk's reporters page "Sendere".
TEST_F(ReceiverHentLoggTest, ListsTheTransmittersHeardFromEitherSource) {
    const std::vector<FixtureSpot> heard = FixtureSpotsAsked("", 3, "2022-05-10", "QX7RPT", 100);
    ASSERT_GE(heard.size(), 10u);
    std::vector<std::string> expected;
    for (const FixtureSpot& spot : heard)
        expected.push_back(receiverLine(spot));
    // Each line names the transmitter and its locator.
    EXPECT_EQ(expected.front().substr(0, 17 + heard.front().sender.size() + 8),
              heard.front().time.substr(0, 16) + ";" + heard.front().sender + ";"
                  + heard.front().grid + ";");
    const FakeSpotServer page(FakeSpotServer::okResponse(FixtureQueryPage(heard)));
    window.setServerBaseAddress(page.baseAddress());
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX7RPT"));
    Child<QCheckBox>(window, "cbAsReceiver")->setChecked(true);
    Child<QPushButton>(window, "Button5")->click(); // Statistikk open
    TfrmStat* stats = window.statisticsWindow();
    ASSERT_NE(stats, nullptr);

    for (const int source : {0, 1}) {
        SCOPED_TRACE(source == 0 ? "WSPRnet" : "wspr.live");
        chooseSource(source);
        hentLogg();
        QApplication::processEvents(); // Statistikk follows the list
        ASSERT_TRUE(boxes.fetchFailures.empty());
        ASSERT_TRUE(boxes.errorReports.empty());
        if (source == 0) {
            EXPECT_TRUE(page.lastRequest().starts_with(
                "GET /olddb?mode=html&band=80&limit=100&findcall=&findreporter=QX7RPT&sort=date"))
                << page.lastRequest();
        }
        EXPECT_EQ(lines("SynEdit3"), expected);
        EXPECT_EQ(window.listSide(), SpotSide::Receiver);
        EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("IO91WM"));
        // The map is the receiver's: its picture is offered for the receiver's locator.
        const std::unique_ptr<QMenu> menu = window.createMapMenu();
        EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Lag kart for IO91WM"));
        auto* pages = Child<QTabWidget>(*stats, "PageControl1");
        EXPECT_EQ(pages->tabText(2), QStringLiteral("Sendere"));
        EXPECT_TRUE(
            Child<QLabel>(*stats, "lblSummary")->text().contains(QStringLiteral("Sendere: ")))
            << Child<QLabel>(*stats, "lblSummary")->text().toStdString();
        EXPECT_EQ(AnalysisCsvText(lines("SynEdit3"), window.listSide()).substr(0, 17),
                  "time;transmitter;");
    }

    // The hand-over gives the calculator the transmitter heard.
    auto* list = Child<LineListView>(window, "SynEdit3");
    QTextCursor top(list->document());
    list->setTextCursor(top);
    window.SynEdit2DblClick();
    auto* calculator = window.findChild<TfrmKalk*>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(Child<QLineEdit>(*calculator, "leSpotterCS")->text(),
              QString::fromStdString(heard.front().sender));

    // Off again: the transmitter's view as before.
    Child<QCheckBox>(window, "cbAsReceiver")->setChecked(false);
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX9ZZQ"));
    hentLogg();
    QApplication::processEvents();
    EXPECT_EQ(window.listSide(), SpotSide::Transmitter);
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("JO59JW"));
    EXPECT_EQ(Child<QTabWidget>(*stats, "PageControl1")->tabText(2), QStringLiteral("Mottakere"));
}

} // namespace
