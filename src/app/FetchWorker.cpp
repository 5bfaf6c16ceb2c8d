// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FetchWorker.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <QMetaObject>

namespace {

/// The job threads of the program. Never destroyed: a thread that ends while the program
/// ends still finds it.
struct JobThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

JobThreads& jobThreads() {
    static auto* const threads = new JobThreads;
    return *threads;
}

} // namespace

/// What a job's thread and its worker share.
struct FetchWorker::Shared {
    Control control;
    /// The worker to tell when the job returns; null once it has abandoned the job.
    std::mutex mutex;
    FetchWorker* owner = nullptr;
};

FetchWorker::FetchWorker(QObject* parent) : QObject(parent) { }

FetchWorker::~FetchWorker() {
    abandon();
}

void FetchWorker::start(Job job) {
    abandon();
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    const std::uint64_t number = ++jobNumber;
    {
        JobThreads& threads = jobThreads();
        const std::lock_guard<std::mutex> lock(threads.mutex);
        ++threads.running;
    }
    std::thread([shared, number, job = std::move(job)]() mutable {
        job(shared->control);
        job = nullptr; // what the job owns goes before it is reported
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (FetchWorker* const owner = shared->owner)
                // Delivered on the owner's thread; dropped if the owner goes first.
                QMetaObject::invokeMethod(
                    owner, [owner, number] { owner->jobReturned(number); }, Qt::QueuedConnection);
        }
        shared.reset();
        JobThreads& threads = jobThreads();
        const std::lock_guard<std::mutex> lock(threads.mutex);
        --threads.running;
        threads.ended.notify_all();
    }).detach();
    current = std::move(shared);
}

void FetchWorker::abandon() {
    if (!current)
        return;
    current->control.cancel = true;
    {
        const std::lock_guard<std::mutex> lock(current->mutex);
        current->owner = nullptr;
    }
    current.reset();
}

std::uint64_t FetchWorker::receivedBytes() const {
    return current ? current->control.receivedBytes.load(std::memory_order_relaxed) : 0;
}

void FetchWorker::jobReturned(std::uint64_t job) {
    // A job abandoned after it had returned, and before this was delivered, is not reported.
    if (!current || job != jobNumber)
        return;
    current.reset();
    emit finished();
}

bool FetchWorker::waitForAllToEnd(std::chrono::milliseconds longest) {
    JobThreads& threads = jobThreads();
    std::unique_lock<std::mutex> lock(threads.mutex);
    return threads.ended.wait_for(lock, longest, [&threads] { return threads.running == 0; });
}
