// Whether a control shows whole in its window: not cut off by its window or by any container on the way to it
// (a scroller's view, a panel), so that it is reached without scrolling.
#pragma once

#include <QRect>
#include <QWidget>

namespace testing_env {

inline bool InView(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QRect whole(widget.mapTo(window, QPoint(0, 0)), widget.size());
    QRect shown = whole;
    for (const QWidget* w = widget.parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    shown &= window->rect();
    return shown == whole;
}

}  // namespace testing_env
