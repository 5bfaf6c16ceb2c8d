// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CalendarDate.h"

#include <chrono>
#include <tuple>

// Reads a fixed-width date in three stages, shape, digits, then calendar, and separately tests a
// date against the chosen range. Reading does not apply that range: 1700-01-01 is read, yet lies
// outside it.
std::optional<CalendarDate> ReadDateText(std::string_view text) {
    // The length is tested first, so every index used below, up to 9, lies inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const std::optional<int> year = number(0, 4);
    const std::optional<int> month = number(5, 2);
    const std::optional<int> day = number(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Building the date checks nothing; ok() refuses month 13, day 0 or 29 February in a common
    // year.
    if (!date.ok())
        return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

bool IsChosenDateInRange(const CalendarDate& date) {
    // The tuple compares year, then month, then day. It holds references, so the date must be
    // taken by reference or they would dangle.
    const auto key = [](const CalendarDate& d) { return std::tie(d.year, d.month, d.day); };
    return key(FirstChosenDate) <= key(date) && key(date) <= key(LastChosenDate);
}
