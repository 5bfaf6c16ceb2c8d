// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/NewSpots.h"

#include <string_view>
#include <unordered_map>

// Counts the previous lines, then lets each current line use up one count of an equal line; a line
// that finds none left is new. With an empty previous list every line is new.
std::vector<bool> MarkNewLines(const std::vector<std::string>& previous,
                               const std::vector<std::string>& current) {
    // The keys are views into the strings of previous, so no line is copied.
    std::unordered_map<std::string_view, int> seen;
    seen.reserve(previous.size());
    for (const std::string& line : previous)
        ++seen[line];
    std::vector<bool> fresh(current.size());
    for (std::size_t i = 0; i < current.size(); ++i) {
        const auto found = seen.find(current[i]);
        if (found != seen.end() && found->second > 0)
            --found->second;
        else
            fresh[i] = true;
    }
    return fresh;
}
