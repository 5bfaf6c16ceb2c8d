// SPDX-License-Identifier: GPL-3.0-or-later
// Where "Hent logg" and vindrosk-cli take the spots from: the spot database's HTML query page
// (the latest spots of a callsign) or the wspr.live ClickHouse database (the spots of any
// date). The settings and the command lines name a source by its word.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

enum class SpotSource {
    WsprNet, ///< the spot database's query page, the default
    WsprLive ///< the wspr.live ClickHouse database
};

/// The source used when the user has chosen none.
inline constexpr SpotSource DefaultSpotSource = SpotSource::WsprNet;

/// The base address of wspr.live used when the user has set none.
inline constexpr std::string_view DefaultWsprLiveBaseAddress = "https://db1.wspr.live";

/// The word of a source in the settings and on the command lines: "wsprnet" or "wsprlive".
[[nodiscard]] constexpr std::string_view SpotSourceWord(SpotSource source) {
    return source == SpotSource::WsprLive ? "wsprlive" : "wsprnet";
}

/// The source a word names (exactly as SpotSourceWord writes it); nothing for any other text.
[[nodiscard]] constexpr std::optional<SpotSource> SpotSourceOfWord(std::string_view word) {
    if (word == SpotSourceWord(SpotSource::WsprNet))
        return SpotSource::WsprNet;
    if (word == SpotSourceWord(SpotSource::WsprLive))
        return SpotSource::WsprLive;
    return std::nullopt;
}

/// How many spots a fetch from the source asks for at a limit list position ("Log linjer",
/// --lines); nothing when it sets no limit or the position names none (-1: no item selected),
/// where no answer can be known to be cut at the limit.
[[nodiscard]] std::optional<std::size_t> AskedSpotCount(SpotSource source, int limitPosition);
