// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SignalComparison.h"

#include "analysis/SpotAnalysis.h"
#include "geo/GreatCircle.h"
#include "geo/Locator.h"
#include "text/NumberText.h"
#include "text/RunOnThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

constexpr int MinutesPerHour = 60;
constexpr int MinutesPerDay = HoursPerDay * MinutesPerHour;
/// The alternate pairing: a B slot follows its A slot by this much.
constexpr std::int64_t AlternateLagMinutes = 2;

/// A spot as the pairing handles it: its slot, reporter and place as indices.
struct SlotSpot {
    std::int64_t slot = 0; ///< date index * MinutesPerDay + minute of the day
    int reporter = 0; ///< index into the reporters, which are in callsign order
    int place = 0; ///< index into the places
    const ComparedSpot* spot = nullptr;
    std::size_t order = 0; ///< position in its input list
};

/// A reporter locator's distance and bearing from A's locator, as an analysis line lists them.
struct Place {
    std::int32_t distanceKm = 0;
    std::int32_t bearingDeg = 0;
};

std::int32_t listedWhole(double value) {
    // Distances and bearings on the earth are far inside the 32-bit range.
    return static_cast<std::int32_t>(RoundedForText(value));
}

/// The text before a stamp's last blank: its date, as TimeOfDayOfStamp reads the rest.
std::string_view dateOfStamp(std::string_view timeStamp) {
    const std::size_t blank = timeStamp.rfind(' ');
    return blank == std::string_view::npos ? std::string_view{} : timeStamp.substr(0, blank);
}

/// Turns the spots of both lists into slot spots: dates, reporters and places as indices.
class SpotIndex {
public:
    explicit SpotIndex(std::string_view locatorA) {
        const std::optional<GeoPoint> point = LocatorToPoint(locatorA);
        if (point) {
            start = PrepareGreatCircleStart(point->latDeg, point->lonDeg);
            haveStart = true;
        }
    }

    /// Takes a list's dates on; every list must be taken on before the first slotSpots().
    void takeDates(const std::vector<ComparedSpot>& spots) {
        for (const ComparedSpot& spot : spots)
            dates.emplace(dateOfStamp(spot.timeStamp), 0);
    }

    /// Numbers the dates in their order; after the last takeDates().
    void numberDates() {
        int index = 0;
        for (auto& [date, number] : dates)
            number = index++;
    }

    /// The slot spots of a list, in its order; a spot without a time of day is counted.
    std::vector<SlotSpot> slotSpots(const std::vector<ComparedSpot>& spots, int& unread) {
        std::vector<SlotSpot> slotted;
        slotted.reserve(spots.size());
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const ComparedSpot& spot = spots[i];
            const std::optional<TimeOfDay> time = TimeOfDayOfStamp(spot.timeStamp);
            if (!time) {
                ++unread;
                continue;
            }
            SlotSpot entry;
            entry.slot = std::int64_t{dates.at(dateOfStamp(spot.timeStamp))} * MinutesPerDay
                + time->hour * MinutesPerHour + time->minute;
            entry.reporter = reporterIndex(spot.reporter);
            entry.place = placeIndex(spot.locator);
            entry.spot = &spot;
            entry.order = i;
            slotted.push_back(entry);
        }
        return slotted;
    }

    /// Renumbers the reporters of the lists in callsign order.
    /// @return the callsigns in that order.
    std::vector<std::string_view> sortReporters(std::vector<SlotSpot>& a,
                                                std::vector<SlotSpot>& b) {
        std::vector<int> byName(reporterNames.size());
        for (std::size_t i = 0; i < byName.size(); ++i)
            byName[i] = static_cast<int>(i);
        std::sort(byName.begin(), byName.end(),
                  [this](int x, int y) { return reporterNames[x] < reporterNames[y]; });
        std::vector<int> rank(byName.size());
        std::vector<std::string_view> names(byName.size());
        for (std::size_t r = 0; r < byName.size(); ++r) {
            rank[byName[r]] = static_cast<int>(r);
            names[r] = reporterNames[byName[r]];
        }
        for (std::vector<SlotSpot>* list : {&a, &b})
            for (SlotSpot& entry : *list)
                entry.reporter = rank[entry.reporter];
        return names;
    }

    [[nodiscard]] const Place& place(int index) const { return places[index]; }

