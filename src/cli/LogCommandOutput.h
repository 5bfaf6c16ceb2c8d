// SPDX-License-Identifier: GPL-3.0-or-later
// What the log command writes once its page has gone through the pipeline, however the page
// came (read from a file, fetched): the analysis lines to the output, the message of a failure
// to the error output, and there too a note when the answer misses spots of the date.
#pragma once

#include "analysis/CutDay.h"
#include "analysis/SpotPagePipeline.h"
#include "cli/TextOutput.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The note on an answer that misses spots of the chosen date, without the program's name:
/// "the 500 newest spots reach back only to 2022-05-10 13:40; earlier spots of 2022-05-10 are
/// not listed" ("the 500 newest of 1200 spots ..." when the source told its total), "the 100
/// newest spots reach back only to 2024-03-15 11:00; no spot of 2022-05-10 is among them";
/// empty for a whole day.
[[nodiscard]] std::string CutDayNoteText(const CutDay& cut);

class LogCommandOutput {
public:
    /// @param[in] csv whether the lines follow the CSV header line.
    /// @param[out] out receives the analysis lines; it must outlive this object.
    /// @param[out] err receives the message of a failure or the note on a cut day; it must
    ///   outlive this object.
    /// @param[in] askedSpots how many spots the fetch asked for (AskedSpotCount); nothing for
    ///   no limit, and then no note.
    /// @param[in] side the side of the lines, which names the header's second field.
    LogCommandOutput(bool csv, TextOutput& out, TextOutput& err,
                     std::optional<std::size_t> askedSpots = std::nullopt,
                     SpotSide side = SpotSide::Transmitter);

    /// Writes the pipeline's analysis lines, after the CSV header line when asked for; a
    /// failure of the analysis ends them with its message. After lines written whole, an
    /// answer that misses spots of the date (SpotPagePipeline::cutDay) is told on the error
    /// output, "vindrosk-cli: note: " and CutDayNoteText.
    /// @return 0 on success, a note included; 1 for a page without a table row
    ///   (NoSpotTableMessage, and no line), a failure of the analysis, or output that cannot
    ///   be written.
    [[nodiscard]] int write(const SpotPagePipeline& pipeline);

    /// Sends the lines written so far and writes the message, "vindrosk-cli: " before it.
    /// @return 1, the log command's exit status for a failure.
    int fail(std::string_view message);

private:
    bool csv;
    SpotSide side;
    TextOutput& out;
    TextOutput& err;
    std::optional<std::size_t> askedSpots;
};
