// SPDX-License-Identifier: GPL-3.0-or-later
// The spot records of the last analysis, one per spot row. It starts with 501 empty records
// and grows when a page brings more rows, so every row has a record of its own.
#pragma once

#include "analysis/LinjeType.h"

#include <cstddef>
#include <vector>

class SpotTable {
public:
    /// Records held before any growth.
    static constexpr std::size_t InitialCapacity = 501;

    SpotTable() : records(InitialCapacity) { }

    /// Record i, growing the table with empty records when i lies beyond its end.
    LinjeType& recordFor(std::size_t i) {
        if (i >= records.size())
            records.resize(i + 1);
        return records[i];
    }
    [[nodiscard]] const LinjeType& operator[](std::size_t i) const { return records.at(i); }
    [[nodiscard]] std::size_t size() const { return records.size(); }

private:
    std::vector<LinjeType> records;
};
