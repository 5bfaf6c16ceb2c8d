// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CutDay.h"

CutDay FindCutDay(const AnswerSpan& span, std::string_view dateText,
                  std::optional<std::size_t> askedSpots) {
    CutDay cut;
    cut.spotCount = span.rows;
    cut.oldestTimeStamp = span.oldestTimeStamp;
    cut.dateText = dateText;
    cut.totalSpots = span.totalRows;
    const bool full = askedSpots && *askedSpots > 0 && span.rows == *askedSpots;
    // The source holds no more than it sent: nothing is left out.
    const bool allSent = span.totalRows && *span.totalRows <= span.rows;
    if (dateText.empty() || !full || allSent || span.oldestTimeStamp.empty())
        return cut;
    // Time stamps "yyyy-mm-dd hh:mm" and date texts compare as texts in the order of time.
    const std::string_view oldestDate = std::string_view(span.oldestTimeStamp).substr(0, 10);
    if (oldestDate == dateText)
        cut.kind = CutDay::Kind::CutWithinDay;
    else if (oldestDate > dateText)
        cut.kind = CutDay::Kind::AfterDate;
    return cut;
}
