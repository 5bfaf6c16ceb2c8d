// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotPagePipeline.h"

#include "analysis/LinjeType.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"
#include "text/RunOnThreads.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

/// The analysis of a page, or of a slice of one: its lines split, its rows picked and
/// analysed into the slice.
struct SpotPagePipeline::Reading {
    /// @param[in] dateText the date rows are kept for; must outlive the reading.
    /// @param[in] bodyStart whether the text starts the page (a byte-order mark counts there)
    ///   or continues it right after a line feed.
    Reading(std::string_view dateText, Keep keep, bool bodyStart, SpotSide side)
        : splitter(bodyStart ? PageLineSplitter()
                             : PageLineSplitter(PageLineSplitter::ContinuedBody{})),
          extractor(dateText),
          analyser(side),
          keep(keep) { }

    /// Whether more lines are worth reading: until the analysis fails, or on to the end of
    /// the page for the lines and rows kept.
    [[nodiscard]] bool goingOn() const {
        return !stopped && (!found.failure || keep.pageLines || keep.spotRows);
    }

    /// Analyses one spot row, unless an earlier one failed.
    void analyseRow(std::string_view row) {
        if (keep.spotRows)
            found.spotRows.emplace_back(row);
        if (found.failure)
            return;
        try {
            analyser.analyse(row, record, locatorRead);
            found.text.append(record);
        } catch (...) {
            found.failure = std::current_exception();
        }
    }

    /// Analyses the whole lines the splitter holds.
    void analyseLines() {
        if (!goingOn())
            return;
        std::string_view line;
        std::string_view rows[2];
        try {
            while (splitter.next(line)) {
                if (keep.pageLines)
                    found.pageLines.emplace_back(line);
                if (!found.sawTableRow)
                    found.sawTableRow = LineHoldsTableRow(line);
                const int count = extractor.rowsOf(line, rows);
                for (int r = 0; r < count; ++r)
                    analyseRow(rows[r]);
                if (!goingOn())
                    return;
            }
        } catch (...) {
            // The page itself cannot be read on (no memory left): nothing more of it.
            if (!found.failure)
                found.failure = std::current_exception();
            stopped = true;
        }
    }

    /// Ends the reading: what it found.
    Slice end() {
        if (locatorSeen)
            found.locator = record.Grid;
        found.span.join(extractor.span());
        return std::move(found);
    }

    PageLineSplitter splitter;
    SpotRowExtractor extractor;
    SpotRowAnalyser analyser;
    Keep keep;
    LinjeType record;
    Slice found;
    bool stopped = false;
    /// A row's transmitter's locator was read; record.Grid holds the last one.
    bool locatorSeen = false;
    const std::function<void(const std::string&)> locatorRead
        = [this](const std::string&) { locatorSeen = true; };
};

SpotPagePipeline::SpotPagePipeline(std::string dateText, Keep keep, SpotSide side)
    : dateText(std::move(dateText)),
      keep(keep),
      side(side),
      streamed(std::make_unique<Reading>(this->dateText, keep, true, side)) { }

SpotPagePipeline::SpotPagePipeline(std::string dateText)
    : SpotPagePipeline(std::move(dateText), Keep{false, false}) { }

SpotPagePipeline::~SpotPagePipeline() = default;

void SpotPagePipeline::feed(std::string_view piece) {
    if (streamed && streamed->goingOn()) {
        streamed->splitter.feed(piece);
        streamed->analyseLines();
    }
}

bool SpotPagePipeline::takesMore() const {
    return streamed && streamed->goingOn();
}

void SpotPagePipeline::finish() {
    if (!streamed)
        return;
    if (streamed->goingOn()) {
        streamed->splitter.finish();
        streamed->analyseLines();
    }
    std::vector<Slice> found;
    found.push_back(streamed->end());
    streamed.reset();
    pageRead = true;
    join(found);
}

