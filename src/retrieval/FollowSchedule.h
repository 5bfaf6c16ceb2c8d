// SPDX-License-Identifier: GPL-3.0-or-later
// When the map's "Følg" fetches: once per WSPR cycle, 40 s after each even UTC minute, when the
// reports of the cycle that ended at the even minute have reached the databases. A failed
// automatic fetch is retried after 2, 4, 8 and then every 16 minutes, on a cycle's fetch time,
// until a fetch succeeds. The schedule holds no clock: every call is given the time.
#pragma once

#include <chrono>
#include <string>

class FollowSchedule {
public:
    using Time = std::chrono::sys_seconds;

    /// The WSPR cycle (two minutes, starting at even UTC minutes).
    static constexpr std::chrono::seconds CycleLength{120};
    /// How long after a cycle's start its fetch runs.
    static constexpr std::chrono::seconds FetchDelay{40};
    /// The waits after 1, 2, 3 and 4 or more failures in a row.
    static constexpr std::chrono::minutes FirstRetryWait{2};
    static constexpr std::chrono::minutes LongestRetryWait{16};

    /// The first fetch time (an even minute + 40 s) strictly after t.
    [[nodiscard]] static Time NextCycleFetch(Time t);
    /// The start of the cycle that t lies in (the even minute at or before t).
    [[nodiscard]] static Time CycleStart(Time t);
    /// The UTC date of t as "yyyy-MM-dd".
    [[nodiscard]] static std::string UtcDateText(Time t);
    /// The next UTC midnight strictly after t.
    [[nodiscard]] static Time NextUtcMidnight(Time t);

    /// Starts following at now: the first automatic fetch is the next cycle's, and no failure
    /// is counted.
    void start(Time now);
    /// When the next automatic fetch is due.
    [[nodiscard]] Time nextFetch() const { return next; }
    /// Whether an automatic fetch is due at now (at most one per cycle).
    [[nodiscard]] bool due(Time now) const { return now >= next; }
    /// The automatic fetch that was due has succeeded at now: the failures are forgotten and
    /// the next fetch is the next cycle's.
    void succeeded(Time now);
    /// The automatic fetch that was due has failed at now: the next one waits 2, 4, 8 or 16
    /// minutes from the cycle's fetch time, by the number of failures in a row.
    void failed(Time now);
    /// A fetch by hand has succeeded: the failures are forgotten, and a retry waiting for a
    /// later cycle moves to the next cycle. The next automatic fetch is never sooner.
    void succeededByHand(Time now);
    /// Failures in a row so far.
    [[nodiscard]] int failures() const { return failuresInRow; }

private:
    Time next{};
    int failuresInRow = 0;
};
