// SPDX-License-Identifier: GPL-3.0-or-later
// "Hent logg" on its worker thread against slow and silent servers: the window answers while
// the fetch waits, shows its progress, takes no second fetch, cancels with Esc or a click on
// the note and leaves everything as it was, asks the question as it stood at the click, and
// does not wait for a fetch when it closes.
#include "AppTestSupport.h"

#include "app/DateField.h"
#include "app/FetchWorker.h"
#include "app/LineListView.h"
#include "app/MapCanvas.h"
#include "calculator/u_frmKalk.h"
#include "stats/u_frmStat.h"

#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <condition_variable>
#include <mutex>
#include <ostream>

namespace {

using std::chrono::milliseconds;

// A page of spots of two dates, sent 100 bytes every 100 ms: some three seconds in all.
std::string TwoDayPage() {
    std::vector<SpotPageRow> rows = GeneratedRows(4);
    rows[2].timeStamp = "2022-05-11 01:02";
    rows[3].timeStamp = "2022-05-11 01:04";
    return SpotPage(rows);
}

FakeSpotServer::Options Slowly(const std::string& page) {
    return {FakeSpotServer::okResponse(page), FakeSpotServer::Behaviour::AnswerSlowly, 100,
            milliseconds(100)};
}

class FetchInTheBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        window.setCalculator(new TfrmKalk(&window));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QObject::connect(&window, &TfrmMain::fetchFinished,
                         [this](const FetchOutcome& outcome) { outcomes.push_back(outcome); });
    }

    // Makes the main window the active one, not one of its own windows in front of it.
    void activateTheWindow() {
        window.windowHandle()->requestActivate();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }, 5000));
    }

    std::vector<std::string> lines(const char* view) {
        return Child<LineListView>(window, view)->lines();
    }

    // Fills the views from a page of one spot, and opens the statistics.
    void fillTheViews() {
        const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})));
        window.setServerBaseAddress(good.baseAddress());
        ClickHentLogg(window);
        ASSERT_EQ(lines("SynEdit3").size(), 1u);
        QTest::mouseClick(Child<QPushButton>(window, "Button5"), Qt::LeftButton);
        ASSERT_NE(window.statisticsWindow(), nullptr);
        outcomes.clear();
    }

    // What the user sees of the last fetch: the three views, the notes, the statistics.
    struct Shown {
        std::vector<std::string> page, rows, list;
        QStringList notes;
        int statisticsSpots = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() {
        return {lines("SynEdit1"), lines("SynEdit2"), lines("SynEdit3"), window.mapNotes(),
                window.statisticsWindow() ? window.statisticsWindow()->statistics().spots : -1};
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    std::vector<FetchOutcome> outcomes;
};

TEST_F(FetchInTheBackgroundTest, WindowAnswersWhileTheFetchRuns) {
    const FakeSpotServer server(Slowly(TwoDayPage()));
    window.setServerBaseAddress(server.baseAddress());
    auto* button = Child<QPushButton>(window, "Button1");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(window.fetching());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(BoxRecorder::busyCursorShowing());
    EXPECT_EQ(window.mapNotes().value(0), QStringLiteral("Henter \u2026 0 kB (Esc avbryter)"));
    // Every note the event loop shows from here on, however long the steps below hold it.
    QStringList notesShown;
    QTimer noteWatch;
    QObject::connect(&noteWatch, &QTimer::timeout, [this, &notesShown] {
        const QString note = window.mapNotes().value(0);
        if (notesShown.isEmpty() || notesShown.last() != note)
            notesShown.append(note);
    });
    noteWatch.start(5);

    // A timer fires, the statistics and the calculator open, all while the fetch waits.
    bool fired = false;
    QTimer::singleShot(20, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 2000));
    QTest::mouseClick(Child<QPushButton>(window, "Button5"), Qt::LeftButton);
    ASSERT_NE(window.statisticsWindow(), nullptr);
    EXPECT_TRUE(window.statisticsWindow()->isVisible());
    QTest::mouseClick(Child<QPushButton>(window, "Button4"), Qt::LeftButton);
    EXPECT_TRUE(window.findChild<TfrmKalk*>()->isVisible());
    EXPECT_TRUE(window.fetching());

    // A second click, and Return in "Sender", start no second fetch.
    QTest::mouseClick(button, Qt::LeftButton);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* sender = Child<QLineEdit>(window, "leSpottedCS");
    sender->setFocus();
    QTest::keyClick(sender, Qt::Key_Return);
    EXPECT_FALSE(window.startFetch(FetchPurpose::User));

    // The note follows the bytes as they come (it may have ended before this line is reached).
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.empty(); }, 30000));
    noteWatch.stop();
    const QRegularExpression counted(
        QStringLiteral("^Henter \u2026 [1-9][0-9]* kB \\(Esc avbryter\\)$"));
    EXPECT_FALSE(notesShown.filter(counted).isEmpty())
        << notesShown.join(QStringLiteral(" | ")).toStdString();
    const FetchOutcome* outcome = &outcomes.front();
    EXPECT_EQ(outcome->kind, FetchOutcome::Kind::Succeeded);
    EXPECT_EQ(outcome->purpose, FetchPurpose::User);
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(lines("SynEdit3").size(), 2u);
    RunPendingEvents();
    EXPECT_EQ(window.statisticsWindow()->statistics().spots, 2);
    EXPECT_TRUE(window.mapNotes().filter(QStringLiteral("Henter")).isEmpty())
        << window.mapNotes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(BoxRecorder::busyCursorShowing());
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
}

