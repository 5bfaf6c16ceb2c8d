// The log command on a page file.

#include "analysis/RunOnThreads.h"
#include "analysis/SpotPagePipeline.h"
#include "cli/LogCommand.h"
#include "cli/LogCommandOutput.h"

#include "retrieval/SpotRowExtraction.h"
#include "retrieval/WsprLiveAnswer.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/LargeBytes.h"
#include "text/VisibleText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// An open file descriptor, closed when it goes.
struct Descriptor {
    explicit Descriptor(int number) : number(number) { }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (number >= 0)
            ::close(number);
    }
    int number;
};

/// How readLargePageFile ended.
enum class LargeRead { Read, NotLarge, Failed };

/// Reads a regular file of WholePageFromBytes or more whole into buffer (length bytes); a
/// smaller file, or one that is not a regular file or grows while it is read, is left to the
/// reading piece by piece (NotLarge).
LargeRead readLargePageFile(const std::string& path, std::unique_ptr<LargeBuffer>& buffer,
                            std::size_t& length, std::string& errorText) {
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::size_t>(status.st_size) < WholePageFromBytes
        || static_cast<std::size_t>(status.st_size) > WholePageAtMostBytes)
        return LargeRead::NotLarge;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.number < 0) {
        errorText = unreadablePageFile(path);
        return LargeRead::Failed;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    try {
        buffer = std::make_unique<LargeBuffer>(size);
    } catch (const std::bad_alloc&) {
        return LargeRead::NotLarge; // read piece by piece, as small pages are
    }

    // The file is read in parts, each on a thread of its own into its place, so that the
    // copies out of the page cache and the faulting-in of the buffer share the threads; it
    // pays for a whole run (BENCHMARKS.md, "Page file reading and the command line"). The
    // plain form is readPageFile's loop. A part's errno when it could not be read, and whether
    // it was read whole (a file cut short is not).
    const std::size_t parts = std::clamp<std::size_t>(size / SpotPagePipeline::DefaultSliceBytes, 1,
                                                      SpotPagePipeline::DefaultThreads());
    std::vector<int> partErrors(parts, 0);
    std::vector<char> partWhole(parts, 0);
    const auto readPart = [&](std::size_t k) {
        const std::size_t from = size / parts * k;
        const std::size_t to = k + 1 == parts ? size : size / parts * (k + 1);
        std::size_t done = from;
        while (done < to) {
            const ssize_t got
                = ::pread(file.number, buffer->data() + done, to - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                partErrors[k] = errno;
                return;
            }
            if (got == 0)
                return; // the file ended early
            done += static_cast<std::size_t>(got);
        }
        partWhole[k] = 1;
    };
    RunOnThreads(parts, readPart);
    for (const int error : partErrors) {
        if (error != 0) {
            errno = error;
            errorText = unreadablePageFile(path);
            return LargeRead::Failed;
        }
    }
    // A file that changed its length meanwhile is read piece by piece, from its start.
    char more = 0;
    const ssize_t beyond = ::pread(file.number, &more, 1, static_cast<off_t>(size));
    if (beyond < 0) {
        errorText = unreadablePageFile(path);
        return LargeRead::Failed;
    }
    if (beyond > 0 || std::find(partWhole.begin(), partWhole.end(), 0) != partWhole.end()) {
        buffer.reset();
        return LargeRead::NotLarge;
    }
    length = size;
    return LargeRead::Read;
}

} // namespace

int RunPageFileLogCommand(const CliOptions& options, TextOutput& out, TextOutput& err) {
    LogCommandOutput output(options.csv, out, err, options.side);
    try {
        std::string errorText;
        SpotPagePipeline pipeline(DateText(options.year, options.month, options.day), {},
                                  options.side);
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
