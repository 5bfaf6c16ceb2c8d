// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ComparisonFixture.h"

#include "support/ClickHouseServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <random>
#include <set>

namespace {

// Builds a repeatable set of made-up spots in which the true difference between two signals is
// known for each direction, for tests that compare them. Reporters are placed around one sender by
// sector and distance; then three scenarios draw, slot by slot, who hears a signal and how
// strongly. The sorted spots can be written as table rows, as semicolon-separated lines, or loaded
// into the test server once. All draws come from one seeded sequence, so adding, dropping or
// moving a draw changes the spots drawn after it.
constexpr double EarthKm = 6371.0;
constexpr double Radian = std::numbers::pi / 180.0;
// The centre of JO59JW, as the spot database places it.
constexpr double SenderLatDeg = 59.9375;
constexpr double SenderLonDeg = 10.7916667;
constexpr int PowerADbm = 37;
// One dB below A, so raw SNR differences are 1 dB lower than the true ones until the powers are
// taken into account.
constexpr int PowerBDbm = 36;
constexpr int PowerOneCallDbm = 37;
/// A report below this is not made.
constexpr int DecodeLimitDb = -30;
/// The distance a reporter of each band is placed at.
constexpr int BandDistanceKm[] = {600, 2000, 4500, 8000, 13000};
/// Bearings off the sector's centre, by the reporter's number within its sector.
constexpr double BearingOffsetsDeg[] = {0.0, -5.0, 5.0, -3.0, 3.0};
constexpr int AlternateFirstMinute = 10 * 60;
constexpr int SilentFirstMinute = 20 * 60;
constexpr int SilentSlots = 5;
// With five slots from 20:00 this gives 20:00, 20:24, 20:48, 21:12 and 21:36.
constexpr int SilentStepMinutes = 24;
constexpr int DuplicatePercent = 6;
constexpr int FrequencyHz = 7040100;

// The position is the centre of the locator, while distanceKm and bearingDeg are the values the
// reporter was placed with, so the two can differ slightly.
struct Reporter {
    std::string callsign;
    std::string grid;
    double latDeg = 0.0;
    double lonDeg = 0.0;
    int sector = 0;
    int band = 0;
    int distanceKm = 0;
    double bearingDeg = 0.0;
    int offsetDb = 0; ///< path and noise, the same for both signals
    bool hearsOnlyA = false;
};

/// The six-character locator of a point and the point at its centre.
std::string locatorOf(double latDeg, double lonDeg, double& centreLat, double& centreLon) {
    // destination() can return a longitude beyond 180 degrees, so it is wrapped: 190 becomes 370,
    // then 10, which is 170 degrees west. fmod() keeps the sign, hence the correction for negative
    // results.
    double lon = std::fmod(lonDeg + 180.0, 360.0);
    if (lon < 0.0)
        lon += 360.0;
    // Kept just under 180, so that the pole falls into the last field, R, and not into an S that
    // does not exist.
    const double lat = std::clamp(latDeg + 90.0, 0.0, 179.999);
    const int fieldLon = static_cast<int>(lon / 20.0);
    const int fieldLat = static_cast<int>(lat / 10.0);
    const int squareLon = static_cast<int>(std::fmod(lon, 20.0) / 2.0);
    const int squareLat = static_cast<int>(std::fmod(lat, 10.0));
    // A square of 2 by 1 degrees has 24 by 24 subsquares, each 5 minutes of longitude by 2.5 of
    // latitude. The centres below therefore add 2.5 and 1.25 minutes to the lower edges.
    const int subLon = static_cast<int>(std::fmod(lon, 2.0) * 12.0);
    const int subLat = static_cast<int>(std::fmod(lat, 1.0) * 24.0);
    centreLon = -180.0 + fieldLon * 20 + squareLon * 2 + subLon * 5.0 / 60 + 2.5 / 60;
    centreLat = -90.0 + fieldLat * 10 + squareLat + subLat * 2.5 / 60 + 1.25 / 60;
    return {static_cast<char>('A' + fieldLon),  static_cast<char>('A' + fieldLat),
            static_cast<char>('0' + squareLon), static_cast<char>('0' + squareLat),
            static_cast<char>('A' + subLon),    static_cast<char>('A' + subLat)};
}

/// The point at a distance and initial bearing from the sender (spherical earth).
void destination(double distanceKm, double bearingDeg, double& latDeg, double& lonDeg) {
    const double phi1 = SenderLatDeg * Radian;
    const double lambda1 = SenderLonDeg * Radian;
    // The distance as an angle at the earth's centre: 2000 km gives 0.314 radians, about 18
    // degrees.
    const double delta = distanceKm / EarthKm;
    const double theta = bearingDeg * Radian;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta)
                                  + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const double lambda2 = lambda1
        + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                     std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    latDeg = phi2 / Radian;
    lonDeg = lambda2 / Radian;
}

