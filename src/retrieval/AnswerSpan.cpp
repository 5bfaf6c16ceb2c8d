// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/AnswerSpan.h"

namespace {

// Gathers a row count and the least time stamp, row by row in add or span by span in join; an
// empty stamp means none so far and is tested first, because empty text sorts before every stamp.
constexpr std::string_view TimeStampShape = "0000-00-00 00:00";

} // namespace

std::string_view TimeStampPrefix(std::string_view text) {
    if (text.size() < TimeStampShape.size())
        return {};
    for (std::size_t i = 0; i < TimeStampShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (TimeStampShape[i] == '0' ? !digit : text[i] != TimeStampShape[i])
            return {};
    }
    return text.substr(0, TimeStampShape.size());
}

void AnswerSpan::add(std::string_view spotRow) {
    ++rows;
    const std::string_view stamp = TimeStampPrefix(spotRow.substr(0, spotRow.find(';')));
    if (!stamp.empty() && (oldestTimeStamp.empty() || stamp < oldestTimeStamp))
        oldestTimeStamp = stamp;
}

void AnswerSpan::join(const AnswerSpan& other) {
    rows += other.rows;
    if (!other.oldestTimeStamp.empty()
        && (oldestTimeStamp.empty() || other.oldestTimeStamp < oldestTimeStamp))
        oldestTimeStamp = other.oldestTimeStamp;
    // The first known total is kept and never summed, unlike the rows.
    if (!totalRows)
        totalRows = other.totalRows;
}
