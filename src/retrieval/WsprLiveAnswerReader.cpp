// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/WsprLiveAnswerReader.h"

#include "retrieval/SpotRowField.h"

#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveAnswer.h"
#include "text/AsciiText.h"
#include "text/RunOnThreads.h"
#include "text/VisibleText.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace {

namespace od = simdjson::ondemand;

/// Miles per kilometre: a statute mile is 1.609344 km exactly.
constexpr double KmPerMile = 1.609344;
/// The most bytes an answer may take beside its rows (its columns, its statistics).
constexpr std::size_t BytesBesideRows = std::size_t{16} << 20;
/// The most bytes a row asked for may take on average: a row of wspr.live takes some 110.
constexpr std::size_t BytesPerRow = 256;
/// The most characters of a cell a message shows.
constexpr std::size_t MaxShownCharacters = 64;
constexpr std::size_t ColumnCount = WsprLiveColumns.size();
/// The key of ClickHouse's count of the rows a question with LIMIT finds, the limit aside.
constexpr std::string_view RowsBeforeLimitKey = "rows_before_limit_at_least";
/// The least number of rows worth a thread of their own.
constexpr std::size_t RowsPerSlice = 2048;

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
    SnrColumn = 3,
    DriftColumn = 4,
    SenderLocatorColumn = 5,
    PowerColumn = 6,
    ReporterColumn = 7,
    ReporterLocatorColumn = 8,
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

/// A body that is not JSON: where the reading found it out, counted from 1.
struct NotJson {
    std::size_t position = 0;
    bool beyondDouble = false; ///< a number beyond the range of a double
};

std::string notJsonText(const NotJson& fault) {
    if (fault.beyondDouble)
        return "the body holds a number beyond the range of a double";
    return "the body is not JSON (error at byte " + std::to_string(fault.position) + ")";
}

/// A cell as the answer holds it, before its column's kind is known to apply.
struct RawCell {
    enum Kind { String, Unsigned, Negative, Float, Other } kind = Other;
    std::string_view text; ///< a string's text; for any other value, its JSON text
    std::uint64_t unsignedValue = 0;
    std::int64_t negativeValue = 0;
};

/// How a message shows a cell: its first characters, control bytes written visibly.
std::string shown(std::string_view text) {
    return VisibleText(FirstCharacters(std::string(text), MaxShownCharacters));
}

/// A calendar time "YYYY-MM-DD hh:mm:ss", as ClickHouse writes a DateTime.
bool isCalendarTime(const RawCell& cell) {
    static constexpr std::string_view Shape = "0000-00-00 00:00:00";
    const std::string_view text = cell.text;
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
bool breaksRow(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

/// One cell as the spot row writes it: the column's own text for texts and times, the
/// integer for integers.
struct Cell {
    std::string_view text;
    std::int64_t value = 0;
};

/// A 64-bit integer written as a quoted decimal text.
bool quotedInteger(const RawCell& cell, std::int64_t& value) {
    if (cell.kind != RawCell::String)
        return false;
    const std::string_view text = cell.text;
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
        break;
    }
    }
    return result;
}

void appendInteger(std::string& text, long long value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end);
}

