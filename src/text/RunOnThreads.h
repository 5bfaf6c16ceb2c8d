// SPDX-License-Identifier: GPL-3.0-or-later
// Work shared out over threads: the slices of a large page, of an answer's rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

/// The most threads work is shared out over: as many as the machine runs at once, at most 8.
[[nodiscard]] inline unsigned DefaultThreadCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

/// How many slices count items are shared out in: each of at least leastPerSlice items, one
/// at least and at most DefaultThreadCount().
[[nodiscard]] inline std::size_t SliceCount(std::size_t count, std::size_t leastPerSlice) {
    return std::clamp<std::size_t>(count / leastPerSlice, 1, DefaultThreadCount());
}

/// Runs job(k) for every k below count: job(0) on the calling thread, the others each on a
/// thread of its own, or on the calling thread too when no thread can be started for them.
/// Returns once every job has ended. The jobs must not throw.
template <typename Job> void RunOnThreads(std::size_t count, const Job& job) {
    std::vector<std::size_t> left; // jobs no thread could be started for
    {
        std::vector<std::jthread> helpers;
        for (std::size_t k = 1; k < count; ++k) {
            try {
                helpers.emplace_back([&job, k] { job(k); });
            } catch (const std::system_error&) {
                left.push_back(k);
            }
        }
        if (count > 0)
            job(0);
        for (const std::size_t k : left)
            job(k);
    } // the helpers are joined here
}
