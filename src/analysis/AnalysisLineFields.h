// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the fields back out of an analysis line, as the map redraw and the hand-over to the
// calculator cut it. The list is editable by the user, so a line may have any shape; these
// cuts never fail, and the integer conversions that follow them report bad fields.
#pragma once

#include <string>
#include <string_view>

/// The texts the map redraw converts: the distance and bearing of a marker.
struct MapLineFields {
    std::string distanceText; ///< the sixth field; empty when fewer than six ";" are found
    std::string bearingText; ///< everything after the sixth ";" (any further ";" included)
};

/// Cuts a line as the map redraw does: five times drop everything up to and including the
/// first ";" (nothing when there is none); the distance text is what stands before the next
/// ";" (empty when there is none), which is dropped with its ";"; the bearing text is the rest.
[[nodiscard]] MapLineFields MapFieldsOfLine(std::string_view line);

/// The fields the hand-over copies into the calculator.
struct HandOverFields {
    std::string callsign; ///< field 2
    std::string locator; ///< field 3
    std::string snrText; ///< field 4, still to be converted
    std::string powerText; ///< field 5, still to be converted
    std::string distanceText; ///< field 6
    std::string bearingText; ///< everything after the sixth ";"
};

/// Cuts a line as the hand-over does: the time stamp is dropped with its ";", then one blank
/// or ";" right after it is skipped; fields 2 to 6 each end at the next ";" (empty when there
/// is none) and the bearing is the rest of the line.
///
/// @param[in] line the analysis line.
/// @param[out] fields the cut fields, set only when the result is true.
/// @return false when nothing is left after the time stamp (an empty line, a line that ends
///   right after its first ";"): there is nothing to hand over.
[[nodiscard]] bool HandOverFieldsOfLine(std::string_view line, HandOverFields& fields);
