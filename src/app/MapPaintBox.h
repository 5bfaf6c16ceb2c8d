// The map area of the main window. It paints nothing itself: it hands its paint event to the
// window, which redraws the map and copies it here.
#pragma once

#include <functional>

#include <QWidget>

class MapPaintBox : public QWidget {
    Q_OBJECT

public:
    using PaintHandler = std::function<void(QPaintEvent* event)>;

    explicit MapPaintBox(QWidget* parent = nullptr);

    void setPaintHandler(PaintHandler handler);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintHandler paintHandler;
};
