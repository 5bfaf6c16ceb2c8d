// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the main window's two heavy steps after a fetch: the map redraw (Update:
// picture load, then one marker per analysis line, into the off-screen MapBitmap) and the
// filling of the analysis list SynEdit3, its reading back and its scrolling.
//
// Runs with a QApplication, on the offscreen platform unless QT_QPA_PLATFORM says otherwise,
// in a temporary working directory that holds the background picture.
#include "MapPictureFile.h"
#include "app/LineListView.h"
#include "app/u_frmMain.h"

#include "analysis/SpotAnalysis.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"
#include "support/SpotPage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

/// Size of the analysis list as the main window lays it out (pixels).
constexpr int ListWidthPx = 528;
constexpr int ListHeightPx = 588;

/// Which picture the redraw loads, for the report.
std::string pictureSource;

benchmark::Counter perItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate
                                  | benchmark::Counter::kInvert);
}

/// The analysis lines of a generated page of n rows, as the analysis writes them.
std::vector<std::string> analysisLines(std::int64_t n) {
    const std::string body = SpotPage(GeneratedRows(static_cast<int>(n)));
    const std::vector<std::string> rows
        = ExtractSpotRows(SplitPageLines(body), DateText(2022, 5, 10));
    std::vector<std::string> lines;
    SpotTable table;
    AnalyseSpotRows(rows, table,
                    {nullptr, [&lines](const std::string& line) { lines.push_back(line); }});
    return lines;
}

/// Update with range(0) lines in the analysis list: the picture is read from the working
/// directory anew at every call, then the markers are drawn. The window is not shown, so
/// nothing is painted to the screen.
void BM_Update(benchmark::State& state) {
    const std::int64_t markers = state.range(0);
    TfrmMain window;
    auto* list = window.findChild<LineListView*>(QStringLiteral("SynEdit3"));
    if (!list) {
        state.SkipWithError("the main window has no SynEdit3");
        return;
    }
    list->setLines(analysisLines(markers));
    window.FormActivate();
    for (auto _ : state) {
        window.Update();
        benchmark::DoNotOptimize(window.mapBitmap().constBits());
    }
    if (window.mapBitmap().size() != QSize(TfrmMain::MapAreaSizePx, TfrmMain::MapAreaSizePx))
        state.SkipWithError("the redraw did not leave a 705 x 705 map");
    state.SetItemsProcessed(state.iterations() * markers);
    if (markers > 0)
        state.counters["per_marker"] = perItem(static_cast<double>(markers));
    state.SetLabel("picture: " + pictureSource);
}
BENCHMARK(BM_Update)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

/// A view set up as the main window's analysis list: line numbers shown, its size, shown on
/// the (offscreen) screen.
std::unique_ptr<LineListView> analysisListView() {
    auto view = std::make_unique<LineListView>();
    view->setLineNumbersShown(true);
    view->resize(ListWidthPx, ListHeightPx);
    view->show();
    QApplication::processEvents();
    return view;
}

/// Filling the emptied analysis list with range(0) lines, as the analysis does after a
/// fetch (one appendLines into the empty list). Emptying the list before each fill is not
/// timed.
void BM_FillAnalysisList(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::vector<std::string> lines = analysisLines(count);
    const auto view = analysisListView();
    for (auto _ : state) {
        state.PauseTiming();
        view->clearLines();
        QApplication::processEvents();
        state.ResumeTiming();
        view->appendLines(lines);
    }
    if (view->lineCount() != count)
        state.SkipWithError("the list does not hold one line per analysis line");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_line"] = perItem(static_cast<double>(count));
}
BENCHMARK(BM_FillAnalysisList)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

/// As BM_FillAnalysisList, with the events that follow the fill (layout, the repaint of the
/// list and its line numbers) processed too: the time until the user sees the filled list.
void BM_FillAnalysisListAndPaint(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::vector<std::string> lines = analysisLines(count);
    const auto view = analysisListView();
    for (auto _ : state) {
        state.PauseTiming();
        view->clearLines();
        QApplication::processEvents();
        state.ResumeTiming();
        view->appendLines(lines);
        view->repaint();
        QApplication::processEvents();
    }
    if (view->lineCount() != count)
        state.SkipWithError("the list does not hold one line per analysis line");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_line"] = perItem(static_cast<double>(count));
}
BENCHMARK(BM_FillAnalysisListAndPaint)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

/// The analysis list filled with range(0) lines, as a list of lines (range(1) = 1, as the view
/// keeps a large list) or in its text document (range(1) = 0, the peer).
std::unique_ptr<LineListView> filledAnalysisList(benchmark::State& state) {
    auto view = analysisListView();
    view->setLines(analysisLines(state.range(0)));
    if (state.range(1) == 0)
        view->buildDocument();
    QApplication::processEvents();
    if (view->holdsList() != (state.range(1) != 0))
        state.SkipWithError("the list is not held in the form asked for");
    return view;
}

/// Reading every line of the analysis list back, as the map redraw, Statistikk and the CSV do
/// (lines(), a copy); range(1) as for filledAnalysisList.
void BM_ReadAnalysisList(benchmark::State& state) {
    const auto view = filledAnalysisList(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->lines());
    state.counters["per_line"] = perItem(static_cast<double>(state.range(0)));
}
BENCHMARK(BM_ReadAnalysisList)->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond);

/// As BM_ReadAnalysisList through sharedLines(), which hands out the list itself.
void BM_ReadSharedAnalysisList(benchmark::State& state) {
    const auto view = filledAnalysisList(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->sharedLines());
}
BENCHMARK(BM_ReadSharedAnalysisList)
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond);

/// Scrolling the analysis list of range(0) lines by range(2) pages and repainting it (list
/// and line numbers) at once; range(1) as for filledAnalysisList. The list starts over from
/// the top when the next step would pass its end.
void BM_ScrollAnalysisList(benchmark::State& state) {
    const auto view = filledAnalysisList(state);
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + static_cast<int>(state.range(2)) * bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        view->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollAnalysisList)
    ->Args({200000, 0, 1})
    ->Args({200000, 1, 1})
    ->Args({200000, 0, 400})
    ->Args({200000, 1, 400})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QTemporaryDir workingDirectory;
    if (!workingDirectory.isValid()) {
        std::fputs("vindrosk_app_bench: cannot make a temporary working directory\n", stderr);
        return 1;
    }
    try {
        pictureSource = PlaceMapPicture(workingDirectory.path().toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vindrosk_app_bench: %s\n", error.what());
        return 1;
    }
    QDir::setCurrent(workingDirectory.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir::setCurrent(QDir::tempPath()); // leave the folder before it is removed
    return 0;
}
