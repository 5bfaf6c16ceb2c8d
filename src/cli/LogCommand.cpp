#include "cli/LogCommand.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/SpotAnalysis.h"
#include "retrieval/HttpGetPage.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "text/VisibleText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";

/// The message for a page file that cannot be read, with the system's reason.
std::string unreadablePageFile(const std::string& path) {
    return "cannot read page file '" + VisibleText(path) + "': " + std::strerror(errno);
}

/// Reads a whole file as bytes; false with a message when it cannot be read.
bool readPageFile(const std::string& path, std::string& body, std::string& errorText) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                  &std::fclose);
    if (!file) {
        errorText = unreadablePageFile(path);
        return false;
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        body.append(buffer, got);
    if (std::ferror(file.get())) {
        errorText = unreadablePageFile(path);
        return false;
    }
    return true;
}

} // namespace

int RunLogCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                  const HttpFetchOptions& fetchOptions) {
    const auto fail = [&](std::string_view message) {
        out.flush(); // the lines written so far stay
        err << ProgramName << message << '\n';
        err.flush();
        return 1;
    };

    try {
        std::string body;
        std::string errorText;
        if (options.pageFile) {
            if (!readPageFile(*options.pageFile, body, errorText))
                return fail(errorText);
        } else {
            const std::string address
                = BuildQueryAddress(options.serverBaseAddress, options.bandPosition,
                                    options.limitPosition, options.sender, "");
            if (!HttpGetPage(address, body, errorText, fetchOptions))
                return fail(errorText);
        }

        std::vector<std::string> rows;
        {
            const std::vector<std::string> pageLines = SplitPageLines(body);
            if (!PageHoldsTableRow(pageLines))
                return fail(NoSpotTableMessage);
            rows = ExtractSpotRows(pageLines, DateText(options.year, options.month, options.day));
        }
        body.clear();
        body.shrink_to_fit();

        if (options.csv)
            out << AnalysisCsvHeader << '\n';
        SpotTable table;
        AnalyseSpotRows(rows, table,
                        {nullptr, [&out](const std::string& line) { out << line << '\n'; }});
        out.flush();
        if (!out)
            return fail("cannot write to standard output");
        return 0;
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
