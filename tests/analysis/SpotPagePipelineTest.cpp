// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotPagePipeline.h"
#include "support/SpotPage.h"

#include "analysis/SpotAnalysis.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"
#include "text/ConversionError.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* PageDate = "2022-05-10";

/// What the pipeline gives for a page.
struct Outcome {
    std::string text; ///< the analysis lines, each ended by a line feed
    std::string failure;
    bool lacksSpotTable = false;
    std::optional<std::string> locator;
    std::vector<std::string> pageLines;
    std::vector<std::string> spotRows;
    AnswerSpan span;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.text == b.text && a.failure == b.failure && a.lacksSpotTable == b.lacksSpotTable
        && a.locator == b.locator && a.pageLines == b.pageLines && a.spotRows == b.spotRows
        && a.span == b.span;
}

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << outcome.text.size() << " bytes of lines, failure \"" << outcome.failure
                  << "\", " << (outcome.lacksSpotTable ? "no table" : "a table") << ", locator "
                  << outcome.locator.value_or("(none)") << ", " << outcome.pageLines.size()
                  << " page lines, " << outcome.spotRows.size() << " spot rows, "
                  << outcome.span.rows << " rows of every date back to \""
                  << outcome.span.oldestTimeStamp << "\"";
}

Outcome outcomeOf(const SpotPagePipeline& pipeline) {
    Outcome outcome;
    for (const std::string_view text : pipeline.analysisTexts())
        outcome.text += text;
    outcome.failure = pipeline.failureText();
    outcome.lacksSpotTable = pipeline.lacksSpotTable();
    outcome.locator = pipeline.transmitterLocator();
    outcome.pageLines = pipeline.pageLines();
    outcome.spotRows = pipeline.spotRows();
    outcome.span = pipeline.span();
    return outcome;
}

/// The page analysed as it arrives, in pieces of pieceBytes.
Outcome streamed(const std::string& body, std::size_t pieceBytes,
                 SpotPagePipeline::Keep keep = {false, false}) {
    SpotPagePipeline pipeline(PageDate, keep);
    for (std::size_t at = 0; at < body.size(); at += pieceBytes)
        pipeline.feed(std::string_view(body).substr(at, pieceBytes));
    pipeline.finish();
    return outcomeOf(pipeline);
}

/// The page analysed whole, in slices.
Outcome inSlices(const std::string& body, unsigned threads, std::size_t sliceBytes,
                 SpotPagePipeline::Keep keep = {false, false}) {
    SpotPagePipeline pipeline(PageDate, keep);
    pipeline.analyseWholePage(body, threads, sliceBytes);
    return outcomeOf(pipeline);
}

