// SPDX-License-Identifier: GPL-3.0-or-later
// A large list kept as a list of lines against the same lines in the text document: the same
// reads, the same cursor line after a click or a key, the same text after the first edit, the
// same pixels on the screen, and the same hand-over to the calculator.
#include "AppTestSupport.h"
#include "app/LineListView.h"
#include "app/u_frmMain.h"
#include "calculator/u_frmKalk.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;
using KeyList = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

// A large list of analysis lines of several widths, some wider than the view.
Lines LargeList(std::size_t count = LineListView::ListFormFromLines + 17) {
    // With the default count the list is 17 lines longer than the least that is kept as a list.
    // The content depends on the index alone, so a test can call this again and compare with what
    // a view gives back.
    Lines lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "2022-05-11 " + std::to_string(10 + i % 14) + ":"
            + std::to_string(10 + i % 50) + ";QX" + std::to_string(i) + ";JO59JW;-"
            + std::to_string(i % 30) + ";37;" + std::to_string(100 + i % 3000) + ";"
            + std::to_string(i % 360);
        if (i % 97 == 5)
            line += std::string(60, 'w');
        if (i % 211 == 3)
            line.clear();
        lines.push_back(line);
    }
    return lines;
}

// Two views of the same lines, one holding them as a list, one in its document.
struct Pair {
    LineListView list;
    LineListView document;

    // The lines must number at least ListFormFromLines, or the first view would not hold a list
    // and the expectation below would fail. Both views get the same size and numbering, so one
    // point or scroll value means the same in each.
    explicit Pair(const Lines& lines, bool numbered = true, QSize size = {420, 300}) {
        for (LineListView* view : {&list, &document}) {
            view->setLineNumbersShown(numbered);
            view->resize(size);
            view->setLines(lines);
            view->show();
        }
        // setLines treats both views alike; only this call moves the second one over to its
        // document.
        document.buildDocument();
        EXPECT_TRUE(list.holdsList());
        EXPECT_FALSE(document.holdsList());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&document));
    }

    // The vertical value counts lines and the horizontal one pixels. A scroll bar clamps a value
    // to its current range, so the layout has to come first, and a top beyond the range, such as
    // 100000, means the end of the list.
    void scrollTo(int top, int left = 0) {
        for (LineListView* view : {&list, &document}) {
            view->grab(); // lays out what is shown, as a paint on the screen does
            view->verticalScrollBar()->setValue(top);
            view->horizontalScrollBar()->setValue(left);
        }
        RunPendingEvents();
    }

    // The point in the viewport of the middle of line i at a column (at most its end), from
    // the document's own geometry.
    QPoint pointOfLine(int i, int column = 3) {
        // The cursor starts at the beginning of block i. The rectangle taken from it below is
        // relative to the viewport as scrolled now, so scrollTo must be called before this, not
        // after.
        QTextCursor cursor(document.document()->findBlockByNumber(i));
        // A block's length counts its closing separator, so length minus one is the end of the
        // text. An empty line has length 1, and any column asked for becomes 0.
        cursor.setPosition(cursor.position() + std::min(column, cursor.block().length() - 1));
        return document.cursorRect(cursor).center();
    }
};

// The pixels in which the two views' pictures differ; with a name, a picture that differs is
// saved for a look.
int DifferingPixels(Pair& pair, const char* name = nullptr) {
    pair.list.grab(); // a first paint lays out (and may widen the range), as on the screen
    pair.document.grab();
    const QImage list = pair.list.grab().toImage();
    const QImage document = pair.document.grab().toImage();
    // Pictures of unlike size count as different in every pixel of the list's picture. Returning
    // here also keeps the loop from reading outside the smaller one.
    if (list.size() != document.size())
        return list.width() * list.height();
    int differing = 0;
    for (int y = 0; y < list.height(); ++y)
        for (int x = 0; x < list.width(); ++x)
            differing += list.pixel(x, y) != document.pixel(x, y);
    // Without a name the count is returned and nothing is written. The files go to the current
    // directory, one for each form.
    if (differing != 0 && name) {
        list.save(QStringLiteral("list-%1.png").arg(QString::fromLatin1(name)));
        document.save(QStringLiteral("document-%1.png").arg(QString::fromLatin1(name)));
    }
    return differing;
}

