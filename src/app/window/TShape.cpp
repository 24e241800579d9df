/*
 * Schedules a repaint only when the fill colour really changes, and draws the rectangle from that
 * stored colour.
 */
#include "app/window/TShape.h"

#include <QPainter>

namespace o2t {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(const QColor& color)
{
    if (color == brush_) return;
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush_);
    // The outline extends one pixel past the rectangle's width and height, so without the shrink
    // its right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace o2t