private:
    int reporterIndex(const std::string& callsign) {
        const auto [found, isNew] = reporters.try_emplace(callsign, 0);
        if (isNew) {
            found->second = static_cast<int>(reporterNames.size());
            reporterNames.push_back(callsign);
        }
        return found->second;
    }

    int placeIndex(const std::string& locator) {
        const auto [found, isNew] = placeOf.try_emplace(locator, 0);
        if (isNew) {
            const DistanceAndBearing result
                = ReporterDistanceAndBearing(haveStart ? &start : nullptr, locator);
            found->second = static_cast<int>(places.size());
            places.push_back({listedWhole(result.distanceKm), listedWhole(result.bearing)});
        }
        return found->second;
    }

    GreatCircleStart start;
    bool haveStart = false;
    std::map<std::string_view, int> dates;
    std::unordered_map<std::string_view, int> reporters;
    std::vector<std::string_view> reporterNames;
    std::unordered_map<std::string_view, int> placeOf;
    std::vector<Place> places;
};

/// Keeps one spot per reporter and slot, the highest SNR (the first among equals); leaves the
/// list ordered by reporter, then slot.
/// @return how many were dropped.
int dropDuplicates(std::vector<SlotSpot>& spots) {
    std::sort(spots.begin(), spots.end(), [](const SlotSpot& x, const SlotSpot& y) {
        if (x.reporter != y.reporter)
            return x.reporter < y.reporter;
        if (x.slot != y.slot)
            return x.slot < y.slot;
        if (x.spot->snrDb != y.spot->snrDb)
            return x.spot->snrDb > y.spot->snrDb;
        return x.order < y.order;
    });
    const auto end
        = std::unique(spots.begin(), spots.end(), [](const SlotSpot& x, const SlotSpot& y) {
              return x.reporter == y.reporter && x.slot == y.slot;
          });
    const auto dropped = static_cast<int>(spots.end() - end);
    spots.erase(end, spots.end());
    return dropped;
}

/// The first and last slot of a list, with a stamp of each; nothing for an empty list.
struct ListSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
    const ComparedSpot* firstSpot = nullptr;
    const ComparedSpot* lastSpot = nullptr;
};

std::optional<ListSpan> spanOf(const std::vector<SlotSpot>& spots) {
    if (spots.empty())
        return std::nullopt;
    ListSpan span{spots.front().slot, spots.front().slot, spots.front().spot, spots.front().spot};
    for (const SlotSpot& entry : spots) {
        if (entry.slot < span.first) {
            span.first = entry.slot;
            span.firstSpot = entry.spot;
        }
        if (entry.slot > span.last) {
            span.last = entry.slot;
            span.lastSpot = entry.spot;
        }
    }
    return span;
}

/// Leaves out the spots outside [first, last].
/// @return how many were left out.
int keepWithin(std::vector<SlotSpot>& spots, std::int64_t first, std::int64_t last) {
    const auto end = std::remove_if(spots.begin(), spots.end(), [&](const SlotSpot& entry) {
        return entry.slot < first || entry.slot > last;
    });
    const auto left = static_cast<int>(spots.end() - end);
    spots.erase(end, spots.end());
    return left;
}

/// The differences of a group, by reporter: reporter k's are values[starts[k]] up to
/// values[starts[k + 1]].
struct GroupDifferences {
    std::vector<std::int32_t> values;
    std::vector<std::size_t> starts{0};
};

