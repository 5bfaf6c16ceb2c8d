// SPDX-License-Identifier: GPL-3.0-or-later
// wspr.live's JSONCompact answer, read with simdjson's On Demand parser once it has come
// whole: first its frame (the columns, the count of rows, where each row of "data" starts),
// every byte outside the rows read to its JSON; then the rows, each as a document of its own,
// in slices on threads. The body is kept as it comes, up to the most bytes an answer of the
// rows asked for may take (16 MiB beside 256 bytes a row): a longer one is refused at once.
#pragma once

#include "retrieval/WsprLiveQuery.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    ~WsprLiveAnswerReader();
    WsprLiveAnswerReader(const WsprLiveAnswerReader&) = delete;
    WsprLiveAnswerReader& operator=(const WsprLiveAnswerReader&) = delete;

    /// Makes room for a body of about this many bytes (a saved answer's size), so that
    /// taking it on copies nothing.
    void reserve(std::size_t bytes);

    /// Takes on the next piece of the body.
    ///
    /// @throws WsprLiveAnswerError for a body past the most an answer of the rows asked for
    ///   may take: "the body is larger than B bytes, the most an answer of L rows may take"
    ///   (the rest is not read). Every later call throws the same.
    void feed(std::string_view piece);

    /// Ends the body and gives its spot rows (WsprLiveSpotRows tells their shape).
    /// @throws WsprLiveAnswerError for an answer that is refused; the first fault in the order
    ///   WsprLiveSpotRows gives.
    [[nodiscard]] std::vector<std::string> finish();

    /// After finish: the body as it came (the reader holds it no longer).
    [[nodiscard]] std::string takeBody();

    /// After finish: how many rows the question finds, its LIMIT aside, as the answer's
    /// "rows_before_limit_at_least" says (ClickHouse writes it for a question with LIMIT);
    /// nothing when the answer holds no such whole number, or holds it twice.
    [[nodiscard]] std::optional<std::uint64_t> rowsBeforeLimit() const;

private:
    struct Parse;
    std::unique_ptr<Parse> parse;
};
