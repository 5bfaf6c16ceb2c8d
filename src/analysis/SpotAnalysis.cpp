#include "analysis/SpotAnalysis.h"

#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "retrieval/SpotRowField.h"
#include "text/LargeBytes.h"
#include "text/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

/// The fields 1..10 the analysis reads, each ended by a ";"; found in one pass over the row.
/// fields[k - 1] is field k, empty when fewer than k semicolons exist.
constexpr int FieldsRead = static_cast<int>(SpotRowIndex(SpotRowField::ReporterLocator)) + 1;

std::array<std::string_view, FieldsRead> leadingFields(std::string_view row) {
    std::array<std::string_view, FieldsRead> fields{};
    std::size_t start = 0;
    int k = 0;
    std::size_t searched = 0; // the semicolons before this offset have been taken
#if defined(__SSE2__)
    // Sixteen bytes at a time while whole blocks remain, each semicolon a bit of the mask.
    const __m128i semicolons = _mm_set1_epi8(';');
    for (; k < FieldsRead && searched + 16 <= row.size(); searched += 16) {
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + searched)); // NOLINT
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolons)));
        for (; mask != 0 && k < FieldsRead; mask &= mask - 1) {
            const std::size_t semicolon = searched + static_cast<std::size_t>(__builtin_ctz(mask));
            fields[k++] = std::string_view(row.data() + start, semicolon - start);
            start = semicolon + 1;
        }
    }
    if (k < FieldsRead && searched < row.size() && row.size() >= 16) {
        // The rest, in the last sixteen bytes of the row, those before searched masked off.
        const std::size_t last = row.size() - 16;
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + last)); // NOLINT
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolons)));
        mask &= ~((1u << (searched - last)) - 1);
        for (; mask != 0 && k < FieldsRead; mask &= mask - 1) {
            const std::size_t semicolon = last + static_cast<std::size_t>(__builtin_ctz(mask));
            fields[k++] = std::string_view(row.data() + start, semicolon - start);
            start = semicolon + 1;
        }
        searched = row.size();
    }
    if (k == FieldsRead || searched == row.size())
        return fields;
#endif
    for (; k < FieldsRead; ++k) {
        const std::size_t semicolon = row.find(';', searched > start ? searched : start);
        if (semicolon == std::string_view::npos)
            break;
        fields[k] = row.substr(start, semicolon - start);
        start = semicolon + 1;
    }
    return fields;
}

/// The longest text the four numbers of a line take: four ";" and four 64-bit integers.
constexpr std::size_t LineNumbersMaxLength = 4 * 21;

/// Copies n bytes; the few bytes of a field (up to 16) as two overlapping pieces of a fixed
/// length, which the compiler writes as plain moves, longer texts by memcpy.
inline void copyShortText(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        std::memcpy(to, from, n);
    }
}

/// Writes the analysis line of a record whose distance and bearing, rounded, fit a 64-bit
/// integer at at, which has room for the three texts and LineNumbersMaxLength + 2 bytes.
/// @return the end of the line.
char* writeWholeNumberLine(char* at, const LinjeType& record, double distance, double bearing) {
    const auto put = [&at](const std::string& text) {
        copyShortText(at, text.data(), text.size());
        at += text.size();
    };
    const auto integer = [&at](std::int64_t value) {
        *at++ = ';';
        at = std::to_chars(at, at + 20, value).ptr;
    };
    put(record.TimeStamp);
    *at++ = ';';
    put(record.Reporter);
    *at++ = ';';
    put(record.ReporterGrid);
    integer(record.Snr);
    integer(record.PowerDbm);
    integer(static_cast<std::int64_t>(distance));
    integer(static_cast<std::int64_t>(bearing));
    return at;
}

/// Sets text to the field, a view into the row (never into text): an append to the emptied
/// text, which reuses its room, costs a fraction of the general assignment.
void setText(std::string& text, std::string_view field) {
    text.clear();
    text.append(field.data(), field.size());
}

/// The key of a four- or six-character locator: its bytes and its length.
std::uint64_t placeKey(std::string_view grid) {
    std::uint32_t head;
    std::memcpy(&head, grid.data(), sizeof head);
    std::uint64_t key = head | (std::uint64_t{grid.size()} << 56);
    if (grid.size() == 6) {
        std::uint16_t tail;
        std::memcpy(&tail, grid.data() + 4, sizeof tail);
        key |= std::uint64_t{tail} << 32;
    }
    return key;
}

} // namespace

std::string SpotField(std::string_view row, int k) {
    if (k < 1)
        return {};
    std::size_t start = 0;
    for (int field = 1;; ++field) {
        const std::size_t semicolon = row.find(';', start);
        if (semicolon == std::string_view::npos)
            return {};
        if (field == k)
            return std::string(row.substr(start, semicolon - start));
        start = semicolon + 1;
    }
}

