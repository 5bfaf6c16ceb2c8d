// SPDX-License-Identifier: GPL-3.0-or-later
// The labels' places when they must not overlap, on a crowded fixture.
#include "map/LabelPlacement.h"

#include <gtest/gtest.h>

namespace {

// A label as the map draws it: its box 8 px right of the marker and 18 px above it.
LabelToPlace labelAt(int x, int y, int width = 14, int height = 14) {
    return {x, y, {x + 8, y - 18, width, height}};
}

} // namespace

TEST(LabelPlacement, LabelsThatDoNotOverlapStayInTheirUsualPlace) {
    const std::vector<LabelToPlace> labels
        = {labelAt(100, 100), labelAt(200, 100), labelAt(100, 200)};
    const auto placed = PlaceLabelsWithoutOverlap(labels);
    ASSERT_EQ(placed.size(), 3u);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(placed[i], labels[i].usual) << i;
}

TEST(LabelPlacement, OverlappingLabelMovesToTheFirstFreePlace) {
    // The second marker 4 px right of the first: its usual label overlaps the first's.
    const auto placed = PlaceLabelsWithoutOverlap({labelAt(100, 100), labelAt(104, 100)});
    ASSERT_TRUE(placed[0] && placed[1]);
    EXPECT_EQ(*placed[0], (PixelBox{108, 82, 14, 14}));
    // Mirrored to the left of its marker: 8 px left of 104, ending there.
    EXPECT_EQ(*placed[1], (PixelBox{104 - 8 - 14, 82, 14, 14}));
}

TEST(LabelPlacement, CrowdedMarkersNeverOverlapAndSomeAreLeftOut) {
    // Forty markers on one spot: eight places around it, the rest left out.
    std::vector<LabelToPlace> labels(40, labelAt(300, 300, 22, 14));
    const auto placed = PlaceLabelsWithoutOverlap(labels);
    int shown = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i])
            continue;
        ++shown;
        for (std::size_t j = 0; j < i; ++j) {
            if (placed[j]) {
                EXPECT_FALSE(placed[i]->overlaps(*placed[j])) << i << " " << j;
            }
        }
    }
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(placed[0], labels[0].usual); // the first keeps its usual place
    EXPECT_FALSE(placed[39]);
}

TEST(LabelPlacement, BoxesTouchingAtAnEdgeDoNotOverlap) {
    const PixelBox a{0, 0, 10, 10};
    EXPECT_FALSE(a.overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(a.overlaps({0, 10, 5, 5}));
    EXPECT_TRUE(a.overlaps({9, 9, 5, 5}));
}

TEST(LabelPlacement, LabellingSettingValuesRoundTrip) {
    for (const MarkerLabelling labelling :
         {MarkerLabelling::Number, MarkerLabelling::Callsign, MarkerLabelling::None}) {
        EXPECT_EQ(MarkerLabellingOfValue(MarkerLabellingValue(labelling)), labelling);
    }
    EXPECT_EQ(MarkerLabellingOfValue("Number"), std::nullopt);
}
