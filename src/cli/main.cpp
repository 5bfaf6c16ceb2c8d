// vindrosk-cli: the spot analysis of "Hent logg" without the window.

#include "cli/CliOptions.h"
#include "cli/LogCommand.h"
#include "geo/Locator.h"
#include "retrieval/HttpGetPage.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// The map maker draws with Qt. It is a program of its own, run in place of this one, so that
// the log command starts without loading Qt. It lies beside vindrosk-cli in the build folder
// and in the private program folder when installed. The radius goes to it as whole km, or as
// "earth" for the whole earth.
int runMapMaker(const std::string& locator, const std::string& outPath,
                std::optional<double> radiusKm) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = self.parent_path();
        for (const fs::path& candidate :
             {folder / "vindrosk-makemap", folder / VINDROSK_MAKEMAP_FROM_BINDIR}) {
            if (::access(candidate.c_str(), X_OK) != 0)
                continue;
            std::string program = candidate.string();
            std::string locatorArgument = locator;
            std::string outArgument = outPath;
            std::string radiusArgument;
            if (radiusKm)
                radiusArgument = *radiusKm == EarthMapRadiusKm
                    ? "earth"
                    : std::to_string(std::llround(*radiusKm));
            char* const argv[] = {program.data(), locatorArgument.data(), outArgument.data(),
                                  radiusKm ? radiusArgument.data() : nullptr, nullptr};
            ::execv(program.c_str(), argv);
            std::cerr << "vindrosk-cli: cannot start " << program << '\n';
            return ExitFailure;
        }
    }
    std::cerr << "vindrosk-cli: the map maker vindrosk-makemap is not installed\n";
    return ExitFailure;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);

    CliOptions options;
    try {
        options = ParseCliOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "vindrosk-cli: " << error.what() << '\n';
        return ExitUsage;
    }

    if (options.help) {
        std::cout << CliUsageText() << std::flush;
        return std::cout ? 0 : ExitFailure;
    }
    if (options.version) {
        std::cout << CliVersionText() << std::flush;
        return std::cout ? 0 : ExitFailure;
    }
    // The map maker's own rule, asked before its program starts.
    if (options.makeMapLocator && !IsLocator(*options.makeMapLocator)) {
        std::cerr << "vindrosk-cli: " << NotALocatorError(*options.makeMapLocator).what() << '\n';
        return ExitFailure;
    }
    if (options.makeMapLocator)
        return runMapMaker(*options.makeMapLocator, *options.mapOutFile, options.mapRadiusKm);

    const HttpLibrary httpLibrary;
    return RunLogCommand(options, std::cout, std::cerr);
}
