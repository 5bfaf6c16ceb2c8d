// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/Locator.h"

#include "text/AsciiText.h"
#include "text/ConversionError.h"
#include "text/VisibleText.h"

#include <array>

namespace {

/// Half a sub-square (1/24 degree of longitude, 1/48 degree of latitude), kept as
/// single-precision values widened to double: the listed coordinates depend on these digits.
constexpr double SubSquareCentreLonDeg = 0.0416666679084301;
constexpr double SubSquareCentreLatDeg = 0.02083333395421505;

/// The sub-square that stands for a whole square: "LL", the one just south-west of its
/// centre, where the spot database places a four-character locator.
constexpr char SquareSubSquareLetter = 'L';

/// The index of an ASCII letter in A..Z after upper-casing, -1 for any other byte.
int letterValue(char c) {
    const char upper = AsciiUpper(c);
    return IsAsciiUpper(upper) ? upper - 'A' : -1;
}

bool isLetterUpTo(char c, char last) {
    const char upper = AsciiUpper(c);
    return upper >= 'A' && upper <= last;
}

/// A square digit; anything but "0".."9" fails with the character as the offending text.
int digitValue(std::string_view locator, std::size_t index) {
    const char c = locator[index];
    if (!IsAsciiDigit(c))
        throw ConversionError(locator.substr(index, 1));
    return c - '0';
}

double subSquareLongitude(std::string_view locator) {
    double t = letterValue(locator[0]) * 20;
    t = digitValue(locator, 2) * 2 + t;
    t = (letterValue(locator[4]) * 5) / 60.0 + t;
    t = t + SubSquareCentreLonDeg;
    t = t - 180.0;
    return t;
}

double subSquareLatitude(std::string_view locator) {
    double t = letterValue(locator[1]) * 10;
    t = digitValue(locator, 3) + t;
    // The sub-square term is single precision throughout, each step rounded to float.
    float term = static_cast<float>(letterValue(locator[5]));
    term = term * 2.5f;
    term = term / 60.0f;
    t = static_cast<double>(term) + t;
    t = t + SubSquareCentreLatDeg;
    t = t - 90.0;
    return t;
}

} // namespace

double LocatorToDegrees(std::string_view locator, bool latitude) {
    if (locator.size() == 6)
        return latitude ? subSquareLatitude(locator) : subSquareLongitude(locator);
    if (locator.size() == 4) {
        const std::array<char, 6> subSquare{
            locator[0],           locator[1], locator[2], locator[3], SquareSubSquareLetter,
            SquareSubSquareLetter};
        const std::string_view asSubSquare(subSquare.data(), subSquare.size());
        return latitude ? subSquareLatitude(asSubSquare) : subSquareLongitude(asSubSquare);
    }
    return -1.0;
}

std::optional<GeoPoint> LocatorToPoint(std::string_view locator) {
    const double latDeg = LocatorToDegrees(locator, true);
    const double lonDeg = LocatorToDegrees(locator, false);
    if (locator.size() != 4 && locator.size() != 6)
        return std::nullopt;
    // Written so that NaN fails too (none arises from a locator today).
    if (!(latDeg >= -90.0 && latDeg <= 90.0 && lonDeg >= -180.0 && lonDeg <= 180.0))
        return std::nullopt;
    return GeoPoint{latDeg, lonDeg};
}

bool IsLocator(std::string_view text) {
    if (text.size() != 4 && text.size() != 6)
        return false;
    const bool square = isLetterUpTo(text[0], 'R') && isLetterUpTo(text[1], 'R')
        && IsAsciiDigit(text[2]) && IsAsciiDigit(text[3]);
    return square
        && (text.size() == 4 || (isLetterUpTo(text[4], 'X') && isLetterUpTo(text[5], 'X')));
}

NotALocatorError::NotALocatorError(std::string_view text)
    : VindroskError(QuotedText(text) + " is not a Maidenhead locator such as JO59 or JO59JW") { }
