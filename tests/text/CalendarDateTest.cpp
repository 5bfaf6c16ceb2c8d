// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CalendarDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks the reading of date texts and the range of chosen dates with one table, each row of which
// becomes a test of its own. The text goes through ReadDateText, and the result must equal the
// expected date, or be empty where the row holds nullopt. Only a date that was read goes on to
// IsChosenDateInRange, so inRange has no effect in the nullopt rows.
struct DateCase {
    const char* name;
    const char* text;
    std::optional<CalendarDate> date;
    bool inRange;
};

// Reading and range are separate questions: 1752-09-30 is read as a date yet lies out of range,
// while 2022-04-31 is not read at all. A new row needs a unique name of letters and digits, since
// it becomes part of the test's name.
const DateCase dateCases[] = {
    {"Plain", "2022-05-10", CalendarDate{2022, 5, 10}, true},
    {"LeapDay", "2024-02-29", CalendarDate{2024, 2, 29}, true},
    {"LeapDayOf2000", "2000-02-29", CalendarDate{2000, 2, 29}, true},
    {"NoLeapDayIn1900", "1900-02-29", std::nullopt, false},
    {"NoLeapDayIn2023", "2023-02-29", std::nullopt, false},
    {"ThirtyFirstOfApril", "2022-04-31", std::nullopt, false},
    {"MonthThirteen", "2022-13-01", std::nullopt, false},
    {"MonthZero", "2022-00-10", std::nullopt, false},
    {"DayZero", "2022-05-00", std::nullopt, false},
    {"FirstInRange", "1752-10-01", CalendarDate{1752, 10, 1}, true},
    {"DayBeforeTheRange", "1752-09-30", CalendarDate{1752, 9, 30}, false},
    {"YearZero", "0000-01-01", CalendarDate{0, 1, 1}, false},
    {"LastInRange", "9999-12-31", CalendarDate{9999, 12, 31}, true},
    {"Slashes", "2022/05/10", std::nullopt, false},
    {"ShortMonth", "2022-5-10", std::nullopt, false},
    {"Blank", "2022-05-1 ", std::nullopt, false},
    {"SignedDay", "2022-05-+1", std::nullopt, false},
    {"Empty", "", std::nullopt, false},
    {"TimeAfter", "2022-05-10 12:00", std::nullopt, false},
};

class CalendarDateRead : public testing::TestWithParam<DateCase> { };

// A date text is read as "YYYY-MM-DD" and a day of the Gregorian calendar, or not at all; the
// chosen dates lie from 1752-10-01 to 9999-12-31.
TEST_P(CalendarDateRead, ReadsOnlyCalendarDays) {
    const DateCase& c = GetParam();
    const std::optional<CalendarDate> read = ReadDateText(c.text);
    EXPECT_EQ(read, c.date);
    // Without a date there is nothing to ask the range check about, and dereferencing an empty
    // optional would be undefined.
    if (read) {
        EXPECT_EQ(IsChosenDateInRange(*read), c.inRange);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalendarDateRead, testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
