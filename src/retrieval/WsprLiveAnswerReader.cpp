// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/WsprLiveAnswerReader.h"

#include "retrieval/SpotRowField.h"

#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveAnswer.h"
#include "text/AsciiText.h"
#include "text/VisibleText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <streambuf>
#include <thread>

namespace {

using Json = nlohmann::json;

/// Miles per kilometre: a statute mile is 1.609344 km exactly.
constexpr double KmPerMile = 1.609344;
/// The parser holds what lies between two values (keys, texts, numbers), white space and the
/// marks of lists and objects, until the next value; a body that runs on longer without one
/// is refused. A JSONCompact answer has a value every few bytes.
constexpr std::size_t MaxBytesBetweenValues = std::size_t{16} << 20;
/// The parser takes the body in windows of this many bytes, cut at multiples of it counted
/// from the body's start, however the pieces come: there the run since the last value is
/// measured.
constexpr std::size_t WindowBytes = std::size_t{64} << 10;
/// The most characters of a cell a message shows.
constexpr std::size_t MaxShownCharacters = 64;
constexpr std::size_t ColumnCount = WsprLiveColumns.size();

/// What a column's cells hold, with the range of an integer column.
struct ColumnKind {
    enum { Time, Text, Integer } kind;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

constexpr ColumnKind Int8{ColumnKind::Integer, -128, 127};
constexpr ColumnKind Int16{ColumnKind::Integer, -32768, 32767};
constexpr ColumnKind UInt16{ColumnKind::Integer, 0, 65535};
constexpr ColumnKind UInt32{ColumnKind::Integer, 0, 4294967295};
constexpr ColumnKind Text{ColumnKind::Text};

/// The kinds of WsprLiveColumns, in the same order.
constexpr std::array<ColumnKind, ColumnCount> ColumnKinds = {ColumnKind{ColumnKind::Time},
                                                             Text,
                                                             UInt32,
                                                             Int8,
                                                             Int8,
                                                             Text,
                                                             Int8,
                                                             Text,
                                                             Text,
                                                             UInt16,
                                                             Text,
                                                             Int16};

/// The cells' places in a row.
enum Column : std::size_t {
    TimeColumn = 0,
    SenderColumn = 1,
    FrequencyColumn = 2,
    PowerColumn = 6,
    ReporterColumn = 7,
    DistanceColumn = 9,
    VersionColumn = 10,
    BandColumn = 11
};

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

/// A fault of the answer, what follows "Unexpected answer from wspr.live: ".
struct Refusal {
    std::string what;
};

[[noreturn]] void refuse(std::string what) {
    throw Refusal{std::move(what)};
}

/// A cell as the parser gave it, before its column's kind is known to apply.
struct RawCell {
    enum Kind { String, Unsigned, Negative, Float, Other } kind = Other;
    std::string text; ///< a string's text; for any other value, its JSON text
    std::uint64_t unsignedValue = 0;
    std::int64_t negativeValue = 0;
};

/// How a message shows a cell: its first characters, control bytes written visibly.
std::string shown(const std::string& text) {
    return VisibleText(FirstCharacters(text, MaxShownCharacters));
}

/// A calendar time "YYYY-MM-DD hh:mm:ss", as ClickHouse writes a DateTime.
bool isCalendarTime(const RawCell& cell) {
    static constexpr std::string_view Shape = "0000-00-00 00:00:00";
    const std::string& text = cell.text;
    if (cell.kind != RawCell::String || text.size() != Shape.size())
        return false;
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (Shape[i] == '0' ? !digit : text[i] != Shape[i])
            return false;
    }
    const auto number = [&text](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    return date.ok() && number(11, 2) < 24 && number(14, 2) < 60 && number(17, 2) < 60;
}

/// Whether a text cell would break the spot row: a ";" moves the fields after it, a line end
/// splits the row, other control bytes are nothing a callsign, locator or version holds.
bool breaksRow(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

/// One cell as the spot row writes it; the column's own text for texts and times, the
/// integer for integers.
struct Cell {
    std::string text;
    std::int64_t value = 0;
};

/// A 64-bit integer written as a quoted decimal text.
bool quotedInteger(const RawCell& cell, std::int64_t& value) {
    if (cell.kind != RawCell::String)
        return false;
    const std::string& text = cell.text;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

Cell readCell(const RawCell& cell, std::size_t row, std::size_t column, bool quoted) {
    const ColumnKind& kind = ColumnKinds[column];
    const auto mistyped = [&](const std::string& expected) {
        refuse("row " + std::to_string(row) + ", column " + inQuotes(WsprLiveColumns[column])
               + ": expected " + expected);
    };
    Cell result;
    switch (kind.kind) {
    case ColumnKind::Time:
        if (!isCalendarTime(cell))
            refuse("row " + std::to_string(row) + " is not a time (" + shown(cell.text) + ")");
        result.text = cell.text;
        break;
    case ColumnKind::Text:
        if (cell.kind != RawCell::String)
            mistyped("a text");
        result.text = cell.text;
        if (breaksRow(result.text))
            mistyped("a text without \";\" and control characters");
        break;
    case ColumnKind::Integer: {
        bool inRange = false;
        if (cell.kind == RawCell::Unsigned) {
            inRange = cell.unsignedValue <= static_cast<std::uint64_t>(kind.max);
            result.value = static_cast<std::int64_t>(cell.unsignedValue);
        } else if (cell.kind == RawCell::Negative) {
            result.value = cell.negativeValue;
            inRange = true;
        } else if (quoted) {
            inRange = quotedInteger(cell, result.value);
        }
        if (!inRange || result.value < kind.min || result.value > kind.max)
            mistyped("an integer from " + std::to_string(kind.min) + " to "
                     + std::to_string(kind.max));
        result.text = std::to_string(result.value);
        break;
    }
    }
    return result;
}

std::string formatted(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

/// The 14 cells of the query page's row for one answer row, joined by ";".
std::string spotRow(const std::array<Cell, ColumnCount>& cells) {
    const Cell& time = cells[TimeColumn];
    const Cell& frequencyHz = cells[FrequencyColumn];
    const Cell& powerDbm = cells[PowerColumn];
    const Cell& distanceKm = cells[DistanceColumn];
    const double watts = std::pow(10.0, static_cast<double>(powerDbm.value) / 10.0) / 1000.0;
    const long long miles = std::llround(static_cast<double>(distanceKm.value) / KmPerMile);
    std::array<std::string, SpotRowFieldCount> rowCells;
    const auto cell
        = [&rowCells](SpotRowField field) -> std::string& { return rowCells[SpotRowIndex(field)]; };
    cell(SpotRowField::TimeStamp) = time.text.substr(0, 16); // "yyyy-mm-dd hh:mm"
    cell(SpotRowField::Sender) = cells[SenderColumn].text;
    cell(SpotRowField::FrequencyMhz)
        = formatted("%lld.%06lld", static_cast<long long>(frequencyHz.value / 1000000),
                    static_cast<long long>(frequencyHz.value % 1000000));
    cell(SpotRowField::SnrDb) = cells[3].text;
    cell(SpotRowField::Drift) = cells[4].text;
    cell(SpotRowField::SenderLocator) = cells[5].text;
    cell(SpotRowField::PowerDbm) = formatted("%+lld", static_cast<long long>(powerDbm.value));
    cell(SpotRowField::PowerW) = formatted("%.3f", watts);
    cell(SpotRowField::Reporter) = cells[ReporterColumn].text;
    cell(SpotRowField::ReporterLocator) = cells[8].text;
    cell(SpotRowField::DistanceKm) = distanceKm.text;
    cell(SpotRowField::DistanceMiles) = std::to_string(miles);
    // SpotRowField::Mode stays empty: the database has no such column.
    cell(SpotRowField::Version) = cells[VersionColumn].text;
    std::string row = rowCells[0];
    for (std::size_t i = 1; i < rowCells.size(); ++i) {
        row += ';';
        row += rowCells[i];
    }
    return row;
}

/// How a message names a band code: the band list's item, or the code itself.
std::string bandName(std::int64_t code) {
    for (int position = 1; position < static_cast<int>(BandItems.size()); ++position) {
        if (WsprLiveBandCode(position) == code)
            return std::string(BandItems[static_cast<std::size_t>(position)]);
    }
    return "code " + std::to_string(code);
}

/// What every row must be, from the question.
struct Expected {
    std::size_t limit = 0;
    std::string sender; ///< upper-cased; empty: any
    std::optional<int> bandCode;
    std::string dateText; ///< empty: any
    std::string reporter; ///< upper-cased; empty: any
};

/// One column of "meta".
struct MetaColumn {
    std::optional<std::string> name; ///< none: no name, or not a text
    bool sixtyFourBits = false; ///< a type of 64 bits: its integers come quoted
};

/// One row of "data" as it came.
struct RawRow {
    bool isList = true;
    std::size_t cellCount = 0; ///< all its cells, counted beyond those kept
    std::array<RawCell, ColumnCount> cells; ///< the first ColumnCount cells
};

/// The SAX handler: follows the answer's shape, keeps "meta", each row of "data" as it ends,
/// and the first fault of each kind in the order WsprLiveSpotRows tells them.
class AnswerHandler final : public nlohmann::json_sax<Json> {
public:
    explicit AnswerHandler(Expected expected) : expected(std::move(expected)) { }

    bool null() override { return scalar(RawCell{RawCell::Other, "null"}); }
    bool boolean(bool value) override {
        return scalar(RawCell{RawCell::Other, value ? "true" : "false"});
    }
    bool number_integer(number_integer_t value) override {
        RawCell cell{RawCell::Negative, std::to_string(value)};
        cell.negativeValue = value;
        return scalar(std::move(cell));
    }
    bool number_unsigned(number_unsigned_t value) override {
        RawCell cell{RawCell::Unsigned, std::to_string(value)};
        cell.unsignedValue = value;
        return scalar(std::move(cell));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return scalar(RawCell{RawCell::Float, text});
    }
    bool string(string_t& text) override {
        return scalar(RawCell{RawCell::String, std::move(text)});
    }
    bool binary(binary_t&) override { return scalar(RawCell{RawCell::Other, "binary"}); }
    bool key(string_t& name) override {
        lastValueEnd = readBytes();
        if (skipped == 0)
            currentKey = std::move(name);
        return true;
    }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        if (runTooLong)
            stopMessage = "the body runs on for more than "
                + std::to_string(MaxBytesBetweenValues >> 20) + " MiB without a value (at byte "
                + std::to_string(position) + ")";
        else if (error.id == 406) // a number beyond a double
            stopMessage = "the body holds a number beyond the range of a double";
        else if (error.id >= 101 && error.id < 200)
            stopMessage = "the body is not JSON (error at byte " + std::to_string(position) + ")";
        else
            stopMessage
                = "the body cannot be read as JSON (error " + std::to_string(error.id) + ")";
        return false;
    }

    /// Why the parser stopped before the body's end (what follows "Unexpected answer from
    /// wspr.live: "); empty when it did not.
    std::string stopMessage;

    /// The bytes the parser has taken from the body so far; set by the reader.
    std::function<std::size_t()> readBytes;
    /// Where the last key or scalar ended, in bytes of the body.
    std::size_t lastValueEnd = 0;
    /// The input has been ended because it ran on too long without a value.
    bool runTooLong = false;

    /// The rows of a whole answer.
    /// @throws WsprLiveAnswerError for a refused one.
    std::vector<std::string> rows() {
        const auto fail = [](const std::string& what) { throw WsprLiveAnswerError(what); };
        if (topNotObject)
            fail("the body is not a JSONCompact object");
        if (!metaSeen)
            fail("the answer has no \"meta\" list of columns");
        if (!columnsFailure.empty())
            fail(columnsFailure);
        if (!dataSeen)
            fail("the answer has no \"data\" list of rows");
        if (!dataFailure.empty())
            fail(dataFailure);
        if (!rowFailure.empty())
            fail(rowFailure);
        return std::move(spotRows);
    }

private:
    /// Where a value stands.
    enum class Place { TopObject, Meta, Column, Data, Row, Skipped };

    bool scalar(RawCell cell) {
        lastValueEnd = readBytes();
        if (skipped > 0)
            return true;
        if (places.empty()) {
            topNotObject = true;
            return true;
        }
        switch (places.back()) {
        case Place::TopObject:
            (void)topValue(false);
            break;
        case Place::Meta:
            addColumn();
            break;
        case Place::Column:
            columnValue(&cell);
            break;
        case Place::Data:
            if (!startRow())
                return false;
            row.isList = false;
            endRow();
            break;
        case Place::Row:
            addCell(std::move(cell));
            break;
        case Place::Skipped:
            break;
        }
        return true;
    }

    bool open(bool array) {
        if (skipped > 0 || (!places.empty() && places.back() == Place::Skipped)) {
            ++skipped;
            return true;
        }
        if (places.empty()) {
            if (!array) {
                places.push_back(Place::TopObject);
            } else {
                topNotObject = true;
                places.push_back(Place::Skipped);
            }
            return true;
        }
        Place next = Place::Skipped;
        switch (places.back()) {
        case Place::TopObject:
            next = topValue(array);
            break;
        case Place::Meta:
            addColumn();
            if (!array)
                next = Place::Column;
            break;
        case Place::Column:
            columnValue(nullptr);
            break;
        case Place::Data:
            if (!startRow())
                return false;
            if (array) {
                next = Place::Row;
            } else {
                row.isList = false;
                endRow();
            }
            break;
        case Place::Row:
            addCell(RawCell{RawCell::Other, array ? "[...]" : "{...}"});
            break;
        case Place::Skipped:
            break;
        }
        places.push_back(next);
        return true;
    }

    bool close() {
        if (skipped > 0) {
            --skipped;
            return true;
        }
        const Place place = places.back();
        places.pop_back();
        if (place == Place::Meta)
            endMeta();
        else if (place == Place::Row)
            endRow();
        return true;
    }

    /// A value of the answer's object begins, a list or not: where its values stand.
    Place topValue(bool array) {
        if (currentKey == "meta") {
            const bool first = !metaSeen;
            metaSeen = true;
            if (first && array)
                return Place::Meta;
            metaDone = true;
            if (columnsFailure.empty())
                columnsFailure = first ? "the answer has no \"meta\" list of columns"
                                       : "the answer has more than one \"meta\"";
        } else if (currentKey == "data") {
            const bool first = !dataSeen;
            dataSeen = true;
            if (first && array)
                return Place::Data;
            if (dataFailure.empty())
                dataFailure = first ? "the answer has no \"data\" list of rows"
                                    : "the answer has more than one \"data\"";
        }
        return Place::Skipped;
    }

    void addColumn() {
        // The columns past one too many are counted, not kept.
        if (columns.size() <= ColumnCount)
            columns.push_back({});
        ++columnCount;
    }

    /// A value of a column of "meta"; none for a list or an object.
    void columnValue(const RawCell* cell) {
        if (columnCount > columns.size())
            return;
        MetaColumn& column = columns.back();
        const bool text = cell && cell->kind == RawCell::String;
        if (currentKey == "name")
            column.name = text ? std::optional<std::string>(cell->text) : std::nullopt;
        else if (currentKey == "type")
            column.sixtyFourBits = text && cell->text.find("Int64") != std::string::npos;
    }

    void endMeta() {
        metaDone = true;
        if (!columnsFailure.empty())
            return;
        if (columnCount != ColumnCount) {
            columnsFailure = "the answer has " + std::to_string(columnCount) + " columns, expected "
                + std::to_string(ColumnCount);
            return;
        }
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            const MetaColumn& column = columns[i];
            if (!column.name) {
                columnsFailure = "column " + std::to_string(i + 1) + " of \"meta\" has no name";
                return;
            }
            if (*column.name != WsprLiveColumns[i]) {
                columnsFailure = "column " + std::to_string(i + 1) + " is "
                    + QuotedText(*column.name) + ", expected " + inQuotes(WsprLiveColumns[i]);
                return;
            }
            quoted[i] = column.sixtyFourBits;
        }
        for (RawRow& waiting : pendingRows)
            convert(waiting);
        pendingRows.clear();
    }

    /// A row of "data" begins; false past the limit, which ends the reading.
    bool startRow() {
        ++rowsSeen;
        if (rowsSeen > expected.limit) {
            // The number of rows is not known: the reading ends here.
            stopMessage = !columnsFailure.empty() ? columnsFailure
                                                  : "at least " + std::to_string(rowsSeen)
                    + " rows, more than the " + std::to_string(expected.limit) + " asked for";
            return false;
        }
        row = RawRow{};
        return true;
    }

    void addCell(RawCell cell) {
        if (row.cellCount < ColumnCount)
            row.cells[row.cellCount] = std::move(cell);
        ++row.cellCount;
    }

    void endRow() {
        if (!rowFailure.empty() || !columnsFailure.empty())
            return; // the answer is refused: its rows are not kept
        if (metaDone)
            convert(row);
        else
            pendingRows.push_back(std::move(row));
    }

    /// Turns a row into its spot row, or notes why it cannot be one.
    void convert(const RawRow& raw) {
        if (!rowFailure.empty())
            return;
        const std::size_t number = spotRows.size() + 1;
        try {
            if (!raw.isList)
                refuse("row " + std::to_string(number) + " is not a list of cells");
            if (raw.cellCount != ColumnCount)
                refuse("row " + std::to_string(number) + " has " + std::to_string(raw.cellCount)
                       + " cells, expected " + std::to_string(ColumnCount));
            std::array<Cell, ColumnCount> cells;
            for (std::size_t c = 0; c < ColumnCount; ++c)
                cells[c] = readCell(raw.cells[c], number, c, quoted[c]);
            checkQuestion(cells, number);
            spotRows.push_back(spotRow(cells));
        } catch (const Refusal& refusal) {
            rowFailure = refusal.what;
            spotRows.clear();
        }
    }

    void checkQuestion(const std::array<Cell, ColumnCount>& cells, std::size_t number) const {
        const std::string rowIs = "row " + std::to_string(number) + " is for another ";
        const std::string& time = cells[TimeColumn].text;
        if (!expected.dateText.empty() && time.compare(0, 10, expected.dateText) != 0)
            refuse(rowIs + "date (" + time + ")");
        if (!expected.sender.empty() && cells[SenderColumn].text != expected.sender)
            refuse(rowIs + "sender (" + shown(cells[SenderColumn].text) + ")");
        if (expected.bandCode && cells[BandColumn].value != *expected.bandCode)
            refuse(rowIs + "band (" + bandName(cells[BandColumn].value) + ")");
        if (!expected.reporter.empty() && cells[ReporterColumn].text != expected.reporter)
            refuse(rowIs + "reporter (" + shown(cells[ReporterColumn].text) + ")");
    }

    const Expected expected;
    /// The places of the values being read, outermost first, down to the first skipped one.
    std::vector<Place> places;
    /// Open lists and objects inside the skipped one.
    std::size_t skipped = 0;
    std::string currentKey;

    bool topNotObject = false;
    bool metaSeen = false;
    bool metaDone = false;
    bool dataSeen = false;
    std::string dataFailure;
    std::vector<MetaColumn> columns; ///< the first ColumnCount + 1 columns
    std::size_t columnCount = 0;
    std::array<bool, ColumnCount> quoted{};
    std::string columnsFailure;

    std::size_t rowsSeen = 0;
    RawRow row;
    /// Rows that came before "meta", at most the limit.
    std::vector<RawRow> pendingRows;
    std::vector<std::string> spotRows;
    std::string rowFailure;
};

Expected expectedOf(const WsprLiveQuestion& question) {
    Expected expected;
    expected.limit = static_cast<std::size_t>(WsprLiveLimit(question.limitPosition));
    expected.sender = AsciiUpperCopy(question.sender);
    expected.bandCode = WsprLiveBandCode(question.bandPosition);
    if (!question.dateText.empty())
        CheckWsprLiveDate(question.dateText);
    expected.dateText = question.dateText;
    expected.reporter = AsciiUpperCopy(question.reporter);
    return expected;
}

Expected anyRows(std::size_t limit) {
    Expected expected;
    expected.limit = limit;
    return expected;
}

} // namespace

/// The parser's thread and the hand-over of the pieces to it.
struct WsprLiveAnswerReader::Parse {
    explicit Parse(Expected expected) : handler(std::move(expected)) {
        handler.readBytes = [this] { return readBytes(); };
        thread = std::thread([this] { run(); });
    }