std::string AnalysisLine(const LinjeType& record) {
    std::string line;
    line.reserve(record.TimeStamp.size() + record.Reporter.size() + record.ReporterGrid.size()
                 + 32);
    AppendAnalysisLine(line, record);
    return line;
}

void AppendAnalysisLine(std::string& text, const LinjeType& record) {
    const double distance = RoundedForText(record.DistanceKm);
    const double bearing = RoundedForText(record.Azimuth);
    if (!FitsIntegerText(distance) || !FitsIntegerText(bearing)) {
        // Beyond the 64-bit range, infinite or not a number: written as RoundedToText does.
        text += record.TimeStamp;
        text += ';';
        text += record.Reporter;
        text += ';';
        text += record.ReporterGrid;
        text += ';';
        AppendIntegerText(text, record.Snr);
        text += ';';
        AppendIntegerText(text, record.PowerDbm);
        text += ';';
        AppendRoundedText(text, record.DistanceKm);
        text += ';';
        AppendRoundedText(text, record.Azimuth);
        return;
    }
    const std::size_t start = text.size();
    text.resize(start + record.TimeStamp.size() + record.Reporter.size()
                + record.ReporterGrid.size() + 2 + LineNumbersMaxLength);
    char* const end = writeWholeNumberLine(text.data() + start, record, distance, bearing);
    text.resize(static_cast<std::size_t>(end - text.data()));
}

namespace {

/// A text this long or longer lives in memory of its own (LargeBytes.h).
constexpr std::size_t MappedTextFrom = std::size_t{1} << 20;

} // namespace

AnalysisText::~AnalysisText() {
    if (mapped)
        UnmapLargeBytes(bytes, capacity);
    else
        std::free(bytes); // NOLINT(cppcoreguidelines-no-malloc): grown by std::realloc
}

AnalysisText::AnalysisText(AnalysisText&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)),
      capacity(std::exchange(other.capacity, 0)),
      length(std::exchange(other.length, 0)),
      mapped(std::exchange(other.mapped, false)) { }

AnalysisText& AnalysisText::operator=(AnalysisText&& other) noexcept {
    std::swap(bytes, other.bytes);
    std::swap(capacity, other.capacity);
    std::swap(length, other.length);
    std::swap(mapped, other.mapped);
    return *this;
}

void AnalysisText::reserve(std::size_t room) {
    if (room > capacity)
        growTo(room);
}

void AnalysisText::reserveMore(std::size_t more) {
    if (capacity - length < more)
        growTo(std::max({2 * capacity, length + more, std::size_t{65536}}));
}

void AnalysisText::growTo(std::size_t room) {
    if (room >= MappedTextFrom) {
        char* moved = nullptr;
        if (mapped) {
            moved = GrowLargeBytes(bytes, capacity, room);
        } else {
            moved = MapLargeBytes(room);
            if (moved != nullptr) {
                if (length > 0)
                    std::memcpy(moved, bytes, length);
                std::free(bytes); // NOLINT(cppcoreguidelines-no-malloc)
                mapped = true;
            }
        }
        if (moved == nullptr)
            throw std::bad_alloc();
        bytes = moved;
        capacity = room;
        return;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): a large block grows without a copy
    void* const moved = std::realloc(bytes, room);
    if (moved == nullptr)
        throw std::bad_alloc();
    bytes = static_cast<char*>(moved);
    capacity = room;
}

void AnalysisText::append(const LinjeType& record) {
    const double distance = RoundedForText(record.DistanceKm);
    const double bearing = RoundedForText(record.Azimuth);
    if (!FitsIntegerText(distance) || !FitsIntegerText(bearing)) {
        std::string line;
        AppendAnalysisLine(line, record);
        line += '\n';
        reserveMore(line.size());
        std::memcpy(bytes + length, line.data(), line.size());
        length += line.size();
        return;
    }
    reserveMore(record.TimeStamp.size() + record.Reporter.size() + record.ReporterGrid.size() + 2
                + LineNumbersMaxLength + 1);
    char* end = writeWholeNumberLine(bytes + length, record, distance, bearing);
    *end++ = '\n';
    length = static_cast<std::size_t>(end - bytes);
}

/// The distance and bearing of the reporters' locators met since the start last changed, in
/// an open-addressing table keyed by the locator's bytes and length. A slot of an older
/// generation is empty: a new start begins a new generation at no cost. The table starts
/// small and doubles while half full, up to MostSlots; a full table of that size is emptied.
struct SpotRowAnalyser::ReporterPlaces {
    static constexpr std::size_t FirstSlots = 256; // powers of two
    static constexpr std::size_t MostSlots = 4096;
    struct Slot {
        std::uint64_t key = 0;
        std::uint64_t generation = 0;
        DistanceAndBearing result;
    };
    std::vector<Slot> slots = std::vector<Slot>(FirstSlots);
    std::uint64_t generation = 1;
    std::size_t kept = 0;

