#include "geo/Locator.h"

#include "text/ConversionError.h"

namespace {

/// Half a sub-square (1/24 degree of longitude, 1/48 degree of latitude), kept as
/// single-precision values widened to double: the listed coordinates depend on these digits.
constexpr double SubSquareCentreLonDeg = 0.0416666679084301;
constexpr double SubSquareCentreLatDeg = 0.02083333395421505;

/// Half a square (1 degree of longitude, 1/2 degree of latitude).
constexpr double SquareCentreLonDeg = 1.0;
constexpr double SquareCentreLatDeg = 0.5;

/// The index of an ASCII letter in A..Z after upper-casing, -1 for any other byte.
int letterValue(char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

/// A square digit; anything but "0".."9" fails with the character as the offending text.
int digitValue(std::string_view locator, std::size_t index) {
    const char c = locator[index];
    if (c < '0' || c > '9')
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

double squareLongitude(std::string_view locator) {
    return letterValue(locator[0]) * 20.0 + digitValue(locator, 2) * 2.0 + SquareCentreLonDeg
        - 180.0;
}

double squareLatitude(std::string_view locator) {
    return letterValue(locator[1]) * 10.0 + digitValue(locator, 3) + SquareCentreLatDeg - 90.0;
}

} // namespace

double LocatorToDegrees(std::string_view locator, bool latitude) {
    if (locator.size() == 6)
        return latitude ? subSquareLatitude(locator) : subSquareLongitude(locator);
    if (locator.size() == 4)
        return latitude ? squareLatitude(locator) : squareLongitude(locator);
    return -1.0;
}
