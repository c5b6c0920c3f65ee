// The design control's painting and mouse presses.
#include "reportengine/design/ppDsgnCtControl.h"

#include "platform/ui/Dispatch.h"

#include <QMouseEvent>

TppDesignControl::TppDesignControl(QWidget* parent) : ControlOf<QWidget>(parent) {}

bool TppDesignControl::event(QEvent* e) {
    // The press position is stored before the base class handles the event, so mouse-down handlers
    // can read it through MousePoint. The floating-point position is truncated to integer pixels.
    if (e->type() == QEvent::MouseButtonPress)
        ui::Dispatch(this, [this, e] {
            const QPoint point = static_cast<QMouseEvent*>(e)->position().toPoint();
            mousePoint_ = {point.x(), point.y()};
        });
    return ControlOf<QWidget>::event(e);
}

void TppDesignControl::paintEvent(QPaintEvent*) {
    // Without a handler, nothing is painted. Otherwise the handler paints through a canvas that
    // wraps a painter on this control.
    ui::Dispatch(this, [&] {
        if (!OnPaint) return;
        QPainter painter(this);
        TCanvas canvas(painter);
        OnPaint(canvas);
    });
}
