// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's source choice "Kilde" and "Hent logg" from wspr.live (a real ClickHouse
// server with the fixture), the preparation of the base addresses, and the settings problem
// told at the first "Hent logg".
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"

#include "app/DateField.h"
#include "retrieval/PageLines.h"
#include "support/ClickHouseServer.h"
#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Drives the main window's source choice and its fetch button, then checks the three line lists,
// the map and the recorded message boxes. The first test looks at the plain window; the others
// share a fixture that hands the window a calculator and the address of a real ClickHouse server
// before activating it. Fake servers stand in for the query page, so the same spots can be fetched
// both ways and compared. Failures reach either the fetch failure box or the error report, and the
// tests check which of the two was used.
TEST(KildeTest, ListOnlyChoiceNextAfterKommunikasjon) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    BoxRecorder boxes;
    TfrmMain window;
    window.show();
    auto* source = Child<QComboBox>(window, "cbSource");
    auto* label = Child<QLabel>(window, "cbSourceLabel");
    EXPECT_EQ(label->text(), QStringLiteral("Kilde"));
    EXPECT_EQ(label->buddy(), source);
    EXPECT_EQ(label->geometry(), QRect(256, 54, 60, 20));
    EXPECT_EQ(source->geometry(), QRect(256, 74, 96, 28));
    EXPECT_TRUE(source->isVisible());
    EXPECT_FALSE(source->isEditable());
    ASSERT_EQ(source->count(), 2);
    EXPECT_EQ(source->itemText(0), QStringLiteral("WSPRnet"));
    EXPECT_EQ(source->itemText(1), QStringLiteral("wspr.live"));
    EXPECT_EQ(source->currentIndex(), 0);
    EXPECT_EQ(window.source(), SpotSource::WsprNet);
    // Neither it nor its label covers another visible control.
    for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Widgets report themselves visible once their window is shown, so the show() above is
        // needed; without it this condition would skip every neighbour and the loop would check
        // nothing.
        if (other != source && other != label && other->isVisible()) {
            SCOPED_TRACE(other->objectName().toStdString());
            EXPECT_FALSE(other->geometry().intersects(source->geometry()));
            EXPECT_FALSE(other->geometry().intersects(label->geometry()));
        }
    }
    // Tab from "Kommunikasjon" goes to it.
    window.activateWindow();
    // Keyboard focus needs an active window. Without it focusWidget() could be null and the Tab
    // check would fail for a reason that has nothing to do with the tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* kommunikasjon = Child<QWidget>(window, "Button4");
    kommunikasjon->setFocus();
    QTest::keyClick(kommunikasjon, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), source);
}

// "Hent logg" against the real ClickHouse server and against the query page.
class WsprLiveHentLoggTest : public ::testing::Test {
protected:
    // The members already exist when this runs. Picture, calculator and base address are all in
    // place before FormActivate, which comes last.
    void SetUp() override {
        WriteMapPicture();
        // Created with the window as its parent and not deleted in this class.
        window.setCalculator(new TfrmKalk(&window));
        window.setWsprLiveBaseAddress(ClickHouseServer::shared().baseAddress());
        window.FormActivate();
    }

    void hentLogg() { ClickHentLogg(window); }

    // Goes through the keyboard as a user would, so the combo box's own signals run. One Down
    // moves from entry 0 to entry 1; it therefore expects the start choice WSPRnet to be current
    // still.
    void chooseWsprLive() {
        auto* source = Child<QComboBox>(window, "cbSource");
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Down);
    }

    std::vector<std::string> lines(const char* view) {
        return Child<LineListView>(window, view)->lines();
    }

    // The state after a failed fetch: all three lists are empty, the map is the one from before
    // the fetch, and the busy cursor is gone. The caller must take mapBefore just before the
    // failing fetch.
    void expectNothingShown(const QImage& mapBefore) {
        for (const char* view : {"SynEdit1", "SynEdit2", "SynEdit3"})
            EXPECT_TRUE(lines(view).empty()) << view;
        EXPECT_EQ(window.mapBitmap(), mapBefore);
        EXPECT_FALSE(BoxRecorder::busyCursorShowing());
    }

    // Members are destroyed in reverse order, so the window goes first, while the box recorder and
    // the working directory still exist.
    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
};

// The query page's answer for the window's start values (QX9ZZQ on 80m, 100 lines), built
// from the fixture: the latest spots first.
std::string QueryPageOfTheFixture() {
    return FixtureQueryPage(FixtureSpotsAsked("QX9ZZQ", 3, "", "", 100));
}

