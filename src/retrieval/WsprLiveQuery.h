// SPDX-License-Identifier: GPL-3.0-or-later
// The question "Hent logg" asks the wspr.live ClickHouse database: one SQL SELECT on its table
// wspr.rx for one sender, and optionally one band, one UTC date and one reporter, sent as the
// query parameter of a GET. The callsigns are written as ClickHouse string literals, so no
// text typed by the user can change what the question asks.
#pragma once

#include "retrieval/SpotQuery.h"
#include "text/VindroskError.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// A question that cannot be asked as the inputs stand; the message says which input and why.
class WsprLiveQueryError : public VindroskError {
public:
    using VindroskError::VindroskError;
};

/// The columns the question selects, in the order of the answer's cells. The band is asked
/// for so that every row can be checked against the question.
inline constexpr std::array<std::string_view, 12> WsprLiveColumns
    = {"time",  "tx_sign", "frequency", "snr",      "drift",   "tx_loc",
       "power", "rx_sign", "rx_loc",    "distance", "version", "band"};

/// The larger numbers of spots wspr.live is asked for, at the limit list's positions after the
/// query page's eight (LimitItems): "1000", "5000", "20000" and the whole day ("Hele dagen"),
/// at most WsprLiveWholeDayLimit spots.
inline constexpr std::array<int, 4> WsprLiveLargeLimits = {1000, 5000, 20000, 1000000};
/// The most spots the whole day ("Hele dagen") asks for.
inline constexpr int WsprLiveWholeDayLimit = WsprLiveLargeLimits.back();
/// How many items the limit list holds when the source is wspr.live.
inline constexpr int WsprLiveLimitCount
    = static_cast<int>(LimitItems.size() + WsprLiveLargeLimits.size());
/// The limit list's position of the whole day.
inline constexpr int WsprLiveWholeDayPosition = WsprLiveLimitCount - 1;

/// What the main window (or the command line) asks for. On the transmitter's side the callsign
/// is the sender and the reporter is empty; on the receiver's side ("Som mottaker") the sender
/// is empty (any transmitter) and the callsign is the reporter.
struct WsprLiveQuestion {
    /// the transmitting callsign, as typed; empty for any sender when a reporter is given
    std::string sender;
    std::string reporter; ///< the reporting callsign, as typed; empty for any reporter
    int bandPosition = -1; ///< position in the band list
    int limitPosition = -1; ///< position in the limit list
    std::string dateText; ///< the UTC date "YYYY-MM-DD"; empty for any date
};

/// The band code of wspr.rx's column band for a band list position: LF -1, MF 0, 160m 1,
/// 80m 3, 60m 5, 40m 7, 30m 10, 20m 14, 17m 18, 15m 21, 12m 24, 10m 28, 6m 50, 4m 70.
///
/// @param[in] position position in the band list.
/// @return the code; nothing for "All" (position 0), which asks for every band.
/// @throws WsprLiveQueryError for a position outside the list (-1: no item selected).
[[nodiscard]] std::optional<int> WsprLiveBandCode(int position);

/// The number of rows asked for at a limit list position: 25 ... 500 at the query page's
/// positions (LimitItems), then WsprLiveLargeLimits.
/// @throws WsprLiveQueryError for a position outside the list (-1: no item selected).
[[nodiscard]] int WsprLiveLimit(int position);

/// Checks a date text of a question: a calendar date "YYYY-MM-DD" that ClickHouse's DateTime
/// holds, from 1970-01-01 to 2105-12-31.
///
/// @throws WsprLiveQueryError for a text that is not a calendar date, and "Cannot ask
///   wspr.live for the date D: it holds times from 1970-01-01 to 2105-12-31" for a date
///   outside that range.
void CheckWsprLiveDate(const std::string& dateText);

/// Writes a text as a ClickHouse string literal: in single quotes, with every backslash and
/// every single quote escaped by a backslash; all other bytes, UTF-8 included, as they are.
///
/// @param[in] text the text, for example a callsign.
/// @param[in] what names the text in the error message ("sender", "reporter").
/// @throws WsprLiveQueryError for a text holding a control byte (0x00-0x1F, 0x7F), which a
///   callsign never holds; the message shows the byte as \xhh (VisibleText).
[[nodiscard]] std::string ClickHouseStringLiteral(std::string_view text, std::string_view what);

/// The SQL text of the question:
/// "SELECT <columns> FROM wspr.rx WHERE " and the conditions joined by " AND ":
/// "tx_sign = '<SENDER>'" unless the sender is empty and a reporter is given, "band = <code>"
/// unless the band is "All", "time >= '<date> 00:00:00' AND time <= '<date> 23:59:59'"
/// unless the date is empty, "rx_sign = '<REPORTER>'" when a reporter is given; then
/// " ORDER BY time DESC, id DESC LIMIT <n> FORMAT JSONCompact". The callsigns are upper-cased
/// (A-Z only; the database stores callsigns so); spots of the same second come newest
/// report first.
///
/// @throws WsprLiveQueryError for a band or limit outside its list, a date text that
///   CheckWsprLiveDate refuses, and a callsign holding a control byte.
[[nodiscard]] std::string BuildWsprLiveQuery(const WsprLiveQuestion& question);

/// The address of the question: base + "/?query=" + the SQL text percent-encoded whole.
///
/// @param[in] baseAddress the prepared base address (PrepareServerBaseAddress).
/// @throws WsprLiveQueryError as BuildWsprLiveQuery.
[[nodiscard]] std::string BuildWsprLiveQueryAddress(std::string_view baseAddress,
                                                    const WsprLiveQuestion& question);
