// SPDX-License-Identifier: GPL-3.0-or-later
// "Følg" in the window, on a clock of the test's own: the date becomes today's, each cycle's
// fetch fills the list, the spots new since the previous fetch are drawn filled, a failed
// fetch leaves list and map as they were with no box, and the note says what happened.
#include "AppTestSupport.h"

#include "app/DateField.h"
#include "app/LineListView.h"
#include "app/MapCanvas.h"

#include "support/FakeSpotServer.h"
#include "support/SpotPage.h"

#include <QMenu>

#include <chrono>

namespace {

using namespace std::chrono;
using Time = FetchFollower::Time;

Time utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return Time{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s};
}

class FollowWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        window.FormActivate();
        window.fetchFollower().setClock([this] { return now; });
    }

    // Moves the clock to t and lets the follower start what is due; waits for that fetch.
    std::optional<FetchOutcome> at(Time t) {
        now = t;
        window.fetchFollower().tick();
        if (!window.fetching())
            return std::nullopt;
        return WaitForFetch(window);
    }

    std::vector<std::string> listed() { return Child<LineListView>(window, "SynEdit3")->lines(); }
    MapCanvas* canvas() { return Child<MapCanvas>(window, "PaintBox1"); }
    std::string note() { return canvas()->followNote().toStdString(); }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    Time now = utc(2026, 12, 30, 12, 33, 5);
};

} // namespace

TEST_F(FollowWindowTest, EachCycleFetchesAndMarksTheNewSpots) {
    std::vector<SpotPageRow> rows = GeneratedRows(3, "2026-12-30");
    // Reporters well inside the 3000 km map.
    const char* const grids[] = {"JO65HP", "IO91WM", "JN58SD"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].reporterGrid = grids[i];
    FakeSpotServer first(FakeSpotServer::okResponse(SpotPage(rows)));
    window.setServerBaseAddress(first.baseAddress());
    window.setFollowing(true);
    EXPECT_EQ(Child<DateField>(window, "DateTimePicker1")->dateText(), "2026-12-30");
    EXPECT_EQ(note(), "Følger · neste 12:34:40");
    EXPECT_FALSE(at(utc(2026, 12, 30, 12, 34, 39))); // not yet due

    const std::optional<FetchOutcome> one = at(utc(2026, 12, 30, 12, 34, 40));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->kind, FetchOutcome::Kind::Succeeded);
    EXPECT_EQ(one->purpose, FetchPurpose::Follow);
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(note(), "Følger · 3 nye spot kl. 12:34 · neste 12:36:40");

    // The next cycle brings one spot more: only it is new.
    SpotPageRow newer = rows[0];
    newer.timeStamp = "2026-12-30 12:36";
    newer.reporter = "QX4GH";
    newer.reporterGrid = "KP20LE";
    rows.insert(rows.begin(), newer);
    FakeSpotServer second(FakeSpotServer::okResponse(SpotPage(rows)));
    window.setServerBaseAddress(second.baseAddress());
    ASSERT_TRUE(at(utc(2026, 12, 30, 12, 36, 41)));
    EXPECT_EQ(listed().size(), 4u);
    EXPECT_EQ(note(), "Følger · 1 ny spot kl. 12:36 · neste 12:38:40");
    window.Update();
    // The new spot's marker is filled: its centre has the ring's red, the others white.
    EXPECT_EQ(canvas()->mapBitmap().pixel(*canvas()->markerPointOf(0)), qRgb(255, 0, 0));
    EXPECT_EQ(canvas()->mapBitmap().pixel(*canvas()->markerPointOf(1)), qRgb(255, 255, 255));
    EXPECT_TRUE(boxes.fetchFailures.empty());
}

TEST_F(FollowWindowTest, FailedFetchLeavesTheListAndBacksOff) {
    FakeSpotServer good(FakeSpotServer::okResponse(SpotPage(GeneratedRows(2, "2026-12-30"))));
    window.setServerBaseAddress(good.baseAddress());
    window.setFollowing(true);
    ASSERT_TRUE(at(utc(2026, 12, 30, 12, 34, 40)));
    ASSERT_EQ(listed().size(), 2u);

    FakeSpotServer refusing(
        std::string("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"));
    window.setServerBaseAddress(refusing.baseAddress());
    const std::optional<FetchOutcome> failed = at(utc(2026, 12, 30, 12, 36, 40));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, FetchOutcome::Kind::Failed);
    EXPECT_EQ(listed().size(), 2u); // as it was
    EXPECT_TRUE(boxes.fetchFailures.empty());
    EXPECT_TRUE(boxes.errorReports.empty());
    EXPECT_EQ(note(),
              "Henting feilet kl. 12:36: Unexpected response status code: 503; prøver "
              "igjen 12:38");
    EXPECT_FALSE(at(utc(2026, 12, 30, 12, 37, 0)));
    ASSERT_TRUE(at(utc(2026, 12, 30, 12, 38, 40)));
    EXPECT_EQ(note(),
              "Henting feilet kl. 12:38: Unexpected response status code: 503; prøver "
              "igjen 12:42");

    // Back to a good server: the next success resets the waits.
    window.setServerBaseAddress(good.baseAddress());
    ASSERT_TRUE(at(utc(2026, 12, 30, 12, 42, 40)));
    EXPECT_EQ(note(), "Følger · 0 nye spot kl. 12:42 · neste 12:44:40");
}

TEST_F(FollowWindowTest, MenuTurnsItOnAndOffAndAHandFetchAddsNone) {
    FakeSpotServer good(FakeSpotServer::okResponse(SpotPage(GeneratedRows(2, "2026-12-30"))));
    window.setServerBaseAddress(good.baseAddress());
    std::unique_ptr<QMenu> menu = window.createMapMenu();
    QAction* follow = menu->findChild<QAction*>(QStringLiteral("followCycles"));
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->isChecked());
    follow->setChecked(true);
    window.mapMenuChosen(follow);
    EXPECT_TRUE(window.following());
    // A fetch by hand runs at once and leaves the cycle's fetch where it was.
    ASSERT_TRUE(ClickHentLogg(window));
    EXPECT_EQ(note(), "Følger · 2 nye spot kl. 12:33 · neste 12:34:40");
    ASSERT_TRUE(at(utc(2026, 12, 30, 12, 34, 40)));
    EXPECT_FALSE(at(utc(2026, 12, 30, 12, 35, 50)));

    menu = window.createMapMenu();
    follow = menu->findChild<QAction*>(QStringLiteral("followCycles"));
    ASSERT_TRUE(follow->isChecked());
    follow->setChecked(false);
    window.mapMenuChosen(follow);
    EXPECT_FALSE(window.following());
    EXPECT_EQ(note(), "");
    EXPECT_FALSE(at(utc(2026, 12, 30, 12, 36, 40)));
}
