// SPDX-License-Identifier: GPL-3.0-or-later
// Where the markers' labels go when they must not overlap: each label in its usual place, up
// and to the right of its marker, unless that box overlaps a label placed before it; then the
// first free place among a few around the marker; none when all are taken. Labels are placed
// in list order, so an earlier line keeps its usual place.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

/// What the markers' labels show.
enum class MarkerLabelling { Number, Callsign, None };

/// The setting value of a labelling: "number", "callsign", "none".
[[nodiscard]] std::string_view MarkerLabellingValue(MarkerLabelling labelling);
/// The labelling a setting value names; nothing for any other text.
[[nodiscard]] std::optional<MarkerLabelling> MarkerLabellingOfValue(std::string_view value);

/// A box on the map (pixels): left and top inclusive, width and height > 0.
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool overlaps(const PixelBox& other) const {
        return left < other.left + other.width && other.left < left + width
            && top < other.top + other.height && other.top < top + height;
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// One label to place: its marker's point and its box in the usual place.
struct LabelToPlace {
    int markerX = 0;
    int markerY = 0;
    PixelBox usual;
};

/// The places of the labels, in their order; nothing for a label left out.
///
/// The places tried, in this order: the usual box; the box mirrored to the left of the
/// marker; both mirrored below the marker's point; then the same four a label's height further
/// up (those above) or down (those below).
/// A place overlaps when it shares a pixel with a label placed before it.
[[nodiscard]] std::vector<std::optional<PixelBox>>
PlaceLabelsWithoutOverlap(const std::vector<LabelToPlace>& labels);