/// The 14 cells of the query page's row for one answer row, joined by ";", in the order of
/// SpotRowField.
std::string spotRow(const std::array<Cell, ColumnCount>& cells) {
    static_assert(
        SpotRowIndex(SpotRowField::TimeStamp) == 0 && SpotRowIndex(SpotRowField::Sender) == 1
            && SpotRowIndex(SpotRowField::FrequencyMhz) == 2
            && SpotRowIndex(SpotRowField::SnrDb) == 3 && SpotRowIndex(SpotRowField::Drift) == 4
            && SpotRowIndex(SpotRowField::SenderLocator) == 5
            && SpotRowIndex(SpotRowField::PowerDbm) == 6 && SpotRowIndex(SpotRowField::PowerW) == 7
            && SpotRowIndex(SpotRowField::Reporter) == 8
            && SpotRowIndex(SpotRowField::ReporterLocator) == 9
            && SpotRowIndex(SpotRowField::DistanceKm) == 10
            && SpotRowIndex(SpotRowField::DistanceMiles) == 11
            && SpotRowIndex(SpotRowField::Mode) == 12 && SpotRowIndex(SpotRowField::Version) == 13
            && SpotRowFieldCount == 14,
        "the cells are written in the order of the spot row's fields");
    const std::int64_t frequencyHz = cells[FrequencyColumn].value;
    const std::int64_t powerDbm = cells[PowerColumn].value;
    const std::int64_t distanceKm = cells[DistanceColumn].value;
    std::string row;
    row.reserve(128);
    row.append(cells[TimeColumn].text.substr(0, 16)); // "yyyy-mm-dd hh:mm"
    row += ';';
    row.append(cells[SenderColumn].text);
    row += ';';
    appendInteger(row, frequencyHz / 1000000);
    row += '.';
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%06lld",
                  static_cast<long long>(frequencyHz % 1000000));
    row.append(fraction);
    row += ';';
    appendInteger(row, cells[SnrColumn].value);
    row += ';';
    appendInteger(row, cells[DriftColumn].value);
    row += ';';
    row.append(cells[SenderLocatorColumn].text);
    row += ';';
    row += powerDbm < 0 ? '-' : '+';
    appendInteger(row, powerDbm < 0 ? -powerDbm : powerDbm);
    row += ';';
    const double watts = std::pow(10.0, static_cast<double>(powerDbm) / 10.0) / 1000.0;
    char wattsText[64];
    std::snprintf(wattsText, sizeof wattsText, "%.3f", watts);
    row.append(wattsText);
    row += ';';
    row.append(cells[ReporterColumn].text);
    row += ';';
    row.append(cells[ReporterLocatorColumn].text);
    row += ';';
    appendInteger(row, distanceKm);
    row += ';';
    appendInteger(row, std::llround(static_cast<double>(distanceKm) / KmPerMile));
    row += ';';
    // The mode stays empty: the database has no such column.
    row += ';';
    row.append(cells[VersionColumn].text);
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

void checkQuestion(const Expected& expected, const std::array<Cell, ColumnCount>& cells,
                   std::size_t number) {
    const auto otherThan = [number](const std::string& what) {
        refuse("row " + std::to_string(number) + " is for another " + what);
    };
    const std::string_view time = cells[TimeColumn].text;
    if (!expected.dateText.empty() && time.substr(0, 10) != expected.dateText)
        otherThan("date (" + std::string(time) + ")");
    if (!expected.sender.empty() && cells[SenderColumn].text != expected.sender)
        otherThan("sender (" + shown(cells[SenderColumn].text) + ")");
    if (expected.bandCode && cells[BandColumn].value != *expected.bandCode)
        otherThan("band (" + bandName(cells[BandColumn].value) + ")");
    if (!expected.reporter.empty() && cells[ReporterColumn].text != expected.reporter)
        otherThan("reporter (" + shown(cells[ReporterColumn].text) + ")");
}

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

/// The most bytes an answer of limit rows may take.
std::size_t maxBodyBytes(std::size_t limit) {
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    return limit > (most - BytesBesideRows) / BytesPerRow ? most
                                                          : BytesBesideRows + limit * BytesPerRow;
}

/// A JSON document being read with simdjson's On Demand parser, inside a body whose bytes
/// from `start` on are readable (the body ends in SIMDJSON_PADDING bytes of zeros).
class JsonReading {
public:
    /// @param[in] body the whole body, its padding included in its size.
    /// @param[in] text the document, a part of body before the padding.
    JsonReading(od::parser& parser, std::string_view body, std::string_view text)
        : body(body), text(text) {
        const auto readable = static_cast<std::size_t>(body.data() + body.size() - text.data());
        if (parser.iterate(text.data(), text.size(), readable).get(document))
            throw NotJson{end(), false};
    }

    od::document& doc() { return document; }

