// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over of one line of the analysis list to the calculator.
#include "AppTestSupport.h"

#include "app/LineListView.h"
#include "calculator/u_frmKalk.h"

#include "text/ConversionError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>

namespace {

// Hands lines of the analysis list to the calculator and compares a snapshot of all its fields
// with the expected one. The fixture ties a calculator to a main window, puts the text cursor on a
// line and calls the double-click handler; one test sends a real double click instead. The cases
// show that the line is taken apart from left to right, each field being stored as it is read,
// with the calculation and the showing of the window at the end. A number that does not convert
// stops the hand-over half way, and the fields after it keep their old values.
struct CalculatorState {
    QString callsign;
    QString locator;
    int snrDb = 0;
    int powerDbm = 0;
    QString distance;
    QString direction;
    QString result;
    bool visible = false;
    // Compares every member, so one EXPECT_EQ covers the whole calculator. A new member must also
    // be filled in state() and written by PrintTo.
    friend bool operator==(const CalculatorState&, const CalculatorState&) = default;
};

// GoogleTest finds this by its name and the argument's namespace, and uses it to print both
// snapshots when they differ.
void PrintTo(const CalculatorState& s, std::ostream* out) {
    *out << "{" << s.callsign.toStdString() << ", " << s.locator.toStdString() << ", " << s.snrDb
         << ", " << s.powerDbm << ", " << s.distance.toStdString() << ", "
         << s.direction.toStdString() << ", " << s.result.toStdString() << ", " << s.visible << "}";
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapPicture();
        calculator = new TfrmKalk(&window);
        window.setCalculator(calculator);
    }

    // Puts the text cursor on line i of the analysis list and hands it over.
    void handOver(const std::vector<std::string>& lines, int i = 0) {
        auto* list = window.findChild<LineListView*>("SynEdit3");
        // The lines must be in place before the cursor is made, since the block is looked up by
        // its number, counted from 0.
        list->setLines(lines);
        QTextCursor cursor(list->document()->findBlockByNumber(i));
        // At the end of the line, so the hand-over has to take the whole line and not just the
        // text after the cursor.
        cursor.movePosition(QTextCursor::EndOfBlock);
        list->setTextCursor(cursor);
        // Called directly and not through a mouse event, so a ConversionError reaches the test and
        // can be caught there.
        window.SynEdit2DblClick();
    }

    void selectMode(int position) {
        calculator->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(position);
    }

    // Values stand in the order of the struct's members; aggregate initialisation matches them by
    // position, and a swap of two strings would still compile.
    CalculatorState state() {
        return {calculator->findChild<QLineEdit*>("leSpotterCS")->text(),
                calculator->findChild<QLineEdit*>("Locator1")->text(),
                calculator->findChild<QSpinBox*>("SpinEdit1")->value(),
                calculator->findChild<QSpinBox*>("SpinEdit3")->value(),
                calculator->findChild<QLabel*>("DistanceKM")->text(),
                calculator->findChild<QLabel*>("DistanceAngle")->text(),
                calculator->findChild<QLabel*>("Label1")->text(),
                calculator->isVisible()};
    }

    TemporaryWorkingDirectory workingDirectory;
    BoxRecorder boxes;
    TfrmMain window;
    // Set in SetUp with the window as parent; the fixture does not delete it.
    TfrmKalk* calculator = nullptr;
};

// Time, callsign, locator, SNR, power, distance and direction, separated by semicolons.
const std::string WorkedExample = "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221";
// The calculator's start values, still hidden and without a result. It must stay above the case
// table, which copies it while the file's constants are initialised from top to bottom.
const CalculatorState Untouched = {"", "", -15, 37, "0 km", "0 \u00B0", "Kalkulert SNR:", false};

