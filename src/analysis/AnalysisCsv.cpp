#include "analysis/AnalysisCsv.h"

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
        text += line;
        text += '\n';
    }
    return text;
}