/// The bootstrap of BootstrapMedianInterval on a group's differences.
///
/// The resample medians are found by counting rather than sorting: each distinct difference
/// gets a rank, each reporter's pairs become counts per rank, and a resample adds the counts of
/// the reporters it draws and walks the counts to its middle. The result is the sorted
/// resample's median, bit for bit.
std::optional<MedianInterval> bootstrapInterval(const GroupDifferences& group, int resamples,
                                                std::uint64_t seed) {
    const std::size_t reporters = group.starts.size() - 1;
    if (reporters < static_cast<std::size_t>(MinimumReportersForInterval) || resamples < 1)
        return std::nullopt;

    std::vector<std::int32_t> distinct = group.values;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Each reporter's pairs as (rank, count), and its number of pairs.
    struct RankCount {
        std::uint32_t rank;
        std::uint32_t count;
    };
    std::vector<RankCount> counts;
    /// A reporter's counts and its number of pairs, together for the draw that picks it.
    struct Drawn {
        std::uint32_t from;
        std::uint32_t to;
        std::uint64_t pairs;
    };
    std::vector<Drawn> drawn(reporters);
    std::vector<std::int32_t> own;
    for (std::size_t k = 0; k < reporters; ++k) {
        own.assign(group.values.begin() + static_cast<std::ptrdiff_t>(group.starts[k]),
                   group.values.begin() + static_cast<std::ptrdiff_t>(group.starts[k + 1]));
        std::sort(own.begin(), own.end());
        for (std::size_t i = 0; i < own.size();) {
            std::size_t j = i;
            while (j < own.size() && own[j] == own[i])
                ++j;
            const auto rank = static_cast<std::uint32_t>(
                std::lower_bound(distinct.begin(), distinct.end(), own[i]) - distinct.begin());
            counts.push_back({rank, static_cast<std::uint32_t>(j - i)});
            i = j;
        }
        drawn[k].to = static_cast<std::uint32_t>(counts.size());
        drawn[k].pairs = own.size();
        if (k + 1 < reporters)
            drawn[k + 1].from = drawn[k].to;
    }

    std::mt19937_64 generator(seed);
    std::vector<std::uint64_t> histogram(distinct.size());
    // Twice each resample's median, a whole number, so that the medians sort exactly.
    std::vector<std::int64_t> doubledMedians(static_cast<std::size_t>(resamples));
    for (std::int64_t& doubled : doubledMedians) {
        std::fill(histogram.begin(), histogram.end(), 0);
        std::uint64_t total = 0;
        for (std::size_t draw = 0; draw < reporters; ++draw) {
            const Drawn& reporter = drawn[UniformIndex(generator, reporters)];
            for (std::uint32_t c = reporter.from; c < reporter.to; ++c)
                histogram[counts[c].rank] += counts[c].count;
            total += reporter.pairs;
        }
        // The 0-based positions of the middle: one for an odd total, two for an even one.
        const std::uint64_t lowAt = (total - 1) / 2;
        const std::uint64_t highAt = total / 2;
        std::uint64_t seen = 0;
        std::size_t rank = 0;
        while (seen + histogram[rank] <= lowAt)
            seen += histogram[rank++];
        const std::int32_t low = distinct[rank];
        while (seen + histogram[rank] <= highAt)
            seen += histogram[rank++];
        doubled = std::int64_t{low} + distinct[rank];
    }
    std::sort(doubledMedians.begin(), doubledMedians.end());
    // Nearest rank: the smallest k with k >= p * B, for p = 0.025 and 0.975.
    const auto count = static_cast<std::int64_t>(resamples);
    const std::int64_t lowRank = (25 * count + 999) / 1000;
    const std::int64_t highRank = (975 * count + 999) / 1000;
    return MedianInterval{static_cast<double>(doubledMedians[lowRank - 1]) / 2.0,
                          static_cast<double>(doubledMedians[highRank - 1]) / 2.0};
}

/// The pairs and unpaired spots of a group as they are gathered.
struct GroupGathering {
    std::vector<std::pair<int, std::int32_t>> differences; ///< (reporter, d) of its pairs
    int onlyA = 0;
    int onlyB = 0;
};

/// Fills a group's figures from what was gathered for it.
void summarise(GroupGathering& gathered, const ComparisonOptions& options, ComparisonGroup& group) {
    std::sort(gathered.differences.begin(), gathered.differences.end());
    GroupDifferences byReporter;
    byReporter.values.reserve(gathered.differences.size());
    for (std::size_t i = 0; i < gathered.differences.size(); ++i) {
        if (i > 0 && gathered.differences[i].first != gathered.differences[i - 1].first)
            byReporter.starts.push_back(i);
        byReporter.values.push_back(gathered.differences[i].second);
    }
    if (!byReporter.values.empty())
        byReporter.starts.push_back(byReporter.values.size());

    group.pairs = static_cast<int>(byReporter.values.size());
    group.reporters = static_cast<int>(byReporter.starts.size() - 1);
    group.onlyA = gathered.onlyA;
    group.onlyB = gathered.onlyB;
    if (group.pairs > 0) {
        group.medianDb = MedianDb(byReporter.values);
        group.ci95 = bootstrapInterval(byReporter, options.resamples, options.seed);
    }
}

