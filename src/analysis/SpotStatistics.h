// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of a day's spots, computed from the lines of the analysis list: how many went in
// each compass direction and distance band, how many in each UTC hour, and what each reporter
// heard. The statistics window draws these figures and the command-line program can print
// them; nothing here depends on how they are shown.
//
// A line is read at the same places as the map redraw reads it: the first five fields end at
// the first five ";", the distance is the text up to the sixth ";" and the bearing is the rest
// of the line. The numbers go through the same integer conversion as the map's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The wind rose's sectors, clockwise from north.
inline constexpr int CompassSectorCount = 16;
/// Width of one sector (degrees); sector 0 (N) is centred on 0°.
inline constexpr double CompassSectorWidthDeg = 22.5;
/// The sectors' names, sector 0 first.
inline constexpr std::array<std::string_view, CompassSectorCount> CompassSectorNames
    = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
       "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

/// The distance bands of the wind rose's bars: 0–1000, 1000–3000, 3000–6000, 6000–10000 and
/// over 10000 km.
inline constexpr int DistanceBandCount = 5;
/// The upper edge of every band but the last (km). An edge belongs to the band below it, so
/// a spot at 3000 km, on the rim of the 3000 km map, is in the band 1000–3000.
inline constexpr std::array<std::int32_t, DistanceBandCount - 1> DistanceBandUpperKm
    = {1000, 3000, 6000, 10000};
/// The bands' names as the legend shows them, band 0 first.
inline constexpr std::array<std::string_view, DistanceBandCount> DistanceBandNames
    = {"0\u20131000 km", "1000\u20133000 km", "3000\u20136000 km", "6000\u201310000 km",
       "over 10000 km"};

inline constexpr int HoursPerDay = 24;

/// The sector of a bearing.
///
/// @param[in] bearingDeg bearing clockwise from north (degrees), any finite value; it is
///   taken modulo 360 as the map does. A sector holds its lower edge: 11.25° is NNE, 348.75° is N.
/// @return the sector, 0 (N) to 15 (NNW).
[[nodiscard]] int CompassSector(double bearingDeg);

/// The bearing an analysis line lists for a reporter at the transmitter's own locator
/// (InitialBearing's -1.0 for identical points, and the mark of a locator off the earth).
inline constexpr std::int32_t NoDirectionBearingDeg = -1;

/// The sector of a spot by the bearing its analysis line lists.
///
/// @param[in] bearingDeg the listed bearing (whole degrees).
/// @return CompassSector(bearingDeg); -1 for NoDirectionBearingDeg: a spot without a
///   direction stands in no sector.
[[nodiscard]] int SectorOfListedBearing(std::int32_t bearingDeg);

/// The distance band of a distance.
///
/// @param[in] distanceKm distance from the transmitter (km).
/// @return the band, 0 to 4; -1 for a negative distance (the mark of a locator off the earth),
///   which lies in no band.
[[nodiscard]] int DistanceBand(double distanceKm);

/// A time of day in UTC.
struct TimeOfDay {
    int hour = 0; ///< 0 to 23
    int minute = 0; ///< 0 to 59

