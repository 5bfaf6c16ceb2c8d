// SPDX-License-Identifier: GPL-3.0-or-later
// The road of "Hent logg" from what the spot source sent to the analysis lines, in one place
// for the window and for vindrosk-cli: the query page's bytes, split into lines, its rows of
// one date picked out and analysed; or wspr.live's spot rows, analysed. The page is taken as
// its bytes arrive (feed, finish) or whole (analyseWholePage), a large one in slices on
// threads of their own; either way it gives the same lines.
//
//     SpotPagePipeline pipeline(dateText);
//     for (each piece) pipeline.feed(piece);
//     pipeline.finish();
//     if (pipeline.lacksSpotTable()) ...; for (text : pipeline.analysisTexts()) write(text);
//     if (pipeline.failed()) report(pipeline.failureText());
#pragma once

#include "analysis/CutDay.h"
#include "analysis/SpotAnalysis.h"
#include "retrieval/AnswerSpan.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SpotPagePipeline {
public:
    /// What the pipeline keeps besides the analysis lines. The window shows the page's lines
    /// and its spot rows; vindrosk-cli keeps neither.
    struct Keep {
        bool pageLines = false; ///< the page's lines, as SplitPageLines gives them
        bool spotRows = false; ///< the spot rows of the date, as ExtractSpotRows gives them
    };

    /// @param[in] dateText the date text the query page's rows are kept for ("YYYY-MM-DD";
    ///   empty keeps every row); not used for spot rows handed over as they are.
    /// @param[in] keep what is kept besides the analysis lines.
    /// @param[in] side the side the callsign asked for stands on: the lines of the
    ///   transmitter's side list the reporters, those of the receiver's side the transmitters
    ///   heard (SpotRowAnalyser).
    SpotPagePipeline(std::string dateText, Keep keep, SpotSide side = SpotSide::Transmitter);
    /// A pipeline that keeps the analysis lines alone.
    explicit SpotPagePipeline(std::string dateText);
    ~SpotPagePipeline();
    SpotPagePipeline(const SpotPagePipeline&) = delete;
    SpotPagePipeline& operator=(const SpotPagePipeline&) = delete;

    /// Takes on the next piece of a query page; its lines are analysed as they complete.
    /// After the first failure of the analysis no row is analysed (the page's lines and rows
    /// are still kept when asked for).
    void feed(std::string_view piece);
    /// Ends the query page fed piece by piece.
    void finish();
    /// Whether feed still takes the page on: false once the analysis has failed and nothing
    /// more is kept, or the page cannot be read on (no memory left), and after finish. A
    /// reader may stop feeding then; the outcome stays the same.
    [[nodiscard]] bool takesMore() const;

    /// Analyses a whole query page at hand, in place of feed and finish: in slices cut right
    /// after line feeds, each on a thread of its own, up to threads at once, the slices'
    /// results joined in page order. It gives what feed(body) and finish() give. A page
    /// shorter than two slices of sliceBytes, or in UTF-16, is analysed in one slice.
    void analyseWholePage(std::string_view body, unsigned threads = DefaultThreads(),
                          std::size_t sliceBytes = DefaultSliceBytes);
    /// As many threads as the machine runs at once, at most 8.
    [[nodiscard]] static unsigned DefaultThreads();
    /// The least length of a slice worth a thread of its own.
    static constexpr std::size_t DefaultSliceBytes = std::size_t{1} << 20;
    /// The least number of spot rows worth a thread of their own.
    static constexpr std::size_t SpotRowsPerSlice = 2048;

    /// Analyses spot rows as they stand, in place of a query page: those of a wspr.live
    /// answer (no date filter, no table to look for); many of them in slices on threads, as
    /// analyseWholePage.
    /// @param[in] rows the spot rows; kept as the spot rows when asked for.
    /// @param[in] answerBody the answer the rows came from; its lines are the page's lines
    ///   when those are kept.
    /// @param[in] totalRows how many rows the source holds for its question, its limit aside,
    ///   when it says so (WsprLiveAnswer::rowsBeforeLimit); part of the span.
    void analyseSpotRows(std::vector<std::string> rows, std::string_view answerBody = {},
                         std::optional<std::uint64_t> totalRows = std::nullopt);

    /// Whether a query page held no table row at all, not even the header row
    /// (NoSpotTableMessage): an error page, not a day without spots. Never for spot rows
    /// handed over.
    [[nodiscard]] bool lacksSpotTable() const;
    /// How far back the answer reaches: the query page's spot rows of every date, or the spot
    /// rows handed over with their total. After a failure of the analysis, when neither the
    /// page's lines nor its rows are kept, only the rows up to the failing row's line count.
    [[nodiscard]] const AnswerSpan& span() const { return answerSpan; }
    /// Whether the answer holds the whole date the pipeline keeps rows for (FindCutDay).
    /// @param[in] askedSpots how many spots the fetch asked for; nothing for no limit.
    [[nodiscard]] CutDay cutDay(std::optional<std::size_t> askedSpots) const {
        return FindCutDay(answerSpan, dateText, askedSpots);
    }
    /// The analysis lines up to the failure, each ended by a line feed, in pieces in page
    /// order; valid while the pipeline lives.
    [[nodiscard]] std::vector<std::string_view> analysisTexts() const;
    /// The analysis lines up to the failure, one a line.
    [[nodiscard]] std::vector<std::string> analysisLines() const;
    /// The page's lines, when kept (Keep::pageLines); empty otherwise.
    [[nodiscard]] const std::vector<std::string>& pageLines() const { return keptPageLines; }
    /// The spot rows, when kept (Keep::spotRows); empty otherwise.
    [[nodiscard]] const std::vector<std::string>& spotRows() const { return keptSpotRows; }
    /// The transmitter's locator of the last row analysed (the receiver's on the receiver's
    /// side), the failing row's when it was read before the failure; none when no row got
    /// that far.
    [[nodiscard]] const std::optional<std::string>& transmitterLocator() const { return locator; }
    /// Whether the analysis failed (a row whose SNR, power or a locator digit is not an
    /// integer; ConversionError), ending the lines before the failing row.
    [[nodiscard]] bool failed() const { return static_cast<bool>(failure); }
    /// The failure, to be raised again; null when none.
    [[nodiscard]] std::exception_ptr failureException() const { return failure; }
    /// The failure's message; empty when none.
    [[nodiscard]] std::string failureText() const;

