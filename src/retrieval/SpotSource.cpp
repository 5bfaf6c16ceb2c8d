// SPDX-License-Identifier: GPL-3.0-or-later
#include "retrieval/SpotSource.h"

#include "retrieval/SpotQuery.h"
#include "retrieval/WsprLiveQuery.h"

#include <string>

// Turns a limit list position into the number of spots a fetch asks for, by the rules of the
// chosen source. For wspr.live a WsprLiveQueryError becomes an empty result instead of reaching
// the caller.
std::optional<std::size_t> AskedSpotCount(SpotSource source, int limitPosition) {
    if (source == SpotSource::WsprLive) {
        try {
            return static_cast<std::size_t>(WsprLiveLimit(limitPosition));
        } catch (const WsprLiveQueryError&) {
            return std::nullopt; // such a question is not asked
        }
    }
    const std::string limit = LimitValue(limitPosition);
    // std::stoul throws on empty text, so a position outside the list must leave here.
    if (limit.empty())
        return std::nullopt;
    return static_cast<std::size_t>(std::stoul(limit));
}
