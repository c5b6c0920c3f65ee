// TShape paints its rectangle through a canvas, the pen inside the bounds as the framework draws it.
#include "platform/ui/Shape.h"

#include "platform/ui/Dispatch.h"

#include <algorithm>

TShape::TShape(QWidget* parent) : ControlOf<QWidget>(parent) {}

void TShape::SetCircle(bool circle) {
    if (circle_ == circle) return;
    circle_ = circle;
    Invalidate();
}

void TShape::SetPenMode(TPenMode mode) {
    if (penMode_ == mode) return;
    penMode_ = mode;
    Invalidate();
}

void TShape::SetParent(QWidget* parent) {
    const bool visible = Visible();
    setParent(parent ? ui::ContainerOf(parent) : nullptr);
    if (visible) show();
}

void TShape::BringToFront() { raise(); }

void TShape::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [&] {
        QPainter painter(this);
        if (penMode_ == pmXor) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        TCanvas canvas(painter);
        canvas.Pen() = pen_;
        canvas.Brush() = brush_;
        // A pen wider than one pixel stays inside the bounds.
        const int inset = pen_.Width / 2;
        if (circle_) {
            const int side = std::min(width(), height());
            const int left = (width() - side) / 2;
            const int top = (height() - side) / 2;
            canvas.Ellipse(left + inset, top + inset, left + side - inset, top + side - inset);
        } else {
            canvas.Rectangle(inset, inset, width() - inset, height() - inset);
        }
    });
}
