// Bevelled edges as the library's panels and buttons draw them without themes.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace controls {

// Edges of the given width, one colour top-left and another bottom-right; the rectangle shrinks inside them.
inline void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        painter.setPen(bottomRight);
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
}

}  // namespace controls
