// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotPagePipeline.h"
#include "cli/LogCommand.h"
#include "cli/LogCommandOutput.h"
#include "retrieval/SpotRowExtraction.h"
#include "support/SpotPage.h"
#include "support/StringOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "status " << outcome.status << ", " << outcome.out.size()
                  << " bytes out, err \"" << outcome.err << "\"";
}

/// What the log command writes for the page analysed as it arrives, in pieces of pieceBytes.
Outcome streamed(const std::string& body, std::size_t pieceBytes) {
    StringOutput out;
    StringOutput err;
    const CliOptions options;
    SpotPagePipeline pipeline(DateText(options.year, options.month, options.day));
    for (std::size_t at = 0; at < body.size(); at += pieceBytes)
        pipeline.feed(std::string_view(body).substr(at, pieceBytes));
    pipeline.finish();
    const int status = LogCommandOutput(options.csv, out, err).write(pipeline);
    return {status, out.text, err.text};
}

// A page file large enough to be read whole on several threads gives the lines of the page
// analysed as it arrives; so does the same page with a failing row.
TEST(PageFileLogCommand, LargePageFileGivesTheStreamedLines) {
    std::vector<SpotPageRow> rows = GeneratedRows(12000);
    const fs::path path
        = fs::path(testing::TempDir()) / ("vindrosk-large-page-" + std::to_string(getpid()));
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing row" : "all rows good");
        if (failing)
            rows[9000].powerDbm = "+3 7";
        const std::string body = SpotPage(rows);
        ASSERT_GT(body.size(), std::size_t{5} << 20);
        std::ofstream(path, std::ios::binary) << body;
        CliOptions options;
        options.pageFile = path.string();
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunLogCommand(options, out, err);
        const Outcome expected = streamed(body, 32768);
        EXPECT_EQ((Outcome{status, out.str(), err.str()}), expected);
        EXPECT_EQ(status, failing ? 1 : 0);
    }
    fs::remove(path);
}

} // namespace
