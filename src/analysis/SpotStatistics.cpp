// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SpotStatistics.h"

#include "analysis/AnalysisLineFields.h"
#include "text/ConversionError.h"
#include "text/NumberText.h"

#include "text/RunOnThreads.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace {

// Turns analysis lines back into spots and sums them up: counts by compass sector and distance
// band, spots per hour, series over the time of day, the notable spots and a summary for each
// reporter. ReadSpotLine takes a line apart or rejects it, and StatisticsOfLines adds the accepted
// spots up in line order. The threaded entry point runs that over consecutive slices and joins the
// results from first to last. The order matters because ties go to the earlier line and line
// numbers refer to the whole list.
constexpr double FullCircleDeg = 360.0;

// Two decimal digits at text[at], as a number; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
    // Tested before indexing, so a text that ends too early gives -1 like a non-digit does.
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
        // A failed conversion becomes an empty result, so one bad field doesn't end the whole run.
        // Other exceptions still pass through.
        return std::nullopt;
    }
}

} // namespace

int CompassSector(double bearingDeg) {
    // fmod keeps the sign of its dividend, so -10 stays -10 and the next step lifts it to 350.
    // With sectors of 22.5°, (350 + 11.25) / 22.5 is 16.05, floored to 16, which the final
    // remainder turns into sector 0.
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
    // The marker is tested first because CompassSector would fold it into the circle and return an
    // ordinary sector.
    return bearingDeg == NoDirectionBearingDeg ? -1 : CompassSector(bearingDeg);
}

int DistanceBand(double distanceKm) {
    if (distanceKm < 0.0)
        return -1;
    for (std::size_t band = 0; band < DistanceBandUpperKm.size(); ++band) {
        // The upper bounds are inclusive and the first that fits wins, so the table has to ascend.
        // A distance above every bound falls through to the last band.
        if (distanceKm <= DistanceBandUpperKm[band])
            return static_cast<int>(band);
    }
    return DistanceBandCount - 1;
}

std::optional<TimeOfDay> TimeOfDayOfStamp(std::string_view timeStamp) {
    // Whatever stands before the last blank is ignored; without a blank the whole text is taken as
    // the clock.
    const std::size_t blank = timeStamp.rfind(' ');
    const std::string_view clock
        = blank == std::string_view::npos ? timeStamp : timeStamp.substr(blank + 1);
    if (clock.size() != 5 && clock.size() != 8)
        return std::nullopt;
    // The length check above guarantees that these positions exist: five characters for HH:MM,
    // eight for HH:MM:SS.
    if (clock[2] != ':' || (clock.size() == 8 && clock[5] != ':'))
        return std::nullopt;
    const int hour = twoDigits(clock, 0);
    const int minute = twoDigits(clock, 3);
    const int second = clock.size() == 8 ? twoDigits(clock, 6) : 0;
    // The -1 from twoDigits is caught here along with values out of range. Seconds are checked but
    // not returned, so 07:42:30 gives hour 7 and minute 42, while 07:42:61 is rejected.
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
    // Distance and bearing come from this reading of the whole line, not from what is left in
    // rest.
    const MapLineFields mapFields = MapFieldsOfLine(line);

    const auto snr = integerOf(leading[3]);
    const auto distance = integerOf(mapFields.distanceText);
    const auto bearing = integerOf(mapFields.bearingText);
    const auto time = TimeOfDayOfStamp(leading[0]);
    // These four are required: if one is unreadable, the line gives no spot.
    if (!snr || !distance || !bearing || !time)
        return std::nullopt;

    SpotLine spot;
    spot.timeStamp = leading[0];
    spot.reporter = leading[1];
    spot.locator = leading[2];
    spot.snrDb = *snr;
    // Power may be missing: an unreadable one leaves the field empty and the spot still counts.
    spot.powerDbm = integerOf(leading[4]);
    spot.distanceKm = *distance;
    spot.bearingDeg = *bearing;
    spot.time = *time;
    return spot;
}

