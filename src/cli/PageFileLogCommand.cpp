// The log command on a page file.

#include "analysis/SpotPagePipeline.h"
#include "cli/LogCommand.h"
#include "cli/LogCommandOutput.h"

#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/LargeBytes.h"
#include "text/VisibleText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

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

/// A page file this long or longer, up to the longest body a fetch takes, is read whole and
/// analysed in slices on several threads; a longer one is read piece by piece.
constexpr std::size_t WholePageFromBytes = std::size_t{4} << 20;
constexpr std::size_t WholePageAtMostBytes = std::size_t{256} << 20;

/// How readLargePageFile ended.
enum class LargeRead { Read, NotLarge, Failed };

/// Reads a regular file of WholePageFromBytes or more whole into buffer (length bytes), in one
/// read loop; a smaller or a longer file, one that is not a regular file, one there is no
/// memory to hold, or one that grows while it is read is left to the reading piece by piece
/// (NotLarge).
LargeRead readLargePageFile(const std::string& path, std::unique_ptr<LargeBuffer>& buffer,
                            std::size_t& length, std::string& errorText) {
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::size_t>(status.st_size) < WholePageFromBytes
        || static_cast<std::size_t>(status.st_size) > WholePageAtMostBytes)
        return LargeRead::NotLarge;
    const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        errorText = unreadablePageFile(path);
        return LargeRead::Failed;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    try {
        // A byte more than the file held tells a file that has grown since. The buffer is
        // mapped in huge pages where the system has them, which pays for a whole run
        // (BENCHMARKS.md, "Page file reading and the command line").
        buffer = std::make_unique<LargeBuffer>(size + 1);
    } catch (const std::bad_alloc&) {
        return LargeRead::NotLarge; // read piece by piece, as small pages are
    }
    std::size_t done = 0;
    std::size_t got;
    while (done <= size
           && (got = std::fread(buffer->data() + done, 1, size + 1 - done, file.get())) > 0)
        done += got;
    if (std::ferror(file.get())) {
        errorText = unreadablePageFile(path);
        return LargeRead::Failed;
    }
    if (done > size) {
        buffer.reset();
        return LargeRead::NotLarge;
    }
    length = done; // a file cut short meanwhile is read as it stands
    return LargeRead::Read;
}

} // namespace

int RunPageFileLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err) {
    LogCommandOutput output(options.csv, out, err);
    try {
        std::string errorText;
        SpotPagePipeline pipeline(DateText(options.year, options.month, options.day));
        if (options.source == SpotSource::WsprLive) {
            // A saved answer of wspr.live, read whole as the fetch reads it.
            std::string body;
            if (!readPageFile(
                    *options.pageFile, [&body](std::string_view piece) { body += piece; },
                    errorText))
                return output.fail(errorText);
            std::vector<std::string> rows = WsprLiveSpotRows(
                body, static_cast<std::size_t>(WsprLiveLimit(options.limitPosition)));
            body.clear();
            body.shrink_to_fit();
            pipeline.analyseSpotRows(std::move(rows));
            return output.write(pipeline);
        }
        // A large page is read whole and analysed in slices; any other as it is read.
        std::unique_ptr<LargeBuffer> whole;
        std::size_t length = 0;
        switch (readLargePageFile(*options.pageFile, whole, length, errorText)) {
        case LargeRead::Failed:
            return output.fail(errorText);
        case LargeRead::Read:
            pipeline.analyseWholePage(std::string_view(whole->data(), length));
            return output.write(pipeline);
        case LargeRead::NotLarge:
            break;
        }
        if (!readPageFile(
                *options.pageFile, [&pipeline](std::string_view piece) { pipeline.feed(piece); },
                errorText))
            return output.fail(errorText);
        pipeline.finish();
        return output.write(pipeline);
    } catch (const std::exception& error) {
        return output.fail(error.what());
    }
}