Reporter placed(std::string callsign, int sector, int band, double offsetDeg, int offsetDb) {
    Reporter reporter;
    reporter.callsign = std::move(callsign);
    reporter.sector = sector;
    reporter.band = band;
    reporter.distanceKm = BandDistanceKm[band];
    // A sector reaches 11.25 degrees to each side of its centre, and the offsets used go to 5 at
    // most, so the reporter stays within its sector. Sector 0 can give -5, which the sines and
    // cosines take as 355.
    reporter.bearingDeg = sector * 22.5 + offsetDeg;
    reporter.offsetDb = offsetDb;
    double lat = 0.0;
    double lon = 0.0;
    destination(reporter.distanceKm, reporter.bearingDeg, lat, lon);
    // Overwrites latDeg and lonDeg with the locator's centre, so that the position and the locator
    // in a row agree.
    reporter.grid = locatorOf(lat, lon, reporter.latDeg, reporter.lonDeg);
    return reporter;
}

std::vector<Reporter> reporters(const ComparisonFixtureShape& shape) {
    std::vector<Reporter> all;
    const int count = 16 * shape.reportersPerSector;
    // Takes the sectors in turn. For r = 17: within 1, sector 1, band (17 + 2) % 5 = 4, bearing
    // offset -5 and level -22 + 221 % 30 = -11. Five successive reporters of one sector fall into
    // five different bands.
    for (int r = 0; r < count; ++r) {
        const int within = r / 16;
        // Two letters tell 676 reporters apart; from then on a number is added, so r = 676 is
        // QX5AA1 and not a second QX5AA.
        const std::string callsign = std::string("QX5") + static_cast<char>('A' + r / 26 % 26)
            + static_cast<char>('A' + r % 26) + (r >= 26 * 26 ? std::to_string(r / 676) : "");
        all.push_back(placed(callsign, r % 16, (r + 2 * within) % 5, BearingOffsetsDeg[within % 5],
                             -22 + (r * 13) % 30));
    }
    // Two reporters near their decode limit: B, the stronger towards NE, is heard there when A
    // is not; towards SW, where A is the stronger, the other way round.
    all.push_back(placed("QX5WEAKB", 2, 2, 3.0, -30));
    // In sector 2 A lies at -30 and is lost when its noise is -1, while B lies at -30 + 3 - 1 =
    // -28 and is always above the limit. In sector 10 A lies at -27, and B at -27 - 2 - 1 = -30 is
    // the one lost.
    all.push_back(placed("QX5WEAKA", 10, 3, -3.0, -27));
    Reporter one = placed("QX5ONE", 9, 1, 0.0, -10);
    one.hearsOnlyA = true;
    all.push_back(one);
    return all;
}

// The date is fixed, so the minute must stay below 1440; 1296 gives 21:36.
std::string timeText(int minuteOfDay) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d:%02d:00", std::string(ComparisonFixtureDate).c_str(),
                  minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

// The sequence of mt19937 is laid down by the C++ standard, but the results of the standard
// distributions are not. Taking the remainder here gives the same spots for a seed with every
// standard library.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : random(seed) { }
    /// A whole number from 0 to n - 1 (the small bias of the remainder does not matter here).
    int below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }
    /// -1, 0 or +1 dB, 0 three times in five.
    int noiseDb() {
        const int draw = below(5);
        return draw == 0 ? -1 : draw == 4 ? 1 : 0;
    }
    /// -1, 0 or +1 dB, 0 nine times in ten: for the alternate slots, whose few pairs per sector
    /// (a fetch brings at most 500 spots of the one callsign) would otherwise leave the medians
    /// to chance.
    int slightNoiseDb() {
        const int draw = below(20);
        return draw == 0 ? -1 : draw == 19 ? 1 : 0;
    }

