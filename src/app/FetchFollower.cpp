// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FetchFollower.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono;

// "hh:mm" or "hh:mm:ss" of a UTC time.
QString clockText(FollowSchedule::Time t, bool seconds) {
    // floor goes down to the midnight at or before t, so the remainder is never negative; 14:05:09
    // gives "14:05:09" with seconds and "14:05" without.
    const auto inDay = t - floor<days>(t);
    const hh_mm_ss<std::chrono::seconds> parts{duration_cast<std::chrono::seconds>(inDay)};
    const auto two
        = [](long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    QString text = two(parts.hours().count()) + QLatin1Char(':') + two(parts.minutes().count());
    if (seconds)
        text += QLatin1Char(':') + two(parts.seconds().count());
    return text;
}

} // namespace

FetchFollower::FetchFollower(Clock clock, QObject* parent)
    : QObject(parent), clock(std::move(clock)) {
    // Each wait fires once, so every path that should keep following must end in arm().
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { tick(); });
}

FetchFollower::Time FetchFollower::systemClock() {
    return floor<seconds>(system_clock::now());
}

void FetchFollower::setFetch(Fetch start) {
    fetch = std::move(start);
}

void FetchFollower::start() {
    if (isRunning)
        return;
    isRunning = true;
    const Time now = clock();
    schedule.start(now);
    dateText = FollowSchedule::UtcDateText(now);
    emit dateChanged(QString::fromStdString(dateText));
    setNote(tr("Følger · neste %1").arg(clockText(schedule.nextFetch(), true)));
    arm();
}

void FetchFollower::stop() {
    // fetchRunning is left alone: a fetch under way still reports its end, and until then a new
    // start() gets no timer from arm().
    isRunning = false;
    timer.stop();
    setNote(QString());
}

void FetchFollower::tick() {
    if (!isRunning)
        return;
    const Time now = clock();
    const std::string today = FollowSchedule::UtcDateText(now);
    // The date is brought up to date before the fetch starts, so a fetch just after midnight
    // follows the dateChanged signal.
    if (today != dateText) {
        dateText = today;
        emit dateChanged(QString::fromStdString(dateText));
    }
    if (!fetchRunning && schedule.due(now) && fetch) {
        // Set before the call, because a fetch that reports its end before returning clears the
        // flag; setting it afterwards would leave arm() blocked.
        fetchRunning = true;
        fetch();
        return; // armed again when the fetch has ended
    }
    arm();
}

void FetchFollower::automaticFetchEnded(bool succeeded, const QString& message, int newSpots) {
    // Cleared even when following has stopped, or the next start() could never arm the timer.
    fetchRunning = false;
    if (!isRunning)
        return;
    const Time now = clock();
    if (succeeded) {
        schedule.succeeded(now);
        setNote(tr("Følger · %n nye spot kl. %1 · neste %2", "", newSpots)
                    .arg(clockText(now, false), clockText(schedule.nextFetch(), true)));
    } else {
        schedule.failed(now);
        setNote(tr("Henting feilet kl. %1: %2; prøver igjen %3")
                    .arg(clockText(now, false), message, clockText(schedule.nextFetch(), false)));
    }
    arm();
}

void FetchFollower::automaticFetchSkipped() {
    fetchRunning = false;
    if (!isRunning)
        return;
    schedule.succeededByHand(clock());
    // The cycle's fetch is spent: the next one is the next cycle's.
    schedule.succeeded(clock());
    arm();
}

// A failed fetch by hand leaves the schedule and the note as they were; only the timer is set
// again.
void FetchFollower::fetchByHandEnded(bool succeeded, int newSpots) {
    if (!isRunning)
        return;
    const Time now = clock();
    if (succeeded) {
        schedule.succeededByHand(now);
        setNote(tr("Følger · %n nye spot kl. %1 · neste %2", "", newSpots)
                    .arg(clockText(now, false), clockText(schedule.nextFetch(), true)));
    }
    arm();
}

void FetchFollower::setNote(const QString& note) {
    if (note == shownNote)
        return;
    shownNote = note;
    emit noteChanged(shownNote);
}

void FetchFollower::arm() {
    if (!isRunning || fetchRunning)
        return;
    const Time now = clock();
    // Midnight counts as a wake-up too, so the date changes even when the next fetch is later: at
    // 23:59:50 with a fetch due at 00:01:30, the wait is 10 seconds. A tick that comes too early
    // for either just arms again.
    const Time next = std::min(schedule.nextFetch(), FollowSchedule::NextUtcMidnight(now));
    // A moment already past gives 0, which fires as soon as the event loop runs; starting the
    // timer again replaces any wait still pending.
    const auto wait = std::max(duration_cast<milliseconds>(next - now), milliseconds{0});
    timer.start(wait);
}
