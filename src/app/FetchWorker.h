// SPDX-License-Identifier: GPL-3.0-or-later
// One job at a time on a thread of its own, for the window's fetches: the window stays
// responsive while the job waits for a server. The job watches a cancel flag and keeps a count
// of the bytes it has received, both read and raised from the window's thread; when it
// returns, finished() is emitted on the window's thread.
//
// A job that is cancelled, or whose worker goes, is abandoned: it runs on to its end on its
// own, owning all it uses, and finished() is never emitted for it. The program's end does not
// wait for it (waitForAllToEnd).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>

class FetchWorker : public QObject {
    Q_OBJECT

public:
    /// What a job shares with the window's thread.
    struct Control {
        /// Raised when the job is abandoned; the job ends soon after (HttpFetchOptions::cancel).
        std::atomic<bool> cancel{false};
        /// The bytes received so far (HttpFetchOptions::receivedBytes).
        std::atomic<std::uint64_t> receivedBytes{0};
    };
    /// The job, run on the worker thread; it must not throw, and touches nothing of the
    /// window: what it brings back goes into objects it owns (shares).
    using Job = std::function<void(Control& control)>;

    explicit FetchWorker(QObject* parent = nullptr);
    /// Abandons a job still running.
    ~FetchWorker() override;
    FetchWorker(const FetchWorker&) = delete;
    FetchWorker& operator=(const FetchWorker&) = delete;

    /// Starts the job on a thread of its own; a job still running is abandoned first.
    void start(Job job);
    /// Abandons the running job: its cancel flag is raised and finished() is not emitted for
    /// it. Nothing when no job runs.
    void abandon();
    /// Whether a job runs that has not yet been abandoned nor reported finished.
    [[nodiscard]] bool running() const { return static_cast<bool>(current); }
    /// The running job's count of bytes received; 0 when none runs.
    [[nodiscard]] std::uint64_t receivedBytes() const;

    /// Waits until every job thread of the program, abandoned ones included, has ended, at
    /// most for the given time; whether they all have.
    [[nodiscard]] static bool waitForAllToEnd(std::chrono::milliseconds longest);

signals:
    /// The running job has returned (on the thread of this object).
    void finished();

private:
    struct Shared;
    void jobReturned(std::uint64_t job);

    std::shared_ptr<Shared> current;
    std::uint64_t jobNumber = 0; // of the running job
};