TEST(LineListFormTest, ReadsGiveWhatTheDocumentGives) {
    // The second case has exactly the least number of lines, so it fails if the limit is taken as
    // "more than" instead of "at least".
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"Analysis", LargeList()},
        {"ExactlyTheLeast", Lines(LineListView::ListFormFromLines, "a;b;c")},
        {"EmptyLines", Lines(LineListView::ListFormFromLines, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(c.lines);
        const int count = static_cast<int>(c.lines.size());
        EXPECT_EQ(pair.list.lineCount(), pair.document.lineCount());
        EXPECT_EQ(pair.list.lines(), pair.document.lines());
        EXPECT_EQ(*pair.list.sharedLines(), pair.document.lines());
        // The indexes -1 and count lie just outside the list; there, too, the two forms have to
        // give the same text.
        for (const int i : {-1, 0, 1, count / 2, count - 1, count})
            EXPECT_EQ(pair.list.lineText(i), pair.document.lineText(i)) << i;
        EXPECT_EQ(pair.list.cursorLineText(), pair.document.cursorLineText());
        EXPECT_EQ(pair.list.cursorLine(), pair.document.cursorLine());
        EXPECT_EQ(pair.list.lineNumberAreaWidth(), pair.document.lineNumberAreaWidth());
        // Going to the last line makes the views scroll, so the scroll values are compared along
        // with the text.
        for (const int i : {0, 5, count - 1}) {
            pair.list.setCursorLine(i);
            pair.document.setCursorLine(i);
            EXPECT_EQ(pair.list.cursorLineText(), pair.document.cursorLineText()) << i;
            EXPECT_EQ(pair.list.verticalScrollBar()->value(),
                      pair.document.verticalScrollBar()->value())
                << i;
        }
        // Every read came from the list.
        EXPECT_TRUE(pair.list.holdsList());
        // isEmpty goes by the document's length, in which line breaks count, so a filled document
        // would show even in the case made of empty lines.
        EXPECT_TRUE(pair.list.document()->isEmpty());
    }
}