    /// The bytes the parser has taken from the body, the current window's read ones included.
    [[nodiscard]] std::size_t readBytes() const { return buffer ? buffer->read() : 0; }
    ~Parse() { end(); }

    /// The pieces as the parser's input: each underflow waits for the next piece.
    class PieceBuffer final : public std::streambuf {
    public:
        explicit PieceBuffer(Parse& parse) : parse(parse) { }

        [[nodiscard]] std::size_t read() const {
            return windowStart + static_cast<std::size_t>(gptr() - eback());
        }

    protected:
        int_type underflow() override {
            windowStart += static_cast<std::size_t>(egptr() - eback());
            if (windowStart % WindowBytes == 0
                && windowStart - parse.handler.lastValueEnd > MaxBytesBetweenValues) {
                parse.handler.runTooLong = true;
                return traits_type::eof();
            }
            if (pieceLeft.empty()) {
                std::unique_lock lock(parse.mutex);
                if (holding) {
                    parse.pieceWaiting = false; // the piece is read whole
                    holding = false;
                    parse.changed.notify_all();
                }
                parse.changed.wait(lock, [this] { return parse.pieceWaiting || parse.ended; });
                if (!parse.pieceWaiting) {
                    setg(nullptr, nullptr, nullptr);
                    return traits_type::eof();
                }
                holding = true;
                pieceLeft = parse.piece;
            }
            // The parser only reads the bytes; the piece stays the caller's.
            const std::size_t size
                = std::min(pieceLeft.size(), WindowBytes - windowStart % WindowBytes);
            char* start = const_cast<char*>(pieceLeft.data());
            setg(start, start, start + size);
            pieceLeft.remove_prefix(size);
            return traits_type::to_int_type(*start);
        }

