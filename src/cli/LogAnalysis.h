// The log command once its page is at hand, however it came (read from a file by
// RunPageFileLogCommand, fetched by RunLogCommand): the analysis of its rows, and the lines and
// the message it writes.
#pragma once

#include "analysis/LinjeType.h"
#include "analysis/SpotAnalysis.h"
#include "cli/CliOptions.h"
#include "cli/TextOutput.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class LogAnalysis {
public:
    /// @param[in] options the command line: the date kept and whether the lines are CSV.
    /// @param[out] out receives the analysis lines; it must outlive this object.
    /// @param[out] err receives the message of a failure; it must outlive this object.
    LogAnalysis(const CliOptions& options, TextOutput& out, TextOutput& err);

    /// Takes on the next piece of a query page; the lines are analysed as they complete.
    /// After the first failure the rest is not analysed.
    void feedPage(std::string_view piece);

    /// Analyses a whole query page at hand, in place of feedPage: in slices cut right after
    /// line feeds, each on a thread of its own, up to threads at once. finishPage then writes
    /// the slices' lines in page order: the lines and the message that feedPage(body) gives.
    /// A page shorter than two slices of sliceBytes, or in UTF-16, is analysed in one slice.
    void analyseWholePage(std::string_view body, unsigned threads = DefaultThreads(),
                          std::size_t sliceBytes = DefaultSliceBytes);
    /// As many threads as the machine runs at once, at most 8.
    [[nodiscard]] static unsigned DefaultThreads();
    /// The least length of a slice worth a thread of its own.
    static constexpr std::size_t DefaultSliceBytes = std::size_t{1} << 20;

    /// Ends the query page and writes its analysis lines, after the CSV header line when
    /// asked for: all of them once the whole page has been read, so a page that cannot be
    /// read gives its message and no line. A failure of the analysis ends the lines with its
    /// message.
    /// @return 0 on success; 1 for a page without a table row (NoSpotTableMessage), a
    ///   failure of the analysis, or output that cannot be written.
    [[nodiscard]] int finishPage();

    /// Analyses wspr.live's spot rows and writes their lines as they come, after the CSV
    /// header line when asked for.
    /// @return 0 on success; 1 for output that cannot be written.
    /// @throws ConversionError as AnalyseSpotRows, with the lines before it written.
    [[nodiscard]] int writeWsprLiveRows(const std::vector<std::string>& rows);

    /// Sends the lines written so far and writes the message, "vindrosk-cli: " before it.
    /// @return 1, the log command's exit status for a failure.
    int fail(std::string_view message);

private:
    /// What the analysis of a page, or of a slice of one, found.
    struct Slice {
        AnalysisText text; ///< the analysis lines, each ended by a line feed
        std::string failure; ///< the message of the failure that ended it; empty while none
        bool sawTableRow = false; ///< whether a line held a table row's start tag
    };

    /// The analysis of a page, or of a slice of one: its lines split, its rows picked and
    /// analysed into the slice.
    struct Reading {
        /// @param[in] dateText the date rows are kept for; must outlive the reading.
        /// @param[in] bodyStart whether the text starts the page (a byte-order mark counts
        ///   there) or continues it right after a line feed.
        Reading(std::string_view dateText, bool bodyStart);

        /// Analyses the whole lines the splitter holds; after a failure, nothing more.
        void analyseLines();

        PageLineSplitter splitter;
        SpotRowExtractor extractor;
        SpotRowAnalyser analyser;
        LinjeType record;
        Slice found;
    };

    bool csv;
    TextOutput& out;
    TextOutput& err;
    /// The date the query page's rows are kept for; the extractors hold a view of it.
    std::string dateText;
    /// The page as feedPage hands it on.
    Reading streamed;
    /// The page's slices in page order, up to the first that failed: those of
    /// analyseWholePage, or the streamed one once finishPage has ended it.
    std::vector<Slice> slices;
};
