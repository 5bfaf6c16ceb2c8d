// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisLineFields.h"

#include <utility>

namespace {

// The text before the first ";", or empty text when there is none.
std::string_view takeField(std::string_view line) {
    const std::size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos ? std::string_view{} : line.substr(0, semicolon);
}

// Everything after the first ";"; the line unchanged when there is none.
std::string_view dropField(std::string_view line) {
    const std::size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos ? line : line.substr(semicolon + 1);
}

} // namespace

// Five cuts leave "distance;bearing" of a full line. A line with only five ";" leaves its last
// field uncut, so that text lands in the bearing and the distance stays empty.
MapLineFields MapFieldsOfLine(std::string_view line) {
    for (int i = 0; i < 5; ++i)
        line = dropField(line);
    MapLineFields fields;
    fields.distanceText = takeField(line);
    fields.bearingText = dropField(line);
    return fields;
}

bool HandOverFieldsOfLine(std::string_view line, HandOverFields& fields) {
    // A line without any ";" comes through dropField whole, so it isn't rejected below; it ends up
    // as the bearing text with the other five fields empty.
    line = dropField(line);
    if (line.empty())
        return false;
    if (line.front() == ' ' || line.front() == ';')
        line.remove_prefix(1);

    // Cutting into a local keeps the caller's fields untouched until every cut is done.
    HandOverFields cut;
    std::string* const targets[]
        = {&cut.callsign, &cut.locator, &cut.snrText, &cut.powerText, &cut.distanceText};
    for (std::string* target : targets) {
        *target = takeField(line);
        // Once no ";" is left the remainder stays put: "r;l" gives callsign "r", four empty fields
        // and bearing "l".
        line = dropField(line);
    }
    cut.bearingText = line;
    fields = std::move(cut);
    return true;
}
