// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the Qt-free core: the road of a fetched page through line splitting, row
// extraction and analysis, at page sizes from a short query to far beyond what the database
// returns, plus the projection and the locator decoding on their own.
//
// Each extraction benchmark reports "per_row", the time per spot row, so that the cost curve
// over the page sizes can be read off directly: it should stay flat.
#include "analysis/SignalComparison.h"
#include "analysis/SpotAnalysis.h"
#include "analysis/SpotPagePipeline.h"
#include "analysis/SpotTable.h"
#include "geo/Locator.h"
#include "map/AzimuthalProjection.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"
#include "support/ComparisonFixture.h"
#include "support/SpotPage.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// The date of the generated rows, as the date field writes it.
constexpr std::string_view PageDate = "2022-05-10";

/// The body of the line-splitting benchmark: 20 MiB, about forty times the largest page the
/// database sends for one query.
constexpr std::size_t LargeBodyBytes = 20u << 20;

/// Time per item as a counter, shown in seconds (per_row = 1.2us).
benchmark::Counter perItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate
                                  | benchmark::Counter::kInvert);
}

/// A page of n generated rows, all of PageDate.
std::string generatedPage(std::int64_t n) {
    return SpotPage(GeneratedRows(static_cast<int>(n), std::string(PageDate)));
}

/// The figures of a benchmark that analyses a page of rows rows, each giving one line.
void reportPage(benchmark::State& state, const std::string& body, std::int64_t rows,
                std::size_t linesAnalysed) {
    if (linesAnalysed != static_cast<std::size_t>(rows))
        state.SkipWithError("the page did not give one analysis line per row");
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
    state.counters["per_row"] = perItem(static_cast<double>(rows));
    state.counters["page_bytes"] = static_cast<double>(body.size());
}

/// What the main window does with the analysis' reports: keep the locator for its locator
/// box and the lines for the list.
struct CollectingSink {
    std::string locator;
    std::vector<std::string> lines;
    AnalysisSink sink{
        [this](const std::string& grid) { locator = grid; },
        [this](const std::string& line) { lines.push_back(line); },
    };
};

/// SplitPageLines, ExtractSpotRows and AnalyseSpotRows on a page of range(0) rows. The spot
/// table lives across iterations, as it lives for the whole run of the program.
void BM_ExtractAndAnalyse(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const std::string body = generatedPage(rows);
    SpotTable table;
    std::size_t linesAnalysed = 0;
    for (auto _ : state) {
        CollectingSink collected;
        const std::vector<std::string> pageLines = SplitPageLines(body);
        const std::vector<std::string> spotRows = ExtractSpotRows(pageLines, PageDate);
        AnalyseSpotRows(spotRows, table, collected.sink);
        linesAnalysed = collected.lines.size();
        benchmark::DoNotOptimize(collected.lines.data());
        benchmark::ClobberMemory();
    }
    reportPage(state, body, rows, linesAnalysed);
}
BENCHMARK(BM_ExtractAndAnalyse)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

/// The road vindrosk-cli takes: the page split as it arrives (here in one piece, as a fetch
/// delivers it), each row picked and analysed into one record, the analysis lines written
/// into one text. Nothing is held per line or per row.
void streamedPageAnalysis(benchmark::State& state, const std::string& body, std::int64_t rows) {
    std::size_t linesAnalysed = 0;
    AnalysisText text;
    for (auto _ : state) {
        text.clear();
        linesAnalysed = 0;
        PageLineSplitter splitter;
        SpotRowExtractor extractor(PageDate);
        SpotRowAnalyser analyser;
        LinjeType record;
        std::string_view line;
        std::string_view spotRows[2];
        splitter.feed(body);
        splitter.finish();
        while (splitter.next(line)) {
            const int count = extractor.rowsOf(line, spotRows);
            for (int r = 0; r < count; ++r) {
                analyser.analyse(spotRows[r], record);
                text.append(record);
                ++linesAnalysed;
            }
        }
        benchmark::DoNotOptimize(text.view().data());
        benchmark::ClobberMemory();
    }
    reportPage(state, body, rows, linesAnalysed);
}

/// The generated page: its 1200 reporters' locators come round again and again, as a day's
/// reporters do (each hears the beacon many times).
void BM_StreamedPageAnalysis(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    streamedPageAnalysis(state, generatedPage(rows), rows);
}
BENCHMARK(BM_StreamedPageAnalysis)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

/// The same with a locator of its own for every row's reporter: each distance and bearing is
/// computed afresh, none found among those of earlier rows.
void BM_StreamedPageAnalysisNewReporters(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    std::vector<SpotPageRow> pageRows
        = GeneratedRows(static_cast<int>(rows), std::string(PageDate));
    for (std::size_t i = 0; i < pageRows.size(); ++i) {
        char grid[7];
        std::snprintf(grid, sizeof grid, "%c%c%zu%zu%c%c", static_cast<char>('A' + i % 18),
                      static_cast<char>('A' + i / 18 % 18), i / 324 % 10, i / 3240 % 10,
                      static_cast<char>('A' + i / 32400 % 24), static_cast<char>('A' + i * 7 % 24));
        pageRows[i].reporterGrid = grid;
    }
    streamedPageAnalysis(state, SpotPage(pageRows), rows);
}
BENCHMARK(BM_StreamedPageAnalysisNewReporters)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

