// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapmaker/MapOutlines.h"

#include "text/VindroskError.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Decodes the outline bytes in one forward pass. DecodeMapOutlines checks the magic, reads four
// doubles as the grid, then reads two sections of the same layout, land first. They share one
// Reader whose position only advances, so the calls must keep the order of the file. A failed
// check throws, so a partly decoded result is never returned.
constexpr char EndsTooSoon[] = "The map outline data ends too soon";

constexpr std::array<char, 8> fileMagic{'V', 'M', 'A', 'P', 'N', 'E', '5', '0'};

// Sequential reader of the file's little-endian numbers and LEB128 varints.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes(bytes) { }

    void expectMagic() {
        need(fileMagic.size());
        if (std::memcmp(bytes.data(), fileMagic.data(), fileMagic.size()) != 0)
            throw VindroskError("The map outline data has an unknown format");
        position += fileMagic.size();
    }

    double float64() {
        need(8);
        std::uint64_t bits = 0;
        // Starts at the highest byte, so that the first one in the file ends up lowest whatever
        // the byte order of the host.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | bytes[position + i];
        position += 8;
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        // Takes at most ten bytes, seven bits each, lowest group first: AC 02 gives 0x2C | (2 <<
        // 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            need(1);
            const unsigned char byte = bytes[position++];
            value |= std::uint64_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        throw VindroskError("The map outline data holds an overlong number");
    }

    std::int64_t signedVarint() {
        const std::uint64_t zigzag = varint();
        // The lowest bit carries the sign, so small negative steps stay short: 0, 1, 2, 3 become
        // 0, -1, 1, -2.
        return std::int64_t(zigzag >> 1) ^ -std::int64_t(zigzag & 1);
    }

    [[nodiscard]] bool atEnd() const { return position == bytes.size(); }
    [[nodiscard]] std::size_t remaining() const { return bytes.size() - position; }

private:
    void need(std::size_t count) const {
        // Subtracting cannot wrap, since position never passes the size; position + count could
        // wrap for a huge count.
        if (bytes.size() - position < count)
            throw VindroskError(EndsTooSoon);
    }

    std::span<const unsigned char> bytes;
    std::size_t position = 0;
};

struct Grid {
    double lonScale, latScale, lonOffset, latOffset;
};

std::vector<std::vector<GeoPoint>> readSection(Reader& reader, const Grid& grid) {
    std::vector<std::vector<GeoPoint>> lines;
    const std::uint64_t lineCount = reader.varint();
    // Every point takes at least two bytes: a count beyond that is a damaged file, not a
    // reason to reserve gigabytes.
    if (lineCount > reader.remaining())
        throw VindroskError(EndsTooSoon);
    lines.reserve(lineCount);
    for (std::uint64_t l = 0; l < lineCount; ++l) {
        const std::uint64_t pointCount = reader.varint();
        if (pointCount > reader.remaining() / 2 + 1)
            throw VindroskError(EndsTooSoon);
        std::vector<GeoPoint> points;
        points.reserve(pointCount);
        std::int64_t x = 0;
        std::int64_t y = 0;
        for (std::uint64_t p = 0; p < pointCount; ++p) {
            // The first point is absolute and unsigned, later ones are signed steps from the point
            // before: x = 100 followed by the varint 3 gives 98. Both sums restart at zero for
            // each line, so lines do not depend on each other.
            if (p == 0) {
                x = std::int64_t(reader.varint());
                y = std::int64_t(reader.varint());
            } else {
                x += reader.signedVarint();
                y += reader.signedVarint();
            }
            points.push_back({double(y) * grid.latScale + grid.latOffset,
                              double(x) * grid.lonScale + grid.lonOffset});
        }
        lines.push_back(std::move(points));
    }
    return lines;
}

} // namespace

MapOutlines DecodeMapOutlines(std::span<const unsigned char> bytes) {
    Reader reader(bytes);
    reader.expectMagic();
    Grid grid{};
    grid.lonScale = reader.float64();
    grid.latScale = reader.float64();
    grid.lonOffset = reader.float64();
    grid.latOffset = reader.float64();
    MapOutlines outlines;
    outlines.landRings = readSection(reader, grid);
    outlines.borderLines = readSection(reader, grid);
    if (!reader.atEnd())
        throw VindroskError("The map outline data has trailing bytes");
    return outlines;
}
