// The date field of the main window: a date only, shown as yyyy-MM-dd whatever the locale,
// from 1752-10-01 to 9999-12-31. The user may also empty it; it then shows "NULL" and no
// date filter applies. The empty state is the day before the first date, shown by the
// field's special value text.
#pragma once

#include "text/CalendarDate.h"

#include <string>

#include <QDate>
#include <QDateEdit>

class DateField : public QDateEdit {
    Q_OBJECT

public:
    /// The first date the user can choose.
    static inline const QDate FirstDate{FirstChosenDate.year, FirstChosenDate.month,
                                        FirstChosenDate.day};
    /// The date that stands for an empty field.
    static inline const QDate EmptyDate = FirstDate.addDays(-1);

    explicit DateField(QWidget* parent = nullptr);

    [[nodiscard]] bool isEmpty() const;
    /// Empties the field.
    void clearDate();
    /// The text the row filter looks for: "YYYY-MM-DD", or empty text for an empty field
    /// (which every row holds, so every row is kept).
    [[nodiscard]] std::string dateText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    /// The calendar of the popup is watched; it is made when the popup first opens.
    bool calendarWatched = false;
};
