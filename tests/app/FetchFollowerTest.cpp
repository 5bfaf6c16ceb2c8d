// SPDX-License-Identifier: GPL-3.0-or-later
// "Følg" on a clock of the test's own: the fetches of the cycles, the notes, the date moving
// on at midnight, the back-off after failures and its reset, at most one fetch per cycle.
#include "app/FetchFollower.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono;
using Time = FetchFollower::Time;

namespace {

Time utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return Time{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s};
}

// A follower on a clock the test moves, whose fetches the test ends.
class Following : public ::testing::Test {
protected:
    Following() : follower([this] { return now; }) {
        follower.setFetch([this] { fetchStarts.push_back(now); });
        QObject::connect(&follower, &FetchFollower::dateChanged,
                         [this](const QString& date) { dates.push_back(date.toStdString()); });
    }

    // Moves the clock on a second at a time up to t, ticking as the timer would; each fetch
    // started ends after fetchSeconds as outcome says.
    void runUntil(Time t, int fetchSeconds = 2, bool succeed = true, int newSpots = 0) {
        while (now < t) {
            now += seconds{1};
            if (follower.fetching() && now - fetchStarts.back() >= seconds{fetchSeconds})
                follower.automaticFetchEnded(succeed, QStringLiteral("boom"), newSpots);
            follower.tick();
        }
    }

    std::string note() const { return follower.note().toStdString(); }

    Time now = utc(2026, 12, 30, 12, 33, 5);
    FetchFollower follower;
    std::vector<Time> fetchStarts;
    std::vector<std::string> dates;
};

std::vector<std::string> clocks(const std::vector<Time>& times) {
    std::vector<std::string> texts;
    for (const Time t : times) {
        const hh_mm_ss<seconds> parts{t - floor<days>(t)};
        char text[32];
        std::snprintf(
            text, sizeof text, "%02ld:%02ld:%02ld", static_cast<long>(parts.hours().count()),
            static_cast<long>(parts.minutes().count()), static_cast<long>(parts.seconds().count()));
        texts.emplace_back(text);
    }
    return texts;
}

} // namespace

TEST_F(Following, FetchesOncePerCycleFortySecondsAfterEachEvenMinute) {
    follower.start();
    EXPECT_EQ(note(), "Følger · neste 12:34:40");
    EXPECT_EQ(dates, std::vector<std::string>{"2026-12-30"});
    runUntil(utc(2026, 12, 30, 12, 43, 0), 2, true, 7);
    EXPECT_EQ(
        clocks(fetchStarts),
        (std::vector<std::string>{"12:34:40", "12:36:40", "12:38:40", "12:40:40", "12:42:40"}));
    EXPECT_EQ(note(), "Følger · 7 nye spot kl. 12:42 · neste 12:44:40");
}

TEST_F(Following, SlowFetchAndFetchesByHandAddNoAutomaticFetch) {
    follower.start();
    // A fetch that takes 150 s runs into the next cycle: that cycle's fetch is not added.
    runUntil(utc(2026, 12, 30, 12, 39, 0), 150);
    EXPECT_EQ(clocks(fetchStarts), (std::vector<std::string>{"12:34:40", "12:38:40"}));
    runUntil(utc(2026, 12, 30, 12, 41, 30), 2);
    // Two fetches by hand in the cycle of 12:42 change nothing of the schedule.
    follower.fetchByHandEnded(true, 3);
    follower.fetchByHandEnded(true, 0);
    runUntil(utc(2026, 12, 30, 12, 43, 0), 2);
    EXPECT_EQ(clocks(fetchStarts),
              (std::vector<std::string>{"12:34:40", "12:38:40", "12:40:40", "12:42:40"}));
}

TEST_F(Following, FailuresBackOffAndTheNextSuccessResets) {
    follower.start();
    runUntil(utc(2026, 12, 30, 12, 35, 0), 3, false);
    EXPECT_EQ(note(), "Henting feilet kl. 12:34: boom; prøver igjen 12:36");
    runUntil(utc(2026, 12, 30, 13, 10, 0), 3, false);
    // Waits of 2, 4, 8 and then 16 minutes from each failed cycle's fetch time.
    EXPECT_EQ(
        clocks(fetchStarts),
        (std::vector<std::string>{"12:34:40", "12:36:40", "12:40:40", "12:48:40", "13:04:40"}));
    EXPECT_EQ(note(), "Henting feilet kl. 13:04: boom; prøver igjen 13:20");
    runUntil(utc(2026, 12, 30, 13, 21, 0), 3, true, 2);
    EXPECT_EQ(note(), "Følger · 2 nye spot kl. 13:20 · neste 13:22:40");
    runUntil(utc(2026, 12, 30, 13, 25, 0), 3, true);
    EXPECT_EQ(clocks(fetchStarts).back(), "13:24:40");
}

TEST_F(Following, DateMovesOnAtMidnightUtc) {
    now = utc(2026, 12, 31, 23, 58, 50);
    follower.start();
    runUntil(utc(2027, 1, 1, 0, 1, 0));
    EXPECT_EQ(dates, (std::vector<std::string>{"2026-12-31", "2027-01-01"}));
    EXPECT_EQ(clocks(fetchStarts), (std::vector<std::string>{"00:00:40"}));
}

TEST_F(Following, StoppedFollowerFetchesNothingAndSaysNothing) {
    follower.start();
    follower.stop();
    EXPECT_EQ(note(), "");
    runUntil(utc(2026, 12, 30, 12, 40, 0));
    EXPECT_TRUE(fetchStarts.empty());
}
