// SPDX-License-Identifier: GPL-3.0-or-later
// Two signals compared spot by spot, the antenna test: the spots of signal A and of signal B
// that one reporter heard in the same window are paired, and the difference of their
// power-normalised SNR measures B against A, free of that reporter's path and noise. The
// differences are summed up for all pairs, by compass sector and distance band of the reporter
// as seen from A's locator (the wind rose's rules, SpotStatistics.h), and by UTC hour, each
// with the reports that found no partner beside it. Nothing here depends on how the figures
// are shown: the command line prints them, a window can chart them.
//
// Definitions the figures follow:
//
// - A spot's slot is its time stamp to the minute: the date (the stamp's text before its last
//   blank, compared as bytes, which is the calendar's order for "YYYY-MM-DD") and the time of
//   day (TimeOfDayOfStamp; seconds are not read). A spot whose stamp holds no time of day is
//   left out and counted (ComparisonResult::unreadSpotsA, unreadSpotsB).
// - Simultaneous pairing: an A spot and a B spot pair when they have the same reporter
//   (callsign, exact text) and the same slot. Alternate pairing (one transmitter switched
//   between two antennas): the spots of one callsign in the slots starting at minutes 0, 4,
//   8, ... of the hour are A's, those at 2, 6, 10, ... are B's (or the other way round,
//   AlternateSlots::AInMinutesTwoSixTen); a B spot pairs with the same reporter's A spot two
//   minutes earlier on the same date (so with A at 2, 6, 10, ... a B spot at 00:00 has none).
//   Spots at odd minutes belong to neither and are counted (offSlotSpots).
// - A reporter that reported one signal more than once in a slot counts once there, with its
//   spot of the highest SNR (the first in the input among equals); the others are counted
//   (duplicateSpotsA, duplicateSpotsB).
// - The difference of a pair: d = (SNR_B - P_B) - (SNR_A - P_A) in dB, powers in dBm;
//   positive when B is stronger. All four are whole numbers, so d is one.
// - A pair's reporter place (locator, distance, bearing) is that of its A spot; an unpaired
//   spot's is its own. Distance and bearing run from A's locator to the reporter's locator,
//   computed and rounded to whole km and degrees as an analysis line lists them. A pair or an
//   unpaired spot stands in the sector of that bearing (SectorOfListedBearing: none for -1), in
//   the band of that distance (DistanceBand: none for -1) and in the UTC hour of its A spot
//   (of its own slot when unpaired).
// - only_a of a group: the A spots (one per reporter and slot) in that group by the rule above
//   that found no B partner; only_b alike. A reporter who heard only one of the two signals
//   says the other was below its decode limit, so these stand beside every median.
// - The median of n differences sorted d(1) <= ... <= d(n): d((n + 1) / 2) when n is odd, the
//   mean of d(n / 2) and d(n / 2 + 1) when n is even; so always a multiple of 0.5 dB.
// - The 95 % confidence interval of a group's median: a bootstrap over the group's reporters,
//   since one reporter's pairs are not independent. The reporters are ordered by callsign
//   (bytes); each of BootstrapResamples resamples draws as many reporters as the group has,
//   with replacement, each with all its pairs in the group, and takes the median of the pairs
//   drawn. The draws come from std::mt19937_64 seeded with BootstrapSeed afresh for each
//   group, mapped to an index by UniformIndex, reporter after reporter and resample after
//   resample; so a result repeats exactly, on every machine. The bounds are the percentiles
//   of the sorted resample medians m(1) <= ... <= m(B) by the nearest-rank rule: the low bound
//   is m(ceil(0.025 B)), the high bound m(ceil(0.975 B)), m(50) and m(1950) for B = 2000. A
//   group of fewer than MinimumReportersForInterval reporters has no interval.
#pragma once

#include "analysis/SpotStatistics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

/// One spot of a signal, the fields of its analysis line that the comparison reads.
struct ComparedSpot {
    std::string timeStamp; ///< field 1, e.g. "2022-05-10 12:22"
    std::string reporter; ///< field 2, the reporter's callsign as it stands
    std::string locator; ///< field 3, the reporter's locator as it stands
    std::int32_t snrDb = 0; ///< field 4 (dB)
    std::int32_t powerDbm = 0; ///< field 5 (dBm)
};

/// Cuts an analysis line into the fields the comparison reads, as ReadSpotLine cuts it.
///
/// @param[in] line a line of the analysis list.
/// @return the spot; nothing when ReadSpotLine refuses the line or its power is not an integer
///   text.
[[nodiscard]] std::optional<ComparedSpot> ReadComparedSpot(std::string_view line);

