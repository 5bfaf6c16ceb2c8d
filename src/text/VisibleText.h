// SPDX-License-Identifier: GPL-3.0-or-later
// Outside texts quoted in messages: a control byte (a NUL in a spot's SNR cell, a line break
// in an address) would cut the message where the C string ends, or break its line, so it is
// written out visibly instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The text with every control byte (0x00..0x1F and 0x7F) written as "\x" and two lower-case
/// hexadecimal digits, so a NUL reads \x00 and a tab \x09. Every other byte is kept as it
/// is, those of UTF-8 characters and the backslash among them.
///
/// @param[in] text the text (bytes).
/// @return the text as a message shows it.
[[nodiscard]] std::string VisibleText(std::string_view text);

/// The text between double quotation marks, written as VisibleText writes it.
///
/// @param[in] text the text (bytes).
/// @return "\"" + VisibleText(text) + "\"".
[[nodiscard]] std::string QuotedText(std::string_view text);

/// The first n UTF-8 characters of a text, for a message that shows no more of it (a byte
/// that does not begin a character counts as one).
///
/// @param[in] text the text (bytes).
/// @param[in] n the number of characters kept.
/// @return the start of the text, never cut inside a character.
[[nodiscard]] std::string_view FirstCharacters(std::string_view text, std::size_t n);
