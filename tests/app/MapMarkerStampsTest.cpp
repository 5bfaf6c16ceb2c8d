// SPDX-License-Identifier: GPL-3.0-or-later
// The markers copied from stamps against the same markers drawn with QPainter, on the shipped
// map picture: every place near the map's edges, a lattice over the rest, markers that
// overlap in the order they are drawn, and markers partly or wholly off the map.
#include "app/MapMarkerStamps.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr double InchesPerMeter = 39.37007874015748;

// How far a marker reaches from its point, with room to spare: its ring some 6 pixels, its
// label 8 to some 50 pixels right of it and 18 above it.
constexpr int ReachLeft = 12;
constexpr int ReachRight = 80;
constexpr int ReachUp = 40;
constexpr int ReachDown = 12;

QImage ShippedMap(int dotsPerInch) {
    QImageReader reader(QStringLiteral(VINDROSK_SHIPPED_MAP_PICTURE), "bmp");
    QImage map = reader.read().convertToFormat(QImage::Format_RGB32);
    map.setDotsPerMeterX(qRound(dotsPerInch * InchesPerMeter));
    map.setDotsPerMeterY(qRound(dotsPerInch * InchesPerMeter));
    return map;
}

// The first pixel where two pictures differ, or success.
::testing::AssertionResult SamePixels(const QImage& direct, const QImage& stamped, QRect area) {
    area &= direct.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(stamped.constScanLine(y));
        if (std::equal(a + area.left(), a + area.right() + 1, b + area.left()))
            continue;
        for (int x = area.left(); x <= area.right(); ++x)
            if (a[x] != b[x])
                return ::testing::AssertionFailure()
                    << "differs at " << x << "," << y << ": " << std::hex << direct.pixel(x, y)
                    << " drawn, " << stamped.pixel(x, y) << " stamped";
    }
    return ::testing::AssertionSuccess();
}

void CopyArea(const QImage& from, QImage& to, QRect area) {
    area &= from.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(y)) + area.left(),
                    area.width(), reinterpret_cast<QRgb*>(to.scanLine(y)) + area.left());
}

struct Resolution {
    const char* name;
    int dotsPerInch; // 0: that of a widget on this screen, as the window uses
};

class MapMarkerStampsTest : public ::testing::TestWithParam<Resolution> {
protected:
    void SetUp() override {
        int dotsPerInch = GetParam().dotsPerInch;
        if (dotsPerInch == 0)
            dotsPerInch = QWidget().logicalDpiX();
        original = ShippedMap(dotsPerInch);
        ASSERT_FALSE(original.isNull());
    }

    QImage original;
};

TEST_P(MapMarkerStampsTest, EveryLabelOfAFullListIsCopied) {
    MapMarkerStamps stamps;
    for (std::int32_t number = 1; number <= 500; ++number)
        ASSERT_TRUE(stamps.copiesMarker(original, number)) << number;
}

TEST_P(MapMarkerStampsTest, EveryPlaceNearTheEdgesAndALatticeInside) {
    QImage direct = original.copy();
    QImage stamped = original.copy();
    MapMarkerStamps stamps;
    const int width = original.width();
    const int height = original.height();
    const auto nearEdge
        = [](int at, int size, int before, int after) { return at < after || at >= size - before; };
    std::int32_t number = 0;
    int places = 0;
    for (int y = -ReachDown - 2; y < height + ReachUp + 2; ++y) {
        const bool rowNearEdge = nearEdge(y, height, ReachDown, ReachUp);
        for (int x = -ReachRight - 2; x < width + ReachLeft + 2; ++x) {
            const bool columnNearEdge = nearEdge(x, width, ReachLeft, ReachRight);
            if (!rowNearEdge && !columnNearEdge && (x % 7 != 0 || y % 5 != 0))
                continue;
            number = number % 500 + 1; // every label of a full list in turn
            DrawMapMarkerDirect(direct, x, y, number);
            stamps.draw(stamped, x, y, number);
            const QRect around(x - ReachLeft, y - ReachUp, ReachLeft + ReachRight + 1,
                               ReachUp + ReachDown + 1);
            ASSERT_TRUE(SamePixels(direct, stamped, around))
                << "marker " << number << " at " << x << "," << y;
            CopyArea(original, direct, around);
            CopyArea(original, stamped, around);
            ++places;
        }
    }
    EXPECT_GT(places, 100000);
    EXPECT_TRUE(SamePixels(direct, stamped, original.rect()));
}

TEST_P(MapMarkerStampsTest, OverlappingMarkersInTheirOrderOnAndOffTheMap) {
    QImage direct = original.copy();
    QImage stamped = original.copy();
    MapMarkerStamps stamps;
    std::mt19937 random(15);
    // Crowds around the centre and around each corner, so that rings and labels cover
    // each other and some reach off the map; then a few far outside it.
    const std::vector<QPoint> crowds = {original.rect().center(),
                                        {0, 0},
                                        {original.width(), 0},
                                        {0, original.height()},
                                        {original.width(), original.height()}};
    std::uniform_int_distribution<int> spread(-30, 30);
    std::int32_t number = 0;
    for (int round = 0; round < 4; ++round)
        for (const QPoint& crowd : crowds)
            for (int i = 0; i < 25; ++i) {
                ++number;
                const int x = crowd.x() + spread(random);
                const int y = crowd.y() + spread(random);
                DrawMapMarkerDirect(direct, x, y, number);
                stamps.draw(stamped, x, y, number);
            }
    // Far off the map, and numbers whose labels are drawn directly.
    for (const QPoint far : {QPoint(-100000, 5), QPoint(100000, 100000), QPoint(5, -99999),
                             QPoint(3, 4), QPoint(690, 700)}) {
        number += 1000;
        DrawMapMarkerDirect(direct, far.x(), far.y(), number);
        stamps.draw(stamped, far.x(), far.y(), number);
    }
    EXPECT_TRUE(SamePixels(direct, stamped, original.rect()));
    EXPECT_NE(direct, original);
}

const Resolution Resolutions[] = {
    {"ThisScreen", 0},
    {"OneHundredTwentyDpi", 120},
    {"OneHundredFortyFourDpi", 144},
};

INSTANTIATE_TEST_SUITE_P(Resolutions, MapMarkerStampsTest, ::testing::ValuesIn(Resolutions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