/// What the page gives step by step: its lines split whole, the rows of the date picked out,
/// then analysed row by row (the window's steps before the pipeline).
Outcome stepByStep(const std::string& body) {
    Outcome outcome;
    outcome.pageLines = SplitPageLines(body);
    outcome.lacksSpotTable = !PageHoldsTableRow(outcome.pageLines);
    outcome.spotRows = ExtractSpotRows(outcome.pageLines, PageDate);
    // The rows of every date: those the empty date text keeps.
    for (const std::string& row : ExtractSpotRows(outcome.pageLines, ""))
        outcome.span.add(row);
    SpotTable table;
    AnalysisSink sink;
    sink.locatorRead = [&outcome](const std::string& grid) { outcome.locator = grid; };
    sink.lineAnalysed = [&outcome](const std::string& line) { outcome.text += line + "\n"; };
    try {
        AnalyseSpotRows(outcome.spotRows, table, sink);
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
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

const SpotPagePipeline::Keep keepAll{true, true};

// The page analysed whole in slices on several threads gives the lines, the failure, the table
// row and the locator of the page analysed as it arrives: whatever its line ends, its
// encoding, a failing row or no table, wherever the slices are cut.
TEST(SpotPagePipelineInSlices, GivesWhatTheStreamedAnalysisGives) {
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

// With the page's lines and rows kept, as the window keeps them, the pipeline gives what the
// steps give one after the other: the lines split whole, the rows of the date, their analysis
// up to a failing row, the locator of the last row read; the lines and rows go on past a
// failing row.
TEST(SpotPagePipeline, KeptLinesAndRowsAreThoseOfTheStepsOneAfterTheOther) {
    for (const PageCase& page : pageCases()) {
        SCOPED_TRACE(page.name);
        const Outcome expected = stepByStep(page.body);
        EXPECT_EQ(streamed(page.body, 4096, keepAll), expected);
        EXPECT_EQ(streamed(page.body, 7, keepAll), expected);
        for (const SliceChoice& choice : sliceChoices) {
            SCOPED_TRACE(testing::Message()
                         << choice.threads << " threads, slices from " << choice.sliceBytes);
            EXPECT_EQ(inSlices(page.body, choice.threads, choice.sliceBytes, keepAll), expected);
        }
    }
}

// Spot rows handed over as they stand (wspr.live's) are analysed without a date filter or a
// table to look for, up to a failing row, whose locator counts when it was read before the
// failure; the answer's lines are the page's lines.
TEST(SpotPagePipeline, AnalysesSpotRowsAsTheyStand) {
    const std::string good = "2021-01-01 10:00;K1ABC;14.097;-12;0;FN42;+37;5.012;DL1XYZ;JO62;"
                             "6000;3728;;1.0";
    const std::string otherLocator = "2021-01-01 10:02;K1ABC;14.097;-9;0;FN31;+37;5.012;G4ABC;"
                                     "IO91;5000;3107;;1.0";
    const std::string badSnr = "2021-01-01 10:04;K1ABC;14.097;x;0;EM00;+37;5.012;G4ABC;IO91;"
                               "5000;3107;;1.0";
    const std::string badPower = "2021-01-01 10:06;K1ABC;14.097;-3;0;EM11;3 7;5.012;G4ABC;"
                                 "IO91;5000;3107;;1.0";
    struct RowsCase {
        const char* name;
        std::vector<std::string> rows;
        std::size_t lines;
        bool fails;
        std::optional<std::string> locator;
    };
    const RowsCase cases[] = {
        {"AllGood", {good, otherLocator}, 2, false, "FN31"},
        {"None", {}, 0, false, std::nullopt},
        {"FailsBeforeTheLocator", {good, badSnr, otherLocator}, 1, true, "FN42"},
        {"FailsAfterTheLocator", {good, badPower, otherLocator}, 1, true, "EM11"},
        {"FirstFailsBeforeTheLocator", {badSnr, good}, 0, true, std::nullopt},
    };
    for (const RowsCase& rowsCase : cases) {
        SCOPED_TRACE(rowsCase.name);
        SpotPagePipeline pipeline("", keepAll);
        pipeline.analyseSpotRows(rowsCase.rows, "{\"data\":\n[]}\n");
        Outcome expected;
        expected.spotRows = rowsCase.rows;
        expected.pageLines = {"{\"data\":", "[]}"};
        SpotTable table;
        AnalysisSink sink;
        sink.lineAnalysed = [&expected](const std::string& line) { expected.text += line + "\n"; };
        try {
            AnalyseSpotRows(rowsCase.rows, table, sink);
        } catch (const ConversionError& error) {
            expected.failure = error.what();
        }
        expected.locator = rowsCase.locator;
        for (const std::string& row : rowsCase.rows)
            expected.span.add(row);
        EXPECT_EQ(outcomeOf(pipeline), expected);
        EXPECT_EQ(pipeline.analysisLines().size(), rowsCase.lines);
        EXPECT_EQ(pipeline.failed(), rowsCase.fails);
        if (rowsCase.fails) {
            EXPECT_THROW(std::rethrow_exception(pipeline.failureException()), ConversionError);
        }
    }
}

} // namespace

namespace {

/// The lines of a pipeline, whichever road the page took.
std::string linesOf(const SpotPagePipeline& pipeline) {
    std::string text;
    for (const std::string_view piece : pipeline.analysisTexts())
        text += piece;
    return text;
}

} // namespace

// On the receiver's side every road (the page as it arrives, whole in slices, its spot rows)
// gives the lines of the receiver's analysis row by row, and the locator is the receiver's.
TEST(SpotPagePipelineReceiverSide, EveryRoadListsTheTransmittersFromTheReceiver) {
    std::vector<SpotPageRow> pageRows = GeneratedRows(3000);
    for (std::size_t i = 0; i < pageRows.size(); ++i)
        pageRows[i].reporterGrid = i % 2 == 0 ? "IO91WM" : "JO59JW";
    const std::string body = SpotPage(pageRows);
    const std::vector<std::string> rows = ExtractSpotRows(SplitPageLines(body), PageDate);
    ASSERT_EQ(rows.size(), pageRows.size());
    std::string expected;
    SpotRowAnalyser analyser(SpotSide::Receiver);
    LinjeType record;
    for (const std::string& row : rows) {
        analyser.analyse(row, record);
        expected += AnalysisLine(record) + "\n";
    }

    SpotPagePipeline streamedPage(PageDate, {}, SpotSide::Receiver);
    streamedPage.feed(body);
    streamedPage.finish();
    SpotPagePipeline slicedPage(PageDate, {}, SpotSide::Receiver);
    slicedPage.analyseWholePage(body, 4, 4096);
    SpotPagePipeline handedRows(PageDate, {}, SpotSide::Receiver);
    handedRows.analyseSpotRows(rows);
    const struct {
        const char* name;
        const SpotPagePipeline& pipeline;
    } roads[] = {{"Streamed", streamedPage}, {"InSlices", slicedPage}, {"SpotRows", handedRows}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        EXPECT_EQ(linesOf(road.pipeline), expected);
        EXPECT_EQ(road.pipeline.transmitterLocator(), std::optional<std::string>("JO59JW"));
    }
}