TEST(LineListFormTest, ScrollBarsAreTheDocumentsOwn) {
    const struct {
        const char* name;
        QSize size;
        bool numbered;
    } cases[] = {{"Numbered", {420, 300}, true}, {"Plain", {300, 200}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(LargeList(), c.numbered, c.size);
        // One pair goes through all four positions, so a range that changes with the lines laid
        // out on the way has to change alike in both views.
        for (const int top : {0, 1, 5000, 100000}) {
            pair.scrollTo(top);
            // The loop runs over pointers to the two getters, so the same four checks serve both
            // bars of both views.
            for (const auto bar : {&QAbstractScrollArea::verticalScrollBar,
                                   &QAbstractScrollArea::horizontalScrollBar}) {
                const QScrollBar* list = (pair.list.*bar)();
                const QScrollBar* document = (pair.document.*bar)();
                EXPECT_EQ(list->maximum(), document->maximum()) << top;
                EXPECT_EQ(list->pageStep(), document->pageStep()) << top;
                EXPECT_EQ(list->value(), document->value()) << top;
                EXPECT_EQ(list->isVisible(), document->isVisible()) << top;
            }
        }
    }
}

// A click on the scroll bar's track pages the list from where it stands, either way.
TEST(LineListFormTest, TrackClicksPageTheList) {
    Pair pair(LargeList());
    pair.scrollTo(5000);
    QScrollBar* bar = pair.list.verticalScrollBar();
    const int page = bar->pageStep();
    // This is the action a click on the track triggers. With a page of 18 lines the bar goes from
    // 5000 to 5018, and the two steps back then take it to 4982.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 5000 + page);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 5000 - page);
    // What it shows is what the document shows there.
    pair.document.verticalScrollBar()->setValue(bar->value());
    EXPECT_EQ(DifferingPixels(pair), 0);
    EXPECT_TRUE(pair.list.holdsList());
}

// The list form paints the pixels the document paints, line numbers and margins included.
TEST(LineListFormTest, PaintsThePixelsTheDocumentPaints) {
    const struct {
        const char* name;
        int top;
        int left;
        bool numbered;
    } cases[] = {
        {"Top", 0, 0, true},           {"SecondLine", 1, 0, true},     {"Middle", 5000, 0, true},
        {"AtTheEnd", 100000, 0, true}, {"ScrolledRight", 2, 37, true}, {"NoNumbers", 300, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(LargeList(), c.numbered);
        pair.scrollTo(c.top, c.left);
        EXPECT_EQ(DifferingPixels(pair, c.name), 0);
    }
}

TEST(LineListFormTest, ClickAndDoubleClickChooseTheLineWithoutTheDocument) {
    // In "ThirdLineCallsign" column 19 lies within "QX2", so the double click selects a word after
    // the date. "EmptyLine" has no word to select.
    const struct {
        const char* name;
        int top;
        int line;
        int column;
    } cases[] = {{"FirstLine", 0, 0, 3},
                 {"ThirdLineCallsign", 0, 2, 19},
                 {"Scrolled", 4000, 4005, 30},
                 {"EmptyLine", 0, 3, 0},
                 {"LastLine", 100000, static_cast<int>(LargeList().size()) - 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(LargeList());
        pair.scrollTo(c.top);
        // The point comes from the document but is used on both views, so a list that placed its
        // rows elsewhere would choose another line.
        const QPoint at = pair.pointOfLine(c.line, c.column);
        for (LineListView* view : {&pair.list, &pair.document}) {
            QSignalSpy clicks(view, &LineListView::clicked);
            QSignalSpy doubleClicks(view, &LineListView::doubleClicked);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(view->cursorLine(), c.line);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            // These counts span both gestures: the double click must not be reported as a second
            // click.
            EXPECT_EQ(clicks.count(), 1);
            EXPECT_EQ(doubleClicks.count(), 1);
        }
        EXPECT_EQ(pair.list.cursorLineText(), pair.document.cursorLineText());
        // Agreement between the views is not enough, as both could be on the same wrong line; the
        // generated text settles which line it is.
        EXPECT_EQ(pair.list.cursorLineText(), LargeList()[static_cast<std::size_t>(c.line)]);
        // The double-clicked word is shown selected, and Ctrl+C copies it.
        for (LineListView* view : {&pair.list, &pair.document})
            view->clearFocus();
        // Only one view at a time can have the focus, and its text cursor would show as a
        // difference, so both have given it up before the pictures are taken.
        EXPECT_EQ(DifferingPixels(pair, c.name), 0);
        // The known text shows up again if a copy does nothing, as may happen when no word is
        // selected.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&pair.document, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        // Without this reset the document's copy would still be on the clipboard, and a list that
        // copied nothing would pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&pair.list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
        EXPECT_TRUE(pair.list.holdsList());
    }
}

TEST(LineListFormTest, KeysMoveTheCursorLineAsInTheDocument) {
    const struct {
        const char* name;
        KeyList keys;
    } cases[] = {
        {"Down", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}},
        {"DownAndUp", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Up, {}}}},
        {"UpAtTheTop", {{Qt::Key_Up, {}}}},
        {"EndThenRightWraps", {{Qt::Key_End, {}}, {Qt::Key_Right, {}}}},
        {"LeftAtALineStartWraps", {{Qt::Key_Down, {}}, {Qt::Key_Left, {}}}},
        {"CtrlEnd", {{Qt::Key_End, Qt::ControlModifier}}},
        {"CtrlEndCtrlHome",
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}},
        {"CtrlEndThenDown", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Down, {}}}},
        {"DownPastAScreen", KeyList(40, {Qt::Key_Down, {}})},
        {"CtrlDownMovesNothing", KeyList(3, {Qt::Key_Down, Qt::ControlModifier})},
        {"CtrlDownCtrlUp",
         {{Qt::Key_Down, Qt::ControlModifier},
          {Qt::Key_Down, Qt::ControlModifier},
          {Qt::Key_Up, Qt::ControlModifier}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(LargeList());
        for (LineListView* view : {&pair.list, &pair.document}) {
            view->setFocus();
            for (const auto& [key, modifiers] : c.keys)
                QTest::keyClick(view, key, modifiers);
        }
        EXPECT_EQ(pair.list.cursorLine(), pair.document.cursorLine());
        EXPECT_EQ(pair.list.cursorLineText(), pair.document.cursorLineText());
        EXPECT_EQ(pair.list.verticalScrollBar()->value(),
                  pair.document.verticalScrollBar()->value());
        EXPECT_TRUE(pair.list.holdsList());
    }
    // A page down and back moves the cursor line by a page and keeps it in view.
    Pair pair(LargeList());
    pair.list.setFocus();
    QTest::keyClick(&pair.list, Qt::Key_PageDown);
    const int page = pair.list.verticalScrollBar()->pageStep();
    EXPECT_EQ(pair.list.cursorLine(), page);
    EXPECT_GE(pair.list.cursorLine(), pair.list.verticalScrollBar()->value());
    QTest::keyClick(&pair.list, Qt::Key_PageUp);
    EXPECT_EQ(pair.list.cursorLine(), 0);
    EXPECT_EQ(pair.list.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(pair.list.holdsList());
}

TEST(LineListFormTest, FirstEditBuildsTheDocumentAndAppliesTheEdit) {
    const struct {
        const char* name;
        std::function<void(LineListView&, QPoint)> edit; // the point: of the line clicked
    } cases[] = {
        {"Typing",
         [](LineListView& view, QPoint) { QTest::keyClicks(&view, QStringLiteral("ab")); }},
        {"TypingOverADoubleClickedWord",
         [](LineListView& view, QPoint at) {
             // The offset has no vertical part, so this stays on the clicked line but further
             // along it. Which word is hit depends on the font, but it is the same in both views.
             QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at + QPoint(100, 0));
             // The letters replace the selected word only if the selection outlives the change
             // from list to document.
             QTest::keyClicks(&view, QStringLiteral("ab"));
         }},
        {"Backspace",
         [](LineListView& view, QPoint) { QTest::keyClick(&view, Qt::Key_Backspace); }},
        {"Delete", [](LineListView& view, QPoint) { QTest::keyClick(&view, Qt::Key_Delete); }},
        {"Return", [](LineListView& view, QPoint) { QTest::keyClick(&view, Qt::Key_Return); }},
        {"ShiftEndSelectsThenTyping",
         [](LineListView& view, QPoint) {
             QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClicks(&view, QStringLiteral("x"));
         }},
        {"Paste",
         [](LineListView& view, QPoint) {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted;1"));
             QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
         }},
        {"PasteSlot",
         [](LineListView& view, QPoint) {
             // The slot is called directly, so no key event comes first to build the document.
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted;2"));
             view.paste();
         }},
        {"SelectAllAndDelete",
         [](LineListView& view, QPoint) {
             QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&view, Qt::Key_Delete);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(LargeList());
        // The edit is made far from the top, so that a document built with its cursor or scroll
        // position back at the start would show in the comparisons below.
        pair.scrollTo(4000);
        const QPoint at = pair.pointOfLine(4003);
        for (LineListView* view : {&pair.list, &pair.document}) {
            view->setFocus();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            // The spy is made after the click and so counts only what the edit brings. Two typed
            // letters may signal more than once, hence "at least one" below.
            QSignalSpy changes(view, &QPlainTextEdit::textChanged);
            c.edit(*view, at);
            EXPECT_GE(changes.count(), 1);
        }
        EXPECT_FALSE(pair.list.holdsList());
        EXPECT_EQ(pair.list.lines(), pair.document.lines());
        // Equal texts would also result if both views had dropped the edit; this rules that out.
        EXPECT_NE(pair.list.lines(), LargeList());
        EXPECT_EQ(pair.list.cursorLine(), pair.document.cursorLine());
        EXPECT_EQ(pair.list.verticalScrollBar()->value(),
                  pair.document.verticalScrollBar()->value());
    }
}

TEST(LineListFormTest, KeysThatChangeNothingKeepTheList) {
    Pair pair(LargeList());
    pair.list.setFocus();
    // None of these keys carries text to insert, so none may cost the change to a document.
    for (const auto key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Escape, Qt::Key_F5})
        QTest::keyClick(&pair.list, key);
    QTest::keyClick(&pair.list, Qt::Key_C, Qt::ControlModifier); // nothing is selected
    EXPECT_TRUE(pair.list.holdsList());
    EXPECT_EQ(pair.list.lines(), LargeList());
}

