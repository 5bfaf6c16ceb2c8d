// SPDX-License-Identifier: GPL-3.0-or-later
// The fast paths of the page analysis against plain reference versions of the same rules,
// over many generated inputs: row extraction in one pass against PlainRowsOf and
// PlainTransformRowLine (the cell separators in any case, cut short, doubled, with noise
// between), line splitting of a page fed in random pieces, and the shared trigonometry of
// distance and bearing. Any difference is printed with its input and fails the run.
//
//   vindrosk_bench_differential [ROW_TEXTS [POINT_PAIRS [SEED]]]
//
// scripts/bench runs it; the defaults are 8 000 000 row texts and 1 800 000 point pairs.
#include "analysis/SpotAnalysis.h"
#include "geo/GreatCircle.h"
#include "retrieval/PageLines.h"
#include "retrieval/SpotRowExtraction.h"
#include "support/ReferencePageLines.h"
#include "text/AsciiText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// --- Generators ---------------------------------------------------------------------------------

using Random = std::mt19937_64;

// The result lies in 0 to n - 1, and n must not be 0, as the remainder would then be undefined.
// Each call takes one number from the generator, so adding, dropping or reordering calls changes
// all later inputs of the same seed.
std::size_t below(Random& random, std::size_t n) {
    return static_cast<std::size_t>(random() % n);
}

/// The text with each letter in upper or lower case at random.
std::string mixedCase(Random& random, std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The letter test has to come first: flipping 0x20 turns "A" (0x41) into "a" (0x61), but
        // would turn ";" (0x3B) into a control character. About one letter in four is flipped.
        if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && below(random, 4) == 0)
            c = static_cast<char>(c ^ 0x20);
    }
    return out;
}

/// A row line made of the pieces a page has, and of pieces that look like them.
std::string rowText(Random& random) {
    static constexpr std::string_view Noise[] = {
        "&",      "&nbsp;",     "&nbsp", ";",      "<",   "</td>", "<td align=", "left>",
        "right>", "2022-05-10", "12:22", "JO59JW", "-21", "+37",   " ",          "\xC3\xA6",
    };
    std::string line;
    // One line in eight starts without a row marker, so text that is no row is compared too.
    if (below(random, 8) != 0)
        line += below(random, 2) == 0 ? EvenRowMarker : OddRowMarker;
    const std::size_t pieces = below(random, 40);
    for (std::size_t p = 0; p < pieces; ++p) {
        switch (below(random, 10)) {
        case 0:
        case 1:
        case 2: {
            const std::string_view separator
                = below(random, 2) == 0 ? LeftCellSeparator : RightCellSeparator;
            std::string text = mixedCase(random, separator);
            // The new length is at most size - 1, so a cut loses at least one character and may
            // leave nothing. The separator must not be empty here, since its size is the divisor.
            if (below(random, 6) == 0)
                text.resize(below(random, text.size())); // cut short
            // The second copy draws its own casing and is whole even when the first was cut, which
            // puts a partial separator right before a complete one.
            if (below(random, 10) == 0)
                text += mixedCase(random, separator); // doubled
            line += text;
            break;
        }
        case 3:
            line += below(random, 2) == 0 ? EvenRowMarker : OddRowMarker;
            break;
        case 4:
            line += "&nbsp;</td></tr>";
            break;
        default:
            line += Noise[below(random, std::size(Noise))];
            break;
        }
    }
    return line;
}

// --- The checks ---------------------------------------------------------------------------------

int differences = 0;

void report(const char* what, const std::string& input, const std::string& fast,
            const std::string& reference) {
    // Differences past the tenth are still counted, because the count decides the exit status;
    // just their printing stops.
    if (++differences <= 10)
        std::fprintf(
            stderr,
            "difference in %s\n  input:     \"%s\"\n  fast:      \"%s\"\n  reference: \"%s\"\n",
            what, input.c_str(), fast.c_str(), reference.c_str());
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    // The bar after each row keeps the row limits visible in a report: one row "ab" gives "ab|",
    // two rows "a" and "b" give "a|b|".
    for (const std::string& row : rows)
        text += row + "|";
    return text;
}

void checkRowTexts(Random& random, std::size_t count) {
    // One extractor serves all the lines, so anything it wrongly carried over from an earlier line
    // would show up as a difference.
    SpotRowExtractor extractor("2022-05-10");
    std::string_view rows[2];
    for (std::size_t i = 0; i < count; ++i) {
        const std::string line = rowText(random);
        const int n = extractor.rowsOf(line, rows);
        std::vector<std::string> fast(rows, rows + n);
        const std::vector<std::string> reference = PlainRowsOf(line, "2022-05-10");
        if (fast != reference)
            report("the spot rows of a line", line, joined(fast), joined(reference));
        // The length, 0 to 47, is drawn without regard to the line, so it may differ from the real
        // marker's and may exceed a short or empty line.
        const std::size_t markerLength = below(random, 48);
        const std::string transformed = TransformRowLine(line, markerLength);
        const std::string expected = PlainTransformRowLine(line, markerLength);
        if (transformed != expected)
            report("TransformRowLine", line, transformed, expected);
    }
}

