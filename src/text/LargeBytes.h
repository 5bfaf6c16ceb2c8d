// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of its own for a large text (a page of many megabytes read whole): mapped directly,
// in huge pages where the system allows them. On a virtual machine every fresh 4 KiB page
// costs a fault of its own, and a large text fills thousands of them (BENCHMARKS.md).
#pragma once

#include <cstddef>

/// Fresh memory for at least bytes bytes, mapped for it and starting on a huge-page boundary,
/// given back when the holder goes. Its plain form is std::make_unique_for_overwrite<char[]>:
/// the same bytes, in pages the system hands out one at a time.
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
