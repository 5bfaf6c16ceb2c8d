// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LineNumberArea.h"

#include "app/LineListView.h"

// Leaves its width and its painting to the list view, which as its parent also owns and deletes
// it.
LineNumberArea::LineNumberArea(LineListView* view) : QWidget(view), view(view) { }

QSize LineNumberArea::sizeHint() const {
    return {view->lineNumberAreaWidth(), 0};
}

void LineNumberArea::paintEvent(QPaintEvent* event) {
    view->lineNumberAreaPaintEvent(event);
}
