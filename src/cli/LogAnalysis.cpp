#include "cli/LogAnalysis.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/SpotTable.h"

#include <algorithm>
#include <exception>
#include <system_error>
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
      extractor(dateText) { }

void LogAnalysis::feedPage(std::string_view piece) {
    if (failure.empty()) {
        splitter.feed(piece);
        analyseLines();
    }
}

void LogAnalysis::analyseWholePage(std::string_view body, unsigned threads,
                                   std::size_t sliceBytes) {
    // The slices start right after line feeds, where the whole page's splitting starts a
    // line afresh. UTF-16 text is converted whole first: one slice.
    std::vector<std::size_t> starts{0};
    const bool utf16 = body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF");
    const std::size_t count
        = utf16 || sliceBytes == 0 ? 1 : std::min<std::size_t>(threads, body.size() / sliceBytes);
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t target = std::max(body.size() / count * k, starts.back());
        const std::size_t lineFeed = body.find('\n', target);
        if (lineFeed == std::string_view::npos || lineFeed + 1 == body.size())
            break;
        starts.push_back(lineFeed + 1);
    }
    starts.push_back(body.size());

    std::vector<Slice> analysed(starts.size() - 1);
    const auto sliceAt
        = [&](std::size_t k) { return body.substr(starts[k], starts[k + 1] - starts[k]); };
    {
        std::vector<std::jthread> helpers;
        std::vector<std::size_t> left; // slices no thread could be started for
        for (std::size_t k = 1; k < analysed.size(); ++k) {
            try {
                helpers.emplace_back([this, &analysed, k, slice = sliceAt(k)] {
                    analyseSlice(slice, false, analysed[k]);
                });
            } catch (const std::system_error&) {
                left.push_back(k);
            }
        }
        analyseSlice(sliceAt(0), true, analysed[0]);
        for (const std::size_t k : left)
            analyseSlice(sliceAt(k), false, analysed[k]);
    } // the helpers are joined here

    // What the page analysed as a whole gives: the lines up to the first failure, and a table
    // row seen when any line before it held one (the failing row's line holds one itself).
    for (Slice& slice : analysed) {
        sawTableRow = sawTableRow || slice.sawTableRow;
        const bool failed = !slice.failure.empty();
        if (failed)
            failure = slice.failure;
        slices.push_back(std::move(slice));
        if (failed)
            break;
    }
}

unsigned LogAnalysis::DefaultThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

void LogAnalysis::analyseSlice(std::string_view slice, bool bodyStart, Slice& result) const {
    PageLineSplitter sliceSplitter
        = bodyStart ? PageLineSplitter() : PageLineSplitter(PageLineSplitter::ContinuedBody{});
    SpotRowExtractor sliceExtractor(dateText);
    SpotRowAnalyser sliceAnalyser;
    LinjeType sliceRecord;
    std::string_view line;
    std::string_view rows[2];
    // A row of the page (some 550 bytes) gives a line of some 50: room for all at once.
    result.text.reserve(slice.size() / 8);
    sliceSplitter.feed(slice);
    sliceSplitter.finish();
    try {
        while (sliceSplitter.next(line)) {
            if (!result.sawTableRow)
                result.sawTableRow = LineHoldsTableRow(line);
            const int count = sliceExtractor.rowsOf(line, rows);
            for (int r = 0; r < count; ++r) {
                sliceAnalyser.analyse(rows[r], sliceRecord);
                result.text.append(sliceRecord);
            }
        }
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
}

int LogAnalysis::finishPage() {
    if (slices.empty() && failure.empty()) {
        splitter.finish();
        analyseLines();
    }
    if (!sawTableRow)
        return fail(NoSpotTableMessage);
    if (csv) {
        out.write(AnalysisCsvHeader);
        out.write("\n");
    }
    out.write(text.view());
    for (const Slice& slice : slices)
        out.write(slice.text.view());
    if (!failure.empty())
        return fail(failure);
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
    AnalyseSpotRows(rows, table, {nullptr, [this](const std::string& line) {
                                      out.write(line);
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

void LogAnalysis::analyseLines() {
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
