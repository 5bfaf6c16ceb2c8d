// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/WsprLiveQuery.h"

#include "retrieval/SpotQuery.h"
#include "text/AsciiText.h"
#include "text/CalendarDate.h"
#include "text/VisibleText.h"

namespace {

/// wspr.rx's band codes by band list position; position 0 ("All") has none.
constexpr std::array<int, 15> BandCodes = {0, -1, 0, 1, 3, 5, 7, 10, 14, 18, 21, 24, 28, 50, 70};
// Compares only the counts: a band added to one list alone stops the build, but the order of the
// two must be kept in step by hand.
static_assert(BandCodes.size() == BandItems.size());

// Takes an unsigned char because a plain char may be signed, and the bytes of UTF-8 letters would
// then be negative and count as below 0x20.
bool isControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

/// The first and the last date of ClickHouse's DateTime, which wspr.rx's times are.
constexpr std::string_view FirstAskableDate = "1970-01-01";
constexpr std::string_view LastAskableDate = "2105-12-31";

} // namespace

void CheckWsprLiveDate(const std::string& dateText) {
    // The text is not yet known to be a date here, so the message shows it through VisibleText;
    // the range message below can print it as it is.
    const auto fail = [&dateText]() {
        throw WsprLiveQueryError("Cannot ask wspr.live for the date \"" + VisibleText(dateText)
                                 + "\": expected a calendar date YYYY-MM-DD");
    };
    // Must come before the range check: only texts of the one form YYYY-MM-DD sort as their dates
    // do.
    if (!ReadDateText(dateText))
        fail();
    // The texts compare as the dates do.
    if (dateText < FirstAskableDate || dateText > LastAskableDate)
        throw WsprLiveQueryError("Cannot ask wspr.live for the date " + dateText
                                 + ": it holds times from " + std::string(FirstAskableDate) + " to "
                                 + std::string(LastAskableDate));
}

std::optional<int> WsprLiveBandCode(int position) {
    if (position < 0 || position >= static_cast<int>(BandCodes.size()))
        throw WsprLiveQueryError("Cannot ask wspr.live for this band: choose one of the list's "
                                 "bands");
    // "All" needs a result apart from every code, since 0 is itself a code (position 2) and so is
    // -1 (position 1).
    if (position == 0)
        return std::nullopt;
    return BandCodes[static_cast<std::size_t>(position)];
}

int WsprLiveLimit(int position) {
    // With eight items in LimitItems, position 8 gives 0 (1000 rows) and position 11 gives 3
    // (1000000). For a smaller position the unsigned subtraction wraps to a huge number, which the
    // test below turns away.
    const auto large = static_cast<std::size_t>(position) - LimitItems.size();
    if (position >= static_cast<int>(LimitItems.size()) && large < WsprLiveLargeLimits.size())
        return WsprLiveLargeLimits[large];
    // Takes the positions of LimitItems and those outside both lists; an empty text means there is
    // no number to ask for.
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
        // The backslash needs escaping as much as the quote: left alone at the end of a text, it
        // would escape the closing quote. O'K becomes 'O\'K'.
        if (c == '\\' || c == '\'')
            literal += '\\';
        literal += c;
    }
    literal += '\'';
    return literal;
}

// Inputs are checked as their conditions are written, so with several bad ones the error names the
// first in the order sender, band, date, reporter, limit.
std::string BuildWsprLiveQuery(const WsprLiveQuestion& question) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < WsprLiveColumns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += WsprLiveColumns[i];
    }
    sql += " FROM wspr.rx WHERE ";
    // Empty until the first condition is written, so whichever comes first gets no " AND ". At
    // least one is written: without a reporter the sender's, otherwise the reporter's.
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
    // Tests whether there is a code, not its value, so code 0 still adds "band = 0".
    if (const std::optional<int> band = WsprLiveBandCode(question.bandPosition))
        condition("band = " + std::to_string(*band));
    if (!question.dateText.empty()) {
        // The date goes between the quotes unescaped, so it must pass this check first.
        CheckWsprLiveDate(question.dateText);
        condition("time >= '" + question.dateText + " 00:00:00' AND time <= '" + question.dateText
                  + " 23:59:59'");
    }
    if (!question.reporter.empty())
        condition("rx_sign = "
                  + ClickHouseStringLiteral(AsciiUpperCopy(question.reporter), "reporter"));
    // The order decides which rows LIMIT keeps: the newest ones, with id settling ties within a
    // second.
    sql += " ORDER BY time DESC, id DESC LIMIT "
        + std::to_string(WsprLiveLimit(question.limitPosition));
    sql += " FORMAT JSONCompact";
    return sql;
}

std::string BuildWsprLiveQueryAddress(std::string_view baseAddress,
                                      const WsprLiveQuestion& question) {
    return std::string(baseAddress) + "/?query=" + PercentEncode(BuildWsprLiveQuery(question));
}
