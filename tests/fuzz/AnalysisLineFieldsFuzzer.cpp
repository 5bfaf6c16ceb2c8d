// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over and map cuts over arbitrary (hand-edited) analysis lines, each followed by
// the integer conversions its caller makes: SNR then power for the hand-over, bearing then
// distance for the map, and for the map the marker's pixel on the 705-pixel map area. The
// cuts never fail; the conversions may raise ConversionError only.
//
// Checked: both cuts agree with a plain reading of the take-a-field and drop-a-field rules,
// the hand-over leaves its output alone when it has nothing to hand over, no cut field but
// the last holds a ";", and a marker lies no further from the centre than its distance.
#include "FuzzCheck.h"

#include "analysis/AnalysisLineFields.h"
#include "map/AzimuthalProjection.h"
#include "text/ConversionError.h"
#include "text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

std::string take(const std::string& line) {
    const std::size_t semicolon = line.find(';');
    return semicolon == std::string::npos ? std::string() : line.substr(0, semicolon);
}

void drop(std::string& line) {
    const std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos)
        line.erase(0, semicolon + 1);
}

/// The map area's side (pixels), as the main window sizes it.
constexpr std::int32_t MapSidePx = 705;

std::optional<std::int32_t> convert(const std::string& text) {
    try {
        return TextToInteger(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

void checkHandOver(std::string_view line) {
    const HandOverFields untouched{"c", "l", "s", "p", "d", "b"};
    HandOverFields fields = untouched;
    const bool handedOver = HandOverFieldsOfLine(line, fields);

    std::string rest(line);
    drop(rest);
    FuzzRequire(handedOver == !rest.empty(), "hands over whenever something follows field 1");
    if (!handedOver) {
        FuzzRequire(fields.callsign == untouched.callsign && fields.locator == untouched.locator
                        && fields.snrText == untouched.snrText
                        && fields.powerText == untouched.powerText
                        && fields.distanceText == untouched.distanceText
                        && fields.bearingText == untouched.bearingText,
                    "fields untouched when there is nothing to hand over");
        return;
    }
    if (rest.front() == ' ' || rest.front() == ';')
        rest.erase(0, 1);
    std::string* const expected[] = {&fields.callsign, &fields.locator, &fields.snrText,
                                     &fields.powerText, &fields.distanceText};
    for (const std::string* field : expected) {
        FuzzRequire(field->find(';') == std::string::npos, "a cut field holds no ;");
        FuzzRequire(*field == take(rest), "fields 2 to 6 end at the next ;");
        drop(rest);
    }
    FuzzRequire(fields.bearingText == rest, "the bearing is the rest of the line");

    if (convert(fields.snrText))
        (void)convert(fields.powerText);
}

void checkMap(std::string_view line) {
    const MapLineFields fields = MapFieldsOfLine(line);
    std::string rest(line);
    for (int i = 0; i < 5; ++i)
        drop(rest);
    FuzzRequire(fields.distanceText.find(';') == std::string::npos, "the distance holds no ;");
    FuzzRequire(fields.distanceText == take(rest), "the distance is the sixth field");
    drop(rest);
    FuzzRequire(fields.bearingText == rest, "the bearing is the rest of the line");

    const std::optional<std::int32_t> bearing = convert(fields.bearingText);
    if (!bearing)
        return;
    const std::optional<std::int32_t> distance = convert(fields.distanceText);
    if (!distance)
        return;

    const MapCentre centre = ComputeMapCentre(MapSidePx, MapSidePx);
    const PixelPoint pixel = PolarToPixel(*distance, *bearing, MapSidePx, centre);
    const double radiusPx = std::fabs(*distance * (MapSidePx * 0.5) / MapRadiusKm) + 1.0;
    FuzzRequire(std::fabs(static_cast<double>(pixel.x) - centre.MapCentreX) <= radiusPx
                    && std::fabs(static_cast<double>(pixel.y) - centre.MapCentreY) <= radiusPx,
                "the marker lies within its distance of the centre");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view line = FuzzText(data, size);
    checkHandOver(line);
    checkMap(line);
    return 0;
}
