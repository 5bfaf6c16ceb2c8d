// SPDX-License-Identifier: GPL-3.0-or-later
// The log command on a page file.

#include "analysis/SpotPagePipeline.h"
#include "cli/LogCommand.h"
#include "cli/LogCommandOutput.h"
#include "text/RunOnThreads.h"

#include "retrieval/SpotRowExtraction.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveAnswerReader.h"
#include "retrieval/WsprLiveQuery.h"
#include "retrieval/http/HttpResponseParser.h"
#include "text/LargeBytes.h"
#include "text/VisibleText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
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

/// The most a page may hold, from a file or a stream alike: the longest body a fetch takes.
constexpr std::size_t PageAtMostBytes = HttpResponseParser::MaxBodySize;

/// The message for a page that holds more than PageAtMostBytes.
std::string tooLargePageFile(const std::string& path) {
    return "the page " + VisibleText(path) + " is larger than 256 MiB";
}

/// Reads a file piece by piece, handing each piece on while consume asks for more (returns
/// true); false with a message when it cannot be read, holds more than PageAtMostBytes (the
/// bytes past the limit are never handed on), or memory for it runs out (std::bad_alloc from
/// consume included). The file may be anything that can be read: a regular file, a FIFO, a
/// pipe, a device.
template <typename Consumer>
bool readPageFile(const std::string& path, Consumer&& consume, std::string& errorText) {
    try {
        const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file) {
            errorText = unreadablePageFile(path);
            return false;
        }
        const std::unique_ptr<char[]> buffer(new char[ReadPieceBytes]);
        std::size_t total = 0;
        std::size_t got;
        while ((got = std::fread(buffer.get(), 1, ReadPieceBytes, file.get())) > 0) {
            if (got > PageAtMostBytes - total) {
                errorText = tooLargePageFile(path);
                return false;
            }
            total += got;
            if (!consume(std::string_view(buffer.get(), got)))
                return true;
        }
        if (std::ferror(file.get())) {
            errorText = unreadablePageFile(path);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        errorText = unreadablePageFile(path);
        return false;
    }
}

/// Whether the pipeline's analysis ended for want of memory.
bool failedForMemory(const SpotPagePipeline& pipeline) {
    if (!pipeline.failed())
        return false;
    try {
        std::rethrow_exception(pipeline.failureException());
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

/// A page file this long or longer, up to the longest body a fetch takes, is read whole and
/// analysed in slices on several threads; a longer one is read piece by piece.
constexpr std::size_t WholePageFromBytes = std::size_t{4} << 20;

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

/// Reads a regular file of WholePageFromBytes to PageAtMostBytes whole into buffer (length
/// bytes); a smaller or larger file, or one that is not a regular file or grows while it is
/// read, is left to the reading piece by piece (NotLarge), which ends a larger one at the
/// limit.
LargeRead readLargePageFile(const std::string& path, std::unique_ptr<LargeBuffer>& buffer,
                            std::size_t& length, std::string& errorText) {
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::size_t>(status.st_size) < WholePageFromBytes
        || static_cast<std::size_t>(status.st_size) > PageAtMostBytes)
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
    LogCommandOutput output(options.csv, out, err,
                            AskedSpotCount(options.source, options.limitPosition), options.side);
    try {
        std::string errorText;
        SpotPagePipeline pipeline(DateText(options.year, options.month, options.day), {},
                                  options.side);
        if (options.source == SpotSource::WsprLive) {
            // A saved answer of wspr.live, read piece by piece as the fetch reads it; the
            // answer itself is let go before its rows are analysed.
            std::vector<std::string> rows;
            std::optional<std::uint64_t> rowsBeforeLimit;
            {
                WsprLiveAnswerReader reader(WsprLiveQuestionOf(options));
                struct stat status { };
                if (::stat(options.pageFile->c_str(), &status) == 0 && S_ISREG(status.st_mode))
                    reader.reserve(static_cast<std::size_t>(status.st_size));
                const auto feed = [&reader](std::string_view piece) {
                    reader.feed(piece);
                    return true;
                };
                if (!readPageFile(*options.pageFile, feed, errorText))
                    return output.fail(errorText);
                rows = reader.finish();
                rowsBeforeLimit = reader.rowsBeforeLimit();
            }
            pipeline.analyseSpotRows(std::move(rows), {}, rowsBeforeLimit);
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
            if (failedForMemory(pipeline))
                throw std::bad_alloc();
            return output.write(pipeline);
        case LargeRead::NotLarge:
            break;
        }
        // Read while the pipeline takes more: a failed analysis or a page that cannot be read
        // on for want of memory ends the reading at once.
        const auto feed = [&pipeline](std::string_view piece) {
            pipeline.feed(piece);
            return pipeline.takesMore();
        };
        if (!readPageFile(*options.pageFile, feed, errorText))
            return output.fail(errorText);
        pipeline.finish();
        if (failedForMemory(pipeline))
            throw std::bad_alloc();
        return output.write(pipeline);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return output.fail(unreadablePageFile(*options.pageFile));
    } catch (const std::exception& error) {
        return output.fail(error.what());
    }
}
