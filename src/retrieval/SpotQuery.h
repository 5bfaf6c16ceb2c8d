// SPDX-License-Identifier: GPL-3.0-or-later
// The address of the spot database's HTML query page, built from the main window's inputs.
#pragma once

#include <array>
#include <string>
#include <string_view>

/// The base address used when the user has set none: scheme and host, no "/" at the end.
inline constexpr std::string_view DefaultServerBaseAddress = "https://www.wsprnet.org";

/// Item texts of the band list, by position.
inline constexpr std::array<std::string_view, 15> BandItems
    = {"All", "LF",  "MF",  "160m", "80m", "60m", "40m", "30m",
       "20m", "17m", "15m", "12m",  "10m", "6m",  "4m"};
/// Item texts of the limit list, by position.
inline constexpr std::array<std::string_view, 8> LimitItems
    = {"25", "50", "75", "100", "150", "200", "250", "500"};
/// Positions selected at start.
inline constexpr int DefaultBandPosition = 4; // "80m"
inline constexpr int DefaultLimitPosition = 3; // "100"

/// The band value of the query for a band list position; empty text for any position
/// outside the list, -1 (no item selected) included.
[[nodiscard]] std::string BandValue(int position);

/// The limit value of the query for a limit list position; empty text outside the list.
[[nodiscard]] std::string LimitValue(int position);

/// Prepares a server base address typed by the user or stored in the settings, for the
/// window and the command line alike: every "/" at its end is dropped (never the "//" after
/// the scheme), so that the paths appended to it do not double the "/".
///
/// @param[in] baseAddress the base address as given: scheme and host, optionally a port and
///   a path.
/// @param[out] prepared the base to append paths to; empty after a failure.
/// @param[out] errorText set to empty text first; the failure's message when the result is
///   false.
/// @return false for an address that is empty (or only "/") with "Invalid address: the server
///   address is empty", and for one holding a query ("?") or a fragment ("#"), which a path
///   appended to it would not follow, with "Invalid address: ..." saying which. Every other
///   check of the address is the fetch's.
[[nodiscard]] bool PrepareServerBaseAddress(std::string_view baseAddress, std::string& prepared,
                                            std::string& errorText);

/// Percent-encodes a text as a query value: letters, digits, "-", ".", "_" and "~" stay;
/// every other byte becomes "%XX" (upper-case hex).
[[nodiscard]] std::string PercentEncode(std::string_view text);

/// Percent-encodes the sender callsign as a query value. Letters, digits, "-", ".", "_",
/// "~" and "/" stay; every other byte becomes "%XX" (upper-case hex).
[[nodiscard]] std::string EncodeSender(std::string_view sender);

/// Percent-encodes the reporter callsign as a query value. As the sender, but "/" too
/// becomes "%2F".
[[nodiscard]] std::string EncodeReporter(std::string_view reporter);

/// The full query address:
/// base + "/olddb?mode=html&band=" + band + "&limit=" + limit + "&findcall=" + sender +
/// "&findreporter=" + reporter + "&sort=date".
///
/// @param[in] baseAddress scheme and host of the server, no "/" at its end.
/// @param[in] bandPosition selected position of the band list (-1 for none).
/// @param[in] limitPosition selected position of the limit list (-1 for none).
/// @param[in] sender the sender callsign as typed.
/// @param[in] reporter the reporter callsign as typed.
[[nodiscard]] std::string BuildQueryAddress(std::string_view baseAddress, int bandPosition,
                                            int limitPosition, std::string_view sender,
                                            std::string_view reporter);
