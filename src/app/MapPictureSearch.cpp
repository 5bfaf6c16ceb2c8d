// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MapPictureSearch.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The defaults of the XDG base directory rules.
constexpr std::string_view DefaultDataHomeBelowHome = "/.local/share";
constexpr std::string_view DefaultDataDirs = "/usr/local/share:/usr/share";
// The program's folder below each data folder.
constexpr std::string_view ProgramFolder = "/vindrosk/";

// The variable's value; empty when it is unset.
std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The rules accept absolute paths only: a relative one is ignored.
bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// The data folders in the order they are searched, the user's own first.
std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    const std::string_view dataHome = environmentValue("XDG_DATA_HOME");
    const std::string_view home = environmentValue("HOME");
    if (isAbsolute(dataHome))
        folders.emplace_back(dataHome);
    else if (isAbsolute(home))
        folders.push_back(std::string(home) + std::string(DefaultDataHomeBelowHome));

    std::string_view dataDirs = environmentValue("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = DefaultDataDirs;
    while (true) {
        const std::size_t colon = dataDirs.find(':');
        const std::string_view entry = dataDirs.substr(0, colon);
        if (isAbsolute(entry))
            folders.emplace_back(entry);
        if (colon == std::string_view::npos)
            break;
        dataDirs.remove_prefix(colon + 1);
    }
    return folders;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string FindMapPicture(const std::string& fileName) {
    std::string working = "./" + fileName;
    if (isRegularFile(working))
        return working;
    for (std::string folder : dataFolders()) {
        // "/usr/share/" and "/usr/share" name one folder.
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        std::string path = folder + std::string(ProgramFolder) + fileName;
        if (isRegularFile(path))
            return path;
    }
    return working;
}
