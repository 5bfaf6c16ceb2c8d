// SPDX-License-Identifier: GPL-3.0-or-later
// LocatorToDegrees over arbitrary locators, then GreatCircleDistance and InitialBearing on
// what they decode to. Input: the transmitter's locator up to the first ";", the reporter's
// after it (the same locator again when there is no ";").
//
// Checked for each coordinate: a locator whose length is neither 4 nor 6 gives exactly -1.0;
// otherwise ConversionError (quoting the one bad character) is raised exactly when the
// coordinate's digit position holds no digit; results are finite, within what letters -1..25
// and digits 0..9 can give, within -90..90 / -180..180 for a proper Maidenhead locator, and
// depend on the coordinate's own positions only; four characters decode exactly as the same
// square with the sub-square "LL" appended. LocatorToPoint gives a point exactly when both
// coordinates decode, the length is 4 or 6 and the point lies on the earth.
// Checked for the geometry: finite results; the distance is -1 exactly when a coordinate
// is out of range, else within 0..6371π km, the same both ways, and in miles exactly the
// kilometres times 0.62137; the bearing is -1 exactly for identical points, else in 0..360.
#include "FuzzCheck.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "text/ConversionError.h"
#include "text/VisibleText.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr double Pi = 3.141592653589793;
/// Slack for the distance computed with start and end swapped (km).
constexpr double SymmetryToleranceKm = 1e-6;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetterUpTo(char c, char last) {
    return (c >= 'A' && c <= last) || (c >= 'a' && c <= last - 'A' + 'a');
}

/// One coordinate, with every check that needs only the locator.
std::optional<double> decode(std::string_view locator, bool latitude) {
    const std::size_t length = locator.size();
    std::optional<double> value;
    try {
        value = LocatorToDegrees(locator, latitude);
    } catch (const ConversionError& error) {
        const std::size_t digitAt = latitude ? 3 : 2;
        FuzzRequire(length == 4 || length == 6, "only 4 and 6 characters are decoded");
        FuzzRequire(!isDigit(locator[digitAt]), "raises only for a bad digit");
        const std::string message
            = QuotedText(locator.substr(digitAt, 1)) + " is an invalid integer";
        FuzzRequire(SameMessage(error, message), "the message quotes the bad digit");
        return std::nullopt;
    }
    if (length != 4 && length != 6) {
        FuzzRequire(*value == -1.0, "other lengths give exactly -1.0");
        return value;
    }
    const std::size_t first = latitude ? 1 : 0;
    FuzzRequire(isDigit(locator[first + 2]), "a bad digit raises");
    FuzzRequire(std::isfinite(*value), "finite coordinate");
    if (latitude)
        FuzzRequire(*value >= -101.0 && *value <= 171.0, "latitude within reach of -1..25");
    else
        FuzzRequire(*value >= -201.0 && *value <= 341.0, "longitude within reach of -1..25");

    const bool maidenhead = isLetterUpTo(locator[first], 'R')
        && (length == 4 || isLetterUpTo(locator[first + 4], 'X'));
    if (maidenhead) {
        const double bound = latitude ? 90.0 : 180.0;
        FuzzRequire(*value >= -bound && *value <= bound, "a proper locator is on the globe");
    }

    if (length == 4) {
        const std::string subSquare = std::string(locator) + "LL";
        FuzzRequire(LocatorToDegrees(subSquare, latitude) == *value, "a square is its LL");
    }

    // The other coordinate's positions are not read.
    std::string other(locator);
    for (std::size_t i = 1 - first; i < length; i += 2)
        other[i] = other[i] == 'A' ? '#' : 'A';
    FuzzRequire(LocatorToDegrees(other, latitude) == *value, "reads its own positions only");
    return value;
}

/// LocatorToPoint against the coordinates decoded one by one (none when one raised).
void checkPoint(std::string_view locator, std::optional<double> lat, std::optional<double> lon) {
    if (!lat || !lon) {
        bool raised = false;
        try {
            (void)LocatorToPoint(locator);
        } catch (const ConversionError&) {
            raised = true;
        }
        FuzzRequire(raised, "a point needs both digits");
        return;
    }
    const std::optional<GeoPoint> point = LocatorToPoint(locator);
    const bool onEarth = (locator.size() == 4 || locator.size() == 6) && std::fabs(*lat) <= 90.0
        && std::fabs(*lon) <= 180.0;
    FuzzRequire(point.has_value() == onEarth, "a point exactly for a place on the earth");
    if (point)
        FuzzRequire(point->latDeg == *lat && point->lonDeg == *lon, "the point's coordinates");
}

void checkGeometry(double lat1, double lon1, double lat2, double lon2) {
    const double km = GreatCircleDistance(lat1, lon1, lat2, lon2, true);
    const double miles = GreatCircleDistance(lat1, lon1, lat2, lon2, false);
    const double bearing = InitialBearing(lat1, lon1, lat2, lon2);
    FuzzRequire(std::isfinite(km) && std::isfinite(miles) && std::isfinite(bearing),
                "finite distance and bearing");

    const bool inRange = std::fabs(lat1) <= 90.0 && std::fabs(lon1) <= 180.0
        && std::fabs(lat2) <= 90.0 && std::fabs(lon2) <= 180.0;
    if (!inRange) {
        FuzzRequire(km == -1.0 && miles == -1.0, "out-of-range coordinates give -1");
    } else {
        FuzzRequire(km >= 0.0 && km <= EarthRadiusKm * Pi, "distance within 0..6371π km");
        FuzzRequire(miles == km * MilesPerKm, "miles are kilometres times 0.62137");
        const double back = GreatCircleDistance(lat2, lon2, lat1, lon1, true);
        FuzzRequire(std::fabs(back - km) <= SymmetryToleranceKm, "distance the same both ways");
    }

    if (lat1 == lat2 && lon1 == lon2)
        FuzzRequire(bearing == -1.0, "identical points give -1");
    else
        FuzzRequire(bearing >= 0.0 && bearing <= 360.0, "bearing within 0..360");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    const std::size_t semicolon = text.find(';');
    const std::string_view transmitter = text.substr(0, semicolon);
    const std::string_view reporter
        = semicolon == std::string_view::npos ? transmitter : text.substr(semicolon + 1);

    const std::optional<double> lat1 = decode(transmitter, true);
    const std::optional<double> lon1 = decode(transmitter, false);
    const std::optional<double> lat2 = decode(reporter, true);
    const std::optional<double> lon2 = decode(reporter, false);
    checkPoint(transmitter, lat1, lon1);
    checkPoint(reporter, lat2, lon2);
    if (lat1 && lon1 && lat2 && lon2)
        checkGeometry(*lat1, *lon1, *lat2, *lon2);
    return 0;
}
