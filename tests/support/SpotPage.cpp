// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SpotPage.h"

#include "retrieval/SpotRowExtraction.h"

#include <chrono>
#include <cstdio>

namespace {

/// Closes the last cell and the row.
constexpr std::string_view RowEnd = "&nbsp;</td></tr>";

// One cell of a row line. The text is borrowed from the SpotPageRow passed to SpotRowLine, so a
// Cell must not outlive that row. The flag picks the separator written before this cell, not the
// one after it.
struct Cell {
    const std::string* text;
    bool leftAligned;
};

} // namespace

std::string SpotRowLine(const SpotPageRow& row, bool evenRow) {
    // The order here is the column order of the page and has to match the header cells that
    // SpotPage writes. The flag of the first entry has no effect, since no separator precedes it.
    const Cell cells[] = {
        {&row.timeStamp, true},    {&row.call, true},    {&row.frequencyMhz, false},
        {&row.snr, false},         {&row.drift, false},  {&row.grid, true},
        {&row.powerDbm, false},    {&row.powerW, false}, {&row.reporter, true},
        {&row.reporterGrid, true}, {&row.km, false},     {&row.az, false},
        {&row.mode, true},         {&row.version, true},
    };
    std::string line(evenRow ? EvenRowMarker : OddRowMarker);
    bool first = true;
    for (const Cell& cell : cells) {
        // Separators stand only between cells, so 14 cells get 13 of them; the row marker comes
        // directly before the first text and RowEnd directly after the last.
        if (!first) {
            line += cell.leftAligned ? LeftCellSeparator : RightCellSeparator;
            line += ';'; // closes the separator's "&nbsp" entity
        }
        first = false;
        line += *cell.text;
    }
    line += RowEnd;
    return line;
}

std::string SpotPage(const std::vector<SpotPageRow>& rows) {
    std::string page = "<html>\r\n<head><title>WSPRnet spots</title></head>\r\n<body>\r\n"
                       "<table>\r\n"
                       "<tr><th>&nbsp;Date&nbsp;</th><th>&nbsp;Call&nbsp;</th>"
                       "<th>&nbsp;Frequency&nbsp;</th><th>&nbsp;SNR&nbsp;</th>"
                       "<th>&nbsp;Drift&nbsp;</th><th>&nbsp;Grid&nbsp;</th>"
                       "<th>&nbsp;dBm&nbsp;</th><th>&nbsp;W&nbsp;</th>"
                       "<th>&nbsp;by&nbsp;</th><th>&nbsp;loc&nbsp;</th>"
                       "<th>&nbsp;km&nbsp;</th><th>&nbsp;az&nbsp;</th>"
                       "<th>&nbsp;Mode&nbsp;</th><th>&nbsp;Version&nbsp;</th></tr>\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Index 0 counts as even, so a page with any rows starts with the even-row marker.
        page += SpotRowLine(rows[i], i % 2 == 0);
        page += "\r\n";
    }
    page += "</table>\r\n</body>\r\n</html>\r\n";
    return page;
}

std::vector<SpotPageRow> GeneratedRows(int n, const std::string& date) {
    std::vector<SpotPageRow> rows;
    // A negative n would turn into a huge size when cast; it reserves nothing instead, and the
    // loop then yields no rows.
    rows.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (int i = 0; i < n; ++i) {
        SpotPageRow row;
        char buffer[64];
        // Thirty two-minute slots make an hour: row 31 gets " 01:02". After 720 rows the clock
        // starts again at 00:00 with the same date, so time stamps repeat.
        std::snprintf(buffer, sizeof buffer, " %02d:%02d", (i / 30) % 24, (i * 2) % 60);
        row.timeStamp = date + buffer;
        // Runs from -30 to 10 and starts over every 41 rows.
        std::snprintf(buffer, sizeof buffer, "%d", -30 + i % 41);
        row.snr = buffer;
        // The three letters count in base 26, lowest place first, beside a digit that cycles by
        // ten: row 27 gives QX7BBA. A call first repeats after 87880 rows.
        std::snprintf(buffer, sizeof buffer, "QX%d%c%c%c", i % 10, 'A' + i % 26,
                      'A' + (i / 26) % 26, 'A' + (i / 676) % 26);
        row.reporter = buffer;
        // Six-character locators spread over fields I..P and L..Q (Europe and around).
        std::snprintf(buffer, sizeof buffer, "%c%c%d%d%c%c", 'I' + i % 8, 'L' + (i / 8) % 6, i % 10,
                      (i / 10) % 10, 'A' + (i * 7) % 24, 'A' + (i * 11) % 24);
        // Row 13, for example, gives NM31TX; the remainder by 24 keeps the last two letters within
        // A to X.
        row.reporterGrid = buffer;
        rows.push_back(row);
    }
    return rows;
}

std::vector<SpotPageRow> RowsBackFrom(const std::string& newest, int n) {
    using namespace std::chrono;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    std::sscanf(newest.c_str(), "%d-%u-%u %d:%d", &year, &month, &day, &hour, &minute);
    // Counting in whole minutes lets the calendar types do the carrying: from 2022-03-01 00:02 the
    // third row is 2022-02-28 23:58.
    const sys_time<minutes> start
        = sys_days(std::chrono::year{year} / month / day) + hours(hour) + minutes(minute);
    std::vector<SpotPageRow> rows(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const sys_time<minutes> at = start - minutes(2 * static_cast<long>(i));
        // floor rounds towards the earlier day even before 1970, so the rest taken below is never
        // negative.
        const year_month_day date(floor<days>(at));
        const hh_mm_ss<minutes> time(at - floor<days>(at));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()));
        rows[i].timeStamp = buffer;
    }
    return rows;
}
