#include "analysis/AnalysisCsv.h"

std::string AnalysisCsvText(const std::vector<std::string>& lines) {
    std::size_t bytes = AnalysisCsvHeader.size() + 1;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    std::string text;
    text.reserve(bytes);
    text += AnalysisCsvHeader;
    text += '\n';
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}
