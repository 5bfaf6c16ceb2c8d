// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's JSONCompact answer read as it arrives, piece by piece, with nlohmann-json's SAX
// parser: the rows are kept as they come and the reading stops at the first row past the
// limit, so an answer of millions of rows takes no more memory than the rows asked for.
//
// nlohmann-json parses from an input it pulls from; the pieces are pushed. The parser runs on
// a thread of the reader's own, pulling each piece from the caller's feed, which waits until
// the parser has taken the whole piece: the caller's piece is read where it lies, and however
// the body is divided, the parser sees the same bytes and gives the same rows and the same
// message.
#pragma once

#include "retrieval/WsprLiveQuery.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WsprLiveAnswerReader {
public:
    /// Reads an answer to a question: at most its limit of rows, and each row for the asked
    /// sender, band (unless "All"), date (unless empty) and reporter (unless empty).
    /// @throws WsprLiveQueryError for a question that cannot be asked (BuildWsprLiveQuery).
    explicit WsprLiveAnswerReader(const WsprLiveQuestion& question);
    /// Reads an answer of at most limit rows, of any sender, band, date and reporter.
    explicit WsprLiveAnswerReader(std::size_t limit);
    /// Ends the parser's thread, wherever the reading stands.
    ~WsprLiveAnswerReader();
    WsprLiveAnswerReader(const WsprLiveAnswerReader&) = delete;
    WsprLiveAnswerReader& operator=(const WsprLiveAnswerReader&) = delete;

    /// Reads the next piece of the body; returns once the parser has taken all of it.
    ///
    /// @throws WsprLiveAnswerError as soon as the answer is known to be refused: a body that
    ///   is not JSON up to here, or a row past the limit ("at least N rows, more than the L
    ///   asked for"; the rest is not read). Any other fault is told by finish, as the
    ///   answer's JSON must be whole before it is. Every later call throws the same.
    void feed(std::string_view piece);

    /// Ends the body and gives its spot rows (WsprLiveSpotRows tells their shape).
    /// @throws WsprLiveAnswerError for an answer that is refused; the first fault in the order
    ///   WsprLiveSpotRows gives.
    [[nodiscard]] std::vector<std::string> finish();

private:
    struct Parse;
    std::unique_ptr<Parse> parse;
};