    /// Where the reading stands, counted from 1 in the body: past the document's end when
    /// simdjson cannot tell.
    [[nodiscard]] std::size_t position() {
        const char* at = nullptr;
        if (document.current_location().get(at) || at < text.data()
            || at > text.data() + text.size())
            return end();
        return static_cast<std::size_t>(at - body.data()) + 1;
    }

    /// The position just past the document, counted from 1 in the body.
    [[nodiscard]] std::size_t end() const {
        return static_cast<std::size_t>(text.data() + text.size() - body.data()) + 1;
    }

    /// Ends the reading as not JSON, where it stands (or at the given position).
    [[noreturn]] void fail(std::size_t at = 0) { throw NotJson{at != 0 ? at : position(), false}; }

    /// Takes the result of a step; ends the reading as not JSON on an error.
    template <typename T> T take(simdjson::simdjson_result<T> result) {
        T value;
        if (std::move(result).get(value))
            fail();
        return value;
    }

    /// Reads a number or any other scalar into a cell; anything that is not a JSON value
    /// ends the reading as not JSON.
    RawCell scalar(od::value value, od::json_type type) {
        RawCell cell;
        switch (type) {
        case od::json_type::string:
            cell.kind = RawCell::String;
            cell.text = take(value.get_string());
            break;
        case od::json_type::number:
            cell = number(value);
            break;
        case od::json_type::boolean:
            cell.text = take(value.get_bool()) ? "true" : "false";
            break;
        case od::json_type::null:
            if (!take(value.is_null()))
                fail();
            cell.text = "null";
            break;
        case od::json_type::array:
        case od::json_type::object:
            break;
        }
        return cell;
    }

    /// Reads a value whatever it holds, to the end of its lists and objects: every byte of it
    /// must be JSON.
    void pass(od::value value) {
        const od::json_type type = take(value.type());
        if (type == od::json_type::array) {
            for (auto element : take(value.get_array()))
                pass(take(std::move(element)));
        } else if (type == od::json_type::object) {
            for (auto field : take(value.get_object())) {
                od::field named = take(std::move(field));
                (void)take(named.unescaped_key());
                pass(named.value());
            }
        } else {
            (void)scalar(value, type);
        }
    }

    /// Reads the document's value whatever it holds (pass), a scalar too.
    void passDocument() {
        const od::json_type type = take(document.type());
        switch (type) {
        case od::json_type::array:
        case od::json_type::object:
            pass(take(document.get_value()));
            break;
        case od::json_type::string:
            (void)take(document.get_string());
            break;
        case od::json_type::number: {
            if (document.get_int64().error() && document.get_uint64().error()
                && document.get_double().error()) {
                // simdjson stands before the number still: the whole text must be it.
                (void)numberOfToken(
                    trimmed(text.substr(text.find_first_not_of(" \t\r\n") % (text.size() + 1))));
                readWhole = true;
            }
            break;
        }
        case od::json_type::boolean:
            (void)take(document.get_bool());
            break;
        case od::json_type::null:
            if (!take(document.is_null()))
                fail();
            break;
        }
    }

    /// Whether the document has ended with its value: nothing but white space after it.
    void checkEnd() {
        // Past the document's last structure mark, the reading stands outside it.
        const char* at = nullptr;
        if (!readWhole && !document.current_location().get(at))
            fail();
    }

private:
    RawCell number(od::value value) {
        RawCell cell;
        const std::string_view token = trimmed(value.raw_json_token());
        cell.text = token;
        std::int64_t negative = 0;
        std::uint64_t whole = 0;
        double real = 0.0;
        if (value.get_int64().get(negative) == simdjson::SUCCESS) {
            if (negative < 0) {
                cell.kind = RawCell::Negative;
                cell.negativeValue = negative;
            } else {
                cell.kind = RawCell::Unsigned;
                cell.unsignedValue = static_cast<std::uint64_t>(negative);
            }
        } else if (value.get_uint64().get(whole) == simdjson::SUCCESS) {
            cell.kind = RawCell::Unsigned;
            cell.unsignedValue = whole;
        } else if (value.get_double().get(real) == simdjson::SUCCESS) {
            cell.kind = RawCell::Float;
        } else {
            cell = numberOfToken(token);
        }
        return cell;
    }

