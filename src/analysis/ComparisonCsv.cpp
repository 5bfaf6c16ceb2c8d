// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ComparisonCsv.h"

#include "text/NumberText.h"

#include <array>
#include <charconv>

namespace {

// Writes the eight cells in the order of ComparisonTableHeader. Seven ";" go out whichever cells
// are empty, so the columns stay aligned; an empty group adds nothing, not even a line end.
void appendGroupLine(std::string& text, const ComparisonGroup& group) {
    if (group.empty())
        return;
    text += ComparisonGroupName(group);
    text += ';';
    AppendIntegerText(text, group.pairs);
    text += ';';
    AppendIntegerText(text, group.reporters);
    text += ';';
    if (group.medianDb)
        text += DecibelText(*group.medianDb);
    text += ';';
    if (group.ci95) {
        text += DecibelText(group.ci95->lowDb);
        text += ';';
        text += DecibelText(group.ci95->highDb);
    } else {
        // Stands for the separator between the two interval cells; without it only_a and only_b
        // would move one column to the left.
        text += ';';
    }
    text += ';';
    AppendIntegerText(text, group.onlyA);
    text += ';';
    AppendIntegerText(text, group.onlyB);
    text += '\n';
}

} // namespace

std::string ComparisonGroupName(const ComparisonGroup& group) {
    // The kind decides what index means: a place in the sector names, a place in the band names,
    // or the hour itself. For All it isn't read.
    switch (group.kind) {
    case ComparisonGroupKind::All:
        return "all";
    case ComparisonGroupKind::Sector:
        return std::string(CompassSectorNames[group.index]);
    case ComparisonGroupKind::Band: {
        // The legend's name with its en dash written as an ASCII hyphen.
        constexpr std::string_view EnDash = "\u2013";
        const std::string_view name = DistanceBandNames[group.index];
        const std::size_t at = name.find(EnDash);
        if (at == std::string_view::npos)
            return std::string(name);
        // The size of EnDash is in bytes, not characters, so the whole dash is skipped: "0–1000
        // km" becomes "0-1000 km". A name without a dash has already been returned as it stands.
        return std::string(name.substr(0, at)) + "-" + std::string(name.substr(at + EnDash.size()));
    }
    case ComparisonGroupKind::Hour:
        // Tens digit, then units digit: hour 7 gives "07", hour 23 gives "23". This holds for 0 to
        // 99 only.
        return {static_cast<char>('0' + group.index / 10),
                static_cast<char>('0' + group.index % 10)};
    }
    return {};
}

std::string DecibelText(double valueDb) {
    if (valueDb == 0.0)
        valueDb = 0.0; // never "-0.0"
    std::array<char, 32> digits{};
    // std::to_chars writes no terminating zero, so the text is built from the start of the buffer
    // up to written.ptr.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), valueDb,
                                       std::chars_format::fixed, 1);
    return {digits.data(), written.ptr};
}

std::string ComparisonTableText(const ComparisonResult& result) {
    std::string text(ComparisonTableHeader);
    text += '\n';
    appendGroupLine(text, result.all);
    for (const ComparisonGroup& group : result.sectors)
        appendGroupLine(text, group);
    for (const ComparisonGroup& group : result.bands)
        appendGroupLine(text, group);
    for (const ComparisonGroup& group : result.hours)
        appendGroupLine(text, group);
    return text;
}

std::string ComparisonPairsText(const ComparisonResult& result) {
    std::string text(ComparisonPairsHeader);
    text += '\n';
    for (const SignalPair& pair : result.pairs) {
        text += pair.timeStamp;
        text += ';';
        text += pair.reporter;
        text += ';';
        text += pair.locator;
        // These seven must stay in the order of the header's cells after the locator, since
        // nothing but position ties a number to its column.
        for (const std::int32_t value :
             {pair.distanceKm, pair.bearingDeg, pair.snrADb, pair.powerADbm, pair.snrBDb,
              pair.powerBDbm, pair.differenceDb}) {
            text += ';';
            AppendIntegerText(text, value);
        }
        text += '\n';
    }
    return text;
}
