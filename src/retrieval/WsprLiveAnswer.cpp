#include "retrieval/WsprLiveAnswer.h"

#include "retrieval/SpotRowField.h"
#include "retrieval/WsprLiveQuery.h"
#include "text/VisibleText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using Json = nlohmann::json;

/// The longest reason of a refusal shown, in characters.
constexpr std::size_t MaxRefusalCharacters = 400;
/// Miles per kilometre: a statute mile is 1.609344 km exactly.
constexpr double KmPerMile = 1.609344;

/// What a column's cells hold, with the range of an integer column.
struct ColumnKind {
    enum { Time, Text, Integer } kind;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

constexpr ColumnKind Int8{ColumnKind::Integer, -128, 127};
constexpr ColumnKind UInt16{ColumnKind::Integer, 0, 65535};
constexpr ColumnKind UInt32{ColumnKind::Integer, 0, 4294967295};
constexpr ColumnKind Text{ColumnKind::Text};

/// The kinds of WsprLiveColumns, in the same order.
constexpr std::array<ColumnKind, 11> ColumnKinds = {
    ColumnKind{ColumnKind::Time}, Text, UInt32, Int8, Int8, Text, Int8, Text, Text, UInt16, Text};
static_assert(ColumnKinds.size() == WsprLiveColumns.size());

[[noreturn]] void unexpected(const std::string& what) {
    throw WsprLiveAnswerError(what);
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

/// "YYYY-MM-DD hh:mm:ss", as ClickHouse writes a DateTime.
bool isTimeText(const std::string& text) {
    static constexpr std::string_view Shape = "0000-00-00 00:00:00";
    if (text.size() != Shape.size())
        return false;
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (Shape[i] == '0' ? !digit : text[i] != Shape[i])
            return false;
    }
    return true;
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

/// Per column, whether its cells are 64-bit integers, which ClickHouse's JSON formats write as
/// quoted decimal texts.
using QuotedIntegers = std::array<bool, WsprLiveColumns.size()>;

QuotedIntegers checkColumns(const Json& answer) {
    QuotedIntegers quoted{};
    const auto meta = answer.find("meta");
    if (meta == answer.end() || !meta->is_array())
        unexpected("the answer has no \"meta\" list of columns");
    if (meta->size() != WsprLiveColumns.size())
        unexpected("the answer has " + std::to_string(meta->size()) + " columns, expected "
                   + std::to_string(WsprLiveColumns.size()));
    for (std::size_t i = 0; i < WsprLiveColumns.size(); ++i) {
        const Json& column = (*meta)[i];
        const auto name = column.is_object() ? column.find("name") : column.end();
        if (!column.is_object() || name == column.end() || !name->is_string())
            unexpected("column " + std::to_string(i + 1) + " of \"meta\" has no name");
        if (name->get_ref<const std::string&>() != WsprLiveColumns[i])
            unexpected("column " + std::to_string(i + 1) + " is "
                       + QuotedText(name->get_ref<const std::string&>()) + ", expected "
                       + inQuotes(WsprLiveColumns[i]));
        const auto type = column.find("type");
        quoted[i] = type != column.end() && type->is_string()
            && type->get_ref<const std::string&>().find("Int64") != std::string::npos;
    }
    return quoted;
}

/// A 64-bit integer written as a quoted decimal text.
bool quotedInteger(const Json& cell, std::int64_t& value) {
    if (!cell.is_string())
        return false;
    const std::string& text = cell.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

/// One cell as the spot row writes it; the column's own text for texts and times, the
/// integer for integers.
struct Cell {
    std::string text;
    std::int64_t value = 0;
};

Cell readCell(const Json& cell, std::size_t row, std::size_t column, bool quoted) {
    const ColumnKind& kind = ColumnKinds[column];
    const auto mistyped = [&](const char* expected) {
        unexpected("row " + std::to_string(row + 1) + ", column "
                   + inQuotes(WsprLiveColumns[column]) + ": expected " + expected);
    };
    Cell result;
    switch (kind.kind) {
    case ColumnKind::Time:
        if (!cell.is_string() || !isTimeText(cell.get_ref<const std::string&>()))
            mistyped("a time \"YYYY-MM-DD hh:mm:ss\"");
        result.text = cell.get_ref<const std::string&>();
        break;
    case ColumnKind::Text:
        if (!cell.is_string())
            mistyped("a text");
        result.text = cell.get_ref<const std::string&>();
        if (breaksRow(result.text))
            mistyped("a text without \";\" and control characters");
        break;
    case ColumnKind::Integer: {
        bool inRange = false;
        if (cell.is_number_unsigned()) {
            const auto value = cell.get<std::uint64_t>();
            inRange = value <= static_cast<std::uint64_t>(kind.max);
            result.value = static_cast<std::int64_t>(value);
        } else if (cell.is_number_integer()) {
            result.value = cell.get<std::int64_t>();
            inRange = true;
        } else if (quoted) {
            inRange = quotedInteger(cell, result.value);
        }
        if (!inRange || result.value < kind.min || result.value > kind.max)
            mistyped(
                ("an integer from " + std::to_string(kind.min) + " to " + std::to_string(kind.max))
                    .c_str());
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
std::string spotRow(const std::array<Cell, WsprLiveColumns.size()>& cells) {
    const Cell& time = cells[0];
    const Cell& frequencyHz = cells[2];
    const Cell& powerDbm = cells[6];
    const Cell& distanceKm = cells[9];
    const double watts = std::pow(10.0, static_cast<double>(powerDbm.value) / 10.0) / 1000.0;
    const long long miles = std::llround(static_cast<double>(distanceKm.value) / KmPerMile);
    std::array<std::string, SpotRowFieldCount> rowCells;
    const auto cell
        = [&rowCells](SpotRowField field) -> std::string& { return rowCells[SpotRowIndex(field)]; };
    cell(SpotRowField::TimeStamp) = time.text.substr(0, 16); // "yyyy-mm-dd hh:mm"
    cell(SpotRowField::Sender) = cells[1].text;
    cell(SpotRowField::FrequencyMhz)
        = formatted("%lld.%06lld", static_cast<long long>(frequencyHz.value / 1000000),
                    static_cast<long long>(frequencyHz.value % 1000000));
    cell(SpotRowField::SnrDb) = cells[3].text;
    cell(SpotRowField::Drift) = cells[4].text;
    cell(SpotRowField::SenderLocator) = cells[5].text;
    cell(SpotRowField::PowerDbm) = formatted("%+lld", static_cast<long long>(powerDbm.value));
    cell(SpotRowField::PowerW) = formatted("%.3f", watts);
    cell(SpotRowField::Reporter) = cells[7].text;
    cell(SpotRowField::ReporterLocator) = cells[8].text;
    cell(SpotRowField::DistanceKm) = distanceKm.text;
    cell(SpotRowField::DistanceMiles) = std::to_string(miles);
    // SpotRowField::Mode stays empty: the database has no such column.
    cell(SpotRowField::Version) = cells[10].text;
    std::string row = rowCells[0];
    for (std::size_t i = 1; i < rowCells.size(); ++i) {
        row += ';';
        row += rowCells[i];
    }
    return row;
}

/// The first n UTF-8 characters of a text (a byte that does not begin a character counts as
/// one).
std::string_view firstCharacters(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

} // namespace

WsprLiveAnswerError::WsprLiveAnswerError(const std::string& what)
    : VindroskError("Unexpected answer from wspr.live: " + what) { }

std::vector<std::string> WsprLiveSpotRows(std::string_view body, std::size_t limit) {
    Json answer;
    try {
        answer = Json::parse(body);
    } catch (const Json::parse_error& error) {
        unexpected("the body is not JSON (error at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range&) {
        unexpected("the body holds a number beyond the range of a double");
    } catch (const Json::exception& error) {
        unexpected("the body cannot be read as JSON (error " + std::to_string(error.id) + ")");
    }
    if (!answer.is_object())
        unexpected("the body is not a JSONCompact object");
    const QuotedIntegers quoted = checkColumns(answer);
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_array())
        unexpected("the answer has no \"data\" list of rows");
    if (data->size() > limit)
        unexpected(std::to_string(data->size()) + " rows, more than the " + std::to_string(limit)
                   + " asked for");

    std::vector<std::string> rows;
    rows.reserve(data->size());
    for (std::size_t r = 0; r < data->size(); ++r) {
        const Json& row = (*data)[r];
        if (!row.is_array())
            unexpected("row " + std::to_string(r + 1) + " is not a list of cells");
        if (row.size() != WsprLiveColumns.size())
            unexpected("row " + std::to_string(r + 1) + " has " + std::to_string(row.size())
                       + " cells, expected " + std::to_string(WsprLiveColumns.size()));
        std::array<Cell, WsprLiveColumns.size()> cells;
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = readCell(row[c], r, c, quoted[c]);
        rows.push_back(spotRow(cells));
    }
    return rows;
}

std::string WsprLiveRefusalText(std::string_view body, std::string_view fallback) {
    std::string_view line = body.substr(0, body.find_first_of("\r\n"));
    if (line.empty())
        line = fallback;
    return "wspr.live refused the query: "
        + VisibleText(firstCharacters(line, MaxRefusalCharacters));
}
