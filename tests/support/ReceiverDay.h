// SPDX-License-Identifier: GPL-3.0-or-later
// A generated day of one busy receiving station, for the tests and benchmarks of the whole
// day and the receiver's side at scale: n spots of wspr.live's table wspr.rx, in its column
// order as TabSeparated rows (the form ClickHouseServer loads its fixture in), heard by one
// reporter from some thousands of transmitters all over the world on seven bands, spread over
// the day's two-minute WSPR slots. The rows depend on nothing but the inputs (a fixed
// generator, no library distribution), so a day is the same on every machine and every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ReceiverDay {
    std::string receiver = "QX8RX"; ///< rx_sign of every spot
    std::string receiverLocator = "JO59JW"; ///< rx_loc of every spot
    std::string date = "2022-05-11"; ///< "YYYY-MM-DD", the UTC date of every spot
    std::size_t spots = 1000; ///< how many spots
    std::uint64_t firstId = 10000000; ///< the id of the first spot; the others follow
    std::uint32_t seed = 1; ///< what makes the day's transmitters and spots
};

/// The day's spots as TabSeparated rows of wspr.rx's columns (id time band rx_sign rx_lat
/// rx_lon rx_loc tx_sign tx_lat tx_lon tx_loc distance azimuth rx_azimuth frequency power snr
/// drift version code), in the order of time, each ended by a line feed.
[[nodiscard]] std::string ReceiverDayRows(const ReceiverDay& day);

/// The question that loads the rows into a ClickHouseServer (ClickHouseServer::execute).
inline constexpr const char* ReceiverDayInsert = "INSERT INTO wspr.rx FORMAT TabSeparated";