    /// A number simdjson does not read (one of more digits than it takes, or past the range of
    /// a double), read as nlohmann-json reads it.
    RawCell numberOfToken(std::string_view token) {
        RawCell cell;
        cell.text = token;
        nlohmann::json number;
        try {
            number = nlohmann::json::parse(token);
        } catch (const nlohmann::json::out_of_range& error) {
            throw NotJson{position(), error.id == 406}; // 406: past the range of a double
        } catch (const nlohmann::json::parse_error&) {
            fail();
        }
        if (number.is_number_unsigned()) {
            cell.kind = RawCell::Unsigned;
            cell.unsignedValue = number.get<std::uint64_t>();
        } else if (number.is_number_integer()) {
            cell.kind = RawCell::Negative;
            cell.negativeValue = number.get<std::int64_t>();
        } else if (number.is_number_float()) {
            cell.kind = RawCell::Float;
        } else {
            fail();
        }
        return cell;
    }

    static std::string_view trimmed(std::string_view token) {
        const std::size_t end = token.find_last_not_of(" \t\r\n");
        return token.substr(0, end == std::string_view::npos ? 0 : end + 1);
    }

    std::string_view body;
    std::string_view text;
    od::document document;
    bool readWhole = false; ///< the document's text has been read whole, not by simdjson
};

/// One column of "meta".
struct MetaColumn {
    std::optional<std::string> name; ///< none: no name, or not a text
    bool sixtyFourBits = false; ///< a type of 64 bits: its integers come quoted
};

/// What the answer holds around its rows, and where each row of "data" starts: read whole,
/// every byte outside the rows to its JSON (the rows are read by readRows).
struct Frame {
    bool topNotObject = false;
    bool metaSeen = false;
    bool dataSeen = false;
    std::string columnsFailure;
    std::string dataFailure;
    std::array<bool, ColumnCount> quoted{};
    bool rowsBeforeSeen = false;
    std::optional<std::uint64_t> rowsBefore;
    /// Where each row's text starts and ends in the body.
    std::vector<std::pair<std::size_t, std::size_t>> rows;

    /// The first fault of the frame, in the order the reader tells them; empty when none.
    [[nodiscard]] std::string failure() const {
        if (topNotObject)
            return "the body is not a JSONCompact object";
        if (!metaSeen)
            return "the answer has no \"meta\" list of columns";
        if (!columnsFailure.empty())
            return columnsFailure;
        if (!dataSeen)
            return "the answer has no \"data\" list of rows";
        return dataFailure;
    }
};

/// Reads the frame of an answer.
/// @throws NotJson, or Refusal for a row past the limit.
class FrameReading {
public:
    FrameReading(std::string_view body, std::string_view text, const Expected& expected)
        : body(body), json(parser, body, text), expected(expected) { }

    Frame read() {
        const od::json_type type = json.take(json.doc().type());
        if (type != od::json_type::object) {
            frame.topNotObject = true;
            json.passDocument();
        } else {
            for (auto field : json.take(json.doc().get_object())) {
                od::field named = json.take(std::move(field));
                const std::string_view key = json.take(named.unescaped_key());
                topValue(key, named.value());
            }
        }
        json.checkEnd();
        return std::move(frame);
    }

private:
    void topValue(std::string_view key, od::value value) {
        if (key == "meta") {
            const bool first = !frame.metaSeen;
            frame.metaSeen = true;
            if (first && json.take(value.type()) == od::json_type::array) {
                readColumns(value);
                return;
            }
            if (frame.columnsFailure.empty())
                frame.columnsFailure = first ? "the answer has no \"meta\" list of columns"
                                             : "the answer has more than one \"meta\"";
        } else if (key == "data") {
            const bool first = !frame.dataSeen;
            frame.dataSeen = true;
            if (first && json.take(value.type()) == od::json_type::array) {
                findRows(value);
                return;
            }
            if (frame.dataFailure.empty())
                frame.dataFailure = first ? "the answer has no \"data\" list of rows"
                                          : "the answer has more than one \"data\"";
        } else if (key == RowsBeforeLimitKey) {
            rowsBeforeLimit(value);
            return;
        }
        json.pass(value);
    }

