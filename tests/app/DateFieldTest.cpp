// SPDX-License-Identifier: GPL-3.0-or-later
// The date field takes a whole date typed or pasted as that date, whatever part of the text
// was selected, and keeps its date when the text names none; typing a part still edits it.
#include "app/DateField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// None means a bare cursor at the end of the text, not an untouched field; select() brings about
// each of these states.
enum class Selection { None, Year, Month, Day, MonthAndDay, All };
enum class Input { Typed, Pasted };

// For a text the field must refuse, result is the same date as start.
struct EntryCase {
    const char* name;
    QDate start;
    Selection selection;
    Input input;
    const char* text;
    QDate result;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const EntryCase& entry, std::ostream* out) {
    *out << entry.name;
}

// A fixed date, so the cases do not depend on the clock. Its parts suit the partial edits: with
// the month changed to 05 or the year to 2022, day 30 still exists. Both constants stand above the
// table that copies them, as objects in one file are initialised in order.
const QDate Today(2026, 12, 30);
const QDate Wanted(2022, 5, 10);

// Serves both the table and the single tests further down. Those are written with TEST_F and have
// no parameter, so neither SetUp() nor select() may call GetParam().
class DateFieldEntry : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        field.resize(120, 24);
        field.show();
        // The keys are sent to a field that is really on screen and then has the focus, as when a
        // user types.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        field.setFocus();
    }

    void select(Selection selection) {
        auto* edit = field.findChild<QLineEdit*>();
        switch (selection) {
        case Selection::None:
            // The day is made the current section first, then whatever is selected is cleared and
            // the cursor put behind the last character. Deselecting before the change of section
            // could leave a selection behind.
            field.setCurrentSection(QDateTimeEdit::DaySection);
            edit->deselect();
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
            break;
        case Selection::Year:
            field.setSelectedSection(QDateTimeEdit::YearSection);
            break;
        case Selection::Month:
            field.setSelectedSection(QDateTimeEdit::MonthSection);
            break;
        case Selection::Day:
            field.setSelectedSection(QDateTimeEdit::DaySection);
            break;
        case Selection::MonthAndDay:
            // Selects five characters from position 5, which in "2026-12-30" is "12-30". This
            // relies on the ten-character form, so the case needs a field that holds a date.
            edit->setSelection(5, 5);
            break;
        case Selection::All:
            // Sent as a key to the field, so the selection is made by the field's own handling of
            // Ctrl+A.
            QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            break;
        }
    }

    DateField field;
};

TEST_P(DateFieldEntry, GivesTheDateTheTextNames) {
    const EntryCase& entry = GetParam();
    // The date is set before the selection, since the selection is made in the text that the date
    // produces.
    field.setDate(entry.start);
    select(entry.selection);
    if (entry.input == Input::Typed) {
        // Sends one key at a time, so the field passes through every partial text, such as
        // "2022-0", before the date is whole. A pasted text arrives in one piece.
        QTest::keyClicks(&field, QString::fromLatin1(entry.text));
    } else {
        QApplication::clipboard()->setText(QString::fromLatin1(entry.text));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    }
    // Compared as texts, so that a failure shows the dates.
    const auto iso = [](const QDate& date) { return date.toString(Qt::ISODate).toStdString(); };
    // The date and the shown text are checked separately, so a refused text left standing in the
    // field fails even if the date is right. The empty date is shown as "NULL".
    EXPECT_EQ(iso(field.date()), iso(entry.result));
    EXPECT_EQ(field.text().toStdString(),
              entry.result == DateField::EmptyDate ? std::string("NULL") : iso(entry.result));
}

