// SPDX-License-Identifier: GPL-3.0-or-later
// The line lists of the main window and the date field.
#include "app/DateField.h"
#include "app/LineListView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(LineListViewTest, EmptyViewHasNoLines) {
    LineListView view;
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_TRUE(view.lines().empty());
    EXPECT_EQ(view.lineText(0), "");
    EXPECT_EQ(view.cursorLineText(), "");
}

TEST(LineListViewTest, AppendSetAndClear) {
    LineListView view;
    view.appendLine("one");
    view.appendLines({"two", "three"});
    EXPECT_EQ(view.lines(), (Lines{"one", "two", "three"}));
    EXPECT_EQ(view.lineCount(), 3);
    EXPECT_EQ(view.lineText(1), "two");
    EXPECT_EQ(view.lineText(3), "");
    // Setting replaces the three lines already there. A semicolon does not separate lines, and the
    // empty string in the middle counts as a line, so the result has three.
    view.setLines({"a;b", "", "c"});
    EXPECT_EQ(view.lines(), (Lines{"a;b", "", "c"}));
    view.clearLines();
    EXPECT_EQ(view.lineCount(), 0);
    // Appending an empty list must not add an empty line: the count stays 0, not 1.
    view.appendLines({});
    EXPECT_EQ(view.lineCount(), 0);
}

// A view that keeps a large list as a list gives every read what the document gives: the
// lines as the document holds them (bytes that are not UTF-8 replaced, a line end inside a
// line splitting it), after a show, an append, a clearing and a setting anew too.
TEST(LineListViewDeferredTest, ReadsGiveWhatThePlainViewGives) {
    // Builds a list of exactly ListFormFromLines entries, with an empty line at index 1 and the
    // odd line at index 7. JustTooShort has one entry fewer, so both sides of that bound are
    // covered.
    const auto large = [](const std::string& odd) {
        Lines lines(LineListView::ListFormFromLines, "2022-05-11 23:58;QY4GPA;JN88DL;-13;40");
        lines[1] = "";
        lines[7] = odd;
        lines.back() = "last";
        return lines;
    };
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"Plain", large("plain")},
        {"NotUtf8", large("\xFF\xFE;x")},
        {"CarriageReturnInside", large("a\rb")},
        {"LineSeparatorInside", large("a\u2028b")},
        {"AllEmpty", Lines(LineListView::ListFormFromLines + 1, "")},
        {"JustTooShort", Lines(LineListView::ListFormFromLines - 1, "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineListView plain;
        LineListView deferred;
        plain.setLines(c.lines);
        // The document is built before any read, which makes this view the reference for the
        // others.
        plain.buildDocument();
        deferred.setLines(c.lines);
        EXPECT_EQ(deferred.lineCount(), plain.lineCount());
        EXPECT_EQ(deferred.lines(), plain.lines());
        EXPECT_EQ(deferred.lineText(7), plain.lineText(7));
        EXPECT_EQ(deferred.cursorLineText(), plain.cursorLineText());
        // Printable ASCII is read from the list itself; the document waits.
        LineListView ascii;
        ascii.setLines(c.lines);
        EXPECT_EQ(ascii.lines(), plain.lines());
        EXPECT_EQ(ascii.lineCount(), plain.lineCount());
        EXPECT_EQ(ascii.lineText(static_cast<int>(c.lines.size()) - 1),
                  plain.lineText(static_cast<int>(c.lines.size()) - 1));
        EXPECT_EQ(ascii.lineText(-1), "");
        // For the same reason this index is past the end only when nothing was split; after a
        // split it is where "last" stands.
        EXPECT_EQ(ascii.lineText(static_cast<int>(c.lines.size())),
                  plain.lineText(static_cast<int>(c.lines.size())));
        // Checked after the reads above, so it also shows that they did not fill the document.
        // AllEmpty counts too: once built, its many blocks would make the document non-empty.
        // Wrapping the literals in std::string compares the characters, not the pointers.
        EXPECT_EQ(ascii.document()->isEmpty(),
                  c.name == std::string("Plain") || c.name == std::string("AllEmpty"));

        // Each reading path on its own, from a fresh setting.
        LineListView shown;
        shown.setLines(c.lines);
        shown.show();
        EXPECT_EQ(shown.lines(), plain.lines());
        // Building after a show must give the text once, whether or not the show has built it
        // already.
        shown.buildDocument();
        EXPECT_EQ(shown.document()->toPlainText(), plain.document()->toPlainText());
        LineListView appended;
        appended.setLines(c.lines);
        appended.appendLines({"more"});
        // From here on the reference is one line longer than the case, so comparisons with the
        // unextended list have to come before this.
        plain.appendLines({"more"});
        EXPECT_EQ(appended.lines(), plain.lines());
        LineListView cleared;
        cleared.setLines(c.lines);
        cleared.clearLines();
        EXPECT_EQ(cleared.lineCount(), 0);
        cleared.setLines(c.lines);
        cleared.buildDocument();
        // The subtraction takes off the "more" appended to the reference. A larger count would
        // mean that lines from before the clearing had survived.
        EXPECT_EQ(cleared.document()->blockCount(), plain.lineCount() - 1);
    }
}