    /// ClickHouse's count of the rows the question finds, its LIMIT aside: a number, or a
    /// quoted one where 64-bit integers are written quoted. Any other value, or a second one,
    /// leaves the count unknown.
    void rowsBeforeLimit(od::value value) {
        const od::json_type type = json.take(value.type());
        if (type == od::json_type::array || type == od::json_type::object) {
            json.pass(value);
            frame.rowsBefore = std::nullopt;
            frame.rowsBeforeSeen = true;
            return;
        }
        const RawCell cell = json.scalar(value, type);
        std::int64_t quotedValue = 0;
        std::optional<std::uint64_t> count;
        if (cell.kind == RawCell::Unsigned)
            count = cell.unsignedValue;
        else if (quotedInteger(cell, quotedValue) && quotedValue >= 0)
            count = static_cast<std::uint64_t>(quotedValue);
        frame.rowsBefore = frame.rowsBeforeSeen ? std::nullopt : count;
        frame.rowsBeforeSeen = true;
    }

    void readColumns(od::value list) {
        std::vector<MetaColumn> columns; // the first ColumnCount + 1 columns
        std::size_t columnCount = 0;
        for (auto element : json.take(list.get_array())) {
            od::value column = json.take(std::move(element));
            ++columnCount;
            MetaColumn read;
            if (json.take(column.type()) != od::json_type::object) {
                json.pass(column);
            } else {
                for (auto field : json.take(column.get_object())) {
                    od::field named = json.take(std::move(field));
                    const std::string_view key = json.take(named.unescaped_key());
                    od::value value = named.value();
                    const od::json_type type = json.take(value.type());
                    if (type == od::json_type::array || type == od::json_type::object) {
                        json.pass(value);
                        if (key == "name")
                            read.name.reset();
                        else if (key == "type")
                            read.sixtyFourBits = false;
                        continue;
                    }
                    const RawCell cell = json.scalar(value, type);
                    const bool text = cell.kind == RawCell::String;
                    if (key == "name")
                        read.name = text ? std::optional<std::string>(cell.text) : std::nullopt;
                    else if (key == "type")
                        read.sixtyFourBits
                            = text && cell.text.find("Int64") != std::string_view::npos;
                }
            }
            if (columns.size() <= ColumnCount)
                columns.push_back(std::move(read));
        }
        if (!frame.columnsFailure.empty())
            return;
        if (columnCount != ColumnCount) {
            frame.columnsFailure = "the answer has " + std::to_string(columnCount)
                + " columns, expected " + std::to_string(ColumnCount);
            return;
        }
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            const MetaColumn& column = columns[i];
            if (!column.name) {
                frame.columnsFailure
                    = "column " + std::to_string(i + 1) + " of \"meta\" has no name";
                return;
            }
            if (*column.name != WsprLiveColumns[i]) {
                frame.columnsFailure = "column " + std::to_string(i + 1) + " is "
                    + QuotedText(*column.name) + ", expected " + inQuotes(WsprLiveColumns[i]);
                return;
            }
            frame.quoted[i] = column.sixtyFourBits;
        }
    }

    /// Notes where each row of "data" starts and ends, reading no further into it than its
    /// lists and objects: readRows reads each row whole.
    void findRows(od::value list) {
        for (auto element : json.take(list.get_array())) {
            od::value row = json.take(std::move(element));
            const std::size_t at = json.position() - 1; // the row's first byte
            if (!frame.rows.empty())
                frame.rows.back().second = rowEnd(frame.rows.back().first, at, ',');
            if (frame.rows.size() == expected.limit) {
                // The number of rows is not known: the reading ends here.
                refuse(!frame.columnsFailure.empty() ? frame.columnsFailure
                                                     : "at least "
                               + std::to_string(expected.limit + 1) + " rows, more than the "
                               + std::to_string(expected.limit) + " asked for");
            }
            frame.rows.emplace_back(at, 0);
            (void)row;
        }
        // The reading stands at what follows the list's "]".
        if (!frame.rows.empty())
            frame.rows.back().second = rowEnd(frame.rows.back().first, json.position() - 1, ']');
    }

    /// The end of the row that starts at start, when the reading stands at next past it: the
    /// structure mark after the row (the "," before the next row, the "]" that ends the list)
    /// and white space are left out.
    [[nodiscard]] std::size_t rowEnd(std::size_t start, std::size_t next, char mark) const {
        const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        std::size_t end = next;
        while (end > start && isSpace(body[end - 1]))
            --end;
        if (end > start && body[end - 1] == mark)
            --end;
        while (end > start && isSpace(body[end - 1]))
            --end;
        return end;
    }

    std::string_view body;
    od::parser parser;
    JsonReading json;
    const Expected& expected;
    Frame frame;
};

