// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a spot row: the cells of one row of the spot database's query page, in the
// page's order, joined by ";". The extraction gives rows of this shape, wspr.live's answer is
// written in it, and the analysis reads it.
#pragma once

#include <cstddef>

enum class SpotRowField : std::size_t {
    TimeStamp, ///< "yyyy-mm-dd hh:mm" (UTC)
    Sender, ///< the transmitting callsign
    FrequencyMhz, ///< the frequency (MHz), six decimals
    SnrDb, ///< the signal-to-noise ratio (dB)
    Drift, ///< the frequency drift (Hz per minute)
    SenderLocator, ///< the transmitter's locator
    PowerDbm, ///< the transmit power (dBm), with its sign ("+37")
    PowerW, ///< the transmit power (W), three decimals
    Reporter, ///< the reporting station's callsign
    ReporterLocator, ///< the reporter's locator
    DistanceKm, ///< the database's distance (km)
    DistanceMiles, ///< the database's distance (statute miles, whole)
    Mode, ///< the mode; empty where the source has none
    Version, ///< the reporter's software version
};

/// How many fields a spot row holds.
inline constexpr std::size_t SpotRowFieldCount = 14;
static_assert(static_cast<std::size_t>(SpotRowField::Version) + 1 == SpotRowFieldCount);

/// The place of a field in a spot row, from 0.
[[nodiscard]] constexpr std::size_t SpotRowIndex(SpotRowField field) {
    return static_cast<std::size_t>(field);
}
