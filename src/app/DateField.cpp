// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DateField.h"

#include "retrieval/SpotRowExtraction.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setDateRange(EmptyDate, LastDate);
    setSpecialValueText(QStringLiteral("NULL"));
    setCalendarPopup(true);
    // The calendar is made when its popup first opens (making it here was a third of the
    // program's start); childEvent() watches it from then on.
    // The text box takes the clicks and owns the context menu.
    lineEdit()->installEventFilter(this);
}

void DateField::childEvent(QChildEvent* event) {
    QDateEdit::childEvent(event);
    // The popup is polished, and the calendar inside it with it, before either is shown.
    if (!calendarWatched && event->type() == QEvent::ChildPolished) {
        if (auto* calendar = findChild<QCalendarWidget*>()) {
            calendar->installEventFilter(this);
            calendarWatched = true;
        }
    }
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress)
            typed.clear();
        // The context menu's "Paste" takes a date as Ctrl+V does; the menu is made anew for
        // every right-click and polished just before it shows.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
                for (QAction* action : menu->actions()) {
                    if (isPasteAction(*action)) {
                        disconnect(action, &QAction::triggered, nullptr, nullptr);
                        connect(action, &QAction::triggered, this, [this] { pasteDate(); });
                    }
                }
            }
        }
        return QDateEdit::eventFilter(watched, event);
    }
    // An empty field would open the calendar in 1752; open it at today's month instead.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DateField::isEmpty() const {
    return date() == EmptyDate;
}

void DateField::clearDate() {
    setDate(EmptyDate);
}

std::string DateField::dateText() const {
    if (isEmpty())
        return {};
    const QDate shown = date();
    return DateText(shown.year(), shown.month(), shown.day());
}

bool DateField::isPasteAction(const QAction& action) {
    // The text box's menu names its items only by their texts, in Qt's language, with the
    // shortcut after a tab. The text is Qt's own, held apart so that it stays out of the
    // program's translations.
    static const char* const QtPasteText = "&Paste";
    return action.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(QtPasteText);
}

bool DateField::isWholeDateText(const QString& text) {
    if (text.size() == 10)
        return text[4] == QLatin1Char('-');
    return text.size() == 8 && !text.contains(QLatin1Char('-'));
}

QDate DateField::dateOfText(const QString& text) {
    if (!isWholeDateText(text))
        return {};
    const QString format
        = text.size() == 8 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd");
    const QDate date = QDate::fromString(text, format);
    // fromString also takes fewer digits or a sign ("2022-5-010"); the round trip rules
    // them out.
    if (!date.isValid() || date < FirstDate || date > LastDate || date.toString(format) != text)
        return {};
    return date;
}

void DateField::pasteDate() {
    typed.clear();
    const QDate pasted = dateOfText(QApplication::clipboard()->text().trimmed());
    if (pasted.isValid())
        setDate(pasted);
}

void DateField::focusInEvent(QFocusEvent* event) {
    typed.clear();
    QDateEdit::focusInEvent(event);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    // Deleting the whole text empties the field; the sections alone cannot be blanked.
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
        typed.clear();
        clearDate();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteDate();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool character = !text.isEmpty() && text[0].isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!character) {
        typed.clear();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (typed.isEmpty())
        dateBeforeTyping = date();
    typed += text;
    // Qt edits the selected part as the characters come; once they make a whole date, the
    // field takes that date, or the one it showed before when they name none.
    QDateEdit::keyPressEvent(event);
    if (isWholeDateText(typed)) {
        const QDate wanted = dateOfText(typed);
        typed.clear();
        setDate(wanted.isValid() ? wanted : dateBeforeTyping);
    }
}
