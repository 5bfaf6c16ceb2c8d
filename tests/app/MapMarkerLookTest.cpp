// SPDX-License-Identifier: GPL-3.0-or-later
// How the markers look besides the plain red numbered ring: the colour choices and their
// legend, new and chosen markers, callsign labels and labels kept apart; and pointing at
// markers: the tooltip and the click that chooses a line.
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "app/MapCanvas.h"
#include "calculator/u_frmKalk.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

const QRgb White = qRgb(255, 255, 255);

QRgb colourOf(const MarkerColour& c) {
    return qRgb(c.red, c.green, c.blue);
}

// The four pixels of a ring's pen, 4 pixels out from its point.
bool ringHasColour(const QImage& map, QPoint p, QRgb colour) {
    for (const QPoint d : {QPoint(0, -4), QPoint(-4, 0), QPoint(4, 0), QPoint(0, 4)}) {
        if (map.pixel(p + d) != colour)
            return false;
    }
    return true;
}

// Whether any pixel of a box differs from white.
bool inked(const QImage& map, const QRect& box) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (map.pixel(x, y) != White)
                return true;
        }
    }
    return false;
}

// The upper right corner, where the legend goes.
const QRect LegendCorner(600, 6, 99, 30);

class MapMarkerLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A white picture, so that every inked pixel is the markers'.
        QImage white(MapPictureSizePx, MapPictureSizePx, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(QStringLiteral("AzimuthalMap3000km705x705.bmp"), "BMP"));
        window.setCalculator(calculator);
        window.FormActivate();
    }

    LineListView* list(const char* name = "SynEdit3") {
        return window.findChild<LineListView*>(name);
    }
    MapCanvas* canvas() { return window.findChild<MapCanvas*>("PaintBox1"); }
    QImage redrawn() {
        window.Update();
        return window.mapBitmap();
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    TfrmKalk* calculator = new TfrmKalk(&window);
};

// Three spots due north: 1000 km (SNR -3), 2000 km (SNR -29) and 0 km (SNR 5).
const std::vector<std::string> Lines
    = {"2022-05-10 12:00;QX1AAA;IO91WM;-3;37;1000;0",
       "2022-05-10 12:30;QX2BBB;IO91WM;-29;37;2000;0", "2022-05-10 13:00;QX3CCC;JO59JW;5;37;0;0"};
const QPoint At1000(352, 234), At2000(352, 116), AtCentre(352, 352);

} // namespace

TEST_F(MapMarkerLookTest, RedIsThePlainMarkerWithoutALegend) {
    list()->setLines(Lines);
    const QImage plain = redrawn();
    EXPECT_TRUE(ringHasColour(plain, At1000, qRgb(255, 0, 0)));
    EXPECT_FALSE(inked(plain, LegendCorner));
    // Choosing another colour and back to red draws the same pixels as before.
    window.setMarkerOptions({MarkerColouring::Age, MarkerLabelling::Number, false});
    EXPECT_NE(redrawn(), plain);
    window.setMarkerOptions({});
    EXPECT_EQ(redrawn(), plain);
}

