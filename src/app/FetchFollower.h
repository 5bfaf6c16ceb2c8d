// SPDX-License-Identifier: GPL-3.0-or-later
// The map's "Følg": repeats "Hent logg" once per WSPR cycle (FollowSchedule), says in the
// map's corner what it did and when it fetches next, keeps the date on today's UTC date and
// moves it on at midnight. It holds no window: it starts a fetch through the function it is
// given and is told when that fetch has ended. The clock is given too, so that tests run on
// a clock of their own.
#pragma once

#include "retrieval/FollowSchedule.h"

#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

class FetchFollower : public QObject {
    Q_OBJECT

public:
    using Time = FollowSchedule::Time;
    using Clock = std::function<Time()>;
    /// Starts an automatic fetch; its end comes back through automaticFetchEnded.
    using Fetch = std::function<void()>;

    /// @param[in] clock the time now (UTC); the system clock unless tests give another.
    explicit FetchFollower(Clock clock = systemClock, QObject* parent = nullptr);

    void setFetch(Fetch fetch);
    /// Another clock, for tests.
    void setClock(Clock other) { clock = std::move(other); }

    /// Starts following: the date becomes today's, the first fetch is the next cycle's.
    void start();
    /// Stops following; a fetch under way ends as any other.
    void stop();
    [[nodiscard]] bool running() const { return isRunning; }

    /// The automatic fetch has ended: with success and so many new spots, or with a failure
    /// and its message. The next fetch is the next cycle's, or waits as the back-off says.
    void automaticFetchEnded(bool succeeded, const QString& message, int newSpots);
    /// The automatic fetch that was due could not start (a fetch by hand was under way, which
    /// stands for it): the next fetch is the next cycle's.
    void automaticFetchSkipped();
    /// A fetch by hand has ended while following; it adds no automatic fetch.
    void fetchByHandEnded(bool succeeded, int newSpots);

    /// Looks at the clock: moves the date on at midnight, starts a fetch that is due. The
    /// timer calls it when something is due; tests call it after moving their clock.
    void tick();

    /// The note for the map's corner; empty while not following.
    [[nodiscard]] const QString& note() const { return shownNote; }
    /// When the next automatic fetch is due.
    [[nodiscard]] Time nextFetch() const { return schedule.nextFetch(); }
    /// Whether an automatic fetch is under way.
    [[nodiscard]] bool fetching() const { return fetchRunning; }

    [[nodiscard]] static Time systemClock();

signals:
    /// The note changed (empty: none).
    void noteChanged(const QString& note);
    /// The date the question asks for, "yyyy-MM-dd": today's UTC date.
    void dateChanged(const QString& dateText);

private:
    void setNote(const QString& note);
    // Sets the timer for the next thing due: a fetch or midnight.
    void arm();

    Clock clock;
    Fetch fetch;
    FollowSchedule schedule;
    QTimer timer;
    bool isRunning = false;
    bool fetchRunning = false;
    std::string dateText;
    QString shownNote;
};
