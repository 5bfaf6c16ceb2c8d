// The log command with its fetch, over the HTTP client.

#include "cli/LogCommand.h"

#include "cli/LogAnalysis.h"
#include "retrieval/HttpGetPage.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"

#include <exception>
#include <ostream>

namespace {

/// Text output to a stream.
class StreamOutput final : public TextOutput {
public:
    explicit StreamOutput(std::ostream& stream) : stream(stream) { }

    void write(std::string_view text) override {
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    bool flush() override { return static_cast<bool>(stream.flush()); }

private:
    std::ostream& stream;
};

} // namespace

int RunLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err,
                  const HttpFetchOptions& fetchOptions) {
    if (!LogCommandFetches(options))
        return RunPageFileLogCommand(options, out, err);

    LogAnalysis analysis(options, out, err);
    try {
        std::string errorText;
        if (options.source == SpotSource::WsprLive) {
            // wspr.live's answer (JSON) is read whole and its rows analysed.
            const WsprLiveQuestion question = WsprLiveQuestionOf(options);
            WsprLiveAnswer answer;
            if (!FetchWsprLiveAnswer(BuildWsprLiveQueryAddress(options.serverBaseAddress, question),
                                     question, answer, errorText, fetchOptions))
                return analysis.fail(errorText);
            answer.body.clear();
            answer.body.shrink_to_fit();
            return analysis.writeWsprLiveRows(answer.spotRows);
        }
        const std::string address
            = BuildQueryAddress(options.serverBaseAddress, options.bandPosition,
                                options.limitPosition, options.sender, "");
        std::string body;
        if (!HttpGetPage(address, body, errorText, fetchOptions))
            return analysis.fail(errorText);
        analysis.analyseWholePage(body);
        return analysis.finishPage();
    } catch (const std::exception& error) {
        return analysis.fail(error.what());
    }
}

int RunLogCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                  const HttpFetchOptions& fetchOptions) {
    StreamOutput outOutput(out);
    StreamOutput errOutput(err);
    return RunLogCommand(options, outOutput, errOutput, fetchOptions);
}
