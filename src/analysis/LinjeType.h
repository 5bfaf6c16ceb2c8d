// SPDX-License-Identifier: GPL-3.0-or-later
// One analysed spot: what the spot row said and where the reporter lies from the transmitter.
#pragma once

#include <cstdint>
#include <string>

struct LinjeType {
    std::string TimeStamp; ///< the spot's time stamp, as received
    /// the reporting station's callsign; the transmitter's on the receiver's side
    std::string Reporter;
    std::int32_t Snr = 0; ///< reported signal-to-noise ratio (dB)
    /// the transmitter's locator; the receiver's on the receiver's side (SpotSide), the place
    /// the distance and bearing are measured from either way
    std::string Grid;
    std::int32_t PowerDbm = 0; ///< transmit power (dBm)
    std::string ReporterGrid; ///< the reporter's locator; the transmitter's on the receiver's side
    /// Great-circle distance transmitter to reporter (km); -1 when either locator names no
    /// place on the earth (LocatorToPoint).
    double DistanceKm = 0.0;
    /// Initial bearing transmitter to reporter (degrees); -1 for identical points and when
    /// either locator names no place on the earth.
    double Azimuth = 0.0;
};