void SpotPagePipeline::analyseWholePage(std::string_view body, unsigned threads,
                                        std::size_t sliceBytes) {
    streamed.reset();
    // The slices start right after line feeds, where the whole page's splitting starts a
    // line afresh. UTF-16 text is converted whole first: one slice.
    std::vector<std::size_t> starts{0};
    const bool utf16 = StartsWithUtf16ByteOrderMark(body);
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

    std::vector<Slice> found(starts.size() - 1);
    RunOnThreads(found.size(), [&](std::size_t k) {
        Reading reading(dateText, keep, k == 0, side);
        // A row of the page (some 550 bytes) gives a line of some 50: room for all at once.
        reading.found.text.reserve((starts[k + 1] - starts[k]) / 8);
        reading.splitter.feed(body.substr(starts[k], starts[k + 1] - starts[k]));
        reading.splitter.finish();
        reading.analyseLines();
        found[k] = reading.end();
    });
    pageRead = true;
    join(found);
}

void SpotPagePipeline::analyseSpotRows(std::vector<std::string> rows, std::string_view answerBody,
                                       std::optional<std::uint64_t> totalRows) {
    streamed.reset();
    if (keep.pageLines)
        keptPageLines = SplitPageLines(answerBody);
    // In slices of rows, each on a thread of its own; the span counts every row, those after
    // a failure too.
    const std::size_t count = SliceCount(rows.size(), SpotRowsPerSlice);
    std::vector<Slice> found(count);
    RunOnThreads(count, [&](std::size_t k) {
        Reading reading(dateText, Keep{false, false}, true, side);
        const std::size_t begin = rows.size() * k / count;
        const std::size_t end = rows.size() * (k + 1) / count;
        reading.found.text.reserve((end - begin) * 64);
        for (std::size_t i = begin; i < end; ++i)
            reading.found.span.add(rows[i]);
        for (std::size_t i = begin; i < end && !reading.found.failure; ++i)
            reading.analyseRow(rows[i]);
        found[k] = reading.end();
    });
    AnswerSpan span;
    for (Slice& slice : found) {
        span.join(slice.span);
        slice.span = {};
    }
    span.totalRows = totalRows;
    join(found);
    answerSpan = std::move(span);
    if (keep.spotRows)
        keptSpotRows = std::move(rows);
}

void SpotPagePipeline::join(std::vector<Slice>& found) {
    for (Slice& slice : found) {
        sawTableRow = sawTableRow || slice.sawTableRow;
        // As far as the page is read: to the failing row's line, or on to its end when the
        // lines or rows are kept (Reading::goingOn).
        if (!failure || keep.pageLines || keep.spotRows)
            answerSpan.join(slice.span);
        if (!failure) {
            texts.push_back(std::move(slice.text));
            failure = slice.failure;
            if (slice.locator)
                locator = std::move(slice.locator);
        }
        if (keptPageLines.empty())
            keptPageLines = std::move(slice.pageLines);
        else
            std::move(slice.pageLines.begin(), slice.pageLines.end(),
                      std::back_inserter(keptPageLines));
        if (keptSpotRows.empty())
            keptSpotRows = std::move(slice.spotRows);
        else
            std::move(slice.spotRows.begin(), slice.spotRows.end(),
                      std::back_inserter(keptSpotRows));
    }
}

unsigned SpotPagePipeline::DefaultThreads() {
    return DefaultThreadCount();
}

bool SpotPagePipeline::lacksSpotTable() const {
    return pageRead && !sawTableRow;
}

std::vector<std::string_view> SpotPagePipeline::analysisTexts() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(texts.size());
    for (const AnalysisText& text : texts)
        pieces.push_back(text.view());
    return pieces;
}

std::vector<std::string> SpotPagePipeline::analysisLines() const {
    std::vector<std::string> lines;
    for (const AnalysisText& text : texts) {
        std::string_view rest = text.view();
        while (!rest.empty()) {
            const std::size_t lineFeed = rest.find('\n');
            lines.emplace_back(rest.substr(0, lineFeed));
            rest.remove_prefix(lineFeed + 1);
        }
    }
    return lines;
}

std::string SpotPagePipeline::failureText() const {
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}