/// Which slots are A's in the alternate pairing.
enum class AlternateSlots {
    AInMinutesZeroFourEight, ///< A at minutes 0, 4, 8, ..., B at 2, 6, 10, ...
    AInMinutesTwoSixTen ///< A at minutes 2, 6, 10, ..., B at 0, 4, 8, ...
};

/// Resamples of the bootstrap.
inline constexpr int BootstrapResamples = 2000;
/// The seed of the bootstrap's generator ("VINDROSK" in ASCII).
inline constexpr std::uint64_t BootstrapSeed = 0x56494E44524F534BULL;
/// The least number of reporters a group needs for a confidence interval.
inline constexpr int MinimumReportersForInterval = 3;

/// The choices of a comparison; the defaults are those the figures are defined with.
struct ComparisonOptions {
    /// Two signals' lists only: compare only the time both lists span, from the later of their
    /// first slots to the earlier of their last slots (both included); spots outside it are
    /// left out and counted. For answers that hold the newest spots of each callsign, cut at a
    /// limit, so that the older part of the longer list does not count as unpaired.
    bool commonSpanOnly = false;
    int resamples = BootstrapResamples; ///< 1 or more
    std::uint64_t seed = BootstrapSeed;
    /// The threads the groups are summed up on; 0: as many as the machine runs at once, at
    /// most 8. The result is the same for any number.
    unsigned threads = 0;
};

/// A pair: the same reporter's spot of A and of B in the same window.
struct SignalPair {
    std::string timeStamp; ///< the A spot's time stamp, as it stands
    std::string reporter;
    std::string locator; ///< the A spot's reporter locator, as it stands
    std::int32_t distanceKm = 0; ///< from A's locator (whole km); -1 marks no place
    std::int32_t bearingDeg = 0; ///< from A's locator (whole degrees); -1 marks no direction
    std::int32_t snrADb = 0;
    std::int32_t powerADbm = 0;
    std::int32_t snrBDb = 0;
    std::int32_t powerBDbm = 0;
    std::int32_t differenceDb = 0; ///< d = (snrB - powerB) - (snrA - powerA)
    int hour = 0; ///< UTC hour of the A spot, 0 to 23
};

/// Which signal a spot is of.
enum class Signal { A, B };

/// A spot that found no partner.
struct UnpairedSpot {
    Signal signal = Signal::A;
    std::string timeStamp; ///< as it stands
    std::string reporter;
    std::string locator; ///< as it stands
    std::int32_t distanceKm = 0; ///< from A's locator (whole km); -1 marks no place
    std::int32_t bearingDeg = 0; ///< from A's locator (whole degrees); -1 marks no direction
    std::int32_t snrDb = 0;
    std::int32_t powerDbm = 0;
    int hour = 0; ///< UTC hour, 0 to 23
};

/// A 95 % confidence interval of a median (dB, multiples of 0.5).
struct MedianInterval {
    double lowDb = 0.0;
    double highDb = 0.0;
    friend bool operator==(const MedianInterval&, const MedianInterval&) = default;
};

/// The kinds of group the pairs are summed up in.
enum class ComparisonGroupKind { All, Sector, Band, Hour };

/// The figures of one group.
struct ComparisonGroup {
    ComparisonGroupKind kind = ComparisonGroupKind::All;
    /// The sector (0 N to 15 NNW), band (0 to 4) or hour (0 to 23); 0 for All.
    int index = 0;
    int pairs = 0;
    int reporters = 0; ///< reporters with a pair in the group
    std::optional<double> medianDb; ///< of the pairs' d (dB); nothing without a pair
    /// nothing for fewer than MinimumReportersForInterval reporters
    std::optional<MedianInterval> ci95;
    int onlyA = 0; ///< A spots in the group without a B partner
    int onlyB = 0; ///< B spots in the group without an A partner

    /// A group with no pair and no unpaired spot, which a table leaves out.
    [[nodiscard]] bool empty() const { return pairs == 0 && onlyA == 0 && onlyB == 0; }
};

/// One reporter's part: every reporter with a pair or an unpaired spot.
struct ReporterComparison {
    std::string reporter;
    /// The place of its earliest pair (of its earliest unpaired spot when it has no pair):
    /// the reporter locator as it stands, distance and bearing from A's locator.
    std::string locator;
    std::int32_t distanceKm = 0;
    std::int32_t bearingDeg = 0;
    int pairs = 0;
    std::optional<double> medianDb; ///< of its pairs' d (dB); nothing without a pair
    int onlyA = 0;
    int onlyB = 0;
};

