// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LargeBytes.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

std::size_t roundedUpToHugePages(std::size_t bytes) {
    return (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
}

/// Fresh memory for at least bytes bytes, starting on a huge-page boundary; bytes is set to
/// the length mapped (whole huge pages). nullptr when there is no memory.
char* mapLargeBytes(std::size_t& bytes) {
    bytes = roundedUpToHugePages(bytes == 0 ? 1 : bytes);
    // One huge page more than asked for, so that an aligned start lies inside; the rest is
    // given back at once.
    void* const mapped = ::mmap(nullptr, bytes + HugePageBytes, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped); // NOLINT
    const std::uintptr_t aligned = (start + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    ::munmap(reinterpret_cast<void*>(aligned + bytes), start + HugePageBytes - aligned); // NOLINT
    char* const text = reinterpret_cast<char*>(aligned); // NOLINT
    ::madvise(text, bytes, MADV_HUGEPAGE); // a hint: without huge pages it works as well
    return text;
}

void unmapLargeBytes(char* start, std::size_t bytes) {
    if (start != nullptr)
        ::munmap(start, bytes);
}

} // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) : length(bytes), start(mapLargeBytes(length)) {
    if (start == nullptr)
        throw std::bad_alloc();
}

LargeBuffer::~LargeBuffer() {
    unmapLargeBytes(start, length);
}