TEST(LineListViewTest, ReplaceSplitsAPageBodyAtEveryLineEnd) {
    const struct {
        const char* name;
        std::string body;
        Lines lines;
    } cases[] = {
        {"CrLfAndLoneLf", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"LoneCr", "a\rb", {"a", "b"}},
        {"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        {"ByteOrderMark", "\xEF\xBB\xBFx;y\n", {"x;y"}},
        {"NonAsciiKept", "Bånd\n", {"Bånd"}},
    };
    // One view serves all the cases, so each replacement must also drop what the one before left,
    // starting with "old".
    LineListView view;
    view.appendLine("old");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // CR LF is one line end, while LF CR is two and leaves an empty line between. A line end
        // at the close of the body adds no further line, so "a\r\nb\nc\r\n" gives three, and a
        // leading byte order mark is not part of the first line.
        view.replaceLines(testCase.body);
        EXPECT_EQ(view.lines(), testCase.lines);
    }
}

TEST(LineListViewTest, LongLinesAreNotWrapped) {
    LineListView view;
    view.resize(200, 100);
    view.setLines({std::string(100000, 'x'), "short"});
    EXPECT_EQ(view.lineCount(), 2);
    EXPECT_EQ(view.lineText(0).size(), 100000u);
    // Wrapping breaks a line only on screen and leaves the document's blocks alone, so the mode is
    // checked itself.
    EXPECT_EQ(view.lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(LineListViewTest, CursorLineIsTheDoubleClickedLine) {
    LineListView view;
    view.resize(400, 300);
    view.setLines({"first;1", "second;2", "third;3"});
    view.show();
    // The click position comes from the laid-out viewport, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int doubleClicks = 0;
    QObject::connect(&view, &LineListView::doubleClicked, [&doubleClicks] { ++doubleClicks; });
    // Block numbers start at 0, so block 1 is "second;2".
    QTextCursor second(view.document()->findBlockByNumber(1));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(second).center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(view.cursorLineText(), "second;2");
}

TEST(LineListViewTest, LineNumberMarginGrowsWithTheLineCount) {
    LineListView view;
    EXPECT_EQ(view.lineNumberAreaWidth(), 0);
    view.setLineNumbersShown(true);
    const int narrow = view.lineNumberAreaWidth();
    EXPECT_GT(narrow, 0);
    // The margin has to make room for four digits, up to 1000, where the empty view needed less.
    view.setLines(Lines(1000, "t;A;B;1;2;3;4"));
    EXPECT_GT(view.lineNumberAreaWidth(), narrow);
    view.setLineNumbersShown(false);
    EXPECT_EQ(view.lineNumberAreaWidth(), 0);
}

TEST(DateFieldTest, ShowsTheDateInItsOwnFormat) {
    DateField field;
    field.setDate(QDate(2022, 5, 10));
    EXPECT_EQ(field.text(), QStringLiteral("2022-05-10"));
    EXPECT_EQ(field.dateText(), "2022-05-10");
    // An early date that the field still accepts as a date; it must not read as the empty field.
    field.setDate(QDate(1752, 10, 1));
    EXPECT_EQ(field.dateText(), "1752-10-01");
    EXPECT_FALSE(field.isEmpty());
    field.setDate(QDate(9999, 12, 31));
    EXPECT_EQ(field.dateText(), "9999-12-31");
    // A day past 9999-12-31 leaves the field at that last date.
    field.setDate(QDate(10000, 1, 1));
    EXPECT_EQ(field.dateText(), "9999-12-31");
}

TEST(DateFieldTest, EmptiedFieldShowsNullAndFiltersNothing) {
    DateField field;
    field.setDate(QDate(2022, 5, 10));
    field.clearDate();
    EXPECT_TRUE(field.isEmpty());
    // The empty field shows the word NULL, but its date text is an empty string, so callers must
    // not take the shown text for the value.
    EXPECT_EQ(field.text(), QStringLiteral("NULL"));
    EXPECT_EQ(field.dateText(), "");

    // Deleting the whole text by hand empties it too.
    field.setDate(QDate(2022, 5, 10));
    field.show();
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.text(), QStringLiteral("NULL"));

    // A day before the first date cannot be chosen except as the empty field.
    field.setDate(QDate(1700, 1, 1));
    EXPECT_TRUE(field.isEmpty());
}

} // namespace