TEST(LineListFormTest, DraggingTheMouseSelectsInTheDocument) {
    Pair pair(LargeList());
    const QPoint from = pair.pointOfLine(2);
    const QPoint to = pair.pointOfLine(4);
    for (LineListView* view : {&pair.list, &pair.document}) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // A move has no button of its own, but the held one must be among the pressed buttons, or
        // the views would see a plain hover and select nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->viewport()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    }
    EXPECT_FALSE(pair.list.holdsList());
    // Checked first, since two empty selections would be equal as well.
    EXPECT_FALSE(pair.list.textCursor().selectedText().isEmpty());
    EXPECT_EQ(pair.list.textCursor().selectedText(), pair.document.textCursor().selectedText());
}

TEST(LineListFormTest, SharedLinesStayAsTheyWereHandedOut) {
    LineListView view;
    view.setLines(LargeList());
    const auto before = view.sharedLines();
    // This compares the pointers, not the lines: a second call has to hand out the same object.
    EXPECT_EQ(before, view.sharedLines()); // no copy while nothing changes
    view.appendLines({"more;1"});
    // The holder of the earlier pointer must not see the added line, so appending may not change
    // the vector already handed out.
    EXPECT_EQ(before->size(), LargeList().size());
    EXPECT_EQ(view.lineCount(), static_cast<int>(LargeList().size()) + 1);
    EXPECT_EQ(view.lineText(view.lineCount() - 1), "more;1");
    view.appendLines({"Bånd"}); // not ASCII: the document holds the lines from here on
    EXPECT_FALSE(view.holdsList());
    EXPECT_EQ(view.lineText(view.lineCount() - 1), "Bånd");
    EXPECT_EQ(view.lineCount(), static_cast<int>(LargeList().size()) + 2);
}

