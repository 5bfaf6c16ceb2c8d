// SPDX-License-Identifier: GPL-3.0-or-later
// The communication calculator window: start values, focus order and the margin calculation.
#include "AppTestSupport.h"

#include "calculator/u_frmKalk.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the calculator window by reading and setting its child widgets by object name, without a
// main window except in the placement test. The result label holds the reported SNR minus the
// threshold of the chosen mode, and these tests fix when it is worked out: on the button and on a
// change of mode, not when a spin box changes. The spin boxes limit what the setters pass in, and
// closing the window keeps its contents.
class CalculatorTest : public ::testing::Test {
protected:
    template <typename Widget> Widget* child(const char* name) {
        return Child<Widget>(calculator, name);
    }
    QString result() { return child<QLabel>("Label1")->text(); }
    void click() { QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton); }

    TfrmKalk calculator;
};

// Pins the state before any input. A changed caption, range or start value in the window must be
// changed here too; other tests count on SNR -15 and mode 0.
TEST_F(CalculatorTest, StartsHiddenWithItsStartValues) {
    EXPECT_FALSE(calculator.isVisible());
    EXPECT_EQ(calculator.windowTitle(), QStringLiteral("Kommunikasjonskalkulator"));
    EXPECT_EQ(calculator.size(), QSize(357, 295));
    // Equal minimum and maximum mean that the user cannot resize the window.
    EXPECT_EQ(calculator.minimumSize(), calculator.maximumSize());
    EXPECT_EQ(calculator.windowType(), Qt::Tool);

    auto* modes = child<QComboBox>("ComboBox1");
    EXPECT_FALSE(modes->isEditable());
    EXPECT_EQ(modes->currentIndex(), 0);
    const QStringList items = {"WSPR (-27dB)", "JT65 (-24 dB)", "Olivia (-17 dB)", "PSK31 (-7 dB)",
                               "CW (-1 dB)",   "RTTY (+5 dB)",  "SSB (+10 dB)"};
    // Fatal, since the loop below uses the combo box's count to index the expected items.
    ASSERT_EQ(modes->count(), items.size());
    for (int i = 0; i < modes->count(); ++i)
        EXPECT_EQ(modes->itemText(i), items[i]);
    modes->showPopup();
    EXPECT_EQ(modes->view()->sizeHintForRow(0), 20);
    modes->hidePopup();

    auto* snr = child<QSpinBox>("SpinEdit1");
    EXPECT_EQ(snr->value(), -15);
    EXPECT_EQ(snr->minimum(), -27);
    EXPECT_EQ(snr->maximum(), 15);
    auto* power = child<QSpinBox>("SpinEdit3");
    EXPECT_EQ(power->value(), 37);
    EXPECT_EQ(power->minimum(), 0);
    EXPECT_EQ(power->maximum(), 50);
    EXPECT_EQ(child<QLineEdit>("leSpotterCS")->text(), QString());
    EXPECT_EQ(child<QLineEdit>("Locator1")->text(), QString());
    EXPECT_EQ(child<QLabel>("DistanceKM")->text(), QStringLiteral("0 km"));
    EXPECT_EQ(child<QLabel>("DistanceAngle")->text(), QStringLiteral("0 \u00B0"));
    // No calculation at start.
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR:"));

    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label3", "Velg kommunikasjonsmodus"},
                  {"Label15", "Distance:"},
                  {"Label16", "Direction:"},
                  {"Label2", "Rapportert SNR"},
                  {"Label6", "WSPR sendereffekt"},
                  {"leSpotterCSLabel", "Spotter Callsign"},
                  {"Locator1Label", "QRA"}};
    for (const auto& label : labels)
        EXPECT_EQ(child<QLabel>(label.name)->text(), QString::fromUtf8(label.text));
    for (const char* bold : {"Label15", "DistanceKM", "Label16", "DistanceAngle", "Label1"})
        EXPECT_TRUE(child<QLabel>(bold)->font().bold()) << bold;
    EXPECT_EQ(child<QPushButton>("Button3")->text(), QStringLiteral("Beregn SNR"));
}

