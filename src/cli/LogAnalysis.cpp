/*
 * Turns spots into analysis lines, or CSV lines, on the output. A page comes either in pieces
 * through feedPage, which gathers its result in one streamed reading, or at once through
 * analyseWholePage, which divides it into slices for several threads. Both only collect;
 * finishPage must follow to write the lines, and it takes the streamed reading when there are no
 * slices. Rows from wspr.live go through writeWsprLiveRows instead, which writes them directly and
 * needs no finishPage.
 */
#include "cli/LogAnalysis.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/SpotTable.h"
#include "cli/Threads.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view UnwritableOutputMessage = "cannot write to standard output";

} // namespace

LogAnalysis::LogAnalysis(const CliOptions& options, TextOutput& out, TextOutput& err)
    : csv(options.csv),
      out(out),
      err(err),
      dateText(DateText(options.year, options.month, options.day)),
      streamed(dateText, true) { }

LogAnalysis::Reading::Reading(std::string_view dateText, bool bodyStart)
    : splitter(bodyStart ? PageLineSplitter()
                         : PageLineSplitter(PageLineSplitter::ContinuedBody{})),
      extractor(dateText) { }

// Takes the lines the splitter can give so far, so feedPage can call it after each piece. After a
// failure it does nothing more, which keeps the text ending at the row before the failing one.
void LogAnalysis::Reading::analyseLines() {
    if (!found.failure.empty())
        return;
    std::string_view line;
    std::string_view rows[2];
    try {
        while (splitter.next(line)) {
            // Set before the rows are analysed, so a line whose row fails still counts as part of
            // a table.
            if (!found.sawTableRow)
                found.sawTableRow = LineHoldsTableRow(line);
            const int count = extractor.rowsOf(line, rows);
            for (int r = 0; r < count; ++r) {
                analyser.analyse(rows[r], record);
                found.text.append(record);
            }
        }
    } catch (const std::exception& error) {
        found.failure = error.what();
    }
}

void LogAnalysis::feedPage(std::string_view piece) {
    if (streamed.found.failure.empty()) {
        streamed.splitter.feed(piece);
        streamed.analyseLines();
    }
}

void LogAnalysis::analyseWholePage(std::string_view body, unsigned threads,
                                   std::size_t sliceBytes) {
    // The slices start right after line feeds, where the whole page's splitting starts a
    // line afresh. UTF-16 text is converted whole first: one slice.
    std::vector<std::size_t> starts{0};
    const bool utf16 = body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF");
    // A body of 10 MB with slices of 1 MB and 4 threads gives min(4, 10) = 4 slices. A body
    // shorter than sliceBytes gives 0, which skips the loop and leaves one slice.
    const std::size_t count
        = utf16 || sliceBytes == 0 ? 1 : std::min<std::size_t>(threads, body.size() / sliceBytes);
    for (std::size_t k = 1; k < count; ++k) {
        // A very long line can push the previous start past this target; searching from that start
        // keeps the slices in order and without overlap.
        const std::size_t target = std::max(body.size() / count * k, starts.back());
        const std::size_t lineFeed = body.find('\n', target);
        if (lineFeed == std::string_view::npos || lineFeed + 1 == body.size())
            break;
        starts.push_back(lineFeed + 1);
    }
    starts.push_back(body.size());

    std::vector<Slice> analysed(starts.size() - 1);
    // Each job has its own Reading and writes only its own element of analysed, so no lock is
    // needed.
    RunOnThreads(analysed.size(), [&](std::size_t k) {
        Reading reading(dateText, k == 0);
        // A row of the page (some 550 bytes) gives a line of some 50: room for all at once.
        reading.found.text.reserve((starts[k + 1] - starts[k]) / 8);
        reading.splitter.feed(body.substr(starts[k], starts[k + 1] - starts[k]));
        reading.splitter.finish();
        reading.analyseLines();
        analysed[k] = std::move(reading.found);
    });
    // Slices after the first failed one are dropped, so a failure can only stand in the last slice
    // kept, where finishPage looks for it.
    for (Slice& slice : analysed) {
        const bool failed = !slice.failure.empty();
        slices.push_back(std::move(slice));
        if (failed)
            break;
    }
}

unsigned LogAnalysis::DefaultThreads() {
    // hardware_concurrency may return 0 when the number is unknown; the lower bound makes that one
    // thread.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

int LogAnalysis::finishPage() {
    if (slices.empty()) {
        if (streamed.found.failure.empty()) {
            streamed.splitter.finish();
            streamed.analyseLines();
        }
        slices.push_back(std::move(streamed.found));
    }
    // What the page analysed as a whole gives: the lines up to the first failure, and a table
    // row seen when any line before it held one (the failing row's line holds one itself).
    const bool sawTableRow = std::any_of(slices.begin(), slices.end(),
                                         [](const Slice& slice) { return slice.sawTableRow; });
    // Checked before the CSV header, so a page without a table writes no output lines.
    if (!sawTableRow)
        return fail(NoSpotTableMessage);
    if (csv) {
        out.write(AnalysisCsvHeader);
        out.write("\n");
    }
    for (const Slice& slice : slices)
        out.write(csv ? AnalysisCsvLines(slice.text.view()) : slice.text.view());
    // Reported after the lines before the failure have been written, as fail flushes them ahead of
    // the message.
    if (!slices.back().failure.empty())
        return fail(slices.back().failure);
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    return 0;
}

int LogAnalysis::writeWsprLiveRows(const std::vector<std::string>& rows) {
    if (csv) {
        out.write(AnalysisCsvHeader);
        out.write("\n");
    }
    SpotTable table;
    // Each line is written as soon as its row is analysed; nothing is collected in slices.
    AnalyseSpotRows(rows, table, {nullptr, [this](const std::string& line) {
                                      out.write(csv ? AnalysisCsvLine(line) : line);
                                      out.write("\n");
                                  }});
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    return 0;
}

int LogAnalysis::fail(std::string_view message) {
    (void)out.flush(); // the lines written so far stay
    std::string line(ProgramName);
    line += message;
    line += '\n';
    err.write(line);
    (void)err.flush();
    return 1;
}