/// The slot span of a list, or the span two lists share.
struct SlotSpan {
    std::string firstTimeStamp; ///< the time stamp, as it stands, of a spot in the first slot
    std::string lastTimeStamp; ///< the same for the last slot
};

/// What a comparison found.
struct ComparisonResult {
    /// Every pair, by slot (date, then time of day), then by reporter (bytes).
    std::vector<SignalPair> pairs;
    /// Every unpaired spot, by slot, then by reporter, A before B.
    std::vector<UnpairedSpot> unpaired;
    ComparisonGroup all;
    std::array<ComparisonGroup, CompassSectorCount> sectors;
    std::array<ComparisonGroup, DistanceBandCount> bands;
    std::array<ComparisonGroup, HoursPerDay> hours;
    /// Every reporter with a pair or an unpaired spot, by callsign (bytes).
    std::vector<ReporterComparison> reporters;

    /// Spots left out because their stamp holds no time of day; the alternate pairing counts
    /// them all here.
    int unreadSpotsA = 0;
    int unreadSpotsB = 0;
    int duplicateSpotsA = 0; ///< further reports of one reporter in one slot, left out
    int duplicateSpotsB = 0;
    int offSlotSpots = 0; ///< alternate pairing: spots at odd minutes, left out
    /// ComparisonOptions::commonSpanOnly: the span compared; nothing when the lists share no
    /// slot span (one of them is empty, or one ends before the other begins), and then every
    /// spot is outside it.
    std::optional<SlotSpan> commonSpan;
    int outsideSpanSpotsA = 0; ///< spots outside the common span, left out
    int outsideSpanSpotsB = 0;
};

/// Compares two signals heard at the same time (two transmitters): simultaneous pairing.
///
/// @param[in] spotsA the spots of signal A, in any order.
/// @param[in] spotsB the spots of signal B, in any order.
/// @param[in] locatorA A's locator, which distances and bearings are measured from.
/// @param[in] options the choices.
/// @throws ConversionError for a reporter locator whose digit the analysis cannot convert, as
///   LocatorToPoint.
[[nodiscard]] ComparisonResult CompareSimultaneous(const std::vector<ComparedSpot>& spotsA,
                                                   const std::vector<ComparedSpot>& spotsB,
                                                   std::string_view locatorA,
                                                   const ComparisonOptions& options = {});

/// Compares the two antennas of one transmitter switched on alternate two-minute slots:
/// alternate pairing. ComparisonOptions::commonSpanOnly does not apply.
///
/// @param[in] spots the spots of the one callsign, in any order.
/// @param[in] locator its locator, which distances and bearings are measured from.
/// @param[in] slots which slots are A's.
/// @param[in] options the choices.
/// @throws ConversionError as CompareSimultaneous.
[[nodiscard]] ComparisonResult CompareAlternate(const std::vector<ComparedSpot>& spots,
                                                std::string_view locator, AlternateSlots slots,
                                                const ComparisonOptions& options = {});

/// The median of whole-dB differences as defined above.
///
/// @param[in] differencesDb the differences, in any order; not empty.
[[nodiscard]] double MedianDb(std::vector<std::int32_t> differencesDb);

/// A uniformly distributed index below n from the generator, the same on every machine: the
/// generator's 64-bit output x is mapped to the high 64 bits of the 128-bit product x * n;
/// outputs whose low 64 bits fall below 2^64 mod n are drawn again, so that no index is
/// favoured (Lemire's method).
///
/// @param[in,out] generator the generator; advanced by one or more draws.
/// @param[in] n the number of indices, 1 or more.
[[nodiscard]] inline std::size_t UniformIndex(std::mt19937_64& generator, std::size_t n) {
    // Inline: the bootstrap draws some twenty million indices for a day of spots.
    __extension__ using Unsigned128 = unsigned __int128;
    const std::uint64_t range = n;
    Unsigned128 product = Unsigned128{generator()} * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range; // 2^64 mod n
        while (low < threshold) {
            product = Unsigned128{generator()} * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::size_t>(product >> 64);
}

/// The bootstrap interval of the median over reporters, as defined above.
///
/// @param[in] differencesByReporter each reporter's differences (dB), the reporters in the
///   order the draws index them; every list not empty.
/// @param[in] resamples the number of resamples B, 1 or more.
/// @param[in] seed the generator's seed.
/// @return the interval; nothing for fewer than MinimumReportersForInterval reporters.
[[nodiscard]] std::optional<MedianInterval>
BootstrapMedianInterval(const std::vector<std::vector<std::int32_t>>& differencesByReporter,
                        int resamples = BootstrapResamples, std::uint64_t seed = BootstrapSeed);
