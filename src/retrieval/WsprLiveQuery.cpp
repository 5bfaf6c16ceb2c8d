#include "retrieval/WsprLiveQuery.h"

#include "retrieval/SpotQuery.h"
#include "text/AsciiText.h"
#include "text/CalendarDate.h"
#include "text/VisibleText.h"

#include <chrono>
#include <cstdio>

namespace {

/// wspr.rx's band codes by band list position; position 0 ("All") has none.
constexpr std::array<int, 15> BandCodes = {0, -1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70};
static_assert(BandCodes.size() == BandItems.size());

bool isControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

/// The day after a date text "YYYY-MM-DD", in the same form.
std::string nextDateText(const std::string& dateText) {
    const auto fail = [&dateText]() -> std::string {
        throw WsprLiveQueryError("Cannot ask wspr.live for the date \"" + VisibleText(dateText)
                                 + "\": expected a calendar date YYYY-MM-DD");
    };
    const std::optional<CalendarDate> read = ReadDateText(dateText);
    if (!read)
        return fail();
    using namespace std::chrono;
    const year_month_day date{year{read->year}, month{static_cast<unsigned>(read->month)},
                              day{static_cast<unsigned>(read->day)}};
    const year_month_day next{sys_days{date} + days{1}};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(next.year()),
                  static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
    return buffer;
}

} // namespace

std::optional<int> WsprLiveBandCode(int position) {
    if (position < 0 || position >= static_cast<int>(BandCodes.size()))
        throw WsprLiveQueryError("Cannot ask wspr.live for this band: choose one of the list's "
                                 "bands");
    if (position == 0)
        return std::nullopt;
    return BandCodes[static_cast<std::size_t>(position)];
}

int WsprLiveLimit(int position) {
    const auto large = static_cast<std::size_t>(position) - LimitItems.size();
    if (position >= static_cast<int>(LimitItems.size()) && large < WsprLiveLargeLimits.size())
        return WsprLiveLargeLimits[large];
    const std::string limit = LimitValue(position);
    if (limit.empty())
        throw WsprLiveQueryError("Cannot ask wspr.live for this number of log lines: choose one "
                                 "of the list's numbers");
    return std::stoi(limit);
}

std::string ClickHouseStringLiteral(std::string_view text, std::string_view what) {
    std::string literal = "'";
    literal.reserve(text.size() + 2);
    for (const char c : text) {
        if (isControlByte(static_cast<unsigned char>(c)))
            throw WsprLiveQueryError("Cannot ask wspr.live for the " + std::string(what) + " \""
                                     + VisibleText(text)
                                     + "\": a callsign holds no control character");
        if (c == '\\' || c == '\'')
            literal += '\\';
        literal += c;
    }
    literal += '\'';
    return literal;
}

std::string BuildWsprLiveQuery(const WsprLiveQuestion& question) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < WsprLiveColumns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += WsprLiveColumns[i];
    }
    sql += " FROM wspr.rx WHERE ";
    std::string_view joint;
    const auto condition = [&sql, &joint](const std::string& text) {
        sql += joint;
        sql += text;
        joint = " AND ";
    };
    // The receiver's question asks for any sender; a question without either callsign asks
    // for the empty sender, which names nobody, never for the whole table.
    if (!question.sender.empty() || question.reporter.empty())
        condition("tx_sign = "
                  + ClickHouseStringLiteral(AsciiUpperCopy(question.sender), "sender"));
    if (const std::optional<int> band = WsprLiveBandCode(question.bandPosition))
        condition("band = " + std::to_string(*band));
    if (!question.dateText.empty()) {
        const std::string next = nextDateText(question.dateText);
        condition("time >= '" + question.dateText + " 00:00:00' AND time < '" + next
                  + " 00:00:00'");
    }
    if (!question.reporter.empty())
        condition("rx_sign = "
                  + ClickHouseStringLiteral(AsciiUpperCopy(question.reporter), "reporter"));
    sql += " ORDER BY time DESC, id DESC LIMIT "
        + std::to_string(WsprLiveLimit(question.limitPosition));
    sql += " FORMAT JSONCompact";
    return sql;
}

std::string BuildWsprLiveQueryAddress(std::string_view baseAddress,
                                      const WsprLiveQuestion& question) {
    return std::string(baseAddress) + "/?query=" + PercentEncode(BuildWsprLiveQuery(question));
}