/// What vindrosk-cli does with a large page at hand: the whole page analysed in slices, one
/// thread each, as many as the machine runs at once (at most 8), the lines written out.
void BM_PageAnalysisInSlices(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const std::string body = generatedPage(rows);
    for (auto _ : state) {
        SpotPagePipeline pipeline(DateText(2022, 5, 10));
        pipeline.analyseWholePage(body);
        if (pipeline.failed() || pipeline.lacksSpotTable())
            state.SkipWithError("the page's analysis failed");
        std::size_t written = 0;
        for (const std::string_view text : pipeline.analysisTexts())
            written += text.size();
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["per_row"] = perItem(static_cast<double>(rows));
    state.counters["threads"] = static_cast<double>(SpotPagePipeline::DefaultThreads());
}
BENCHMARK(BM_PageAnalysisInSlices)->Arg(50000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The three stages of BM_ExtractAndAnalyse on their own, to tell which one bends the curve.
void BM_SplitPageLinesOfPage(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const std::string body = generatedPage(rows);
    for (auto _ : state) {
        const std::vector<std::string> pageLines = SplitPageLines(body);
        benchmark::DoNotOptimize(pageLines.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
    state.counters["per_row"] = perItem(static_cast<double>(rows));
}
BENCHMARK(BM_SplitPageLinesOfPage)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_ExtractSpotRows(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const std::vector<std::string> pageLines = SplitPageLines(generatedPage(rows));
    for (auto _ : state) {
        const std::vector<std::string> spotRows = ExtractSpotRows(pageLines, PageDate);
        benchmark::DoNotOptimize(spotRows.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["per_row"] = perItem(static_cast<double>(rows));
}
BENCHMARK(BM_ExtractSpotRows)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_AnalyseSpotRows(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const std::vector<std::string> spotRows
        = ExtractSpotRows(SplitPageLines(generatedPage(rows)), PageDate);
    SpotTable table;
    for (auto _ : state) {
        CollectingSink collected;
        AnalyseSpotRows(spotRows, table, collected.sink);
        benchmark::DoNotOptimize(collected.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["per_row"] = perItem(static_cast<double>(rows));
}
BENCHMARK(BM_AnalyseSpotRows)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

/// SplitPageLines on a 20 MiB body of page lines ending in CR LF.
void BM_SplitPageLines20MiB(benchmark::State& state) {
    std::string body;
    for (int rows = 50000; body.size() < LargeBodyBytes; rows *= 2)
        body = generatedPage(rows);
    body.resize(LargeBodyBytes);
    std::size_t lineCount = 0;
    for (auto _ : state) {
        const std::vector<std::string> lines = SplitPageLines(body);
        lineCount = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lineCount));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
    state.counters["lines"] = static_cast<double>(lineCount);
    state.counters["per_line"] = perItem(static_cast<double>(lineCount));
}
BENCHMARK(BM_SplitPageLines20MiB)->Unit(benchmark::kMillisecond);

/// PolarToPixel over a spread of map distances and all bearings 0..360 on the 705-pixel map.
void BM_PolarToPixel(benchmark::State& state) {
    constexpr std::int32_t WidthPx = 705;
    const MapCentre centre = ComputeMapCentre(WidthPx, WidthPx);
    struct Polar {
        std::int32_t distanceKm;
        std::int32_t bearingDeg;
    };
    std::vector<Polar> points;
    for (std::int32_t bearing = 0; bearing <= 360; ++bearing)
        points.push_back({(bearing * 37) % 3200, bearing});
    for (auto _ : state) {
        for (const Polar& p : points) {
            const PixelPoint pixel = PolarToPixel(p.distanceKm, p.bearingDeg, WidthPx, centre);
            benchmark::DoNotOptimize(pixel);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    state.counters["per_call"] = perItem(static_cast<double>(points.size()));
}
BENCHMARK(BM_PolarToPixel);

/// LocatorToDegrees, latitude and longitude, of the reporters' locators of 500 generated
/// rows.
void BM_LocatorToDegrees(benchmark::State& state) {
    std::vector<std::string> locators;
    for (const SpotPageRow& row : GeneratedRows(500))
        locators.push_back(row.reporterGrid);
    for (auto _ : state) {
        for (const std::string& locator : locators) {
            benchmark::DoNotOptimize(LocatorToDegrees(locator, true));
            benchmark::DoNotOptimize(LocatorToDegrees(locator, false));
        }
    }
    const auto calls = static_cast<std::int64_t>(2 * locators.size());
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["per_call"] = perItem(static_cast<double>(calls));
}
BENCHMARK(BM_LocatorToDegrees);

/// The antenna test's day: about 20 000 spots of A and 20 000 of B, 403 reporters heard in 60
/// slots from 00:00 to 23:36 (the generated fixture of the tests, larger).
struct ComparisonDay {
    std::vector<ComparedSpot> a;
    std::vector<ComparedSpot> b;
};

const ComparisonDay& comparisonDay() {
    static const ComparisonDay day = [] {
        ComparisonFixtureShape shape;
        shape.reportersPerSector = 25;
        shape.simultaneousFirstMinute = 0;
        shape.simultaneousSlots = 60;
        const std::vector<ComparisonFixtureSpot> spots = GenerateComparisonFixture(shape);
        ComparisonDay read;
        for (const auto& [sender, list] :
             {std::pair{"QX8AAA", &read.a}, std::pair{"QX8BBB", &read.b}})
            for (const std::string& line : ComparisonFixtureLines(FixtureSpotsOf(spots, sender)))
                list->push_back(*ReadComparedSpot(line));
        return read;
    }();
    return day;
}

void reportComparison(benchmark::State& state, const ComparisonResult& result) {
    const ComparisonDay& day = comparisonDay();
    state.counters["spots_a"] = static_cast<double>(day.a.size());
    state.counters["spots_b"] = static_cast<double>(day.b.size());
    state.counters["pairs"] = static_cast<double>(result.pairs.size());
    state.counters["reporters"] = result.all.reporters;
}

/// CompareSimultaneous on the day, the bootstrap's range(0) resamples in each of the 46 groups,
/// which are summed up on range(1) threads (0: as many as the machine runs, at most 8).
void BM_CompareSimultaneous(benchmark::State& state) {
    const ComparisonDay& day = comparisonDay();
    ComparisonOptions options;
    options.resamples = static_cast<int>(state.range(0));
    options.threads = static_cast<unsigned>(state.range(1));
    ComparisonResult result;
    for (auto _ : state) {
        result = CompareSimultaneous(day.a, day.b, ComparisonFixtureLocator, options);
        benchmark::DoNotOptimize(result.all.ci95);
    }
    reportComparison(state, result);
}
// 2000 resamples, as the comparison is defined, on the threads the program takes and on one;
// 1 resample: the pairing and the groups nearly alone.
BENCHMARK(BM_CompareSimultaneous)
    ->Args({BootstrapResamples, 0})
    ->Args({BootstrapResamples, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The differences of the day's group "all" by reporter, for the bootstrap on its own.
std::vector<std::vector<std::int32_t>> allGroupByReporter() {
    const ComparisonDay& day = comparisonDay();
    ComparisonOptions options;
    options.resamples = 1;
    const ComparisonResult result
        = CompareSimultaneous(day.a, day.b, ComparisonFixtureLocator, options);
    std::vector<std::vector<std::int32_t>> byReporter;
    std::string last;
    for (const ReporterComparison& reporter : result.reporters) {
        if (reporter.pairs == 0)
            continue;
        byReporter.emplace_back();
        for (const SignalPair& pair : result.pairs)
            if (pair.reporter == reporter.reporter)
                byReporter.back().push_back(pair.differenceDb);
    }
    return byReporter;
}

/// BootstrapMedianInterval, which finds each resample's median by counting, on the group all.
void BM_BootstrapAllGroup(benchmark::State& state) {
    const auto byReporter = allGroupByReporter();
    for (auto _ : state)
        benchmark::DoNotOptimize(BootstrapMedianInterval(byReporter));
    std::size_t pairs = 0;
    for (const auto& reporter : byReporter)
        pairs += reporter.size();
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_BootstrapAllGroup)->Unit(benchmark::kMillisecond);

/// The peer of BM_BootstrapAllGroup: the same draws, each resample's pairs gathered and its
/// median found by selection (std::nth_element), the plain form.
void BM_BootstrapAllGroupBySelection(benchmark::State& state) {
    const auto byReporter = allGroupByReporter();
    std::vector<std::int32_t> drawn;
    std::vector<double> medians(BootstrapResamples);
    for (auto _ : state) {
        std::mt19937_64 generator(BootstrapSeed);
        for (double& median : medians) {
            drawn.clear();
            for (std::size_t k = 0; k < byReporter.size(); ++k) {
                const auto& reporter = byReporter[UniformIndex(generator, byReporter.size())];
                drawn.insert(drawn.end(), reporter.begin(), reporter.end());
            }
            median = MedianDb(drawn);
        }
        std::sort(medians.begin(), medians.end());
        benchmark::DoNotOptimize(medians[49]);
        benchmark::DoNotOptimize(medians[1949]);
    }
}
BENCHMARK(BM_BootstrapAllGroupBySelection)->Unit(benchmark::kMillisecond);

} // namespace
