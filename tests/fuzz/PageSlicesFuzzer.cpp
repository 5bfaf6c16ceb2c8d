// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-page analysis in slices on several threads over arbitrary bodies. The first three
// input bytes choose the slices' least length (1 to 64 bytes), the number of threads (2 to 4)
// and the length of the pieces the streamed analysis is fed (1 to 97 bytes); the rest is the
// body.
//
// Checked: the lines, the failure, the table row and the transmitter's locator are those of
// the same body analysed as it arrives, piece by piece.
#include "FuzzCheck.h"

#include "analysis/SpotPagePipeline.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t sliceBytes = 1 + data[0] % 64;
    const unsigned threads = 2 + data[1] % 3;
    const std::size_t pieceBytes = 1 + data[2] % 97;
    const std::string_view body = FuzzText(data + 3, size - 3);
    const SpotPagePipeline::Keep keep{true, true};

    SpotPagePipeline streamed("2022-05-10", keep);
    for (std::size_t at = 0; at < body.size(); at += pieceBytes)
        streamed.feed(body.substr(at, pieceBytes));
    streamed.finish();

    SpotPagePipeline sliced("2022-05-10", keep);
    sliced.analyseWholePage(body, threads, sliceBytes);

    FuzzRequire(sliced.analysisLines() == streamed.analysisLines(),
                "the lines of the page analysed as it arrives");
    FuzzRequire(sliced.failureText() == streamed.failureText(),
                "the failure of the page analysed as it arrives");
    FuzzRequire(sliced.lacksSpotTable() == streamed.lacksSpotTable(),
                "the table row of the page analysed as it arrives");
    FuzzRequire(sliced.transmitterLocator() == streamed.transmitterLocator(),
                "the locator of the page analysed as it arrives");
    FuzzRequire(sliced.pageLines() == streamed.pageLines(),
                "the page lines of the page analysed as it arrives");
    FuzzRequire(sliced.spotRows() == streamed.spotRows(),
                "the spot rows of the page analysed as it arrives");
    return 0;
}