const EntryCase EntryCases[] = {
    // A whole date, typed with each selection.
    {"TypedIntoNoSelection", Today, Selection::None, Input::Typed, "2022-05-10", Wanted},
    {"TypedIntoTheYear", Today, Selection::Year, Input::Typed, "2022-05-10", Wanted},
    {"TypedIntoTheMonth", Today, Selection::Month, Input::Typed, "2022-05-10", Wanted},
    {"TypedIntoTheDay", Today, Selection::Day, Input::Typed, "2022-05-10", Wanted},
    {"TypedIntoMonthAndDay", Today, Selection::MonthAndDay, Input::Typed, "2022-05-10", Wanted},
    {"TypedIntoAll", Today, Selection::All, Input::Typed, "2022-05-10", Wanted},
    {"CompactIntoTheYear", Today, Selection::Year, Input::Typed, "20220510", Wanted},
    {"CompactIntoTheDay", Today, Selection::Day, Input::Typed, "20220510", Wanted},
    {"CompactIntoAll", Today, Selection::All, Input::Typed, "20220510", Wanted},
    {"IntoTheEmptyField", DateField::EmptyDate, Selection::All, Input::Typed, "2022-05-10", Wanted},
    {"TheFirstDate", Today, Selection::All, Input::Typed, "1752-10-01", DateField::FirstDate},
    {"TheLastDate", Today, Selection::Year, Input::Typed, "9999-12-31", DateField::LastDate},
    {"LeapDay", Today, Selection::All, Input::Typed, "2024-02-29", QDate(2024, 2, 29)},
    // A whole text that names no date in the range: the field keeps its date.
    {"NoThirtiethOfFebruary", Today, Selection::All, Input::Typed, "2022-02-30", Today},
    {"NoLeapDayIn2023", Today, Selection::Year, Input::Typed, "2023-02-29", Today},
    {"NoMonth13", Today, Selection::Day, Input::Typed, "2022-13-01", Today},
    {"CompactNoMonth13", Today, Selection::All, Input::Typed, "20221301", Today},
    {"BeforeTheFirstDate", Today, Selection::All, Input::Typed, "1752-09-30", Today},
    {"EmptyFieldStaysEmpty", DateField::EmptyDate, Selection::All, Input::Typed, "2022-02-30",
     DateField::EmptyDate},
    // Fewer characters edit the selected part, as before.
    {"DayAlone", Today, Selection::Day, Input::Typed, "15", QDate(2026, 12, 15)},
    {"MonthAlone", Today, Selection::Month, Input::Typed, "05", QDate(2026, 5, 30)},
    {"YearAlone", Today, Selection::Year, Input::Typed, "2022", QDate(2022, 12, 30)},
    // Pasted: a whole date only, with blanks around it; anything else is ignored.
    {"PastedWithNoSelection", Today, Selection::None, Input::Pasted, "2022-05-10", Wanted},
    {"PastedIntoTheYear", Today, Selection::Year, Input::Pasted, "2022-05-10", Wanted},
    {"PastedIntoAll", Today, Selection::All, Input::Pasted, "2022-05-10", Wanted},
    {"PastedCompact", Today, Selection::Day, Input::Pasted, "20220510", Wanted},
    {"PastedWithBlanks", Today, Selection::All, Input::Pasted, " 2022-05-10\n", Wanted},
    {"PastedIntoTheEmptyField", DateField::EmptyDate, Selection::All, Input::Pasted, "2022-05-10",
     Wanted},
    {"PastedNoDate", Today, Selection::All, Input::Pasted, "2022-02-30", Today},
    {"PastedTimeStamp", Today, Selection::All, Input::Pasted, "2022-05-10 12:22", Today},
    {"PastedShortFields", Today, Selection::All, Input::Pasted, "2022-5-10", Today},
    {"PastedWords", Today, Selection::Year, Input::Pasted, "i morgen", Today},
    {"PastedNothing", Today, Selection::Year, Input::Pasted, "", Today},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DateFieldEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After a typed date the arrow keys step the part the cursor is in, and a run of typing
// starts afresh after them.
TEST_F(DateFieldEntry, ArrowKeysStepAfterATypedDate) {
    field.setDate(Today);
    select(Selection::Year);
    QTest::keyClicks(&field, QStringLiteral("2022-05-10"));
    ASSERT_EQ(field.date(), Wanted);
    // The section is chosen explicitly, so the step does not depend on where the typing left the
    // cursor: Up takes day 10 to 11.
    field.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.date(), QDate(2022, 5, 11));
    select(Selection::All);
    // The second date must be read on its own. If the characters typed before the arrow key still
    // counted, these ten would not form a whole date.
    QTest::keyClicks(&field, QStringLiteral("2023-01-02"));
    EXPECT_EQ(field.date(), QDate(2023, 1, 2));
}

// "Paste" in the field's context menu takes a whole date as Ctrl+V does.
TEST_F(DateFieldEntry, ContextMenuPasteTakesTheDate) {
    field.setDate(Today);
    QApplication::clipboard()->setText(QStringLiteral("2022-05-10"));
    bool pasted = false;
    // Must be set up before the event is sent: the open menu holds up sendEvent() in its own event
    // loop, and the timer fires inside that loop. With no menu open, pasted stays false and the
    // test fails below.
    QTimer::singleShot(0, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (DateField::isPasteAction(*action)) {
                action->trigger();
                pasted = true;
            }
        }
        // Closes the menu whether or not the action was found, so that sendEvent() can return.
        menu->close();
    });
    auto* edit = field.findChild<QLineEdit*>();
    // The event lives on the stack, which is enough because sendEvent() delivers it before
    // returning and does not take ownership.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            edit->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&field, &event);
    // Tells a menu without the paste action from a paste that gave the wrong date.
    EXPECT_TRUE(pasted);
    EXPECT_EQ(field.date(), Wanted);
}

} // namespace