private:
    /// What the analysis of a page, or of a slice of one, found.
    struct Slice {
        AnalysisText text; ///< the analysis lines, each ended by a line feed
        std::exception_ptr failure; ///< what ended the analysis; null while nothing did
        bool sawTableRow = false; ///< whether a line held a table row's start tag
        AnswerSpan span; ///< the spot rows of every date
        std::optional<std::string> locator; ///< the last transmitter's locator read
        std::vector<std::string> pageLines; ///< the lines, when kept
        std::vector<std::string> spotRows; ///< the spot rows, when kept
    };
    struct Reading;

    /// Takes on the slices in page order: their lines and rows, and their analysis up to the
    /// first that failed.
    void join(std::vector<Slice>& found);

    std::string dateText; ///< the extractors hold a view of it
    Keep keep;
    SpotSide side;
    /// The page as feed hands it on; null once it has ended.
    std::unique_ptr<Reading> streamed;
    bool pageRead = false; ///< a query page was analysed (not spot rows alone)
    bool sawTableRow = false;
    AnswerSpan answerSpan;
    /// The analysis lines of the slices up to the first that failed, in page order.
    std::vector<AnalysisText> texts;
    std::exception_ptr failure;
    std::optional<std::string> locator;
    std::vector<std::string> keptPageLines;
    std::vector<std::string> keptSpotRows;
};
