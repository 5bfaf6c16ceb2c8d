// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotStatistics.h"

#include "analysis/AnalysisLineFields.h"
#include "text/ConversionError.h"
#include "text/NumberText.h"

#include <cmath>
#include <unordered_map>

namespace {

constexpr double FullCircleDeg = 360.0;

// Two decimal digits at text[at], as a number; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size())
        return -1;
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return -1;
    return (tens - '0') * 10 + (ones - '0');
}

// The integer in a field, or nothing when the conversion fails.
std::optional<std::int32_t> integerOf(std::string_view text) {
    try {
        return TextToInteger(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

int CompassSector(double bearingDeg) {
    double bearing = std::fmod(bearingDeg, FullCircleDeg);
    if (bearing < 0.0)
        bearing += FullCircleDeg;
    // Shifted by half a sector so that each sector starts at its lower edge; the last half
    // sector (348.75° up to 360°) wraps round to N.
    const int sector = static_cast<int>(
        std::floor((bearing + CompassSectorWidthDeg / 2.0) / CompassSectorWidthDeg));
    return sector % CompassSectorCount;
}

int SectorOfListedBearing(std::int32_t bearingDeg) {
    return bearingDeg == NoDirectionBearingDeg ? -1 : CompassSector(bearingDeg);
}

int DistanceBand(double distanceKm) {
    if (distanceKm < 0.0)
        return -1;
    for (std::size_t band = 0; band < DistanceBandUpperKm.size(); ++band) {
        if (distanceKm <= DistanceBandUpperKm[band])
            return static_cast<int>(band);
    }
    return DistanceBandCount - 1;
}

std::optional<TimeOfDay> TimeOfDayOfStamp(std::string_view timeStamp) {
    const std::size_t blank = timeStamp.rfind(' ');
    const std::string_view clock
        = blank == std::string_view::npos ? timeStamp : timeStamp.substr(blank + 1);
    if (clock.size() != 5 && clock.size() != 8)
        return std::nullopt;
    if (clock[2] != ':' || (clock.size() == 8 && clock[5] != ':'))
        return std::nullopt;
    const int hour = twoDigits(clock, 0);
    const int minute = twoDigits(clock, 3);
    const int second = clock.size() == 8 ? twoDigits(clock, 6) : 0;
    if (hour < 0 || hour >= HoursPerDay || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return TimeOfDay{hour, minute};
}

std::optional<SpotLine> ReadSpotLine(std::string_view line) {
    // The first five fields, each ended by its ";", at the places the map redraw drops them.
    std::array<std::string_view, 5> leading;
    std::string_view rest = line;
    for (std::string_view& field : leading) {
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos)
            return std::nullopt;
        field = rest.substr(0, semicolon);
        rest.remove_prefix(semicolon + 1);
    }
    if (rest.find(';') == std::string_view::npos)
        return std::nullopt; // no sixth ";": the map finds no distance either
    const MapLineFields mapFields = MapFieldsOfLine(line);

    const auto snr = integerOf(leading[3]);
    const auto distance = integerOf(mapFields.distanceText);
    const auto bearing = integerOf(mapFields.bearingText);
    const auto time = TimeOfDayOfStamp(leading[0]);
    if (!snr || !distance || !bearing || !time)
        return std::nullopt;

    SpotLine spot;
    spot.timeStamp = leading[0];
    spot.reporter = leading[1];
    spot.locator = leading[2];
    spot.snrDb = *snr;
    spot.powerDbm = integerOf(leading[4]);
    spot.distanceKm = *distance;
    spot.bearingDeg = *bearing;
    spot.time = *time;
    return spot;
}

SpotStatistics ComputeSpotStatistics(const std::vector<std::string>& lines) {
    SpotStatistics statistics;
    std::unordered_map<std::string, std::size_t> reporterRow;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::optional<SpotLine> read = ReadSpotLine(lines[i]);
        if (!read) {
            ++statistics.skippedLines;
            continue;
        }
        const SpotLine& spot = *read;
        ++statistics.spots;

        const int sector = SectorOfListedBearing(spot.bearingDeg);
        if (sector < 0) {
            ++statistics.ownLocatorSpots;
        } else {
            const int band = DistanceBand(spot.distanceKm);
            if (band < 0)
                ++statistics.spotsWithoutDistance;
            else
                ++statistics.sectorBands[sector][band];
        }

        ++statistics.spotsPerHour[spot.time.hour];
        statistics.snrByTime.push_back({spot.time.hours(), spot.snrDb});
        if (spot.distanceKm >= 0)
            statistics.distanceByTime.push_back({spot.time.hours(), spot.distanceKm});

        // Strictly greater: among equals the earliest line stays.
        if (spot.distanceKm >= 0
            && (!statistics.longest || spot.distanceKm > statistics.longest->value))
            statistics.longest = NotableSpot{spot.distanceKm, spot.reporter, i};
        if (!statistics.bestSnr || spot.snrDb > statistics.bestSnr->value)
            statistics.bestSnr = NotableSpot{spot.snrDb, spot.reporter, i};

        const auto [found, isNew] = reporterRow.try_emplace(spot.reporter, 0);
        if (isNew) {
            found->second = statistics.reporters.size();
            statistics.reporters.push_back({spot.reporter, spot.locator, 1, spot.snrDb, spot.snrDb,
                                            spot.distanceKm, spot.bearingDeg, i});
            continue;
        }
        ReporterSummary& reporter = statistics.reporters[found->second];
        ++reporter.spots;
        if (spot.snrDb < reporter.worstSnrDb)
            reporter.worstSnrDb = spot.snrDb;
        if (spot.snrDb > reporter.bestSnrDb) {
            reporter.bestSnrDb = spot.snrDb;
            reporter.locator = spot.locator;
            reporter.distanceKm = spot.distanceKm;
            reporter.bearingDeg = spot.bearingDeg;
            reporter.bestLine = i;
        }
    }
    return statistics;
}