// Fetches the same spots twice, first from the query page and then from wspr.live, and expects the
// same analysis list and the same map. The first result is the yardstick for the second.
TEST_F(WsprLiveHentLoggTest, ChoosingWsprLiveFillsTheListAndTheMapAsTheQueryPage) {
    const FakeSpotServer page(FakeSpotServer::okResponse(QueryPageOfTheFixture()));
    window.setServerBaseAddress(page.baseAddress());
    hentLogg();
    // Fatal, because everything below is compared with this first fetch.
    ASSERT_TRUE(boxes.fetchFailures.empty());
    const std::vector<std::string> pageList = lines("SynEdit3");
    const QImage pageMap = window.mapBitmap();
    // 30 lines come back although 100 are asked for, so the limit cuts nothing off in either
    // source.
    ASSERT_EQ(pageList.size(), 30u);

    std::vector<SpotSource> chosen;
    QObject::connect(&window, &TfrmMain::sourceChosen,
                     [&chosen](SpotSource source) { chosen.push_back(source); });
    chooseWsprLive();
    EXPECT_EQ(window.source(), SpotSource::WsprLive);
    // Comparing with a list of one entry also proves that the signal was sent exactly once for the
    // one key press.
    EXPECT_EQ(chosen, std::vector<SpotSource>{SpotSource::WsprLive});
    hentLogg();

    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_EQ(lines("SynEdit3"), pageList);
    EXPECT_EQ(lines("SynEdit2").size(), 30u);
    // The answer's lines as received.
    const std::vector<std::string> answer = lines("SynEdit1");
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.front(), "{");
    // The quoted line, with its leading tab and closing comma, must stand in the raw answer
    // unchanged; its 30 agrees with the length of the two other lists.
    EXPECT_NE(std::find(answer.begin(), answer.end(), "\t\"rows\": 30,"), answer.end());
    EXPECT_EQ(Child<QLineEdit>(window, "Locator2")->text(), QStringLiteral("JO59JW"));
    EXPECT_EQ(window.mapBitmap(), pageMap);
    // Two maps without any spots would be equal too. A picture of the plain map colour in the same
    // size and format rules that out.
    QImage bare(pageMap.size(), pageMap.format());
    bare.fill(PictureColour);
    EXPECT_NE(window.mapBitmap(), bare);
    // Still one request: the second fetch did not go to the query page.
    EXPECT_EQ(page.requestCount(), 1);
}