private:
    std::mt19937 random;
};

void report(std::vector<ComparisonFixtureSpot>& spots, const Reporter& reporter,
            const std::string& sender, int powerDbm, int minute, int snrDb) {
    // A report exactly at the limit is kept. Callers draw the noise before the call, so a dropped
    // report does not shift the random sequence.
    if (snrDb < DecodeLimitDb)
        return;
    ComparisonFixtureSpot spot;
    spot.sender = sender;
    spot.powerDbm = powerDbm;
    spot.time = timeText(minute);
    spot.reporter = reporter.callsign;
    spot.reporterGrid = reporter.grid;
    spot.reporterLatDeg = reporter.latDeg;
    spot.reporterLonDeg = reporter.lonDeg;
    spot.snrDb = snrDb;
    spot.sector = reporter.sector;
    spot.band = reporter.band;
    spot.distanceKm = reporter.distanceKm;
    spots.push_back(spot);
}

} // namespace

// What B gains over A at equal power, and antenna Y over antenna X: 3 dB for bearings from 0 to
// 157.5 degrees, -2 dB for those from 180 on.
int TruthDifferenceDb(int sector) {
    return sector < 8 ? 3 : -2;
}

std::vector<ComparisonFixtureSpot> GenerateComparisonFixture(const ComparisonFixtureShape& shape) {
    Generator generator(shape.seed);
    const std::vector<Reporter> everyone = reporters(shape);
    std::vector<ComparisonFixtureSpot> spots;

    // Two transmitters at once.
    for (int slot = 0; slot < shape.simultaneousSlots; ++slot) {
        const int minute = shape.simultaneousFirstMinute + slot * shape.simultaneousSlotStepMinutes;
        for (const Reporter& reporter : everyone) {
            // below(100) gives 0 to 99, so 100 percent skips nobody and 0 percent everybody. One
            // draw decides for A and B together, so they are mostly heard as pairs.
            if (generator.below(100) >= shape.hearingPercent)
                continue;
            const int snrA = reporter.offsetDb + generator.noiseDb();
            // In sector 0 B comes out at 3 - 1 = 2 dB over A before noise, in sector 8 at -2 - 1 =
            // -3. Adding the 1 dB of missing power gives the true 3 and -2 again.
            const int snrB = reporter.offsetDb + TruthDifferenceDb(reporter.sector)
                + (PowerBDbm - PowerADbm) + generator.noiseDb();
            report(spots, reporter, "QX8AAA", PowerADbm, minute, snrA);
            // A's weaker duplicate follows the stronger report, while B's precedes it, so neither
            // taking the first nor taking the last report finds the stronger one for both.
            if (generator.below(100) < DuplicatePercent)
                report(spots, reporter, "QX8AAA", PowerADbm, minute, snrA - 2);
            if (reporter.hearsOnlyA)
                continue;
            // B's second report comes first, 3 dB weaker.
            if (generator.below(100) < DuplicatePercent)
                report(spots, reporter, "QX8BBB", PowerBDbm, minute, snrB - 3);
            report(spots, reporter, "QX8BBB", PowerBDbm, minute, snrB);
        }
    }
    // One transmitter, antenna X at minutes 0, 4, 8, ..., antenna Y two minutes later.
    for (int slot = 0; slot < shape.alternateSlots; ++slot) {
        const int minute = AlternateFirstMinute + 2 * slot;
        const bool antennaY = slot % 2 == 1;
        for (const Reporter& reporter : everyone) {
            // The test for hearsOnlyA comes first, so such a reporter uses up no draw here.
            if (reporter.hearsOnlyA || generator.below(100) >= shape.hearingPercent)
                continue;
            // Antenna X is the reference. Both antennas use the same power, so unlike A and B they
            // need no power term.
            const int gain = antennaY ? TruthDifferenceDb(reporter.sector) : 0;
            report(spots, reporter, "QX8ALT", PowerOneCallDbm, minute,
                   reporter.offsetDb + gain + generator.slightNoiseDb());
        }
    }
    // A transmitter heard when QX8AAA is silent.
    for (int slot = 0; slot < SilentSlots; ++slot) {
        const int minute = SilentFirstMinute + slot * SilentStepMinutes;
        for (const Reporter& reporter : everyone) {
            if (reporter.hearsOnlyA || generator.below(100) >= shape.hearingPercent)
                continue;
            report(spots, reporter, "QX8NOP", PowerOneCallDbm, minute,
                   reporter.offsetDb + generator.noiseDb());
        }
    }
    // Duplicates agree in sender, time and reporter; the stable sort keeps them in the order they
    // were made, on which the place of the weaker report depends.
    std::stable_sort(spots.begin(), spots.end(),
                     [](const ComparisonFixtureSpot& x, const ComparisonFixtureSpot& y) {
                         if (x.sender != y.sender)
                             return x.sender < y.sender;
                         if (x.time != y.time)
                             return x.time < y.time;
                         return x.reporter < y.reporter;
                     });
    return spots;
}

