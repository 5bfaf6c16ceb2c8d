#include "cli/LogCommand.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/LinjeType.h"
#include "analysis/SpotAnalysis.h"
#include "retrieval/HttpGetPage.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/VisibleText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
/// The bytes of a page file read at a time. A small block is taken from the heap and reused;
/// a large one (256 KiB) is mapped afresh and faulted in page by page, which cost a 500-row
/// page a fifth of its run.
constexpr std::size_t ReadPieceBytes = 32 * 1024;

/// The message for a page file that cannot be read, with the system's reason.
std::string unreadablePageFile(const std::string& path) {
    return "cannot read page file '" + VisibleText(path) + "': " + std::strerror(errno);
}

/// The analysis of a page as its pieces arrive: lines split, spot rows picked and analysed,
/// the analysis lines collected. After the first failure the rest is not analysed.
class PageAnalysis {
public:
    explicit PageAnalysis(std::string_view dateText) : extractor(dateText) { }

    void feed(std::string_view piece) {
        if (failure.empty()) {
            splitter.feed(piece);
            analyseLines();
        }
    }

    void finish() {
        if (failure.empty()) {
            splitter.finish();
            analyseLines();
        }
    }

    /// The analysis lines, each ended by a line feed.
    AnalysisText text;
    /// The message of the failure that ended the analysis; empty while none.
    std::string failure;
    /// Whether a line held a table row's start tag (PageHoldsTableRow).
    bool sawTableRow = false;

private:
    void analyseLines() {
        std::string_view line;
        std::string_view rows[2];
        try {
            while (splitter.next(line)) {
                if (!sawTableRow)
                    sawTableRow = LineHoldsTableRow(line);
                const int count = extractor.rowsOf(line, rows);
                for (int r = 0; r < count; ++r) {
                    analyser.analyse(rows[r], record);
                    text.append(record);
                }
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }

    PageLineSplitter splitter;
    SpotRowExtractor extractor;
    SpotRowAnalyser analyser;
    LinjeType record;
};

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

/// Reads a file piece by piece into the analysis; false with a message when it cannot be
/// read.
bool readPageFile(const std::string& path, PageAnalysis& analysis, std::string& errorText) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                  &std::fclose);
    if (!file) {
        errorText = unreadablePageFile(path);
        return false;
    }
    const std::unique_ptr<char[]> buffer(new char[ReadPieceBytes]);
    std::size_t got;
    while ((got = std::fread(buffer.get(), 1, ReadPieceBytes, file.get())) > 0)
        analysis.feed(std::string_view(buffer.get(), got));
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
        if (options.source == SpotSource::WsprLive) {
            // wspr.live's answer (JSON) is read whole and its rows analysed.
            std::string body;
            std::string errorText;
            std::vector<std::string> rows;
            const auto limit = static_cast<std::size_t>(WsprLiveLimit(options.limitPosition));
            if (!options.pageFile) {
                WsprLiveQuestion question;
                question.sender = options.sender;
                question.bandPosition = options.bandPosition;
                question.limitPosition = options.limitPosition;
                question.dateText = DateText(options.year, options.month, options.day);
                WsprLiveAnswer answer;
                if (!FetchWsprLiveAnswer(
                        BuildWsprLiveQueryAddress(options.serverBaseAddress, question), limit,
                        answer, errorText, fetchOptions))
                    return fail(errorText);
                rows = std::move(answer.spotRows);
            } else {
                // A saved answer of wspr.live.
                if (!readPageFile(*options.pageFile, body, errorText))
                    return fail(errorText);
                rows = WsprLiveSpotRows(body, limit);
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
        }

        // The page is analysed as it is read; the lines are written once the whole page has
        // been read, so a page that cannot be read gives its message and no line.
        const std::string dateText = DateText(options.year, options.month, options.day);
        PageAnalysis analysis(dateText);
        std::string errorText;
        std::string body;
        if (options.pageFile) {
            if (!readPageFile(*options.pageFile, analysis, errorText))
                return fail(errorText);
        } else {
            const std::string address
                = BuildQueryAddress(options.serverBaseAddress, options.bandPosition,
                                    options.limitPosition, options.sender, "");
            if (!HttpGetPage(address, body, errorText, fetchOptions))
                return fail(errorText);
            analysis.feed(body);
        }
        analysis.finish();

        if (!analysis.sawTableRow)
            return fail(NoSpotTableMessage);
        if (options.csv)
            out << AnalysisCsvHeader << '\n';
        const std::string_view lines = analysis.text.view();
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        if (!analysis.failure.empty())
            return fail(analysis.failure);
        out.flush();
        if (!out)
            return fail("cannot write to standard output");
        return 0;
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
