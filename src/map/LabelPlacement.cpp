// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/LabelPlacement.h"

#include <array>

namespace {

// Lists the candidate boxes in order of preference: the usual box itself, its mirror across the
// marker horizontally, the two mirrored vertically, then the same four moved outwards by one label
// height.
std::array<PixelBox, 8> placesFor(const LabelToPlace& label) {
    const PixelBox& usual = label.usual;
    // Offsets of the usual box from the marker's point, mirrored through the point.
    const int rightGap = usual.left - label.markerX;
    const int aboveGap = label.markerY - (usual.top + usual.height);
    // With the marker at (100, 100) and a usual box at left 104, top 86, 30 wide and 10 high, both
    // gaps are 4; the mirrored left is 66 and the lower top 104.
    const int mirroredLeft = label.markerX - rightGap - usual.width;
    const int belowTop = label.markerY + aboveGap;
    std::array<PixelBox, 8> places{};
    const int lefts[2] = {usual.left, mirroredLeft};
    const int tops[2] = {usual.top, belowTop};
    std::size_t k = 0;
    for (int step = 0; step < 2; ++step) {
        // The outer places: a label's height further up (above) or down (below).
        const int out = step * usual.height;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const int dy = row == 0 ? -out : out;
                places[k++] = {lefts[column], tops[row] + dy, usual.width, usual.height};
            }
        }
    }
    return places;
}

} // namespace

std::string_view MarkerLabellingValue(MarkerLabelling labelling) {
    switch (labelling) {
    case MarkerLabelling::Callsign:
        return "callsign";
    case MarkerLabelling::None:
        return "none";
    case MarkerLabelling::Number:
        break;
    }
    // Stands after the switch so that a value outside the enumerators also yields a text.
    return "number";
}

std::optional<MarkerLabelling> MarkerLabellingOfValue(std::string_view value) {
    // Searches through MarkerLabellingValue, so both directions share one set of texts; a new
    // enumerator must be added to this list too. The match is exact, including case.
    for (const MarkerLabelling labelling :
         {MarkerLabelling::Number, MarkerLabelling::Callsign, MarkerLabelling::None}) {
        if (MarkerLabellingValue(labelling) == value)
            return labelling;
    }
    return std::nullopt;
}

// Greedy in input order: an earlier label keeps its box and later ones give way, so the order of
// labels is their priority. Results keep the input's indexes, and a label whose eight places all
// overlap taken boxes stays empty and blocks nothing.
std::vector<std::optional<PixelBox>>
PlaceLabelsWithoutOverlap(const std::vector<LabelToPlace>& labels) {
    std::vector<std::optional<PixelBox>> placed(labels.size());
    std::vector<PixelBox> taken;
    taken.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (const PixelBox& place : placesFor(labels[i])) {
            bool free = true;
            for (const PixelBox& other : taken) {
                if (place.overlaps(other)) {
                    free = false;
                    break;
                }
            }
            if (free) {
                placed[i] = place;
                taken.push_back(place);
                break;
            }
        }
    }
    return placed;
}
