// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LogCommandOutput.h"

#include "analysis/AnalysisCsv.h"
#include "retrieval/SpotRowExtraction.h"

#include <string>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view UnwritableOutputMessage = "cannot write to standard output";

} // namespace

LogCommandOutput::LogCommandOutput(bool csv, TextOutput& out, TextOutput& err, SpotSide side)
    : csv(csv), side(side), out(out), err(err) { }

int LogCommandOutput::write(const SpotPagePipeline& pipeline) {
    if (pipeline.lacksSpotTable())
        return fail(NoSpotTableMessage);
    if (csv) {
        out.write(AnalysisCsvHeaderFor(side));
        out.write("\n");
    }
    for (const std::string_view text : pipeline.analysisTexts())
        out.write(text);
    if (pipeline.failed())
        return fail(pipeline.failureText());
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    return 0;
}

int LogCommandOutput::fail(std::string_view message) {
    (void)out.flush(); // the lines written so far stay
    std::string line(ProgramName);
    line += message;
    line += '\n';
    err.write(line);
    (void)err.flush();
    return 1;
}
