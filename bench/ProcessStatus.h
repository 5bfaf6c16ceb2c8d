// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of /proc/self/status that the probes of the benchmarks report.
#pragma once

#include <fstream>
#include <string>

/// A figure of /proc/self/status in KiB (VmHWM: the peak resident set size so far; RssAnon,
/// RssFile: the resident heap and the resident mapped files); -1 when unknown.
inline long statusKib(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}
