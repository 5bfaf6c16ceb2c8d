// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics over an arbitrary (hand-edited) analysis list, one line per "\n" of the
// input. They never fail, whatever the lines hold.
//
// Checked: every non-empty line is either read or counted as skipped; every spot read stands
// in exactly one sector and band, or among the spots at the own locator or without a
// distance; the hours, the time-of-day series and the reporters' counts add up to the spots;
// each reporter's best spot is a line of that reporter with its best SNR, within its range;
// the notable spots are lines that were read.
#include "FuzzCheck.h"

#include "analysis/SpotStatistics.h"

#include <numeric>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    const SpotStatistics s = ComputeSpotStatistics(lines);

    int nonEmpty = 0;
    for (const std::string& line : lines)
        nonEmpty += line.empty() ? 0 : 1;
    FuzzRequire(s.spots + s.skippedLines == nonEmpty, "every non-empty line is read or skipped");

    int inRose = 0;
    for (const auto& sector : s.sectorBands)
        inRose += std::accumulate(sector.begin(), sector.end(), 0);
    FuzzRequire(inRose + s.ownLocatorSpots + s.spotsWithoutDistance == s.spots,
                "every spot has one place in the rose or is counted apart");
    FuzzRequire(std::accumulate(s.spotsPerHour.begin(), s.spotsPerHour.end(), 0) == s.spots,
                "every spot has its hour");
    FuzzRequire(static_cast<int>(s.snrByTime.size()) == s.spots, "every spot has an SNR point");
    FuzzRequire(static_cast<int>(s.distanceByTime.size()) <= s.spots,
                "no more distance points than spots");
    for (const TimeOfDayPoint& point : s.snrByTime)
        FuzzRequire(point.hours >= 0.0 && point.hours < 24.0, "a time of day within the day");

    int reporterSpots = 0;
    for (const ReporterSummary& r : s.reporters) {
        reporterSpots += r.spots;
        FuzzRequire(r.spots > 0 && r.worstSnrDb <= r.bestSnrDb, "a reporter's SNR range");
        FuzzRequire(r.bestLine < lines.size(), "the best spot is a line of the list");
        const auto best = ReadSpotLine(lines[r.bestLine]);
        FuzzRequire(best && best->reporter == r.callsign && best->snrDb == r.bestSnrDb
                        && best->locator == r.locator && best->distanceKm == r.distanceKm
                        && best->bearingDeg == r.bearingDeg,
                    "the row shows its best spot");
    }
    FuzzRequire(reporterSpots == s.spots, "the reporters' spots add up");
    FuzzRequire(s.bestSnr.has_value() == (s.spots > 0), "a best SNR whenever a spot was read");
    for (const auto& notable : {s.longest, s.bestSnr}) {
        if (!notable)
            continue;
        FuzzRequire(notable->line < lines.size() && ReadSpotLine(lines[notable->line]),
                    "a notable spot is a line that was read");
    }
    return 0;
}
