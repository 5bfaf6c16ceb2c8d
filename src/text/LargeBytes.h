// Memory of its own for large texts (a page of many megabytes, its analysis lines): mapped
// directly, in huge pages where the system allows them. On a virtual machine every fresh
// 4 KiB page costs microseconds, and a large text fills thousands of them.
#pragma once

#include <cstddef>

/// Fresh memory for at least bytes bytes, starting on a huge-page boundary; bytes is set to
/// the length mapped (whole huge pages). nullptr when there is no memory.
[[nodiscard]] char* MapLargeBytes(std::size_t& bytes);

/// Grows memory of MapLargeBytes (its length oldBytes) to at least bytes bytes, moved when
/// need be, its contents kept; bytes is set to the new length. nullptr when there is no
/// memory, the old memory then unchanged.
[[nodiscard]] char* GrowLargeBytes(char* start, std::size_t oldBytes, std::size_t& bytes);

/// Gives back memory of MapLargeBytes or GrowLargeBytes.
void UnmapLargeBytes(char* start, std::size_t bytes);

/// Memory of MapLargeBytes, given back when the holder goes.
class LargeBuffer {
public:
    /// @throws std::bad_alloc when there is no memory.
    explicit LargeBuffer(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    [[nodiscard]] char* data() const { return start; }
    /// The length mapped, at least the length asked for.
    [[nodiscard]] std::size_t size() const { return length; }

private:
    std::size_t length;
    char* start;
};
