// SPDX-License-Identifier: GPL-3.0-or-later
// Which analysis lines of a fetch are new since the previous one, for the map's marking of
// new spots while it follows the cycles.
#pragma once

#include <string>
#include <vector>

/// For each line of current, whether it is new: not among the lines of previous. A line that
/// stands n times in previous makes its first n occurrences in current old, so a report that
/// came twice and then three times counts one new.
[[nodiscard]] std::vector<bool> MarkNewLines(const std::vector<std::string>& previous,
                                             const std::vector<std::string>& current);
