#include "cli/LogAnalysis.h"
#include "cli/LogCommand.h"
#include "support/SpotPage.h"
#include "support/StringOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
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

/// The page analysed as it arrives, in pieces of pieceBytes.
Outcome streamed(const std::string& body, std::size_t pieceBytes) {
    StringOutput out;
    StringOutput err;
    LogAnalysis analysis(CliOptions{}, out, err);
    for (std::size_t at = 0; at < body.size(); at += pieceBytes)
        analysis.feedPage(std::string_view(body).substr(at, pieceBytes));
    const int status = analysis.finishPage();
    return {status, out.text, err.text};
}

/// The page analysed whole, in slices.
Outcome inSlices(const std::string& body, unsigned threads, std::size_t sliceBytes) {
    StringOutput out;
    StringOutput err;
    LogAnalysis analysis(CliOptions{}, out, err);
    analysis.analyseWholePage(body, threads, sliceBytes);
    const int status = analysis.finishPage();
    return {status, out.text, err.text};
}

/// text with each CR LF replaced by what lineEnd gives for it.
template <typename LineEnd> std::string withLineEnds(const std::string& text, LineEnd lineEnd) {
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            result += lineEnd();
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

/// ASCII text as UTF-16 with the byte-order mark of the given order.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string result = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        result += bigEndian ? '\0' : c;
        result += bigEndian ? c : '\0';
    }
    return result;
}

struct PageCase {
    const char* name;
    std::string body;
};

std::vector<PageCase> pageCases() {
    std::vector<SpotPageRow> rows = GeneratedRows(240);
    for (std::size_t i = 0; i < rows.size(); i += 7)
        rows[i].timeStamp = "2022-05-11 00:00"; // another date
    const std::string page = SpotPage(rows);
    std::mt19937 random(20221005);
    const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
    std::vector<SpotPageRow> failing = rows;
    failing[150].snr = "-2x";
    std::vector<SpotPageRow> failingFirst = rows;
    failingFirst[0].snr = "";
    // Rows that can be read both with and without the bytes of a byte-order mark before
    // their line (shifted by three bytes, each field is read from the one before it).
    std::vector<SpotPageRow> readableShifted = GeneratedRows(60);
    for (SpotPageRow& row : readableShifted) {
        row.frequencyMhz = "-20";
        row.grid = "37";
        row.reporter = "AA00AA";
    }
    // A row line that holds the odd-row marker after its even-row one.
    std::string bothMarkers = page;
    const std::string oddLine = SpotRowLine(rows[3], false);
    bothMarkers.insert(bothMarkers.find("\r\n", bothMarkers.find("evenrow")), oddLine);
    return {
        {"CrLf", page},
        {"Lf", withLineEnds(page, [] { return "\n"; })},
        {"Cr", withLineEnds(page, [] { return "\r"; })},
        {"MixedLineEnds", withLineEnds(page, [&] { return ends[random() % 4]; })},
        {"EmptyLines", withLineEnds(page, [&] { return random() % 2 ? "\n\n\r\n" : "\n"; })},
        {"Utf8ByteOrderMark", "\xEF\xBB\xBF" + page},
        {"Utf16Le", utf16(page, false)},
        {"Utf16Be", utf16(page, true)},
        {"FailingRow", SpotPage(failing)},
        {"FailingFirstRow", SpotPage(failingFirst)},
        {"BothMarkersInALine", bothMarkers},
        {"NoTableRow", "<html><body>Nothing here\n</body></html>\n"},
        {"HeaderOnly", SpotPage({})},
        {"NoLineEndAtTheEnd", page.substr(0, page.size() - 2)},
        // Bytes of a byte-order mark that start a line inside the page are text of that line.
        {"ByteOrderMarkInsideThePage", withLineEnds(page, [] { return "\n\xEF\xBB\xBF"; })},
        {"ByteOrderMarkBeforeRows",
         withLineEnds(SpotPage(readableShifted), [] { return "\n\xEF\xBB\xBF"; })},
        // The only table row far into the page.
        {"TableRowFarIn", std::string(3000, '\n') + "<tr>\n"},
    };
}

struct SliceChoice {
    unsigned threads;
    std::size_t sliceBytes;
};

const SliceChoice sliceChoices[] = {{1, 1}, {2, 1}, {3, 64}, {7, 1}, {4, 5000}, {8, 20000}};

// The page analysed whole in slices on several threads gives the lines, the message and the
// status of the page analysed as it arrives: whatever its line ends, its encoding, a failing
// row or no table, wherever the slices are cut.
TEST(LogAnalysisInSlices, GivesWhatTheStreamedAnalysisGives) {
    for (const PageCase& page : pageCases()) {
        SCOPED_TRACE(page.name);
        const Outcome expected = streamed(page.body, 4096);
        EXPECT_EQ(streamed(page.body, 1), expected);
        for (const SliceChoice& choice : sliceChoices) {
            SCOPED_TRACE(testing::Message()
                         << choice.threads << " threads, slices from " << choice.sliceBytes);
            EXPECT_EQ(inSlices(page.body, choice.threads, choice.sliceBytes), expected);
        }
    }
}

// A page file large enough to be read whole on several threads gives the lines of the page
// analysed as it arrives; so does the same page with a failing row.
TEST(LogAnalysisInSlices, LargePageFileGivesTheStreamedLines) {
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
