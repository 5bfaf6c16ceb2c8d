// The line lists of the main window and the date field.
#include "DateField.h"
#include "LineListView.h"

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
    view.setLines({"a;b", "", "c"});
    EXPECT_EQ(view.lines(), (Lines{"a;b", "", "c"}));
    view.clearLines();
    EXPECT_EQ(view.lineCount(), 0);
    view.appendLines({});
    EXPECT_EQ(view.lineCount(), 0);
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
    LineListView view;
    view.appendLine("old");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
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
    EXPECT_EQ(view.lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(LineListViewTest, CursorLineIsTheDoubleClickedLine) {
    LineListView view;
    view.resize(400, 300);
    view.setLines({"first;1", "second;2", "third;3"});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int doubleClicks = 0;
    QObject::connect(&view, &LineListView::doubleClicked, [&doubleClicks] { ++doubleClicks; });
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
    field.setDate(QDate(1752, 10, 1));
    EXPECT_EQ(field.dateText(), "1752-10-01");
    EXPECT_FALSE(field.isEmpty());
    field.setDate(QDate(9999, 12, 31));
    EXPECT_EQ(field.dateText(), "9999-12-31");
    field.setDate(QDate(10000, 1, 1));
    EXPECT_EQ(field.dateText(), "9999-12-31");
}

TEST(DateFieldTest, EmptiedFieldShowsNullAndFiltersNothing) {
    DateField field;
    field.setDate(QDate(2022, 5, 10));
    field.clearDate();
    EXPECT_TRUE(field.isEmpty());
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
