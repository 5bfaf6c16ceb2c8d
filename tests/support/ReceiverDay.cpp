// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ReceiverDay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

/// wspr.rx's band codes of the bands the station listens on, with a WSPR frequency (Hz).
struct Band {
    int code;
    std::uint32_t frequencyHz;
};
constexpr std::array<Band, 7> Bands
    = {Band{3, 3570100},   Band{7, 7040100},   Band{10, 10140200}, Band{14, 14097100},
       Band{18, 18106100}, Band{21, 21096100}, Band{28, 28126100}};
constexpr std::array<const char*, 4> Versions = {"1.4A Kiwi", "2.6.1", "WSJT-X 2.5.4", "0.9_r4178"};
constexpr int SlotsPerDay = 720; // two-minute slots
constexpr double EarthRadiusKm = 6371.0;
constexpr double Pi = 3.14159265358979323846;

/// A small generator of its own (xorshift32), so the day is the same on every library.
class Random {
public:
    // A state of 0 would stay 0 for ever under shifts and xors, so seed 0 is swapped for another
    // value.
    explicit Random(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) { }
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// From 0 to n - 1.
    std::uint32_t below(std::uint32_t n) { return next() % n; }

private:
    std::uint32_t state;
};

struct Place {
    double latDeg;
    double lonDeg;
};

/// The centre of a six-character locator.
Place centreOf(const std::string& locator) {
    // Needs six characters with capital letters. JO59JW: longitude 9 * 20 - 180 + 5 * 2 = 10,
    // latitude 14 * 10 - 90 + 9 = 59; the last pair adds 9 * 5 / 60 and 22 * 2.5 / 60, and half a
    // subsquare leads to the centre, about 10.792 E, 59.938 N.
    double lon = (locator[0] - 'A') * 20 - 180 + (locator[2] - '0') * 2;
    double lat = (locator[1] - 'A') * 10 - 90 + (locator[3] - '0');
    lon += (locator[4] - 'A') * 5.0 / 60 + 2.5 / 60;
    lat += (locator[5] - 'A') * 2.5 / 60 + 1.25 / 60;
    return {lat, lon};
}

/// Distance (km) and bearing (whole degrees) from a to b, as the database's columns hold them.
std::pair<long, long> distanceAndBearing(Place a, Place b) {
    const double lat1 = a.latDeg * Pi / 180, lat2 = b.latDeg * Pi / 180;
    const double dLon = (b.lonDeg - a.lonDeg) * Pi / 180;
    const double h = std::sin((lat2 - lat1) / 2) * std::sin((lat2 - lat1) / 2)
        + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // For nearly opposite points rounding may lift h just above 1, where asin would give NaN;
    // hence the min.
    const double d = 2 * std::asin(std::sqrt(std::min(1.0, h))) * EarthRadiusKm;
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x
        = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    // atan2 gives -180 to 180 degrees and % keeps the sign, so west comes out as -90 and is lifted
    // to 270 below.
    long bearing = std::lround(std::atan2(y, x) * 180 / Pi) % 360;
    if (bearing < 0)
        bearing += 360;
    return {std::lround(d), bearing};
}

struct Transmitter {
    std::string callsign;
    std::string locator;
    Place place;
    int powerDbm;
};