/// Runs task(i) for every i below count on up to threads threads (0: as many as the machine
/// runs at once, DefaultThreadCount), the calling thread one of them, each taking the next i
/// left. Without a thread to start, the calling thread does it all. The first exception of a
/// task is thrown once every thread has ended.

template <typename Task> void runSpread(std::size_t count, unsigned threads, const Task& task) {
    if (threads == 0)
        threads = DefaultThreadCount();
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&]() {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads && t < count; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // the threads started, and this one, do the rest
            }
        }
        work();
    } // the helpers are joined here
    if (failure)
        std::rethrow_exception(failure);
}

/// The groups a pair or an unpaired spot stands in, besides All.
struct GroupPlaces {
    int sector = -1;
    int band = -1;
    int hour = 0;
};

GroupPlaces groupPlaces(const Place& place, std::int64_t slot) {
    return {SectorOfListedBearing(place.bearingDeg), DistanceBand(place.distanceKm),
            static_cast<int>((slot % MinutesPerDay) / MinutesPerHour)};
}

/// Pairs the spots of A and B, each list already free of duplicates, and sums them up. A B spot
/// pairs with the same reporter's A spot lagMinutes before it.
ComparisonResult pairAndSummarise(std::vector<SlotSpot> a, std::vector<SlotSpot> b,
                                  std::int64_t lagMinutes, SpotIndex& index,
                                  ComparisonResult result, const ComparisonOptions& options) {
    const std::vector<std::string_view> names = index.sortReporters(a, b);
    result.duplicateSpotsA = dropDuplicates(a);
    result.duplicateSpotsB = dropDuplicates(b);

    // Both lists by reporter, then slot: one walk finds the partners.
    struct Found {
        const SlotSpot* a;
        const SlotSpot* b;
    };
    std::vector<Found> found; // pairs, or a spot with nullptr for its missing partner
    found.reserve(a.size() + b.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size()) {
            found.push_back({&a[i++], nullptr});
            continue;
        }
        if (i == a.size()) {
            found.push_back({nullptr, &b[j++]});
            continue;
        }
        const auto keyA = std::make_pair(a[i].reporter, a[i].slot);
        const auto keyB = std::make_pair(b[j].reporter, b[j].slot - lagMinutes);
        if (keyA < keyB)
            found.push_back({&a[i++], nullptr});
        else if (keyB < keyA)
            found.push_back({nullptr, &b[j++]});
        else if (b[j].slot % MinutesPerDay < lagMinutes)
            found.push_back({nullptr, &b[j++]}); // its A slot would be on the day before
        else
            found.push_back({&a[i++], &b[j++]});
    }
    // By slot (the A slot of a pair), then reporter, A before B.
    const auto slotOf = [](const Found& f) { return f.a != nullptr ? f.a->slot : f.b->slot; };
    std::stable_sort(found.begin(), found.end(), [&](const Found& x, const Found& y) {
        const std::int64_t sx = slotOf(x);
        const std::int64_t sy = slotOf(y);
        if (sx != sy)
            return sx < sy;
        const int rx = (x.a != nullptr ? x.a : x.b)->reporter;
        const int ry = (y.a != nullptr ? y.a : y.b)->reporter;
        if (rx != ry)
            return rx < ry;
        return x.a != nullptr && y.a == nullptr;
    });

    GroupGathering all;
    std::array<GroupGathering, CompassSectorCount> sectors;
    std::array<GroupGathering, DistanceBandCount> bands;
    std::array<GroupGathering, HoursPerDay> hours;
    const auto forEachGroup = [&](const GroupPlaces& places, auto&& act) {
        act(all);
        if (places.sector >= 0)
            act(sectors[places.sector]);
        if (places.band >= 0)
            act(bands[places.band]);
        act(hours[places.hour]);
    };

    struct ReporterGathering {
        bool seen = false;
        bool placed = false; ///< its place is that of a pair
        std::vector<std::int32_t> differences;
        ReporterComparison figures;
    };
    std::vector<ReporterGathering> reporters(names.size());
    const auto placeReporter = [&](const SlotSpot& spot, bool ofPair) {
        ReporterGathering& reporter = reporters[spot.reporter];
        if (!reporter.seen || (ofPair && !reporter.placed)) {
            const Place& place = index.place(spot.place);
            reporter.figures.locator = spot.spot->locator;
            reporter.figures.distanceKm = place.distanceKm;
            reporter.figures.bearingDeg = place.bearingDeg;
            reporter.seen = true;
            reporter.placed = ofPair;
        }
    };

    result.pairs.reserve(found.size());
    for (const Found& f : found) {
        if (f.a != nullptr && f.b != nullptr) {
            const Place& place = index.place(f.a->place);
            const ComparedSpot& spotA = *f.a->spot;
            const ComparedSpot& spotB = *f.b->spot;
            SignalPair pair;
            pair.timeStamp = spotA.timeStamp;
            pair.reporter = spotA.reporter;
            pair.locator = spotA.locator;
            pair.distanceKm = place.distanceKm;
            pair.bearingDeg = place.bearingDeg;
            pair.snrADb = spotA.snrDb;
            pair.powerADbm = spotA.powerDbm;
            pair.snrBDb = spotB.snrDb;
            pair.powerBDbm = spotB.powerDbm;
            // In 64 bits: the four are any 32-bit values the lines hold.
            const std::int64_t difference = (std::int64_t{spotB.snrDb} - spotB.powerDbm)
                - (std::int64_t{spotA.snrDb} - spotA.powerDbm);
            pair.differenceDb = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
            const GroupPlaces places = groupPlaces(place, f.a->slot);
            pair.hour = places.hour;
            forEachGroup(places, [&](GroupGathering& group) {
                group.differences.emplace_back(f.a->reporter, pair.differenceDb);
            });
            placeReporter(*f.a, true);
            ReporterGathering& reporter = reporters[f.a->reporter];
            reporter.differences.push_back(pair.differenceDb);
            result.pairs.push_back(std::move(pair));
            continue;
        }
        const bool isA = f.a != nullptr;
        const SlotSpot& entry = isA ? *f.a : *f.b;
        const Place& place = index.place(entry.place);
        const GroupPlaces places = groupPlaces(place, entry.slot);
        UnpairedSpot unpaired;
        unpaired.signal = isA ? Signal::A : Signal::B;
        unpaired.timeStamp = entry.spot->timeStamp;
        unpaired.reporter = entry.spot->reporter;
        unpaired.locator = entry.spot->locator;
        unpaired.distanceKm = place.distanceKm;
        unpaired.bearingDeg = place.bearingDeg;
        unpaired.snrDb = entry.spot->snrDb;
        unpaired.powerDbm = entry.spot->powerDbm;
        unpaired.hour = places.hour;
        forEachGroup(places, [isA](GroupGathering& group) { ++(isA ? group.onlyA : group.onlyB); });
        placeReporter(entry, false);
        ++(isA ? reporters[entry.reporter].figures.onlyA : reporters[entry.reporter].figures.onlyB);
        result.unpaired.push_back(std::move(unpaired));
    }

    // Each group's figures depend on its own pairs alone (its bootstrap starts its own
    // generator): the groups are summed up on several threads, with the same result.
    std::vector<std::pair<GroupGathering*, ComparisonGroup*>> groups;
    const auto addGroup = [&](GroupGathering& gathered, ComparisonGroup& group,
                              ComparisonGroupKind kind, int index) {
        group.kind = kind;
        group.index = index;
        groups.emplace_back(&gathered, &group);
    };
    addGroup(all, result.all, ComparisonGroupKind::All, 0);
    for (int s = 0; s < CompassSectorCount; ++s)
        addGroup(sectors[s], result.sectors[s], ComparisonGroupKind::Sector, s);
    for (int k = 0; k < DistanceBandCount; ++k)
        addGroup(bands[k], result.bands[k], ComparisonGroupKind::Band, k);
    for (int h = 0; h < HoursPerDay; ++h)
        addGroup(hours[h], result.hours[h], ComparisonGroupKind::Hour, h);
    runSpread(groups.size(), options.threads,
              [&](std::size_t g) { summarise(*groups[g].first, options, *groups[g].second); });

    for (std::size_t r = 0; r < reporters.size(); ++r) {
        ReporterGathering& reporter = reporters[r];
        if (!reporter.seen)
            continue; // only spots outside the span
        reporter.figures.reporter = names[r];
        reporter.figures.pairs = static_cast<int>(reporter.differences.size());
        if (!reporter.differences.empty())
            reporter.figures.medianDb = MedianDb(std::move(reporter.differences));
        result.reporters.push_back(std::move(reporter.figures));
    }
    return result;
}

} // namespace

