// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemporaryFolder.h"

#include <algorithm>
#include <stdexcept>
#include <stdlib.h>
#include <string>

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vindrosk-map-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern must be a writable string;
    // afterwards it holds the name of the folder really made.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> TemporaryFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}