// The example stands on the second line with a different one above it, so handing over the first
// line by mistake would show. The results follow from SNR -21: -21 + 27 = 6 for WSPR, -21 - 10 =
// -31 for SSB.
TEST_F(HandOverTest, WorkedExampleWithEachMode) {
    const char* const results[]
        = {"Kalkulert SNR: 6dB",   "Kalkulert SNR: 3dB",   "Kalkulert SNR: -4dB",
           "Kalkulert SNR: -14dB", "Kalkulert SNR: -20dB", "Kalkulert SNR: -26dB",
           "Kalkulert SNR: -31dB"};
    for (int mode = 0; mode < 7; ++mode) {
        SCOPED_TRACE(mode);
        // Chosen before the hand-over, which must recalculate with this mode by itself and leave
        // the choice alone.
        selectMode(mode);
        handOver({"other;A;B;1;2;3;4", WorkedExample}, 1);
        EXPECT_EQ(state(),
                  (CalculatorState{"QX7RPT", "IO91WM", -21, 37, "1156km", "221 \u00B0",
                                   results[mode], true}));
        EXPECT_EQ(calculator->findChild<QComboBox*>("ComboBox1")->currentIndex(), mode);
    }
}

struct HandOverCase {
    const char* name;
    std::string line;
    CalculatorState expected;
};

class HandOverLineTest : public HandOverTest,
                         public ::testing::WithParamInterface<HandOverCase> { };

// The calculator is fresh for each case, so an expected start value means that the hand-over did
// not touch that field.
TEST_P(HandOverLineTest, FieldsLandInTheCalculator) {
    handOver({GetParam().line});
    EXPECT_EQ(state(), GetParam().expected);
}

