// SPDX-License-Identifier: GPL-3.0-or-later
// The date field of the main window: a date only, shown as yyyy-MM-dd whatever the locale,
// from 1752-10-01 to 9999-12-31. The user may also empty it; it then shows "NULL" and no
// date filter applies. The empty state is the day before the first date, shown by the
// field's special value text.
//
// A whole date typed in a row (yyyy-MM-dd or yyyyMMdd), whatever part of the text was selected
// when the typing began, or pasted, becomes exactly that date once its last character is in;
// a whole text that names no date in the field's range puts back the date shown before. Typing
// fewer characters edits the selected part of the date as Qt's date field does.
#pragma once

#include "text/CalendarDate.h"

#include <string>

#include <QDate>
#include <QDateEdit>

class QAction;

class DateField : public QDateEdit {
    Q_OBJECT

public:
    /// The first date the user can choose.
    static inline const QDate FirstDate{FirstChosenDate.year, FirstChosenDate.month,
                                        FirstChosenDate.day};
    /// The last date the user can choose.
    static inline const QDate LastDate{LastChosenDate.year, LastChosenDate.month,
                                       LastChosenDate.day};
    /// The date that stands for an empty field.
    static inline const QDate EmptyDate = FirstDate.addDays(-1);

    explicit DateField(QWidget* parent = nullptr);

    [[nodiscard]] bool isEmpty() const;
    /// Empties the field.
    void clearDate();
    /// The text the row filter looks for: "YYYY-MM-DD", or empty text for an empty field
    /// (which every row holds, so every row is kept).
    [[nodiscard]] std::string dateText() const;

    /// Whether a typed text has the length and shape of a whole date, yyyy-MM-dd (ten
    /// characters, "-" as the fifth) or yyyyMMdd (eight, no "-"), be it a date or not.
    [[nodiscard]] static bool isWholeDateText(const QString& text);
    /// The date a text names as yyyy-MM-dd or yyyyMMdd, from FirstDate to LastDate; an invalid
    /// date for any other text (another form, a day the calendar has not, a date out of range).
    [[nodiscard]] static QDate dateOfText(const QString& text);
    /// Whether an item of the text box's context menu is its "Paste".
    [[nodiscard]] static bool isPasteAction(const QAction& action);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    /// Takes the clipboard's text as the date when it names one; anything else is ignored.
    void pasteDate();

    /// The characters typed in a row since the last other key, click or focus change, and the
    /// date shown before the first of them.
    QString typed;
    QDate dateBeforeTyping;
    /// The calendar of the popup is watched; it is made when the popup first opens.
    bool calendarWatched = false;
};