/// What the rows of a slice gave (their spot rows are written in place).
struct RowsRead {
    std::optional<NotJson> notJson; ///< the first row that is not JSON
    std::size_t faultRow = 0; ///< the number of the first row refused, from 1; 0: none
    std::string fault;
};

/// Reads the rows of a slice, each as a document of its own, into their places of spotRows
/// when convert.
RowsRead readRows(std::string_view body, const Frame& frame, const Expected& expected,
                  std::size_t begin, std::size_t end, bool convert,
                  std::vector<std::string>& spotRows) {
    RowsRead read;
    od::parser parser;
    for (std::size_t i = begin; i < end; ++i) {
        const auto [from, to] = frame.rows[i];
        const std::size_t number = i + 1;
        try {
            JsonReading json(parser, body, body.substr(from, to - from));
            const od::json_type type = json.take(json.doc().type());
            std::array<RawCell, ColumnCount> cells;
            std::size_t cellCount = 0;
            if (type == od::json_type::array) {
                for (auto element : json.take(json.doc().get_array())) {
                    od::value value = json.take(std::move(element));
                    const od::json_type cellType = json.take(value.type());
                    RawCell cell;
                    if (cellType == od::json_type::array || cellType == od::json_type::object) {
                        json.pass(value);
                        cell.text = cellType == od::json_type::array ? "[...]" : "{...}";
                    } else {
                        cell = json.scalar(value, cellType);
                    }
                    if (cellCount < ColumnCount)
                        cells[cellCount] = cell;
                    ++cellCount;
                }
            } else {
                json.passDocument();
            }
            json.checkEnd();
            if (!convert || read.faultRow != 0)
                continue;
            if (type != od::json_type::array)
                refuse("row " + std::to_string(number) + " is not a list of cells");
            if (cellCount != ColumnCount)
                refuse("row " + std::to_string(number) + " has " + std::to_string(cellCount)
                       + " cells, expected " + std::to_string(ColumnCount));
            std::array<Cell, ColumnCount> values;
            for (std::size_t c = 0; c < ColumnCount; ++c)
                values[c] = readCell(cells[c], number, c, frame.quoted[c]);
            checkQuestion(expected, values, number);
            spotRows[i] = spotRow(values);
        } catch (const NotJson& fault) {
            read.notJson = fault;
            break;
        } catch (const Refusal& refusal) {
            read.faultRow = number;
            read.fault = refusal.what;
        }
    }
    return read;
}

} // namespace

/// The body as it came, and what was read of it.
struct WsprLiveAnswerReader::Parse {
    explicit Parse(Expected expected)
        : expected(std::move(expected)), maxBytes(maxBodyBytes(this->expected.limit)) { }

