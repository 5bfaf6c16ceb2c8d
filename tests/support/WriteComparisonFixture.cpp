// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the comparison fixture's reports (ComparisonFixture.h) to standard output as rows of
// wspr.rx in TabSeparated, for a ClickHouse server that a screenshot of the comparison window
// asks.
#include "support/ComparisonFixture.h"

#include <iostream>

int main() {
    std::cout << ComparisonFixtureTsv(ComparisonFixtureSpots(), 1'000'000);
    return std::cout.good() ? 0 : 1;
}
