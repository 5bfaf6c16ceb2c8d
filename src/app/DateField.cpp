#include "DateField.h"

#include "retrieval/SpotRowExtraction.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setDateRange(EmptyDate, QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral("NULL"));
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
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