// Draws from the caller's generator: another count, or one more draw per transmitter, changes
// every spot generated afterwards.
std::vector<Transmitter> transmitters(Random& random, std::size_t count) {
    std::vector<Transmitter> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Transmitter t;
        // "QY", a digit and three letters from the number: different for every transmitter.
        char call[16];
        // Number 1234 gives digit 4, then 123 % 26 = 19 (T), 4 (E) and 0 (A): QY4TEA. The
        // callsigns repeat only after 10 * 26 * 26 * 26 = 175760 transmitters.
        std::snprintf(call, sizeof call, "QY%zu%c%c%c", i % 10,
                      static_cast<char>('A' + i / 10 % 26), static_cast<char>('A' + i / 260 % 26),
                      static_cast<char>('A' + i / 6760 % 26));
        t.callsign = call;
        // Most in Europe, some all over the world.
        const bool far = random.below(100) < 30;
        const char field0 = far ? static_cast<char>('A' + random.below(18))
                                : static_cast<char>('I' + random.below(3));
        const char field1 = far ? static_cast<char>('C' + random.below(14))
                                : static_cast<char>('N' + random.below(3));
        // The elements of a braced list are evaluated from left to right, so the draws happen in a
        // fixed order.
        t.locator = {field0,
                     field1,
                     static_cast<char>('0' + random.below(10)),
                     static_cast<char>('0' + random.below(10)),
                     static_cast<char>('A' + random.below(24)),
                     static_cast<char>('A' + random.below(24))};
        t.place = centreOf(t.locator);
        static constexpr std::array<int, 6> Powers = {23, 27, 30, 33, 37, 40};
        t.powerDbm = Powers[random.below(Powers.size())];
        made.push_back(t);
    }
    return made;
}

} // namespace

std::string ReceiverDayRows(const ReceiverDay& day) {
    // One generator makes the transmitters first and the spots after them. The list grows with the
    // day: 1000 spots give 120 transmitters, and 39800 or more give 4000. The 20 added keep it
    // from being empty, which below() could not take.
    Random random(day.seed);
    // Some thousands of transmitters: a station hears many, most of them again and again.
    const std::vector<Transmitter> heard
        = transmitters(random, std::min<std::size_t>(4000, day.spots / 10 + 20));
    const Place receiver = centreOf(day.receiverLocator);
    char receiverLat[32], receiverLon[32];
    std::snprintf(receiverLat, sizeof receiverLat, "%.4f", receiver.latDeg);
    std::snprintf(receiverLon, sizeof receiverLon, "%.4f", receiver.lonDeg);

    std::string rows;
    // A rough row length, to spare the string repeated growth; a longer row does no harm.
    rows.reserve(day.spots * 150);
    char line[512];
    for (std::size_t i = 0; i < day.spots; ++i) {
        // Spread evenly over the slots, in the order of time.
        const std::size_t slot = i * SlotsPerDay / day.spots;
        // With 1000 spots, spot 500 falls in slot 360, minute 720, so 12:00. As i stays below
        // day.spots, the last possible slot is 719, at 23:58.
        const int minute = static_cast<int>(slot) * 2;
        const Transmitter& t = heard[random.below(static_cast<std::uint32_t>(heard.size()))];
        const Band& band = Bands[random.below(Bands.size())];
        const auto [distance, azimuth] = distanceAndBearing(t.place, receiver);
        // Computed anew rather than turned by 180 degrees: on a sphere the bearings at the two
        // ends of a path differ by more than a half turn in general.
        const auto [backDistance, rxAzimuth] = distanceAndBearing(receiver, t.place);
        (void)backDistance;
        // From -30 to 10 dB.
        const int snr = -30 + static_cast<int>(random.below(41));
        const int drift = static_cast<int>(random.below(3)) - 1;
        // The arguments must follow the tab-separated columns one for one. The frequency lies
        // within 100 Hz of the band's on either side, and the last column is always 1.
        std::snprintf(
            line, sizeof line,
            "%llu\t%s %02d:%02d:00\t%d\t%s\t%s\t%s\t%s\t%s\t%.4f\t%.4f\t%s\t%ld\t%ld\t%ld\t%u"
            "\t%d\t%d\t%d\t%s\t1\n",
            static_cast<unsigned long long>(day.firstId + i), day.date.c_str(), minute / 60,
            minute % 60, band.code, day.receiver.c_str(), receiverLat, receiverLon,
            day.receiverLocator.c_str(), t.callsign.c_str(), t.place.latDeg, t.place.lonDeg,
            t.locator.c_str(), std::min(distance, 65535L), azimuth, rxAzimuth,
            band.frequencyHz - 100 + random.below(201), t.powerDbm, snr, drift,
            Versions[random.below(Versions.size())]);
        rows += line;
    }
    return rows;
}
