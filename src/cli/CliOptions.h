// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vindrosk-cli, the headless form of "Hent logg": which page to fetch (or
// read), which date to keep, and the map picture command.
#pragma once

#include "map/MapRadius.h"
#include "retrieval/SpotQuery.h"
#include "retrieval/SpotSide.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/VindroskError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A command line that cannot be run as given; the message names what is accepted.
class UsageError : public VindroskError {
public:
    using VindroskError::VindroskError;
};

/// The radii --radius accepts (whole km); --earth asks for the whole earth.
inline constexpr int MinimumMapRadiusKm = 100;
inline constexpr int MaximumMapRadiusKm = static_cast<int>(EarthMapRadiusKm); // 20015

/// What the command line asks for. Every option is optional; the defaults are the main
/// window's start values.
struct CliOptions {
    bool help = false; ///< --help: print the usage and stop
    bool version = false; ///< --version: print the version and stop

    SpotSource source = DefaultSpotSource; ///< --source
    /// --server, the chosen source's base address (its default follows the source), prepared
    /// by PrepareServerBaseAddress
    std::string serverBaseAddress{DefaultServerBaseAddress};
    std::string sender = "QX9ZZQ"; ///< --call
    int bandPosition = DefaultBandPosition; ///< --band, as a band list position
    /// --lines, as a limit list position; past the query page's eight (1000, 5000, 20000,
    /// all) with --source wsprlive only (WsprLiveLimit)
    int limitPosition = DefaultLimitPosition;
    /// --receiver: the callsign is the receiving station, the lines name the transmitters
    SpotSide side = SpotSide::Transmitter;
    int year = 2022; ///< --date
    int month = 5;
    int day = 10;
    std::optional<std::string> pageFile; ///< --page: read the page body from this file
    bool csv = false; ///< --csv: a CSV header line before the analysis lines

    /// --compare CALL_B: compare signal B of this callsign with signal A of --call, spot by
    /// spot in the same slots
    std::optional<std::string> compareCall;
    /// --alternate: compare the two antennas of --call switched on alternate slots, A in the
    /// slots at minutes 0, 4, 8, ...; --alternate-swap: A in those at 2, 6, 10, ...
    bool alternate = false;
    bool alternateSwap = false;
    bool comparePairs = false; ///< --pairs: write the pairs instead of the table

    std::optional<std::string> makeMapLocator; ///< --make-map
    std::optional<std::string> mapOutFile; ///< --out
    /// --radius KM (whole km), or EarthMapRadiusKm for --earth; unset: the map's 3000 km
    std::optional<double> mapRadiusKm;
};

/// Parses the arguments after the program name. Options take their value as the next
/// argument or after "=" ("--band 40m", "--band=40m"), except --earth, which takes none; a
/// repeated option keeps its last value. --help and --version end the parsing where they
/// stand.
///
/// @param[in] arguments the arguments, without the program name.
/// @throws UsageError for an unknown option or argument, a missing value, a band or number
///   of lines that is not in its list, a malformed or impossible date, an unknown source, a
///   server address that PrepareServerBaseAddress refuses, --lines 1000, 5000, 20000 or all
///   without --source wsprlive, --receiver with --make-map, a radius that is not whole km from
///   MinimumMapRadiusKm to MaximumMapRadiusKm, --radius with --earth, --out, --radius or
///   --earth without --make-map, --make-map without --out, a value given to --csv, --csv
///   with --make-map, or --source wsprlive with a date wspr.live cannot hold
///   (CheckWsprLiveDate); --compare with --alternate or --alternate-swap, a value given to
///   --alternate, --alternate-swap or --pairs, --pairs without --compare or --alternate, and
///   --csv, --page or --make-map with --compare or --alternate.
[[nodiscard]] CliOptions ParseCliOptions(const std::vector<std::string_view>& arguments);

/// The question the options ask wspr.live: sender, band, number of lines and date.
[[nodiscard]] WsprLiveQuestion WsprLiveQuestionOf(const CliOptions& options);

/// The text --help prints.
[[nodiscard]] std::string CliUsageText();

/// The text --version prints.
[[nodiscard]] std::string CliVersionText();