void checkPages(Random& random, std::size_t count) {
    static constexpr std::string_view Ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    for (std::size_t page = 0; page < count; ++page) {
        std::string body;
        const std::size_t lines = below(random, 60);
        for (std::size_t l = 0; l < lines; ++l) {
            body += below(random, 3) == 0 ? std::string() : rowText(random);
            // Lines before the last always get an end; the last gets one in half the cases, so
            // pages with and without a final line end both occur.
            if (l + 1 < lines || below(random, 2) == 0)
                body += Ends[below(random, std::size(Ends))];
        }
        if (body.starts_with(Utf8ByteOrderMark) || StartsWithUtf16ByteOrderMark(body))
            continue; // the byte-order marks have tests of their own
        PageLineSplitter splitter;
        std::vector<std::string> fast;
        std::string_view line;
        std::size_t at = 0;
        while (at < body.size()) {
            // A piece has 0 to 699 bytes, capped at what is left: with 200 bytes to go, a draw of
            // 650 feeds 200. Pieces may split a two-character line end, and an empty piece merely
            // leads to another draw.
            const std::size_t length = std::min(body.size() - at, below(random, 700));
            splitter.feed(std::string_view(body).substr(at, length));
            at += length;
            // The splitter is drained after every piece, and each line is copied into a string
            // before the splitter is used again.
            while (splitter.next(line))
                fast.emplace_back(line);
        }
        // Lines that can be given out only once the page is known to be over are collected by the
        // second loop.
        splitter.finish();
        while (splitter.next(line))
            fast.emplace_back(line);
        const std::vector<std::string> reference = ReferencePageLines(body);
        if (fast != reference)
            report("the lines of a page fed in pieces", body, joined(fast), joined(reference));
        if (SplitPageLines(body) != reference)
            report("SplitPageLines", body, joined(SplitPageLines(body)), joined(reference));
    }
}

void checkGreatCircle(Random& random, std::size_t count) {
    std::uniform_real_distribution<double> latitude(-95.0, 95.0);
    std::uniform_real_distribution<double> longitude(-185.0, 185.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double lat1 = latitude(random);
        const double lon1 = longitude(random);
        // Each coordinate is repeated about once in 50 pairs, so both coincide about once in 2500,
        // some 720 times in the default 1 800 000 pairs.
        const double lat2 = below(random, 50) == 0 ? lat1 : latitude(random);
        const double lon2 = below(random, 50) == 0 ? lon1 : longitude(random);
        const DistanceAndBearing both
            = GreatCircleDistanceAndBearing(PrepareGreatCircleStart(lat1, lon1), lat2, lon2);
        const double km = GreatCircleDistance(lat1, lon1, lat2, lon2, true);
        const double bearing = InitialBearing(lat1, lon1, lat2, lon2);
        // The comparison is bit for bit, with no tolerance: 0.0 and -0.0 count as different, while
        // NaNs of the same bits count as equal, unlike with ==.
        if (std::memcmp(&both.distanceKm, &km, sizeof km) != 0
            || std::memcmp(&both.bearing, &bearing, sizeof bearing) != 0) {
            char input[160];
            // Hexadecimal floating point shows the doubles exactly, so a reported pair can be fed
            // back without rounding.
            std::snprintf(input, sizeof input, "%a %a %a %a", lat1, lon1, lat2, lon2);
            char fast[80];
            std::snprintf(fast, sizeof fast, "%a %a", both.distanceKm, both.bearing);
            char reference[80];
            std::snprintf(reference, sizeof reference, "%a %a", km, bearing);
            report("the shared trigonometry", input, fast, reference);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t rowTexts = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 8000000;
    const std::size_t pointPairs = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1800000;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20221005;
    Random random(seed);
    // The three checks share one generator, so the pages and point pairs depend on the row count
    // as well as the seed. Repeating a reported difference takes the same arguments.
    checkRowTexts(random, rowTexts);
    // One page is made per 400 row texts, 20 000 by default and none below 400.
    checkPages(random, rowTexts / 400);
    checkGreatCircle(random, pointPairs);
    std::printf("differential check, seed %llu: %zu row texts, %zu pages, %zu point pairs: %d "
                "difference(s)\n",
                static_cast<unsigned long long>(seed), rowTexts, rowTexts / 400, pointPairs,
                differences);
    return differences == 0 ? 0 : 1;
}
