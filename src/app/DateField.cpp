#include "DateField.h"

#include "retrieval/SpotRowExtraction.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setDateRange(EmptyDate, QDate(LastChosenDate.year, LastChosenDate.month, LastChosenDate.day));
    setSpecialValueText(QStringLiteral("NULL"));
    setCalendarPopup(true);
    // The calendar is made when its popup first opens (making it here was a third of the
    // program's start); childEvent() watches it from then on.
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

void DateField::keyPressEvent(QKeyEvent* event) {
    // Deleting the whole text empties the field; the sections alone cannot be blanked.
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
        clearDate();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
