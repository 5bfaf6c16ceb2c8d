// SPDX-License-Identifier: GPL-3.0-or-later
// Which side of the spots the callsign in "Sender" stands on: the transmitter whose beacon was
// heard (the program's first use), or the receiving station that heard the transmitters. The
// question, the analysis and the views follow the side.
#pragma once

enum class SpotSide {
    /// The callsign transmitted; each spot is a reporter that heard it, measured from the
    /// transmitter's locator.
    Transmitter,
    /// The callsign received ("Som mottaker"); each spot is a transmitter it heard, measured
    /// from the receiver's locator.
    Receiver
};