    private:
        Parse& parse;
        bool holding = false; ///< the parser reads the caller's piece
        std::string_view pieceLeft; ///< what of it is not in a window yet
        std::size_t windowStart = 0; ///< the bytes of the body before the window
    };

    void run() {
        PieceBuffer pieces(*this);
        buffer = &pieces;
        std::istream stream(&pieces);
        std::exception_ptr thrown;
        try {
            (void)Json::sax_parse(stream, &handler);
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        failure = thrown;
        done = true;
        changed.notify_all();
    }

    void end() {
        {
            const std::lock_guard lock(mutex);
            ended = true;
            changed.notify_all();
        }
        if (thread.joinable())
            thread.join();
    }

    /// After the parser has stopped: the fault that stopped it.
    void throwStop() const {
        if (failure)
            std::rethrow_exception(failure);
        if (!handler.stopMessage.empty())
            throw WsprLiveAnswerError(handler.stopMessage);
    }

    AnswerHandler handler;
    PieceBuffer* buffer = nullptr; ///< the parser's input, while it runs
    std::mutex mutex;
    std::condition_variable changed;
    std::string_view piece;
    bool pieceWaiting = false; ///< piece is there for the parser to take
    bool ended = false; ///< no piece comes any more
    bool done = false; ///< the parser has stopped
    std::exception_ptr failure; ///< what the parser threw (no memory, for one)
    std::thread thread;
};

WsprLiveAnswerReader::WsprLiveAnswerReader(const WsprLiveQuestion& question)
    : parse(std::make_unique<Parse>(expectedOf(question))) { }

WsprLiveAnswerReader::WsprLiveAnswerReader(std::size_t limit)
    : parse(std::make_unique<Parse>(anyRows(limit))) { }

WsprLiveAnswerReader::~WsprLiveAnswerReader() = default;

void WsprLiveAnswerReader::feed(std::string_view piece) {
    std::unique_lock lock(parse->mutex);
    if (!piece.empty() && !parse->done && !parse->ended) {
        parse->piece = piece;
        parse->pieceWaiting = true;
        parse->changed.notify_all();
        parse->changed.wait(lock, [this] { return !parse->pieceWaiting || parse->done; });
    }
    if (parse->done)
        parse->throwStop();
}

std::vector<std::string> WsprLiveAnswerReader::finish() {
    parse->end();
    parse->throwStop();
    return parse->handler.rows();
}