// The question is taken at the click: a date, a sender or a source chosen while the fetch
// runs waits for the next one.
TEST_F(FetchInTheBackgroundTest, AnswersTheQuestionAsItStoodAtTheClick) {
    const FakeSpotServer server(Slowly(TwoDayPage()));
    window.setServerBaseAddress(server.baseAddress());
    window.setWsprLiveBaseAddress("http://127.0.0.1:1");
    QTest::mouseClick(Child<QPushButton>(window, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(window.fetching());
    Child<DateField>(window, "DateTimePicker1")->setDate(QDate(2022, 5, 11));
    Child<QLineEdit>(window, "leSpottedCS")->setText(QStringLiteral("QX0NEW"));
    window.setSource(SpotSource::WsprLive);
    const std::optional<FetchOutcome> outcome = WaitForFetch(window);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, FetchOutcome::Kind::Succeeded);
    EXPECT_NE(server.lastRequest().find("findcall=QX9ZZQ&"), std::string::npos);
    const std::vector<std::string> list = lines("SynEdit3");
    ASSERT_EQ(list.size(), 2u);
    for (const std::string& line : list)
        EXPECT_TRUE(line.starts_with("2022-05-10 ")) << line;
}

// Esc, or a click on the note, cancels a fetch that waits for its server, from either
// source: the views, the notes and the statistics are as they were before the click, and no
// box is shown.
struct CancelCase {
    const char* name;
    SpotSource source;
    bool byClick; // on the note; else Esc
};

void PrintTo(const CancelCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FetchCancel : public FetchInTheBackgroundTest,
                    public ::testing::WithParamInterface<CancelCase> { };

TEST_P(FetchCancel, LeavesEverythingAsItWas) {
    fillTheViews();
    const Shown before = shown();
    ASSERT_EQ(before.statisticsSpots, 1);
    const QImage mapBefore = window.mapBitmap();

    const FakeSpotServer silent({"", FakeSpotServer::Behaviour::StallBeforeHead});
    window.setServerBaseAddress(silent.baseAddress());
    window.setWsprLiveBaseAddress(silent.baseAddress());
    window.setSource(GetParam().source);
    activateTheWindow();
    Child<QPushButton>(window, "Button1")->setFocus();
    QTest::mouseClick(Child<QPushButton>(window, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(window.fetching());
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.requestCount() == 1; }, 5000));
    if (GetParam().byClick) {
        auto* map = Child<MapCanvas>(window, "PaintBox1");
        QTest::mouseClick(map, Qt::LeftButton, {}, map->notesBox().center());
    } else {
        // Esc belongs to the active window; "Statistikk" came in front when it opened.
        activateTheWindow();
        QTest::keyClick(&window, Qt::Key_Escape);
    }

    EXPECT_FALSE(window.fetching());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, FetchOutcome::Kind::Cancelled);
    EXPECT_EQ(outcomes[0].message, QString());
    RunPendingEvents();
    EXPECT_TRUE(shown() == before);
    EXPECT_EQ(window.mapBitmap(), mapBefore);
    EXPECT_TRUE(Child<QPushButton>(window, "Button1")->isEnabled());
    if (!GetParam().byClick) { // the focus goes back to the button it was on
        EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(window, "Button1"));
    }
    EXPECT_FALSE(BoxRecorder::busyCursorShowing());
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
    // The cancelled fetch is not heard of again, and the next one runs as ever.
    QTest::qWait(300);
    EXPECT_EQ(outcomes.size(), 1u);
    const FakeSpotServer good(FakeSpotServer::okResponse(SpotPage({SpotPageRow{}, SpotPageRow{}})));
    window.setSource(SpotSource::WsprNet);
    window.setServerBaseAddress(good.baseAddress());
    const std::optional<FetchOutcome> next = ClickHentLogg(window);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->kind, FetchOutcome::Kind::Succeeded);
    EXPECT_EQ(lines("SynEdit3").size(), 2u);
}

const CancelCase CancelCases[] = {
    {"EscFromWsprNet", SpotSource::WsprNet, false},
    {"EscFromWsprLive", SpotSource::WsprLive, false},
    {"ClickOnTheNote", SpotSource::WsprNet, true},
};

