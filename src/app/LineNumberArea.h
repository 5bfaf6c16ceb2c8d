// SPDX-License-Identifier: GPL-3.0-or-later
// The left margin of a line list that shows the line numbers. It paints nothing itself: it
// hands its paint event to the list, which knows where each line lies.
#pragma once

#include <QWidget>

class LineListView;

class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(LineListView* view);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineListView* view;
};
