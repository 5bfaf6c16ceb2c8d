// SPDX-License-Identifier: GPL-3.0-or-later
// The log command with its fetch, over the HTTP client.

#include "cli/LogCommand.h"

#include "analysis/SpotPagePipeline.h"
#include "cli/LogCommandOutput.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotRowExtraction.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpGetPage.h"

#include <exception>
#include <ostream>
#include <utility>

namespace {

/// Text output to a stream.
class StreamOutput final : public TextOutput {
public:
    explicit StreamOutput(std::ostream& stream) : stream(stream) { }

    // The text goes out by its length, so it needs no ending null. A failed write is not told
    // here: the stream keeps its error state until flush() is asked.
    void write(std::string_view text) override {
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // The stream's error bits stick, so a write that failed earlier makes this false even when the
    // flush itself has nothing left to send.
    bool flush() override { return static_cast<bool>(stream.flush()); }

private:
    // Held by reference, so the stream must outlive this object.
    std::ostream& stream;
};

} // namespace

// Both sources end in the same two steps, a SpotPagePipeline filled once and
// LogCommandOutput::write on it. They differ in how the rows come: ready-made from wspr.live's
// answer, or picked out of a whole page by the pipeline.
int RunLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err,
                  const HttpFetchOptions& fetchOptions) {
    if (!LogCommandFetches(options))
        return RunPageFileLogCommand(options, out, err);

    LogCommandOutput output(options.csv, out, err,
                            AskedSpotCount(options.source, options.limitPosition), options.side);
    // Whatever the fetch, the address building or the analysis throws as a std::exception becomes
    // a message and status 1 below.
    try {
        std::string errorText;
        if (options.source == SpotSource::WsprLive) {
            // wspr.live's answer (JSON) is read whole and its rows analysed.
            const WsprLiveQuestion question = WsprLiveQuestionOf(options);
            // The same question builds the address and goes along with the fetch, so the two must
            // not be built from different options.
            WsprLiveAnswer answer;
            if (!FetchWsprLiveAnswer(BuildWsprLiveQueryAddress(options.serverBaseAddress, question),
                                     question, answer, errorText, fetchOptions))
                return output.fail(errorText);
            // The rows are in answer.spotRows by now, so the raw answer is let go before the
            // analysis takes memory of its own. clear() alone would keep the capacity;
            // shrink_to_fit() asks for its release.
            answer.body.clear();
            answer.body.shrink_to_fit();
            SpotPagePipeline pipeline(question.dateText, {}, options.side);
            pipeline.analyseSpotRows(std::move(answer.spotRows), {}, answer.rowsBeforeLimit);
            return output.write(pipeline);
        }
        // The receiver's question: findreporter the callsign, findcall empty.
        const bool asReceiver = options.side == SpotSide::Receiver;
        // Exactly one of the two callsign arguments holds options.sender and the other is empty,
        // whichever side is asked.
        const std::string address = BuildQueryAddress(
            options.serverBaseAddress, options.bandPosition, options.limitPosition,
            asReceiver ? std::string() : options.sender, asReceiver ? options.sender : "");
        std::string body;
        if (!HttpGetPage(address, body, errorText, fetchOptions))
            return output.fail(errorText);
        // The address above carries no date, so the pipeline is given the day whose rows it keeps.
        SpotPagePipeline pipeline(DateText(options.year, options.month, options.day), {},
                                  options.side);
        pipeline.analyseWholePage(body);
        return output.write(pipeline);
    } catch (const std::exception& error) {
        return output.fail(error.what());
    }
}

// StreamOutput is a TextOutput, so the call below picks the other overload and not this one again.
int RunLogCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                  const HttpFetchOptions& fetchOptions) {
    StreamOutput outOutput(out);
    StreamOutput errOutput(err);
    return RunLogCommand(options, outOutput, errOutput, fetchOptions);
}