// The double-click on a line of a large analysis list hands that line to the calculator, as
// on a short list.
TEST(LineListFormTest, DoubleClickHandsTheLineOver) {
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    TfrmMain window;
    // The window is the calculator's parent and deletes it, so the test does not.
    auto* calculator = new TfrmKalk(&window);
    window.setCalculator(calculator);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* list = Child<LineListView>(window, "SynEdit3");
    Lines lines = LargeList();
    // The generated lines have the locator JO59JW and callsigns of QX and a number, so the two
    // values expected in the calculator can come from this line alone.
    lines[4002] = "2022-05-10 12:22;QX7RPT;IO91WM;-21;37;1156;221";
    list->setLines(lines);
    ASSERT_TRUE(list->holdsList());
    list->verticalScrollBar()->setValue(4000);
    RunPendingEvents();
    // Line 4002 is the third line shown, the first one at the top.
    const int lineHeight = list->fontMetrics().lineSpacing();
    // Two and a half line heights down is the middle of the third row: with a spacing of 16
    // pixels, y is 40 in a row from 32 to 47. A small margin at the top does not move the point to
    // another row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       QPoint(20, 2 * lineHeight + lineHeight / 2));
    EXPECT_EQ(list->cursorLineText(), lines[4002]);
    EXPECT_EQ(Child<QLineEdit>(*calculator, "leSpotterCS")->text(), QStringLiteral("QX7RPT"));
    EXPECT_EQ(Child<QLineEdit>(*calculator, "Locator1")->text(), QStringLiteral("IO91WM"));
    EXPECT_TRUE(list->holdsList());
    // A marker's line is chosen in the list too.
    window.markerClicked(10);
    EXPECT_EQ(list->cursorLine(), 10);
    EXPECT_EQ(list->verticalScrollBar()->value(), 10);
    EXPECT_TRUE(list->holdsList());
}

} // namespace
