// vindrosk-cli: the spot analysis of "Hent logg" without the window.

#include "cli/CliOptions.h"
#include "cli/LogCommand.h"
#include "cli/MakeMapCommand.h"
#include "retrieval/HttpGetPage.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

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
    if (options.makeMapLocator)
        return RunMakeMap(*options.makeMapLocator, *options.mapOutFile);

    const HttpLibrary httpLibrary;
    return RunLogCommand(options, std::cout, std::cerr);
}