    static std::size_t home(std::uint64_t key, std::size_t mask) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & mask;
    }

    /// The slot that holds the key, or the empty slot where it belongs.
    std::size_t find(std::uint64_t key) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = home(key, mask);
        while (slots[at].generation == generation && slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    }

    void forgetAll() {
        ++generation;
        kept = 0;
    }

    /// Makes room for one more key when the table is half full: doubles it, or empties it
    /// when it is as large as it grows.
    /// @return whether the slots changed.
    bool makeRoom() {
        if (kept < slots.size() / 2)
            return false;
        if (slots.size() == MostSlots) {
            forgetAll();
            return true;
        }
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.generation == generation)
                slots[find(slot.key)] = slot;
        return true;
    }
};

SpotRowAnalyser::SpotRowAnalyser(SpotSide side)
    : stationGridField(side == SpotSide::Receiver ? SpotRowField::ReporterLocator
                                                  : SpotRowField::SenderLocator),
      otherCallsignField(side == SpotSide::Receiver ? SpotRowField::Sender
                                                    : SpotRowField::Reporter),
      otherGridField(side == SpotSide::Receiver ? SpotRowField::SenderLocator
                                                : SpotRowField::ReporterLocator) { }
SpotRowAnalyser::~SpotRowAnalyser() = default;

DistanceAndBearing SpotRowAnalyser::reporterResult(std::string_view grid) {
    const auto compute = [this, grid]() -> DistanceAndBearing {
        const std::optional<GeoPoint> reporter = LocatorToPoint(grid);
        if (startPoint && reporter)
            return GreatCircleDistanceAndBearing(start, reporter->latDeg, reporter->lonDeg);
        // A locator that names no place on the earth: the mark of a rejected input for
        // both, never a distance to wherever its characters happen to point.
        return {-1.0, -1.0};
    };
    if (grid.size() != 4 && grid.size() != 6)
        return compute();
    if (!places)
        places = std::make_unique<ReporterPlaces>();
    ReporterPlaces& table = *places;
    const std::uint64_t key = placeKey(grid);
    std::size_t at = table.find(key);
    if (table.slots[at].generation == table.generation)
        return table.slots[at].result;
    // A locator that fails to convert throws here and is not kept: it fails every time.
    const DistanceAndBearing result = compute();
    if (table.makeRoom())
        at = table.find(key);
    table.slots[at] = {key, table.generation, result};
    ++table.kept;
    return result;
}

void SpotRowAnalyser::analyse(std::string_view row, LinjeType& record,
                              const std::function<void(const std::string& grid)>& locatorRead) {
    const auto fields = leadingFields(row);

    // Fields in row order; a failing conversion leaves the earlier ones stored.
    const auto field = [&fields](SpotRowField name) { return fields[SpotRowIndex(name)]; };
    setText(record.TimeStamp, field(SpotRowField::TimeStamp));
    record.Snr = TextToInteger(field(SpotRowField::SnrDb));
    setText(record.Grid, field(stationGridField));
    if (locatorRead)
        locatorRead(record.Grid);
    record.PowerDbm = TextToInteger(field(SpotRowField::PowerDbm));
    setText(record.Reporter, field(otherCallsignField));
    setText(record.ReporterGrid, field(otherGridField));

    // The decoding is a pure function of the locator: the same locator gives the same point,
    // or none, or fails the same way, every time; so does a reporter's distance and bearing
    // from the same start.
    if (!haveStart || record.Grid != startGrid) {
        haveStart = false;
        startPoint = LocatorToPoint(record.Grid);
        if (startPoint)
            start = PrepareGreatCircleStart(startPoint->latDeg, startPoint->lonDeg);
        startGrid = record.Grid;
        haveStart = true;
        if (places)
            places->forgetAll();
    }
    const DistanceAndBearing result = reporterResult(record.ReporterGrid);
    record.DistanceKm = result.distanceKm;
    record.Azimuth = result.bearing;
}

void AnalyseSpotRows(const std::vector<std::string>& spotRows, SpotTable& table,
                     const AnalysisSink& sink) {
    SpotRowAnalyser analyser;
    std::string line;
    for (std::size_t i = 0; i < spotRows.size(); ++i) {
        LinjeType& record = table.recordFor(i);
        analyser.analyse(spotRows[i], record, sink.locatorRead);
        if (sink.lineAnalysed) {
            line.clear();
            AppendAnalysisLine(line, record);
            sink.lineAnalysed(line);
        }
    }
}
