// The whole-page analysis in slices on several threads over arbitrary bodies. The first three
// input bytes choose the slices' least length (1 to 64 bytes), the number of threads (2 to 4)
// and the length of the pieces the streamed analysis is fed (1 to 97 bytes); the rest is the
// body.
//
// Checked: the status, the lines and the message are those of the same body analysed as it
// arrives, piece by piece.
#include "FuzzCheck.h"

#include "cli/LogAnalysis.h"
#include "support/StringOutput.h"

#include <cstdint>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t sliceBytes = 1 + data[0] % 64;
    const unsigned threads = 2 + data[1] % 3;
    const std::size_t pieceBytes = 1 + data[2] % 97;
    const std::string_view body = FuzzText(data + 3, size - 3);

    StringOutput streamedOut;
    StringOutput streamedErr;
    LogAnalysis streamed(CliOptions{}, streamedOut, streamedErr);
    for (std::size_t at = 0; at < body.size(); at += pieceBytes)
        streamed.feedPage(body.substr(at, pieceBytes));
    const Outcome expected{streamed.finishPage(), streamedOut.text, streamedErr.text};

    StringOutput slicedOut;
    StringOutput slicedErr;
    LogAnalysis sliced(CliOptions{}, slicedOut, slicedErr);
    sliced.analyseWholePage(body, threads, sliceBytes);
    const Outcome got{sliced.finishPage(), slicedOut.text, slicedErr.text};

    FuzzRequire(got.status == expected.status, "the status of the page analysed as it arrives");
    FuzzRequire(got.out == expected.out, "the lines of the page analysed as it arrives");
    FuzzRequire(got.err == expected.err, "the message of the page analysed as it arrives");
    return 0;
}
