// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/FollowSchedule.h"

#include <algorithm>
#include <cstdio>

using namespace std::chrono;

// Keeps next on the fetch times, which are a cycle's start plus FetchDelay; each outcome reported
// by the caller moves it, and failuresInRow sets how far a retry is put off.
FollowSchedule::Time FollowSchedule::CycleStart(Time t) {
    // Rounded down, so that times before 1970 fall into their own cycle too.
    const long long s = t.time_since_epoch().count();
    const long long length = CycleLength.count();
    const long long cycles = s / length - (s % length < 0 ? 1 : 0);
    return Time{seconds{cycles * length}};
}

FollowSchedule::Time FollowSchedule::NextCycleFetch(Time t) {
    const Time fetch = CycleStart(t) + FetchDelay;
    return fetch > t ? fetch : fetch + CycleLength;
}

std::string FollowSchedule::UtcDateText(Time t) {
    const year_month_day date{floor<days>(t)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

FollowSchedule::Time FollowSchedule::NextUtcMidnight(Time t) {
    return Time{floor<days>(t) + days{1}};
}

void FollowSchedule::start(Time now) {
    failuresInRow = 0;
    next = NextCycleFetch(now);
}

void FollowSchedule::succeeded(Time now) {
    failuresInRow = 0;
    // A success reported before next still moves past that slot: with next at 160 s and now at 150
    // s the result is 280 s, not 160 s again.
    next = NextCycleFetch(std::max(now, next));
}

void FollowSchedule::failed(Time now) {
    ++failuresInRow;
    const int doublings = std::min(failuresInRow - 1, 3); // 2, 4, 8, 16 minutes
    const seconds wait = duration_cast<seconds>(FirstRetryWait) * (1 << doublings);
    // From the fetch time of the cycle that failed, so the retry lands on a fetch time again.
    const Time failedCycleFetch = CycleStart(std::min(now, next)) + FetchDelay;
    // A fetch due at 40 s that first fails at 45 s is retried at 160 s; if the failure comes only
    // at 300 s, that time has passed and 400 s is taken.
    next = std::max(failedCycleFetch + wait, NextCycleFetch(now));
}

void FollowSchedule::succeededByHand(Time now) {
    failuresInRow = 0;
    next = std::min(next, NextCycleFetch(now));
}
