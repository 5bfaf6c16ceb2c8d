// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LargeBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct BufferCase {
    const char* name;
    std::size_t bytes;
};

const BufferCase bufferCases[] = {
    {"OneByte", 1},
    {"JustBelowHugePage", (std::size_t{2} << 20) - 1},
    {"JustAboveHugePage", (std::size_t{2} << 20) + 1},
    {"PageOfFiftyThousandRows", 27738884},
};

class LargeBufferHolds : public testing::TestWithParam<BufferCase> { };

// Every byte asked for can be written and reads back as its plain form, a heap array of the
// same bytes, holds it.
TEST_P(LargeBufferHolds, WhatThePlainFormHolds) {
    const std::size_t bytes = GetParam().bytes;
    LargeBuffer buffer(bytes);
    ASSERT_GE(buffer.size(), bytes);
    const auto plain = std::make_unique_for_overwrite<char[]>(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        plain[i] = static_cast<char>(i * 131 + i / 4099);
    std::memcpy(buffer.data(), plain.get(), bytes);
    EXPECT_EQ(std::memcmp(buffer.data(), plain.get(), bytes), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LargeBufferHolds, testing::ValuesIn(bufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
