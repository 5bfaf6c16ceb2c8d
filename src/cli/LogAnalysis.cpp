#include "cli/LogAnalysis.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/SpotTable.h"

#include <exception>

namespace {

constexpr std::string_view ProgramName = "vindrosk-cli: ";
constexpr std::string_view UnwritableOutputMessage = "cannot write to standard output";

} // namespace

LogAnalysis::LogAnalysis(const CliOptions& options, TextOutput& out, TextOutput& err)
    : csv(options.csv),
      out(out),
      err(err),
      dateText(DateText(options.year, options.month, options.day)),
      extractor(dateText) { }

void LogAnalysis::feedPage(std::string_view piece) {
    if (failure.empty()) {
        splitter.feed(piece);
        analyseLines();
    }
}

int LogAnalysis::finishPage() {
    if (failure.empty()) {
        splitter.finish();
        analyseLines();
    }
    if (!sawTableRow)
        return fail(NoSpotTableMessage);
    if (csv) {
        out.write(AnalysisCsvHeader);
        out.write("\n");
    }
    out.write(text.view());
    if (!failure.empty())
        return fail(failure);
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    return 0;
}

int LogAnalysis::writeWsprLiveRows(const std::vector<std::string>& rows) {
    if (csv) {
        out.write(AnalysisCsvHeader);
        out.write("\n");
    }
    SpotTable table;
    AnalyseSpotRows(rows, table, {nullptr, [this](const std::string& line) {
                                      out.write(line);
                                      out.write("\n");
                                  }});
    if (!out.flush())
        return fail(UnwritableOutputMessage);
    return 0;
}

int LogAnalysis::fail(std::string_view message) {
    (void)out.flush(); // the lines written so far stay
    std::string line(ProgramName);
    line += message;
    line += '\n';
    err.write(line);
    (void)err.flush();
    return 1;
}

void LogAnalysis::analyseLines() {
    std::string_view line;
    std::string_view rows[2];
    try {
        while (splitter.next(line)) {
            if (!sawTableRow)
                sawTableRow = LineHoldsTableRow(line);
            const int count = extractor.rowsOf(line, rows);
            for (int r = 0; r < count; ++r) {
                analyser.analyse(rows[r], record);
                text.append(record);
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
}
