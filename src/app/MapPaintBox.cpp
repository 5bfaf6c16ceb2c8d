/*
 * Passes paint events on to whichever handler was set last.
 */
#include "MapPaintBox.h"

#include <utility>

MapPaintBox::MapPaintBox(QWidget* parent) : QWidget(parent) { }

void MapPaintBox::setPaintHandler(PaintHandler handler) {
    paintHandler = std::move(handler);
}

void MapPaintBox::paintEvent(QPaintEvent* event) {
    // Calling an empty std::function would throw.
    if (paintHandler)
        paintHandler(event);
}