const std::vector<ComparisonFixtureSpot>& ComparisonFixtureSpots() {
    static const std::vector<ComparisonFixtureSpot> spots = GenerateComparisonFixture();
    return spots;
}

std::vector<ComparisonFixtureSpot> FixtureSpotsOf(const std::vector<ComparisonFixtureSpot>& spots,
                                                  std::string_view sender) {
    std::vector<ComparisonFixtureSpot> of;
    for (const ComparisonFixtureSpot& spot : spots)
        if (spot.sender == sender)
            of.push_back(spot);
    return of;
}

std::string ComparisonFixtureTsv(const std::vector<ComparisonFixtureSpot>& spots,
                                 std::uint64_t firstId) {
    std::string tsv;
    std::uint64_t id = firstId;
    for (const ComparisonFixtureSpot& spot : spots) {
        char line[512];
        // The fields must follow the column order of wspr.rx, since TabSeparated rows carry no
        // names. Ids count up from firstId in the order of the spots, one for each row, duplicates
        // included.
        std::snprintf(line, sizeof line,
                      "%llu\t%s\t%d\t%s\t%.4f\t%.4f\t%s\t%s\t%.4f\t%.4f\t%s\t%d\t%d\t%d\t%d\t%d\t%d"
                      "\t0\t2.6.1\t1\n",
                      static_cast<unsigned long long>(id++), spot.time.c_str(),
                      ComparisonFixtureBandCode, spot.reporter.c_str(), spot.reporterLatDeg,
                      spot.reporterLonDeg, spot.reporterGrid.c_str(), spot.sender.c_str(),
                      SenderLatDeg, SenderLonDeg, std::string(ComparisonFixtureLocator).c_str(),
                      spot.distanceKm, 0, 0, FrequencyHz, spot.powerDbm, spot.snrDb);
        tsv += line;
    }
    return tsv;
}

std::vector<std::string> ComparisonFixtureLines(const std::vector<ComparisonFixtureSpot>& spots) {
    std::vector<std::string> lines;
    lines.reserve(spots.size());
    // The last cell is the bearing of the sector's centre cut to whole degrees, 22 for sector 1,
    // without the reporter's own offset.
    for (const ComparisonFixtureSpot& spot : spots)
        lines.push_back(spot.time.substr(0, 16) + ";" + spot.reporter + ";" + spot.reporterGrid
                        + ";" + std::to_string(spot.snrDb) + ";" + std::to_string(spot.powerDbm)
                        + ";" + std::to_string(spot.distanceKm) + ";"
                        + std::to_string(static_cast<int>(spot.sector * 22.5)));
    return lines;
}

void LoadComparisonFixture(const ClickHouseServer& server) {
    static std::mutex mutex;
    static std::set<const ClickHouseServer*> loaded;
    // Held during the insert as well, so a second thread returns only when the first has finished
    // loading.
    const std::lock_guard lock(mutex);
    // Servers are told apart by address. A second insert would double the rows, as a plain
    // MergeTree table does not reject equal ones.
    if (!loaded.insert(&server).second)
        return;
    // Ids far above those of the committed fixture.
    server.execute("INSERT INTO wspr.rx FORMAT TabSeparated",
                   ComparisonFixtureTsv(ComparisonFixtureSpots(), 1'000'000));
}
