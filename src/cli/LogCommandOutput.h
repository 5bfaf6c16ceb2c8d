// SPDX-License-Identifier: GPL-3.0-or-later
// What the log command writes once its page has gone through the pipeline, however the page
// came (read from a file, fetched): the analysis lines to the output, the message of a failure
// to the error output.
#pragma once

#include "analysis/SpotPagePipeline.h"
#include "cli/TextOutput.h"

#include <string_view>

class LogCommandOutput {
public:
    /// @param[in] csv whether the lines follow the CSV header line.
    /// @param[out] out receives the analysis lines; it must outlive this object.
    /// @param[out] err receives the message of a failure; it must outlive this object.
    /// @param[in] side the side of the lines, which names the header's second field.
    LogCommandOutput(bool csv, TextOutput& out, TextOutput& err,
                     SpotSide side = SpotSide::Transmitter);

    /// Writes the pipeline's analysis lines, after the CSV header line when asked for; a
    /// failure of the analysis ends them with its message.
    /// @return 0 on success; 1 for a page without a table row (NoSpotTableMessage, and no
    ///   line), a failure of the analysis, or output that cannot be written.
    [[nodiscard]] int write(const SpotPagePipeline& pipeline);

    /// Sends the lines written so far and writes the message, "vindrosk-cli: " before it.
    /// @return 1, the log command's exit status for a failure.
    int fail(std::string_view message);

private:
    bool csv;
    SpotSide side;
    TextOutput& out;
    TextOutput& err;
};