TEST_F(MapMarkerLookTest, EachColourChoiceColoursTheRingsAndShowsALegend) {
    list()->setLines(Lines);
    // The spot rows the lines came from: 40 m, 20 m and one no band holds.
    list("SynEdit2")
        ->setLines({"t;S;7.040100;1;0;G;+37;5.012;R;L;1;1;;1",
                    "t;S;14.097100;1;0;G;+37;5.012;R;L;1;1;;1",
                    "t;S;12.000000;1;0;G;+37;5.012;R;L;1;1;;1"});
    // The calculator's first mode, WSPR, has the threshold -27 dB.
    const int threshold = calculator->thresholdDb();
    ASSERT_EQ(threshold, -27);
    struct Case {
        const char* name;
        MarkerColouring colouring;
        QRgb at1000, at2000, atCentre;
    };
    const Case cases[] = {
        {"snrMargin", MarkerColouring::SnrMargin, colourOf(SnrMarginColour(-3 - threshold)),
         colourOf(SnrMarginColour(-29 - threshold)), colourOf(SnrMarginColour(5 - threshold))},
        {"band", MarkerColouring::Band, colourOf(BandColour(6)), colourOf(BandColour(8)),
         colourOf(BandColour(0))},
        {"age", MarkerColouring::Age, colourOf(AgeColour(1.0)), colourOf(AgeColour(0.5)),
         colourOf(AgeColour(0.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.setMarkerOptions({c.colouring, MarkerLabelling::Number, false});
        const QImage map = redrawn();
        EXPECT_TRUE(ringHasColour(map, At1000, c.at1000));
        EXPECT_TRUE(ringHasColour(map, At2000, c.at2000));
        EXPECT_TRUE(ringHasColour(map, AtCentre, c.atCentre));
        EXPECT_TRUE(inked(map, LegendCorner));
    }
}

TEST_F(MapMarkerLookTest, SnrMarginFollowsTheCalculatorsMode) {
    list()->setLines(Lines);
    window.setMarkerOptions({MarkerColouring::SnrMargin, MarkerLabelling::Number, false});
    const QImage wspr = redrawn();
    auto* mode = calculator->findChild<QComboBox*>("ComboBox1");
    ASSERT_NE(mode, nullptr);
    mode->setCurrentIndex(6); // SSB, 10 dB
    const QImage ssb = redrawn();
    EXPECT_TRUE(ringHasColour(ssb, At1000, colourOf(SnrMarginColour(-3 - 10))));
    EXPECT_NE(wspr, ssb);
}

TEST_F(MapMarkerLookTest, NewMarkersAreFilledAndTheChosenOneHighlighted) {
    list()->setLines(Lines);
    canvas()->setNewLines({true, false, false});
    QImage map = redrawn();
    EXPECT_EQ(map.pixel(At1000), qRgb(255, 0, 0)); // filled in the ring's colour
    EXPECT_EQ(map.pixel(At2000), White);
    canvas()->setNewLines({});
    canvas()->setChosenLine(1);
    map = redrawn();
    // A black ring 9 pixels out round the chosen marker only.
    EXPECT_EQ(map.pixel(At2000 + QPoint(9, 0)), qRgb(0, 0, 0));
    EXPECT_EQ(map.pixel(At1000 + QPoint(-9, 0)), White);
}

TEST_F(MapMarkerLookTest, LabelsByCallsignOrNone) {
    list()->setLines({"t;QX1AAA;IO91WM;-3;37;1000;90"});
    const QRect labelRoom(At1000.x() + 118 + 8, 352 - 18, 80, 14); // east of the centre
    window.setMarkerOptions({MarkerColouring::Red, MarkerLabelling::None, false});
    const QImage none = redrawn();
    EXPECT_FALSE(inked(none, labelRoom));
    window.setMarkerOptions({MarkerColouring::Red, MarkerLabelling::Callsign, false});
    const QImage callsign = redrawn();
    EXPECT_TRUE(inked(callsign, labelRoom));
    window.setMarkerOptions({});
    const QImage number = redrawn();
    // A number is narrower than a callsign: ink reaches less far right.
    const QRect beyondNumber(labelRoom.left() + 20, labelRoom.top(), 40, labelRoom.height());
    EXPECT_TRUE(inked(callsign, beyondNumber));
    EXPECT_FALSE(inked(number, beyondNumber));
}

TEST_F(MapMarkerLookTest, LabelsKeptApartOnACrowdedMap) {
    // Twelve spots on one place: without the rule the labels pile up in one box; with it
    // they stand in the free places around the marker, and the rest are left out.
    list()->setLines(std::vector<std::string>(12, "t;QX1AAA;IO91WM;-3;37;1000;0"));
    const QRect leftOfMarker(At1000.x() - 30, At1000.y() - 18, 20, 14);
    const QRect belowMarker(At1000.x() + 8, At1000.y() + 5, 20, 14);
    const QImage piled = redrawn();
    EXPECT_FALSE(inked(piled, leftOfMarker));
    EXPECT_FALSE(inked(piled, belowMarker));
    window.setMarkerOptions({MarkerColouring::Red, MarkerLabelling::Number, true});
    const QImage apart = redrawn();
    EXPECT_TRUE(inked(apart, leftOfMarker));
    EXPECT_TRUE(inked(apart, belowMarker));
}

TEST_F(MapMarkerLookTest, TooltipNamesTheLineUnderThePointer) {
    list()->setLines(Lines);
    redrawn();
    EXPECT_EQ(canvas()->lineAt(At1000), 0);
    EXPECT_EQ(canvas()->lineAt(At2000 + QPoint(3, 3)), 1);
    EXPECT_EQ(canvas()->lineAt(QPoint(10, 10)), std::nullopt);
    const QString tip = MapCanvas::markerToolTip(Lines[1]);
    for (const char* part :
         {"2022-05-10 12:30", "QX2BBB", "IO91WM", "-29 dB", "37 dBm", "2000 km", "0°"})
        EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part << " in " << tip.toStdString();
}

TEST_F(MapMarkerLookTest, ClickOnAMarkerChoosesItsLineAndHandsItOver) {
    list()->setLines(Lines);
    redrawn();
    window.markerClicked(*canvas()->lineAt(At2000));
    EXPECT_EQ(list()->textCursor().blockNumber(), 1);
    EXPECT_EQ(canvas()->chosenLine(), 1);
    // SNR -29 dB, held at the spin box's -27, against WSPR's -27.
    EXPECT_EQ(Child<QLabel>(*calculator, "Label1")->text(), QStringLiteral("Kalkulert SNR: 0dB"));
    EXPECT_EQ(Child<QLineEdit>(*calculator, "Locator1")->text(), QStringLiteral("IO91WM"));
    EXPECT_TRUE(calculator->isVisible());
}

TEST_F(MapMarkerLookTest, MenusOfferTheChoicesWithTheCurrentOneChecked) {
    window.setMarkerOptions({MarkerColouring::Band, MarkerLabelling::Callsign, true});
    const std::unique_ptr<QMenu> menu = window.createMapMenu();
    const auto checked = [&menu](const char* name) {
        const QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action && action->isChecked();
    };
    EXPECT_TRUE(checked("colour:band"));
    EXPECT_FALSE(checked("colour:red"));
    EXPECT_TRUE(checked("labels:callsign"));
    EXPECT_TRUE(checked("avoidOverlap"));
    QAction* age = menu->findChild<QAction*>(QStringLiteral("colour:age"));
    ASSERT_NE(age, nullptr);
    std::optional<MapMarkerOptions> stored;
    QObject::connect(&window, &TfrmMain::markerOptionsChosen,
                     [&stored](const MapMarkerOptions& options) { stored = options; });
    window.mapMenuChosen(age);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->colouring, MarkerColouring::Age);
    EXPECT_EQ(window.markerOptions().colouring, MarkerColouring::Age);
}