    /// The time as a fraction of the day's hours, 0 to just under 24 (hours).
    [[nodiscard]] double hours() const { return hour + minute / 60.0; }
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

/// The time of day of a spot's time stamp: the stamp's last blank-separated word (the whole
/// stamp when it has no blank) as "HH:MM" or "HH:MM:SS", hours 00 to 23, minutes and seconds
/// 00 to 59, two digits each.
///
/// @param[in] timeStamp the first field of an analysis line, e.g. "2022-05-10 12:22".
/// @return the hour and minute; nothing when the stamp holds no such time.
[[nodiscard]] std::optional<TimeOfDay> TimeOfDayOfStamp(std::string_view timeStamp);

/// The fields of an analysis line that the statistics use.
struct SpotLine {
    std::string timeStamp; ///< field 1
    std::string reporter; ///< field 2, the reporter's callsign as it stands
    std::string locator; ///< field 3, the reporter's locator as it stands
    std::int32_t snrDb = 0; ///< field 4 (dB)
    /// field 5 (dBm); nothing when it is not an integer text (the statistics do not use it)
    std::optional<std::int32_t> powerDbm;
    std::int32_t distanceKm = 0; ///< field 6 (km); -1 marks a locator off the earth
    std::int32_t bearingDeg = 0; ///< the rest of the line (degrees); -1 marks no direction
    TimeOfDay time; ///< from the time stamp
};

/// Cuts an analysis line into the fields the statistics use.
///
/// @param[in] line a line of the analysis list, as it stands (the user may have edited it).
/// @return the fields; nothing when the line does not cut: fewer than six ";", an SNR,
///   distance or bearing that is not an integer text, or a time stamp without a time of day.
[[nodiscard]] std::optional<SpotLine> ReadSpotLine(std::string_view line);

/// What one reporter heard. Its best spot is the one with the highest SNR, the earliest line
/// of the list among equals; the locator, distance and bearing are that spot's.
struct ReporterSummary {
    std::string callsign;
    std::string locator;
    int spots = 0;
    std::int32_t bestSnrDb = 0; ///< (dB)
    std::int32_t worstSnrDb = 0; ///< (dB)
    std::int32_t distanceKm = 0; ///< of the best spot (km)
    std::int32_t bearingDeg = 0; ///< of the best spot (degrees)
    std::size_t bestLine = 0; ///< the best spot's line, from 0, in the lines given
    friend bool operator==(const ReporterSummary&, const ReporterSummary&) = default;
};

/// A spot that stands out, with the reporter who heard it.
struct NotableSpot {
    std::int32_t value = 0; ///< the distance (km) or the SNR (dB)
    std::string reporter;
    std::size_t line = 0; ///< from 0, in the lines given
    friend bool operator==(const NotableSpot&, const NotableSpot&) = default;
};

/// A point of a scatter chart over the time of day.
struct TimeOfDayPoint {
    double hours = 0.0; ///< time of day (hours, 0 to just under 24)
    std::int32_t value = 0; ///< SNR (dB) or distance (km)
    friend bool operator==(const TimeOfDayPoint&, const TimeOfDayPoint&) = default;
};

/// The statistics of a list of analysis lines.
struct SpotStatistics {
    int spots = 0; ///< lines read
    /// Lines that did not cut into fields. Empty lines hold no spot and are not counted.
    int skippedLines = 0;
    /// Spots by sector and distance band: sectorBands[sector][band].
    std::array<std::array<int, DistanceBandCount>, CompassSectorCount> sectorBands{};
    /// Spots with the bearing -1: the reporter sits at the transmitter's own locator, so the
    /// spot has no direction and stands in no sector.
    int ownLocatorSpots = 0;
    /// Spots with a direction but a negative distance (a locator off the earth): in no band.
    int spotsWithoutDistance = 0;
    std::array<int, HoursPerDay> spotsPerHour{}; ///< every spot read, by UTC hour
    std::vector<TimeOfDayPoint> snrByTime; ///< every spot read, in list order
    std::vector<TimeOfDayPoint> distanceByTime; ///< every spot with a distance of 0 or more
    /// One per reporter callsign (exact text), in the order of their first line.
    std::vector<ReporterSummary> reporters;
    /// The longest distance of 0 or more, the earliest line among equals.
    std::optional<NotableSpot> longest;
    /// The highest SNR, the earliest line among equals.
    std::optional<NotableSpot> bestSnr;
    friend bool operator==(const SpotStatistics&, const SpotStatistics&) = default;
};

/// Computes the statistics of the lines of the analysis list.
///
/// @param[in] lines the list's lines, in order.
[[nodiscard]] SpotStatistics ComputeSpotStatistics(const std::vector<std::string>& lines);

/// ComputeSpotStatistics of a large list, its lines cut into slices of about the same count,
/// each slice on a thread of its own; the slices' figures joined in order give the same
/// statistics as the lines read in one go.
///
/// @param[in] lines the list's lines, in order.
/// @param[in] slices the number of slices (1 or more; at most one per line).
[[nodiscard]] SpotStatistics ComputeSpotStatisticsOnThreads(const std::vector<std::string>& lines,
                                                            std::size_t slices);

/// The least number of lines that a slice of ComputeSpotStatisticsOnThreads is worth.
inline constexpr std::size_t LinesPerStatisticsSlice = 20000;

/// The slices for a list: one per LinesPerStatisticsSlice lines, at least 1, and at most as many
/// as the machine runs at once (up to 8).
[[nodiscard]] std::size_t SpotStatisticsSlices(std::size_t lineCount);
