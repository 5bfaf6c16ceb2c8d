// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LogCommandOutput.h"

#include "analysis/AnalysisCsv.h"
#include "retrieval/SpotRowExtraction.h"

#include <string>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view NotePrefix = "vindrosk-cli: note: ";
constexpr std::string_view UnwritableOutputMessage = "cannot write to standard output";

} // namespace

std::string CutDayNoteText(const CutDay& cut) {
    // The test is on whether a total was told, not on its value. With spotCount 500 and a total of
    // 1200 this gives "500 newest of 1200"; without a total, "500 newest".
    const std::string newest = cut.totalSpots
        ? std::to_string(cut.spotCount) + " newest of " + std::to_string(*cut.totalSpots)
        : std::to_string(cut.spotCount) + " newest";
    const std::string reach = "the " + newest + " spots reach back only to " + cut.oldestTimeStamp;
    switch (cut.kind) {
    // A whole day leaves the switch for the empty string at the end, which write() takes as no
    // note.
    case CutDay::Kind::WholeDay:
        break;
    case CutDay::Kind::CutWithinDay:
        return reach + "; earlier spots of " + cut.dateText + " are not listed";
    case CutDay::Kind::AfterDate:
        return reach + "; no spot of " + cut.dateText + " is among them";
    }
    return {};
}

LogCommandOutput::LogCommandOutput(bool csv, TextOutput& out, TextOutput& err,
                                   std::optional<std::size_t> askedSpots, SpotSide side)
    : csv(csv), side(side), out(out), err(err), askedSpots(askedSpots) { }

// The order matters: the missing table is checked before the header, so such a page leaves the
// output empty, while a failed analysis is checked after the lines, so those found before it are
// still written.
int LogCommandOutput::write(const SpotPagePipeline& pipeline) {
    if (pipeline.lacksSpotTable())
        return fail(NoSpotTableMessage);
    if (csv) {
        out.write(AnalysisCsvHeaderFor(side));
        out.write("\n");
    }
    for (const std::string_view text : pipeline.analysisTexts())
        out.write(csv ? AnalysisCsvLines(text) : text);
    if (pipeline.failed())
        return fail(pipeline.failureText());
    // The lines are sent before the note is made up, so a note appears only after output that was
    // written whole; a failed flush gives its message instead.
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    const std::string note = CutDayNoteText(pipeline.cutDay(askedSpots));
    if (!note.empty()) {
        std::string line(NotePrefix);
        line += note;
        line += '\n';
        err.write(line);
        (void)err.flush();
    }
    return 0;
}

// The output is flushed first so that its lines come before the message where both go to one
// terminal. The flush result is dropped because the status is 1 in any case.
int LogCommandOutput::fail(std::string_view message) {
    (void)out.flush(); // the lines written so far stay
    std::string line(ProgramName);
    line += message;
    line += '\n';
    err.write(line);
    (void)err.flush();
    return 1;
}
