// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisLineFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks two ways of cutting an analysis line at its semicolons: one yields the distance and the
// bearing, the other six fields and whether there was anything to hand over. In both the bearing
// takes the rest of the line, so surplus semicolons end up in it. Each test walks a table of its
// own and traces the case name.
struct MapCase {
    const char* name;
    std::string line;
    std::string distance;
    std::string bearing;
};

TEST(MapFieldsOfLine, CutsSixthAndRest) {
    // The bearing is what remains after up to six cuts. "a;b;c;d;e;1000" has only five semicolons,
    // so 1000 is left as the bearing and the distance stays empty.
    const MapCase cases[] = {
        {"worked example", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221", "1156", "221"},
        {"eighth field lands in the bearing", "a;b;c;d;e;1000;0;x", "1000", "0;x"},
        {"empty line", "", "", ""},
        {"no semicolon: all of it is the bearing", "QX7RPT", "", "QX7RPT"},
        {"six fields: no distance end", "a;b;c;d;e;1000", "", "1000"},
        {"empty fields", ";;;;;;", "", ""},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MapLineFields fields = MapFieldsOfLine(c.line);
        EXPECT_EQ(fields.distanceText, c.distance);
        EXPECT_EQ(fields.bearingText, c.bearing);
    }
}

struct HandOverCase {
    const char* name;
    std::string line;
    bool handedOver;
    HandOverFields expected;
};

TEST(HandOverFieldsOfLine, CutsAsTheHandOverDoes) {
    const HandOverFields worked{"QX7RPT", "IO91WM", "-21", "37", "1156", "221"};
    // After the time stamp's semicolon at most one more character, a blank or a semicolon, is
    // passed over. A line without a semicolon is still handed over, all of it as the bearing;
    // nothing is handed over when the line is empty or stops after the time stamp.
    const HandOverCase cases[] = {
        {"worked example", "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221", true, worked},
        {"one blank skipped", "2022-05-10 12:22; QX7RPT;IO91WM;-21;37;1156;221", true, worked},
        {"one semicolon skipped", "2022-05-10 12:22;;QX7RPT;IO91WM;-21;37;1156;221", true, worked},
        {"only the first of two blanks skipped",
         "t;  QX7RPT;IO91WM;-21;37;1156;221",
         true,
         {" QX7RPT", "IO91WM", "-21", "37", "1156", "221"}},
        {"eighth field in the bearing",
         "t;QX7RPT;IO91WM;-21;37;1156;221;x",
         true,
         {"QX7RPT", "IO91WM", "-21", "37", "1156", "221;x"}},
        {"no semicolon at all", "QX7RPT", true, {"", "", "", "", "", "QX7RPT"}},
        {"empty line", "", false, {}},
        {"ends right after the time stamp", "2022-05-10 12:22;", false, {}},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that no field of an earlier case can remain and pass for a
        // result.
        HandOverFields fields;
        ASSERT_EQ(HandOverFieldsOfLine(c.line, fields), c.handedOver);
        // What the fields hold after a refusal is left open here.
        if (!c.handedOver)
            continue;
        EXPECT_EQ(fields.callsign, c.expected.callsign);
        EXPECT_EQ(fields.locator, c.expected.locator);
        EXPECT_EQ(fields.snrText, c.expected.snrText);
        EXPECT_EQ(fields.powerText, c.expected.powerText);
        EXPECT_EQ(fields.distanceText, c.expected.distanceText);
        EXPECT_EQ(fields.bearingText, c.expected.bearingText);
    }
}

} // namespace
