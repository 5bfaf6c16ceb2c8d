// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisCsv.h"

namespace {

/// The fields of an analysis line: time stamp, reporter, locator, then the numbers.
constexpr int TextCells = 3;
constexpr int Cells = 7;

/// An integer as the analysis writes one: an optional "-" and at least one digit.
bool isInteger(std::string_view cell) {
    if (cell.starts_with('-'))
        cell.remove_prefix(1);
    if (cell.empty())
        return false;
    for (const char c : cell) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

/// Whether a spreadsheet would take the cell for a formula (or cut it) rather than a text.
bool startsFormula(std::string_view cell) {
    return !cell.empty()
        && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@' || cell[0] == '\t'
            || cell[0] == '\r');
}

void appendCell(std::string& out, std::string_view cell, bool text) {
    const bool guarded = (text || !isInteger(cell)) && startsFormula(cell);
    const bool quoted = cell.find_first_of(";\"\r\n") != std::string_view::npos;
    if (quoted)
        out += '"';
    if (guarded)
        out += '\'';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    if (quoted)
        out += '"';
}

/// Whether the line goes into the file as it stands.
bool standsAsItIs(std::string_view line) {
    if (line.find_first_of("\"\r\n") != std::string_view::npos)
        return false;
    std::size_t start = 0;
    for (int k = 1;; ++k) {
        const std::size_t end = line.find(';', start);
        const std::string_view cell = line.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if ((k <= TextCells || !isInteger(cell)) && startsFormula(cell))
            return false;
        if (end == std::string_view::npos)
            return true;
        if (k == Cells)
            return false; // a ";" inside the last cell
        start = end + 1;
    }
}

void appendLine(std::string& out, std::string_view line) {
    if (standsAsItIs(line)) {
        out += line;
        return;
    }
    for (int k = 1; k <= Cells; ++k) {
        const std::size_t end = k < Cells ? line.find(';') : std::string_view::npos;
        appendCell(out, line.substr(0, end), k <= TextCells);
        if (end == std::string_view::npos)
            return;
        out += ';';
        line.remove_prefix(end + 1);
    }
}

} // namespace

std::string AnalysisCsvLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    appendLine(out, line);
    return out;
}

std::string AnalysisCsvLines(std::string_view lines) {
    std::string text;
    text.reserve(lines.size());
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        appendLine(text, lines.substr(0, end));
        text += '\n';
        if (end == std::string_view::npos)
            break;
        lines.remove_prefix(end + 1);
    }
    return text;
}

std::string AnalysisCsvText(const std::vector<std::string>& lines, SpotSide side) {
    const std::string_view header = AnalysisCsvHeaderFor(side);
    std::size_t bytes = header.size() + 1;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    std::string text;
    text.reserve(bytes);
    text += header;
    text += '\n';
    for (const std::string& line : lines) {
        appendLine(text, line);
        text += '\n';
    }
    return text;
}