TEST_F(WsprLiveHentLoggTest, FailuresShowTheirBoxAndNothingElse) {
    window.setSource(SpotSource::WsprLive);
    // A good fetch comes first so that there is something to lose: the cases below then show that
    // the lists are emptied while the map keeps its drawing.
    hentLogg();
    ASSERT_EQ(lines("SynEdit3").size(), 30u);
    const QImage mapBefore = window.mapBitmap();
    auto* date = Child<DateField>(window, "DateTimePicker1");
    auto* sender = Child<QLineEdit>(window, "leSpottedCS");

    // Each case sets address, date and sender anew, so nothing is carried over from the case
    // before. The date limits are tried from both sides, 1969-12-31 and 9999-12-31. The sender
    // with a line end is quoted in the message with that byte written as \x0a.
    const struct {
        const char* name;
        std::string base;
        QDate date;
        QString sender;
        QString message; // its start
    } cases[] = {
        // Dates beyond ClickHouse's DateTime are not asked.
        {"LastDateOfTheCalendar", ClickHouseServer::shared().baseAddress(), QDate(9999, 12, 31),
         "QX9ZZQ",
         QStringLiteral("Cannot ask wspr.live for the date 9999-12-31: it holds times from "
                        "1970-01-01 to 2105-12-31")},
        {"DateBefore1970", ClickHouseServer::shared().baseAddress(), QDate(1969, 12, 31), "QX9ZZQ",
         QStringLiteral("Cannot ask wspr.live for the date 1969-12-31: it holds times from "
                        "1970-01-01 to 2105-12-31")},
        // A path of the server that answers "Ok." to anything.
        {"UnexpectedAnswer", ClickHouseServer::shared().baseAddress() + "/replicas_status",
         QDate(2022, 5, 10), "QX9ZZQ",
         QStringLiteral("Unexpected answer from wspr.live: the body is not JSON")},
        {"LineEndInTheSender", ClickHouseServer::shared().baseAddress(), QDate(2022, 5, 10),
         "QX9ZZQ\nOR", QStringLiteral("Cannot ask wspr.live for the sender \"QX9ZZQ\\x0aOR\"")},
        {"BaseWithAQuery", ClickHouseServer::shared().baseAddress() + "/?database=wspr",
         QDate(2022, 5, 10), "QX9ZZQ", QStringLiteral("Invalid address: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the size check counts this case's box alone. The error
        // reports are not cleared: they must stay empty through the whole loop.
        boxes.fetchFailures.clear();
        window.setWsprLiveBaseAddress(c.base);
        date->setDate(c.date);
        sender->setText(c.sender);
        hentLogg();
        ASSERT_EQ(boxes.fetchFailures.size(), 1u);
        EXPECT_TRUE(boxes.fetchFailures[0].text.startsWith(c.message))
            << boxes.fetchFailures[0].text.toStdString();
        // The box appears while the fetch still shows its busy cursor; expectNothingShown then
        // checks that the cursor is gone after the return.
        EXPECT_TRUE(boxes.fetchFailures[0].busyCursor);
        EXPECT_TRUE(boxes.errorReports.empty());
        expectNothingShown(mapBefore);
    }
}

// A refused connection takes the other way out: it lands in the error report and leaves the fetch
// failure box unused.
TEST_F(WsprLiveHentLoggTest, ServerThatIsDownReachesTheErrorReport) {
    window.setSource(SpotSource::WsprLive);
    // A port with no server behind it, so the connection attempt fails at once.
    const std::uint16_t port = FakeSpotServer::freePort();
    window.setWsprLiveBaseAddress("http://127.0.0.1:" + std::to_string(port));
    const QImage mapBefore = window.mapBitmap();
    hentLogg();
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text,
              ReportTextOf("Connect to 127.0.0.1:" + std::to_string(port) + " failed."));
    EXPECT_TRUE(boxes.fetchFailures.empty());
    expectNothingShown(mapBefore);
}

// One preparation of the base for the window and the command line: a "/" at the end is
// dropped, a query or fragment refused before anything is sent.
TEST_F(WsprLiveHentLoggTest, QueryPageBaseIsPreparedBeforeTheFetch) {
    // The page holds one default row, hence the single line expected in the analysis list of the
    // accepted cases.
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    const struct {
        const char* name;
        std::string base;
        const char* request; // the request line's start; nullptr: refused
        QString message;
    } cases[] = {
        {"TrailingSlash", server.baseAddress() + "/", "GET /olddb?mode=html&band=80&", QString()},
        {"TrailingSlashes", server.baseAddress() + "//", "GET /olddb?mode=html&band=80&",
         QString()},
        {"Query", server.baseAddress() + "/?x=1", nullptr,
         QStringLiteral("Invalid address: \"") + QString::fromStdString(server.baseAddress())
             + QStringLiteral("/?x=1\" holds a query")},
        {"Fragment", server.baseAddress() + "#f", nullptr,
         QStringLiteral("Invalid address: \"") + QString::fromStdString(server.baseAddress())
             + QStringLiteral("#f\" holds a fragment")},
        {"Empty", "", nullptr, QStringLiteral("Invalid address: the server address is empty")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.fetchFailures.clear();
        // The server's count runs on over the cases, so a refused address is judged by the count
        // staying where it was before the fetch.
        const int requestsBefore = server.requestCount();
        window.setServerBaseAddress(c.base);
        hentLogg();
        if (c.request) {
            EXPECT_TRUE(boxes.fetchFailures.empty());
            // The path must follow the host with a single slash. Dropping just one of the two
            // slashes in "TrailingSlashes" would give "GET //olddb" and fail here.
            EXPECT_TRUE(server.lastRequest().starts_with(c.request)) << server.lastRequest();
            EXPECT_EQ(lines("SynEdit3").size(), 1u);
        } else {
            ASSERT_EQ(boxes.fetchFailures.size(), 1u);
            EXPECT_TRUE(boxes.fetchFailures[0].text.startsWith(c.message))
                << boxes.fetchFailures[0].text.toStdString();
            EXPECT_EQ(server.requestCount(), requestsBefore);
            EXPECT_TRUE(lines("SynEdit1").empty());
        }
    }
}

// The problem is shown at the first fetch, which still goes through with the address set here; the
// second fetch shows no further box.
TEST_F(WsprLiveHentLoggTest, SettingsProblemIsToldOnceThenTheFetchGoesOn) {
    const FakeSpotServer server(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
    window.setServerBaseAddress(server.baseAddress());
    const QString problem = QStringLiteral("Cannot read the settings file /x/Vindrosk.conf: it is "
                                           "not in INI format; the default server is used");
    window.setSettingsProblem(problem);
    hentLogg();
    ASSERT_EQ(boxes.fetchFailures.size(), 1u);
    EXPECT_EQ(boxes.fetchFailures[0].text, problem);
    // No busy cursor, unlike the boxes of a failed fetch: this one is shown while the window is
    // not marked as busy.
    EXPECT_FALSE(boxes.fetchFailures[0].busyCursor);
    EXPECT_EQ(lines("SynEdit3").size(), 1u);
    EXPECT_EQ(server.requestCount(), 1);
    hentLogg();
    // The recorder is not cleared in between, so a size of 1 means that the second fetch added no
    // box, while the request count shows that it was sent.
    EXPECT_EQ(boxes.fetchFailures.size(), 1u);
    EXPECT_EQ(server.requestCount(), 2);
}

} // namespace
