// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule of "Følg" on given times: one fetch per cycle at 40 s past each even minute,
// the back-off after failures and its reset, the UTC date and its midnight.
#include "retrieval/FollowSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace std::chrono;
using Time = FollowSchedule::Time;

namespace {

// A UTC time from its parts.
Time utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return Time{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s};
}

std::string clock(Time t) {
    const auto inDay = t - floor<days>(t);
    const hh_mm_ss<seconds> parts{duration_cast<seconds>(inDay)};
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", static_cast<long>(parts.hours().count()),
                  static_cast<long>(parts.minutes().count()),
                  static_cast<long>(parts.seconds().count()));
    return text;
}

} // namespace

TEST(FollowSchedule, NextCycleFetchIsFortySecondsAfterAnEvenMinute) {
    struct Case {
        const char* name;
        Time at;
        const char* expected;
    };
    const Case cases[] = {
        {"evenMinute", utc(2026, 12, 30, 12, 34, 0), "12:34:40"},
        {"justBefore", utc(2026, 12, 30, 12, 34, 39), "12:34:40"},
        {"onTheFetch", utc(2026, 12, 30, 12, 34, 40), "12:36:40"},
        {"oddMinute", utc(2026, 12, 30, 12, 35, 10), "12:36:40"},
        {"lateInDay", utc(2026, 12, 30, 23, 59, 50), "00:00:40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clock(FollowSchedule::NextCycleFetch(c.at)), c.expected);
    }
}

TEST(FollowSchedule, AtMostOneFetchPerCycle) {
    FollowSchedule schedule;
    const Time start = utc(2026, 12, 30, 12, 33, 5);
    schedule.start(start);
    EXPECT_FALSE(schedule.due(start));
    EXPECT_EQ(clock(schedule.nextFetch()), "12:34:40");
    // Stepping a second at a time through ten minutes gives exactly five fetches, each on its
    // cycle's fetch time.
    std::vector<std::string> fetches;
    for (Time t = start; t < start + minutes{10}; t += seconds{1}) {
        if (schedule.due(t)) {
            fetches.push_back(clock(t));
            schedule.succeeded(t);
        }
    }
    EXPECT_EQ(
        fetches,
        (std::vector<std::string>{"12:34:40", "12:36:40", "12:38:40", "12:40:40", "12:42:40"}));
}

TEST(FollowSchedule, LateFetchDoesNotAddAnotherInTheSameCycle) {
    FollowSchedule schedule;
    schedule.start(utc(2026, 12, 30, 12, 33, 0));
    // The machine slept through the 12:34:40 fetch and woke at 12:37:50.
    const Time woke = utc(2026, 12, 30, 12, 37, 50);
    ASSERT_TRUE(schedule.due(woke));
    schedule.succeeded(woke);
    EXPECT_EQ(clock(schedule.nextFetch()), "12:38:40");
}

TEST(FollowSchedule, FailuresBackOffAndASuccessResets) {
    FollowSchedule schedule;
    schedule.start(utc(2026, 12, 30, 12, 35, 0));
    std::vector<std::string> retries;
    for (int k = 0; k < 6; ++k) {
        const Time at = schedule.nextFetch() + seconds{3}; // the fetch takes three seconds
        schedule.failed(at);
        retries.push_back(clock(schedule.nextFetch()));
    }
    // 2, 4, 8, then 16 minutes at most, each on a cycle's fetch time.
    EXPECT_EQ(retries,
              (std::vector<std::string>{"12:38:40", "12:42:40", "12:50:40", "13:06:40", "13:22:40",
                                        "13:38:40"}));
    EXPECT_EQ(schedule.failures(), 6);
    schedule.succeeded(schedule.nextFetch() + seconds{2});
    EXPECT_EQ(schedule.failures(), 0);
    EXPECT_EQ(clock(schedule.nextFetch()), "13:40:40");
    schedule.failed(schedule.nextFetch() + seconds{2});
    EXPECT_EQ(clock(schedule.nextFetch()), "13:42:40");
}

TEST(FollowSchedule, FetchByHandNeverAddsAnAutomaticFetch) {
    FollowSchedule schedule;
    schedule.start(utc(2026, 12, 30, 12, 35, 0));
    schedule.succeededByHand(utc(2026, 12, 30, 12, 35, 30));
    EXPECT_EQ(clock(schedule.nextFetch()), "12:36:40");
    // After failures, a success by hand brings the retry forward to the next cycle.
    schedule.failed(utc(2026, 12, 30, 12, 36, 43));
    schedule.failed(utc(2026, 12, 30, 12, 38, 43));
    ASSERT_EQ(clock(schedule.nextFetch()), "12:42:40");
    schedule.succeededByHand(utc(2026, 12, 30, 12, 39, 0));
    EXPECT_EQ(schedule.failures(), 0);
    EXPECT_EQ(clock(schedule.nextFetch()), "12:40:40");
}

TEST(FollowSchedule, UtcDateAndMidnight) {
    const Time evening = utc(2026, 12, 31, 23, 59, 59);
    EXPECT_EQ(FollowSchedule::UtcDateText(evening), "2026-12-31");
    const Time midnight = FollowSchedule::NextUtcMidnight(evening);
    EXPECT_EQ(FollowSchedule::UtcDateText(midnight), "2027-01-01");
    EXPECT_EQ(clock(midnight), "00:00:00");
    EXPECT_EQ(FollowSchedule::NextUtcMidnight(midnight), utc(2027, 1, 2, 0, 0, 0));
    EXPECT_EQ(FollowSchedule::UtcDateText(utc(1969, 12, 31, 23, 0, 0)), "1969-12-31");
}
