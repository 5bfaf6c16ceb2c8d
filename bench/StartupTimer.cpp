// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk_bench_startup RUNS PROGRAM [ARGUMENTS...]: the time from start to first painted
// window of a program that, with VINDROSK_STARTUP_PROBE set in its environment, writes
//
//   vindrosk-first-paint NANOSECONDS
//
// (CLOCK_MONOTONIC) on its standard error when its main window has first been painted. The
// clock starts just before the program is spawned, so loading and linking count. A program
// that does not end within a few seconds of that line is sent SIGTERM. Writes one line per
// run and then
//
//   first-paint-ms median=M max=X min=N runs=RUNS
//   peak-rss-kib median=M max=X
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// How long a run may take to its first paint, and how long after it the program may take
/// to end by itself (milliseconds).
constexpr int FirstPaintTimeoutMs = 30000;
constexpr int EndAfterPaintTimeoutMs = 5000;

constexpr const char* FirstPaintKey = "vindrosk-first-paint ";

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run {
    std::optional<double> firstPaintMs;
    long peakRssKib = -1;
    int status = -1;
};

/// Spawns the program with its standard error on a pipe, reads it until the first-paint line
/// (passing other lines on), then waits for the end.
Run runOnce(char** command) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("vindrosk_bench_startup: pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    Run run;
    pid_t child = -1;
    const long long startNs = monotonicNs();
    const int spawned = posix_spawnp(&child, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "vindrosk_bench_startup: cannot start %s: %s\n", command[0],
                     std::strerror(spawned));
        std::exit(1);
    }

    std::string pending;
    bool open = true;
    long long deadlineNs = startNs + FirstPaintTimeoutMs * 1000000LL;
    bool terminated = false;
    while (open) {
        const long long leftMs = (deadlineNs - monotonicNs()) / 1000000;
        pollfd reader{pipeFds[0], POLLIN, 0};
        const int ready = poll(&reader, 1, static_cast<int>(std::max(0LL, leftMs)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            if (terminated) {
                kill(child, SIGKILL);
                break;
            }
            kill(child, SIGTERM); // our own child, by its id
            terminated = true;
            deadlineNs = monotonicNs() + EndAfterPaintTimeoutMs * 1000000LL;
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t lineEnd;
        while ((lineEnd = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, lineEnd);
            pending.erase(0, lineEnd + 1);
            if (line.rfind(FirstPaintKey, 0) == 0 && !run.firstPaintMs) {
                const long long paintNs = std::atoll(line.c_str() + std::strlen(FirstPaintKey));
                run.firstPaintMs = static_cast<double>(paintNs - startNs) / 1e6;
                deadlineNs = monotonicNs() + EndAfterPaintTimeoutMs * 1000000LL;
            } else {
                std::fprintf(stderr, "  | %s\n", line.c_str());
            }
        }
    }
    close(pipeFds[0]);
    if (open && !terminated)
        kill(child, SIGTERM);
    rusage usage{};
    int status = 0;
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
    run.status = status;
    run.peakRssKib = usage.ru_maxrss;
    return run;
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: vindrosk_bench_startup RUNS PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "vindrosk_bench_startup: bad run count \"%s\"\n", argv[1]);
        return 2;
    }
    setenv("VINDROSK_STARTUP_PROBE", "1", 1);

    std::vector<double> paintMs;
    std::vector<long> rssKib;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(argv + 2);
        if (!run.firstPaintMs) {
            std::fprintf(stderr, "vindrosk_bench_startup: run %d reported no first paint\n", i + 1);
            return 1;
        }
        std::printf("run %d: first paint %.1f ms, peak rss %ld KiB\n", i + 1, *run.firstPaintMs,
                    run.peakRssKib);
        paintMs.push_back(*run.firstPaintMs);
        rssKib.push_back(run.peakRssKib);
    }
    std::printf("first-paint-ms median=%.1f max=%.1f min=%.1f runs=%d\n", median(paintMs),
                *std::max_element(paintMs.begin(), paintMs.end()),
                *std::min_element(paintMs.begin(), paintMs.end()), runs);
    std::printf("peak-rss-kib median=%ld max=%ld\n", median(rssKib),
                *std::max_element(rssKib.begin(), rssKib.end()));
    return 0;
}