    /// The body with its padding of zeros, for simdjson.
    std::string_view padded() {
        body.append(simdjson::SIMDJSON_PADDING, '\0');
        return body;
    }

    void unpad() { body.resize(body.size() - simdjson::SIMDJSON_PADDING); }

    Expected expected;
    std::size_t maxBytes;
    std::string body;
    std::optional<std::string> refused; ///< the message every later call throws
    std::optional<std::uint64_t> rowsBefore; ///< set by finish
};

WsprLiveAnswerReader::WsprLiveAnswerReader(const WsprLiveQuestion& question)
    : parse(std::make_unique<Parse>(expectedOf(question))) { }

WsprLiveAnswerReader::WsprLiveAnswerReader(std::size_t limit)
    : parse(std::make_unique<Parse>(anyRows(limit))) { }

WsprLiveAnswerReader::~WsprLiveAnswerReader() = default;

void WsprLiveAnswerReader::reserve(std::size_t bytes) {
    parse->body.reserve(std::min(bytes, parse->maxBytes) + simdjson::SIMDJSON_PADDING);
}

void WsprLiveAnswerReader::feed(std::string_view piece) {
    if (parse->refused)
        throw WsprLiveAnswerError(*parse->refused);
    std::string& body = parse->body;
    if (piece.size() > parse->maxBytes - body.size()) {
        parse->refused = "the body is larger than " + std::to_string(parse->maxBytes)
            + " bytes, the most an answer of " + std::to_string(parse->expected.limit)
            + " rows may take";
        body.clear();
        body.shrink_to_fit();
        throw WsprLiveAnswerError(*parse->refused);
    }
    // Room for the padding too, so that reading it whole copies nothing.
    if (body.capacity() < body.size() + piece.size() + simdjson::SIMDJSON_PADDING)
        body.reserve(
            std::max(body.capacity() * 2, body.size() + piece.size() + simdjson::SIMDJSON_PADDING));
    body.append(piece);
}

std::vector<std::string> WsprLiveAnswerReader::finish() {
    if (parse->refused)
        throw WsprLiveAnswerError(*parse->refused);
    Parse& p = *parse;
    const std::size_t size = p.body.size();
    const std::string_view whole = p.padded();
    const std::string_view text = whole.substr(0, size);
    const auto refuse = [&p](const std::string& what) {
        p.unpad();
        p.refused = what;
        throw WsprLiveAnswerError(what);
    };
    Frame frame;
    try {
        // simdjson takes a NUL byte for the end of a number; JSON holds none anywhere.
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos)
            throw NotJson{nul + 1, false};
        frame = FrameReading(whole, text, p.expected).read();
    } catch (const NotJson& fault) {
        refuse(notJsonText(fault));
    } catch (const Refusal& refusal) {
        refuse(refusal.what);
    }
    const std::string frameFault = frame.failure();
    // The rows in slices, each on a thread of its own.
    const std::size_t rowCount = frame.rows.size();
    const std::size_t slices = SliceCount(rowCount, RowsPerSlice);
    std::vector<RowsRead> found(slices);
    std::vector<std::string> rows(frameFault.empty() ? rowCount : 0);
    const auto readSlice = [&](std::size_t k) {
        found[k] = readRows(whole, frame, p.expected, rowCount * k / slices,
                            rowCount * (k + 1) / slices, frameFault.empty(), rows);
    };
    RunOnThreads(slices, readSlice);
    for (const RowsRead& read : found) {
        if (read.notJson)
            refuse(notJsonText(*read.notJson));
    }
    if (!frameFault.empty())
        refuse(frameFault);
    for (const RowsRead& read : found) {
        if (read.faultRow != 0)
            refuse(read.fault);
    }
    p.unpad();
    p.rowsBefore = frame.rowsBefore;
    return rows;
}

std::optional<std::uint64_t> WsprLiveAnswerReader::rowsBeforeLimit() const {
    return parse->rowsBefore;
}

std::string WsprLiveAnswerReader::takeBody() {
    return std::move(parse->body);
}