// One blank or semicolon after the time stamp's semicolon is skipped, a second blank stays in the
// callsign. A field counts when a semicolon follows it, and the direction takes all that is left:
// with six fields the distance is empty and 1156 becomes the direction. "$10" is read as
// hexadecimal 16. The result uses the SNR as held by the spin box: -29 becomes -27, giving 0 and
// not -2.
const HandOverCase HandOverCases[] = {
    {"BlankAfterTimeStampSkipped",
     "2022-05-10 12:22; QX7RPT;IO91WM;-21;37;1156;221",
     {"QX7RPT", "IO91WM", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", true}},
    {"SemicolonAfterTimeStampSkipped",
     "2022-05-10 12:22;;QX7RPT;IO91WM;-21;37;1156;221",
     {"QX7RPT", "IO91WM", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", true}},
    {"OnlyOneBlankSkipped",
     "2022-05-10 12:22;  QX7RPT;IO91WM;-21;37;1156;221",
     {" QX7RPT", "IO91WM", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", true}},
    {"SnrHeldAtItsMinimum",
     "t;QX7RPT;IO91WM;-29;37;1156;221",
     {"QX7RPT", "IO91WM", -27, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 0dB", true}},
    {"PowerHeldAtItsMaximum",
     "t;QX7RPT;IO91WM;-21;60;1156;221",
     {"QX7RPT", "IO91WM", -21, 50, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", true}},
    {"EighthFieldJoinsTheDirection",
     "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221;x",
     {"QX7RPT", "IO91WM", -21, 37, "1156km", "221;x \u00B0", "Kalkulert SNR: 6dB", true}},
    {"SixFieldsPutTheDistanceInTheDirection",
     "t;QX7RPT;IO91WM;-21;37;1156",
     {"QX7RPT", "IO91WM", -21, 37, "km", "1156 \u00B0", "Kalkulert SNR: 6dB", true}},
    {"SignsAndPrefixesConvert",
     "t;A;B;+5;$10;-1;-1",
     {"A", "B", 5, 16, "-1km", "-1 \u00B0", "Kalkulert SNR: 32dB", true}},
    {"NothingAfterTheTimeStamp", "2022-05-10 12:22;", Untouched},
    {"EmptyLine", "", Untouched},
};

INSTANTIATE_TEST_SUITE_P(Lines, HandOverLineTest, ::testing::ValuesIn(HandOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No line has been set, so the handler must cope with an empty list and leave the calculator
// hidden.
TEST_F(HandOverTest, EmptyListHandsNothingOver) {
    window.SynEdit2DblClick();
    EXPECT_EQ(state(), Untouched);
}

struct HandOverFailureCase {
    const char* name;
    std::string line;
    std::string message;
    CalculatorState expected;
};

class HandOverFailureTest : public HandOverTest,
                            public ::testing::WithParamInterface<HandOverFailureCase> { };

// First fills the calculator with the worked example, so that kept values can be told from start
// values, and closes it, so that a window opened in spite of the error would show.
TEST_P(HandOverFailureTest, StopsAtTheFailingFieldAndKeepsTheRest) {
    handOver({WorkedExample});
    calculator->close();
    try {
        handOver({GetParam().line});
        // Reached when nothing was thrown; without it such a case could pass unnoticed up to the
        // state check.
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_EQ(state(), GetParam().expected);
}

// Fields before the failing one are already replaced. In "BadPower" the SNR is -5 but the result
// still says 6dB, from -21; a finished calculation would give -5 + 27 = 22. Without any semicolon
// callsign and locator become empty, and the empty SNR is the first to fail.
const HandOverFailureCase HandOverFailureCases[] = {
    {"NoSemicolonAtAll",
     "QX7RPT",
     "\"\" is an invalid integer",
     {"", "", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", false}},
    {"BadSnr",
     "t;QX1NEW;JO59JW;abc;20;500;10",
     "\"abc\" is an invalid integer",
     {"QX1NEW", "JO59JW", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", false}},
    {"BadPower",
     "t;QX1NEW;JO59JW;-5;20.5;500;10",
     "\"20.5\" is an invalid integer",
     {"QX1NEW", "JO59JW", -5, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", false}},
    {"FewerThanSevenFields",
     "t;QX1NEW;JO59JW",
     "\"\" is an invalid integer",
     {"QX1NEW", "", -21, 37, "1156km", "221 \u00B0", "Kalkulert SNR: 6dB", false}},
};

INSTANTIATE_TEST_SUITE_P(Lines, HandOverFailureTest, ::testing::ValuesIn(HandOverFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandOverTest, DoubleClickOnTheListHandsOverOrReports) {
    window.show();
    // The click position comes from the list's layout, so the window must be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<LineListView*>("SynEdit3");
    list->setLines({WorkedExample, "t;QX1NEW;JO59JW;abc;20;500;10"});
    // Clicks on the viewport, because cursorRect() gives its position in the viewport's
    // coordinates.
    const auto doubleClickLine = [list](int i) {
        const QTextCursor cursor(list->document()->findBlockByNumber(i));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->cursorRect(cursor).center());
    };

    doubleClickLine(0);
    EXPECT_EQ(state(),
              (CalculatorState{"QX7RPT", "IO91WM", -21, 37, "1156km", "221 \u00B0",
                               "Kalkulert SNR: 6dB", true}));
    EXPECT_TRUE(boxes.errorReports.empty());

    // Through the real event the error does not reach the test but ends in one report, whose
    // sentence has a full stop that the exception's text lacks.
    doubleClickLine(1);
    ASSERT_EQ(boxes.errorReports.size(), 1u);
    EXPECT_EQ(boxes.errorReports[0].text, ReportTextOf("\"abc\" is an invalid integer."));
    EXPECT_EQ(state().callsign, QStringLiteral("QX1NEW"));
    EXPECT_EQ(state().snrDb, -21);
}

// List lines can be far longer than any fetched one. The first has a callsign of 100000 characters
// and must still get its SNR across.
TEST_F(HandOverTest, HugeHandEditedLinesDoNotBreakIt) {
    const std::string longCallsign(100000, 'Q');
    handOver({"t;" + longCallsign + ";IO91WM;-21;37;1156;221"});
    EXPECT_TRUE(state().visible);
    EXPECT_EQ(state().snrDb, -21);

    // Six fields use up everything before the first f, so the direction receives all 10000 of them
    // with their semicolons.
    std::string manyFields = "t;A;B;1;2;3";
    for (int i = 0; i < 10000; ++i)
        manyFields += ";f";
    handOver({manyFields});
    EXPECT_TRUE(state().direction.startsWith(QStringLiteral("f;f;")));
    EXPECT_TRUE(state().direction.endsWith(QStringLiteral("f \u00B0")));
}

} // namespace