// Walks Qt's focus chain from the first field and notes the order in which the six named fields
// turn up. Widgets with other names, such as labels or the inner parts of a spin box, also sit in
// the chain and are passed over.
TEST_F(CalculatorTest, FocusOrder) {
    const QStringList expected
        = {"SpinEdit3", "SpinEdit1", "Button3", "ComboBox1", "Locator1", "leSpotterCS"};
    QStringList chain;
    QWidget* widget = child<QWidget>("SpinEdit3");
    // The chain is a ring, so a missing field would keep the walk going round for ever; 100 steps
    // put an end to it and the comparison then fails.
    for (int i = 0; i < 100 && chain.size() < expected.size(); ++i) {
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(chain, expected);
}

// One setting of the two inputs and the label expected from it. The position is the index in the
// mode list. The SNR must lie within -27 to 15, or the spin box would change it before the
// calculation.
struct ModeCase {
    const char* name;
    int position;
    int snrDb;
    const char* result;
};

class CalculatorModeTest : public CalculatorTest,
                           public ::testing::WithParamInterface<ModeCase> { };

// Both inputs are set before the click, so the label checked is the one worked out from the final
// pair.
TEST_P(CalculatorModeTest, MarginIsSnrMinusTheModesThreshold) {
    child<QSpinBox>("SpinEdit1")->setValue(GetParam().snrDb);
    child<QComboBox>("ComboBox1")->setCurrentIndex(GetParam().position);
    click();
    EXPECT_EQ(result(), QString::fromUtf8(GetParam().result));
}

// The first seven rows keep SNR -15 and go through the modes: for JT65 -15 - (-24) = 9, for RTTY
// -15 - 5 = -20. The last two give the extremes that the ranges allow: 15 - (-27) = 42 and -27 -
// 10 = -37.
const ModeCase ModeCases[] = {
    {"Wspr", 0, -15, "Kalkulert SNR: 12dB"},
    {"Jt65", 1, -15, "Kalkulert SNR: 9dB"},
    {"Olivia", 2, -15, "Kalkulert SNR: 2dB"},
    {"Psk31", 3, -15, "Kalkulert SNR: -8dB"},
    {"Cw", 4, -15, "Kalkulert SNR: -14dB"},
    {"Rtty", 5, -15, "Kalkulert SNR: -20dB"},
    {"Ssb", 6, -15, "Kalkulert SNR: -25dB"},
    {"ZeroHasNoSign", 0, -27, "Kalkulert SNR: 0dB"},
    {"HighestMargin", 0, 15, "Kalkulert SNR: 42dB"},
    {"LowestMargin", 6, -27, "Kalkulert SNR: -37dB"},
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, CalculatorModeTest, ::testing::ValuesIn(ModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second result comes without a click: -15 - 10 = -25 for SSB.
TEST_F(CalculatorTest, ModeChangeRecalculatesAtOnce) {
    click();
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 12dB"));
    child<QComboBox>("ComboBox1")->setCurrentIndex(6);
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: -25dB"));
}

// A new SNR leaves the old result standing until the button is pressed: with 0 set the label still
// shows 12, and after the click 0 - (-27) = 27.
TEST_F(CalculatorTest, OnlyTheThreeOccasionsRecalculate) {
    click();
    child<QSpinBox>("SpinEdit1")->setValue(0);
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 12dB"));
    child<QSpinBox>("SpinEdit3")->setValue(5);
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 12dB"));
    click();
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 27dB"));
    // The power takes no part in the result.
    child<QSpinBox>("SpinEdit3")->setValue(50);
    click();
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 27dB"));
}

// The setters take any number and the spin boxes pull it to their nearest limit: 60 becomes 15 for
// the SNR and 50 for the power.
TEST_F(CalculatorTest, SpinBoxesHoldTheirValuesInRange) {
    const struct {
        const char* name;
        int set;
        int snrHeld;
        int powerHeld;
    } cases[] = {{"BelowBoth", -29, -27, 0}, {"AboveBoth", 60, 15, 50}, {"InRange", 3, 3, 3}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        calculator.setSnrDb(testCase.set);
        calculator.setPowerDbm(testCase.set);
        EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), testCase.snrHeld);
        EXPECT_EQ(child<QSpinBox>("SpinEdit3")->value(), testCase.powerHeld);
    }
}

// Closing just hides the window, so the result and the captions are still there when it is shown
// again.
TEST_F(CalculatorTest, ClosingHidesAndKeepsTheValues) {
    calculator.showInFront();
    click();
    calculator.setDistanceCaption(QStringLiteral("1156km"));
    calculator.close();
    EXPECT_FALSE(calculator.isVisible());
    calculator.showInFront();
    EXPECT_TRUE(calculator.isVisible());
    EXPECT_EQ(result(), QStringLiteral("Kalkulert SNR: 12dB"));
    EXPECT_EQ(child<QLabel>("DistanceKM")->text(), QStringLiteral("1156km"));
    // Labels size themselves to their text.
    EXPECT_GE(child<QLabel>("DistanceKM")->width(),
              child<QLabel>("DistanceKM")->fontMetrics().horizontalAdvance("1156km"));
}

TEST(CalculatorPlacementTest, CentredOverTheMainWindowOnFirstShow) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 1269, 719);
    mainWindow.show();
    // The main window is its parent and deletes it when the test ends.
    auto* calculator = new TfrmKalk(&mainWindow);
    calculator->showInFront();
    // Taken after both windows are shown and measured between the centres of their frames. The
    // check adds the horizontal and vertical distance, so 5 and 3 pixels together would just pass.
    const QPoint offset
        = calculator->frameGeometry().center() - mainWindow.frameGeometry().center();
    // Within a few pixels: the frame is known only once the window is decorated.
    EXPECT_LE(offset.manhattanLength(), 8);
}

} // namespace