std::optional<ComparedSpot> ReadComparedSpot(std::string_view line) {
    std::optional<SpotLine> read = ReadSpotLine(line);
    if (!read || !read->powerDbm)
        return std::nullopt;
    return ComparedSpot{std::move(read->timeStamp), std::move(read->reporter),
                        std::move(read->locator), read->snrDb, *read->powerDbm};
}

double MedianDb(std::vector<std::int32_t> differencesDb) {
    const std::size_t n = differencesDb.size();
    const auto middle = differencesDb.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(differencesDb.begin(), middle, differencesDb.end());
    const std::int32_t upper = *middle;
    if (n % 2 == 1)
        return upper;
    const std::int32_t lower = *std::max_element(differencesDb.begin(), middle);
    return (static_cast<double>(lower) + static_cast<double>(upper)) / 2.0;
}

std::optional<MedianInterval>
BootstrapMedianInterval(const std::vector<std::vector<std::int32_t>>& differencesByReporter,
                        int resamples, std::uint64_t seed) {
    GroupDifferences group;
    for (const std::vector<std::int32_t>& reporter : differencesByReporter) {
        group.values.insert(group.values.end(), reporter.begin(), reporter.end());
        group.starts.push_back(group.values.size());
    }
    return bootstrapInterval(group, resamples, seed);
}

