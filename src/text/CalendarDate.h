// SPDX-License-Identifier: GPL-3.0-or-later
// The date of a spot as the program is given it: "YYYY-MM-DD", a day of the Gregorian
// calendar. The window's date field, vindrosk-cli --date and wspr.live's question read it by
// one rule.
#pragma once

#include <optional>
#include <string_view>

struct CalendarDate {
    int year = 0; ///< 0 to 9999
    int month = 0; ///< 1 to 12
    int day = 0; ///< 1 to the month's last day

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// The first and the last date the date field and --date take: the Gregorian calendar as
/// Britain and its colonies kept it from 1752 on, to the last four-digit year.
inline constexpr CalendarDate FirstChosenDate{1752, 10, 1};
inline constexpr CalendarDate LastChosenDate{9999, 12, 31};

/// Reads a date text.
/// @param[in] text "YYYY-MM-DD": four, two and two ASCII digits, with "-" between.
/// @return the date; nothing for text of another form or a day the calendar does not have
///   (2023-02-29, 2022-13-01).
[[nodiscard]] std::optional<CalendarDate> ReadDateText(std::string_view text);

/// Whether a date lies from FirstChosenDate to LastChosenDate.
[[nodiscard]] bool IsChosenDateInRange(const CalendarDate& date);
