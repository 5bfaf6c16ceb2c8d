// The log command on a page file. It links no HTTP client: vindrosk-cli runs it itself and
// leaves the fetch to vindrosk-cli-fetch.

#include "cli/LogAnalysis.h"
#include "cli/LogCommand.h"

#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/VisibleText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

/// The bytes of a page file read at a time. A small block is taken from the heap and reused;
/// a large one (256 KiB) is mapped afresh and faulted in page by page, which cost a 500-row
/// page a fifth of its run.
constexpr std::size_t ReadPieceBytes = 32 * 1024;

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

/// The message for a page file that cannot be read, with the system's reason.
std::string unreadablePageFile(const std::string& path) {
    return "cannot read page file '" + VisibleText(path) + "': " + std::strerror(errno);
}

/// Reads a file piece by piece, handing each piece on; false with a message when it cannot
/// be read.
template <typename Consumer>
bool readPageFile(const std::string& path, Consumer&& consume, std::string& errorText) {
    const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        errorText = unreadablePageFile(path);
        return false;
    }
    const std::unique_ptr<char[]> buffer(new char[ReadPieceBytes]);
    std::size_t got;
    while ((got = std::fread(buffer.get(), 1, ReadPieceBytes, file.get())) > 0)
        consume(std::string_view(buffer.get(), got));
    if (std::ferror(file.get())) {
        errorText = unreadablePageFile(path);
        return false;
    }
    return true;
}

} // namespace

int RunPageFileLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err) {
    LogAnalysis analysis(options, out, err);
    try {
        std::string errorText;
        if (options.source == SpotSource::WsprLive) {
            // A saved answer of wspr.live, read whole as the fetch reads it.
            std::string body;
            if (!readPageFile(
                    *options.pageFile, [&body](std::string_view piece) { body += piece; },
                    errorText))
                return analysis.fail(errorText);
            std::vector<std::string> rows = WsprLiveSpotRows(
                body, static_cast<std::size_t>(WsprLiveLimit(options.limitPosition)));
            body.clear();
            body.shrink_to_fit();
            return analysis.writeWsprLiveRows(rows);
        }
        // The query page is analysed as it is read.
        if (!readPageFile(
                *options.pageFile,
                [&analysis](std::string_view piece) { analysis.feedPage(piece); }, errorText))
            return analysis.fail(errorText);
        return analysis.finishPage();
    } catch (const std::exception& error) {
        return analysis.fail(error.what());
    }
}