namespace {

// The statistics of lines[from, to), their line numbers those of the whole list.
SpotStatistics StatisticsOfLines(const std::vector<std::string>& lines, std::size_t from,
                                 std::size_t to) {
    SpotStatistics statistics;
    // Maps a callsign to its index in statistics.reporters. An index stays valid when push_back
    // reallocates the vector; a pointer would not.
    std::unordered_map<std::string, std::size_t> reporterRow;

    for (std::size_t i = from; i < to; ++i) {
        // Empty lines count neither as spots nor as skipped.
        if (lines[i].empty())
            continue;
        const std::optional<SpotLine> read = ReadSpotLine(lines[i]);
        if (!read) {
            ++statistics.skippedLines;
            continue;
        }
        const SpotLine& spot = *read;
        ++statistics.spots;

        // Each spot lands in exactly one place: ownLocatorSpots, spotsWithoutDistance or one cell
        // of sectorBands. Together these add up to spots.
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

        // The hour is a valid index because TimeOfDayOfStamp rejects hours outside the day.
        ++statistics.spotsPerHour[spot.time.hour];
        // This series gets every spot, the distance series only those with a distance of zero or
        // more, so the two can differ in length and must not be paired by index.
        statistics.snrByTime.push_back({spot.time.hours(), spot.snrDb});
        if (spot.distanceKm >= 0)
            statistics.distanceByTime.push_back({spot.time.hours(), spot.distanceKm});

        // Strictly greater: among equals the earliest line stays.
        if (spot.distanceKm >= 0
            && (!statistics.longest || spot.distanceKm > statistics.longest->value))
            statistics.longest = NotableSpot{spot.distanceKm, spot.reporter, i};
        if (!statistics.bestSnr || spot.snrDb > statistics.bestSnr->value)
            statistics.bestSnr = NotableSpot{spot.snrDb, spot.reporter, i};

        // The 0 is a placeholder; a new callsign gets its real row, the vector's size before the
        // push, just below.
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

// Adds the statistics of the lines that follow those of into, as if both had been computed
// in one go: the counts add up, the series run on, and among equals the earlier line stays.
void AppendStatistics(SpotStatistics& into, SpotStatistics&& later) {
    into.spots += later.spots;
    into.skippedLines += later.skippedLines;
    for (std::size_t sector = 0; sector < into.sectorBands.size(); ++sector)
        for (std::size_t band = 0; band < into.sectorBands[sector].size(); ++band)
            into.sectorBands[sector][band] += later.sectorBands[sector][band];
    into.ownLocatorSpots += later.ownLocatorSpots;
    into.spotsWithoutDistance += later.spotsWithoutDistance;
    for (std::size_t hour = 0; hour < into.spotsPerHour.size(); ++hour)
        into.spotsPerHour[hour] += later.spotsPerHour[hour];
    into.snrByTime.insert(into.snrByTime.end(), later.snrByTime.begin(), later.snrByTime.end());
    into.distanceByTime.insert(into.distanceByTime.end(), later.distanceByTime.begin(),
                               later.distanceByTime.end());
    // No line number is adjusted in the join, since each slice already counted from the start of
    // the whole list.
    if (later.longest && (!into.longest || later.longest->value > into.longest->value))
        into.longest = std::move(later.longest);
    if (later.bestSnr && (!into.bestSnr || later.bestSnr->value > into.bestSnr->value))
        into.bestSnr = std::move(later.bestSnr);

    std::unordered_map<std::string_view, std::size_t> reporterRow;
    for (std::size_t row = 0; row < into.reporters.size(); ++row)
        reporterRow.emplace(into.reporters[row].callsign, row);
    std::vector<ReporterSummary> newReporters;
    // A callsign occurs once in each slice's list, so newReporters gets no duplicates, and the
    // joined list keeps the order of first appearance.
    for (ReporterSummary& reporter : later.reporters) {
        const auto found = reporterRow.find(reporter.callsign);
        if (found == reporterRow.end()) {
            newReporters.push_back(std::move(reporter));
            continue;
        }
        ReporterSummary& known = into.reporters[found->second];
        known.spots += reporter.spots;
        known.worstSnrDb = std::min(known.worstSnrDb, reporter.worstSnrDb);
        // An equal SNR leaves the earlier slice's details in place; the spot count and worst SNR
        // are merged regardless.
        if (reporter.bestSnrDb > known.bestSnrDb) {
            known.bestSnrDb = reporter.bestSnrDb;
            known.locator = std::move(reporter.locator);
            known.distanceKm = reporter.distanceKm;
            known.bearingDeg = reporter.bearingDeg;
            known.bestLine = reporter.bestLine;
        }
    }
    // Appended only now: the view keys above point into into.reporters.
    std::move(newReporters.begin(), newReporters.end(), std::back_inserter(into.reporters));
}

} // namespace

SpotStatistics ComputeSpotStatistics(const std::vector<std::string>& lines) {
    return StatisticsOfLines(lines, 0, lines.size());
}

SpotStatistics ComputeSpotStatisticsOnThreads(const std::vector<std::string>& lines,
                                              std::size_t slices) {
    // At least one slice, and no more than there are lines: 5 slices for 3 lines become 3, and an
    // empty list still gets one, so found.front() exists.
    const std::size_t count
        = std::clamp<std::size_t>(slices, 1, std::max<std::size_t>(lines.size(), 1));
    std::vector<SpotStatistics> found(count);
    RunOnThreads(count, [&](std::size_t k) {
        // One slice's end is the next one's start by the same formula, so no line is lost or read
        // twice: 10 lines in 3 slices give 0–3, 3–6 and 6–10, ends excluded. Each task writes only
        // its own element of found.
        found[k]
            = StatisticsOfLines(lines, lines.size() * k / count, lines.size() * (k + 1) / count);
    });
    SpotStatistics statistics = std::move(found.front());
    // Must run in ascending order, since AppendStatistics expects the lines that follow directly.
    for (std::size_t k = 1; k < count; ++k)
        AppendStatistics(statistics, std::move(found[k]));
    return statistics;
}

std::size_t SpotStatisticsSlices(std::size_t lineCount) {
    return SliceCount(lineCount, LinesPerStatisticsSlice);
}
