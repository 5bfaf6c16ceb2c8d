// SPDX-License-Identifier: GPL-3.0-or-later
// vindrosk-cli: the spot analysis of "Hent logg" without the window. It fetches with libcurl,
// loaded at the first fetch, so that a command that reads a page file or prints the version
// never maps it.

#include "cli/CliOptions.h"
#include "cli/CompareCommand.h"
#include "cli/FileDescriptorOutput.h"
#include "cli/LogCommand.h"
#include "geo/Locator.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

/// Writes a message to the error output, "vindrosk-cli: " before it.
void report(std::string_view message) {
    FileDescriptorOutput err(STDERR_FILENO);
    std::string line = "vindrosk-cli: ";
    line += message;
    line += '\n';
    err.write(line);
}

/// A program of the package: beside this one (the build folder, or a copy of the programs in
/// one folder), or at fromBindir relative to this one's folder (the private program folder
/// of an installed tree). Empty when neither can be run.
std::string helperProgram(const char* name, const char* fromBindir) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / name, folder / fromBindir}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The map maker draws with Qt. It is a program of its own, run in place of this one, so that
// the log command starts without loading Qt. The radius goes to it as whole km, or as "earth"
// for the whole earth.
int runMapMaker(const std::string& locator, const std::string& outPath,
                std::optional<double> radiusKm) {
    std::string program = helperProgram("vindrosk-makemap", VINDROSK_MAKEMAP_FROM_BINDIR);
    if (program.empty()) {
        report("the map maker vindrosk-makemap is not installed");
        return ExitFailure;
    }
    std::string locatorArgument = locator;
    std::string outArgument = outPath;
    std::string radiusArgument;
    if (radiusKm)
        radiusArgument
            = *radiusKm == EarthMapRadiusKm ? "earth" : std::to_string(std::llround(*radiusKm));
    char* const argv[] = {program.data(), locatorArgument.data(), outArgument.data(),
                          radiusKm ? radiusArgument.data() : nullptr, nullptr};
    ::execv(program.c_str(), argv);
    report("cannot start " + program);
    return ExitFailure;
}

} // namespace

int main(int argc, char** argv) {
    CliOptions options;
    try {
        options = ParseCliOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        report(error.what());
        return ExitUsage;
    }

    FileDescriptorOutput out(STDOUT_FILENO);
    if (options.help) {
        out.write(CliUsageText());
        return out.flush() ? 0 : ExitFailure;
    }
    if (options.version) {
        out.write(CliVersionText());
        return out.flush() ? 0 : ExitFailure;
    }
    // The map maker's own rule, asked before its program starts.
    if (options.makeMapLocator && !IsLocator(*options.makeMapLocator)) {
        report(NotALocatorError(*options.makeMapLocator).what());
        return ExitFailure;
    }
    if (options.makeMapLocator)
        return runMapMaker(*options.makeMapLocator, *options.mapOutFile, options.mapRadiusKm);

    FileDescriptorOutput err(STDERR_FILENO);
    const HttpLibrary httpLibrary;
    if (CompareCommandAsked(options))
        return RunCompareCommand(options, out, err);
    return RunLogCommand(options, out, err);
}