INSTANTIATE_TEST_SUITE_P(Table, FetchCancel, ::testing::ValuesIn(CancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc without a fetch does nothing, and a click on the map's notes cancels only a fetch.
TEST_F(FetchInTheBackgroundTest, EscAndTheNotesAreQuietWithoutAFetch) {
    fillTheViews();
    const Shown before = shown();
    activateTheWindow();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(shown() == before);
}

// A server that sends a byte a second keeps restarting the no-data limit; the slow-transfer
// limit (shortened from 60 s) ends it as a failure: its box, the views empty.
TEST_F(FetchInTheBackgroundTest, CrawlingServerEndsInTheBox) {
    fillTheViews();
    const FakeSpotServer server({FakeSpotServer::okResponse(SpotPage({SpotPageRow{}})),
                                 FakeSpotServer::Behaviour::AnswerSlowly, 1, milliseconds(1000)});
    HttpFetchOptions options;
    options.slowTransferWindow = milliseconds(1500);
    window.setFetchOptions(options);
    window.setServerBaseAddress(server.baseAddress());
    const std::optional<FetchOutcome> outcome = ClickHentLogg(window);
    ASSERT_TRUE(outcome.has_value());
    const QString message
        = QStringLiteral("Too slow: less than 1 KiB from 127.0.0.1:%1 in 1.5 s").arg(server.port());
    EXPECT_EQ(outcome->kind, FetchOutcome::Kind::Failed);
    EXPECT_EQ(outcome->message, message);
    ASSERT_EQ(boxes.fetchFailures.size(), 1u);
    EXPECT_EQ(boxes.fetchFailures[0].text, message);
    for (const char* view : {"SynEdit1", "SynEdit2", "SynEdit3"})
        EXPECT_TRUE(lines(view).empty()) << view;
}

// A fetch that follows the sender tells its failures by fetchFinished alone.
TEST_F(FetchInTheBackgroundTest, FollowingShowsNoBoxForAFailedFetch) {
    const std::uint16_t closedPort = FakeSpotServer::freePort();
    const FakeSpotServer notFound(FakeSpotServer::statusResponse(404, "Not Found"));
    const struct {
        const char* name;
        std::string base;
        QString message;
    } cases[] = {
        {"HttpFailure", notFound.baseAddress(),
         QStringLiteral("Unexpected response status code: 404")},
        {"NetworkFailure", "http://127.0.0.1:" + std::to_string(closedPort),
         QStringLiteral("Connect to 127.0.0.1:%1 failed.").arg(closedPort)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        outcomes.clear();
        window.setServerBaseAddress(testCase.base);
        ASSERT_TRUE(window.startFetch(FetchPurpose::Follow));
        const std::optional<FetchOutcome> outcome = WaitForFetch(window);
        RunPendingEvents();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->kind, FetchOutcome::Kind::Failed);
        EXPECT_EQ(outcome->purpose, FetchPurpose::Follow);
        EXPECT_EQ(outcome->message, testCase.message);
        EXPECT_TRUE(boxes.fetchFailures.empty());
        EXPECT_TRUE(boxes.errorReports.empty());
    }
}

// Closing the window cancels a fetch and returns at once, whether the fetch waits for its
// connect (libcurl looks at the flag about once a second, the connect limit is 3 s) or for
// its server; the fetch then ends by itself.
TEST_F(FetchInTheBackgroundTest, ClosingCancelsTheFetchAndDoesNotWaitForIt) {
    const FullBacklogListener connectHangs;
    const FakeSpotServer silent({"", FakeSpotServer::Behaviour::StallBeforeHead});
    for (const std::string& base : {connectHangs.baseAddress(), silent.baseAddress()}) {
        SCOPED_TRACE(base);
        TfrmMain closing;
        closing.setServerBaseAddress(base);
        closing.show();
        std::vector<FetchOutcome> ended;
        QObject::connect(&closing, &TfrmMain::fetchFinished,
                         [&ended](const FetchOutcome& outcome) { ended.push_back(outcome); });
        ASSERT_TRUE(closing.startFetch(FetchPurpose::User));
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(closing.close());
        EXPECT_LT(clock.elapsed(), 500);
        EXPECT_FALSE(closing.fetching());
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].kind, FetchOutcome::Kind::Cancelled);
        EXPECT_TRUE(FetchWorker::waitForAllToEnd(milliseconds(5000)));
    }
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
}

// The worker: a job that has returned is reported; one that is abandoned is not, and runs on
// to its end alone; the program's end waits for job threads only as long as it is told.
TEST(FetchWorkerTest, AbandonedJobRunsOnAloneAndIsNotWaitedFor) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    auto blockedSawCancel = std::make_shared<std::atomic<bool>>(false);
    {
        FetchWorker worker;
        int finished = 0;
        QObject::connect(&worker, &FetchWorker::finished, [&finished] { ++finished; });
        worker.start([](FetchWorker::Control& control) { control.receivedBytes = 5; });
        ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished == 1; }, 5000));
        EXPECT_FALSE(worker.running());

        // A job that blocks as a host name resolution may: it holds its thread.
        worker.start([&, blockedSawCancel](FetchWorker::Control& control) {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&release] { return release; });
            *blockedSawCancel = control.cancel.load();
        });
        EXPECT_TRUE(worker.running());
        worker.abandon();
        EXPECT_FALSE(worker.running());
        EXPECT_FALSE(FetchWorker::waitForAllToEnd(milliseconds(50)));
        // The worker goes; the job does not go with it.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    EXPECT_TRUE(FetchWorker::waitForAllToEnd(milliseconds(5000)));
    EXPECT_TRUE(blockedSawCancel->load());
}

} // namespace