ComparisonResult CompareSimultaneous(const std::vector<ComparedSpot>& spotsA,
                                     const std::vector<ComparedSpot>& spotsB,
                                     std::string_view locatorA, const ComparisonOptions& options) {
    SpotIndex index(locatorA);
    index.takeDates(spotsA);
    index.takeDates(spotsB);
    index.numberDates();
    ComparisonResult result;
    std::vector<SlotSpot> a = index.slotSpots(spotsA, result.unreadSpotsA);
    std::vector<SlotSpot> b = index.slotSpots(spotsB, result.unreadSpotsB);
    if (options.commonSpanOnly) {
        const std::optional<ListSpan> spanA = spanOf(a);
        const std::optional<ListSpan> spanB = spanOf(b);
        std::int64_t first = 1;
        std::int64_t last = 0; // nothing lies within
        if (spanA && spanB
            && std::max(spanA->first, spanB->first) <= std::min(spanA->last, spanB->last)) {
            const ListSpan& firstOf = spanA->first >= spanB->first ? *spanA : *spanB;
            const ListSpan& lastOf = spanA->last <= spanB->last ? *spanA : *spanB;
            first = firstOf.first;
            last = lastOf.last;
            result.commonSpan = SlotSpan{firstOf.firstSpot->timeStamp, lastOf.lastSpot->timeStamp};
        }
        result.outsideSpanSpotsA = keepWithin(a, first, last);
        result.outsideSpanSpotsB = keepWithin(b, first, last);
    }
    return pairAndSummarise(std::move(a), std::move(b), 0, index, std::move(result), options);
}

ComparisonResult CompareAlternate(const std::vector<ComparedSpot>& spots, std::string_view locator,
                                  AlternateSlots slots, const ComparisonOptions& options) {
    SpotIndex index(locator);
    index.takeDates(spots);
    index.numberDates();
    ComparisonResult result;
    std::vector<SlotSpot> all = index.slotSpots(spots, result.unreadSpotsA);
    // Slots at minutes 0, 4, 8, ... are even multiples of two minutes.
    const std::int64_t remainderOfA = slots == AlternateSlots::AInMinutesZeroFourEight ? 0 : 2;
    std::vector<SlotSpot> a;
    std::vector<SlotSpot> b;
    for (const SlotSpot& entry : all) {
        const std::int64_t remainder = entry.slot % 4;
        if (remainder % 2 == 1)
            ++result.offSlotSpots;
        else if (remainder == remainderOfA)
            a.push_back(entry);
        else
            b.push_back(entry);
    }
    return pairAndSummarise(std::move(a), std::move(b), AlternateLagMinutes, index,
                            std::move(result), options);
}
