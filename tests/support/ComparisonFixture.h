// SPDX-License-Identifier: GPL-3.0-or-later
// A generated antenna test of known truth, for the tests of the comparison of two signals and
// for its benchmark. Reporters are placed on purpose, each in a known compass sector and
// distance band from the transmitters' locator; each hears each slot with a fixed chance, and
// its SNR is the same path and noise for both signals (its offset, which the differences must
// cancel) plus the signal's power and its antenna's gain in that sector, plus noise. Signal B
// is TruthDifferenceDb stronger than A, power-normalised: +3 dB towards N ... SSE, -2 dB towards
// S ... NNW. A report below -30 dB is not made, so some spots find no partner.
//
// The spots of the tests are all of ComparisonFixtureDate on 40m, sent from JO59JW:
//   - QX8AAA (A, 37 dBm) and QX8BBB (B, 36 dBm) at the same times, ten slots from 10:00 to
//     13:36, heard by 48 reporters (three per sector), by QX5WEAKB towards NE and QX5WEAKA
//     towards SW near their decode limit, and by QX5ONE, who hears only A; some reporters
//     report a signal twice in a slot (A's second report 2 dB weaker than the first, B's
//     first report 3 dB weaker than the second);
//   - QX8ALT (37 dBm), one transmitter switched between antenna X in the slots at minutes
//     0, 4, 8, ... and antenna Y at 2, 6, 10, ... from 10:00 to 10:18, Y being B and X A,
//     with less noise;
//   - QX8NOP (37 dBm) from 20:00 to 21:36, when QX8AAA is silent: no pair with it.
//
// Every callsign has fewer than 500 reports, the largest limit of a fetch. Everything follows
// from fixed seeds: the same spots on every run and machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClickHouseServer;

inline constexpr std::string_view ComparisonFixtureDate = "2023-06-15";
/// The band of every spot: 40m (band list position 6, wspr.rx's band code 7).
inline constexpr int ComparisonFixtureBandPosition = 6;
inline constexpr int ComparisonFixtureBandCode = 7;
inline constexpr std::string_view ComparisonFixtureLocator = "JO59JW";

/// B's gain over A, power-normalised, in a sector (0 N to 15 NNW): +3 dB in 0 to 7, -2 dB in
/// 8 to 15.
[[nodiscard]] int TruthDifferenceDb(int sector);

/// One generated report.
struct ComparisonFixtureSpot {
    std::string sender;
    int powerDbm = 0;
    std::string time; ///< "YYYY-MM-DD hh:mm:00"
    std::string reporter;
    std::string reporterGrid; ///< six characters
    double reporterLatDeg = 0.0; ///< of the locator's centre
    double reporterLonDeg = 0.0;
    int snrDb = 0;
    /// What the reporter was placed for: its sector (0 to 15) and distance band (0 to 4) from
    /// JO59JW.
    int sector = 0;
    int band = 0;
    int distanceKm = 0; ///< the distance it was placed at
};

/// The fixture's parameters; the tests keep the defaults, the benchmark asks for more.
struct ComparisonFixtureShape {
    int reportersPerSector = 3;
    int simultaneousFirstMinute = 10 * 60; ///< of the day, even: QX8AAA and QX8BBB from 10:00
    int simultaneousSlots = 10;
    int simultaneousSlotStepMinutes = 24; ///< even
    int alternateSlots = 10; ///< QX8ALT, from 10:00 on, two minutes apart
    int hearingPercent = 85; ///< the chance that a reporter hears a slot
    std::uint32_t seed = 20230615;
};

/// The generated reports of every callsign, by sender, then time, then reporter.
[[nodiscard]] std::vector<ComparisonFixtureSpot>
GenerateComparisonFixture(const ComparisonFixtureShape& shape = {});

/// The default fixture's reports (generated once).
[[nodiscard]] const std::vector<ComparisonFixtureSpot>& ComparisonFixtureSpots();

/// The reports of one sender.
[[nodiscard]] std::vector<ComparisonFixtureSpot>
FixtureSpotsOf(const std::vector<ComparisonFixtureSpot>& spots, std::string_view sender);

/// The reports as rows of wspr.rx in TabSeparated, ids from firstId on.
[[nodiscard]] std::string ComparisonFixtureTsv(const std::vector<ComparisonFixtureSpot>& spots,
                                               std::uint64_t firstId);

/// The reports as analysis lines of the spots' sender: "YYYY-MM-DD hh:mm;reporter;locator;
/// snr;power;distance;bearing" (the distance and bearing as placed, for the core's tests,
/// which measure from A's locator themselves).
[[nodiscard]] std::vector<std::string>
ComparisonFixtureLines(const std::vector<ComparisonFixtureSpot>& spots);

/// Loads the default fixture into the server's wspr.rx, once per server and program.
void LoadComparisonFixture(const ClickHouseServer& server);
