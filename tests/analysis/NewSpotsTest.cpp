// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a fetch that are new since the previous one.
#include "analysis/NewSpots.h"

#include <gtest/gtest.h>

// Checks that MarkNewLines gives one flag for each current line, in the current order. Lines are
// matched by count, not by presence: with "a" twice before and three times now, only the third is
// new. The order of the previous fetch does not matter.
TEST(NewSpots, MarksLinesNotInThePreviousFetch) {
    struct Case {
        const char* name;
        std::vector<std::string> previous;
        std::vector<std::string> current;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"firstFetch", {}, {"a", "b"}, {true, true}},
        {"nothingNew", {"a", "b"}, {"b", "a"}, {false, false}},
        {"newOnTop", {"a", "b"}, {"c", "a", "b"}, {true, false, false}},
        {"oldDroppedOut", {"a", "b", "c"}, {"d", "a"}, {true, false}},
        {"repeatedLine", {"a", "a"}, {"a", "a", "a"}, {false, false, true}},
        {"emptyNow", {"a"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkNewLines(c.previous, c.current), c.expected);
    }
}
