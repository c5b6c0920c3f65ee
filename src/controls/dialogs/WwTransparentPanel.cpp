// The transparent panel: the opaque style follows Transparent; bevels drawn as the framework's panel draws them.
#include "controls/dialogs/WwTransparentPanel.h"

#include "controls/dialogs/WwEdges.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"

#include <QPainter>

namespace {

// Draws one bevel ring with Frame3D. A lowered bevel passes the shadow colour first and the
// highlight second, any other cut passes them the other way round, and bvNone draws nothing. The
// rectangle goes to Frame3D by reference, so whatever Frame3D does to it carries on into the
// caller's next ring.
void DrawBevel(QPainter& painter, QRect& rect, TBevelCut bevel, int width) {
    if (bevel == bvNone) return;
    const QColor highlight = ui::ToQColor(clBtnHighlight);
    const QColor shadow = ui::ToQColor(clBtnShadow);
    if (bevel == bvLowered) controls::Frame3D(painter, rect, shadow, highlight, width);
    else controls::Frame3D(painter, rect, highlight, shadow, width);
}

}  // namespace

TwwCustomTransparentPanel::TwwCustomTransparentPanel(QWidget* parent) : ControlOf<QWidget>(parent) {}

// Writes a property only when its value changes. While loading_ is set the repaint is skipped, and
// Loaded repaints once at the end.
template <class T>
void TwwCustomTransparentPanel::Store(T& member, T value) {
    if (member == value) return;
    member = value;
    if (!loading_) Invalidate();
}

void TwwCustomTransparentPanel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    if (!loading_) Invalidate();
}

void TwwCustomTransparentPanel::SetBevelOuter(TBevelCut bevel) {
    Store(bevelOuter_, bevel);
    // Realign runs after Store whether or not the value changed, since Store reports nothing back;
    // it is skipped while loading.
    if (!loading_) Realign();
}

void TwwCustomTransparentPanel::SetBevelInner(TBevelCut bevel) {
    Store(bevelInner_, bevel);
    if (!loading_) Realign();
}

void TwwCustomTransparentPanel::SetBevelWidth(int width) {
    Store(bevelWidth_, width);
    if (!loading_) Realign();
}

void TwwCustomTransparentPanel::SetBorderWidth(int width) {
    Store(borderWidth_, width);
    if (!loading_) Realign();
}

// loading_ is cleared before Invalidate, so the repaint goes through and IsTransparentNow decides
// how far it reaches.
void TwwCustomTransparentPanel::Loaded() {
    loading_ = false;
    Invalidate();
}

void TwwCustomTransparentPanel::Invalidate() {
    if (!IsTransparentNow()) {
        update();
        return;
    }
    // A transparent panel draws over the parent's pixels, so the parent repaints the area under it
    // first. geometry() is in the parent's coordinates, which is what parent->update takes. The
    // direct children are updated too, since they paint on top of that area.
    if (QWidget* parent = parentWidget()) parent->update(geometry());
    update();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->update();
}

void TwwCustomTransparentPanel::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [this] {
        QPainter painter(this);
        TCanvas canvas(painter);
        Paint(canvas);
    });
}

void TwwCustomTransparentPanel::Paint(TCanvas& canvas) {
    QPainter& painter = canvas.Painter();
    QRect rect = this->rect();
    // An opaque panel fills its face; a transparent one leaves it to the parent.
    if (!IsTransparentNow()) painter.fillRect(rect, ui::ToQColor(Color()));
    // The border rings start inside the outer bevel, and the inner bevel goes inside the border.
    DrawBevel(painter, rect, bevelOuter_, bevelWidth_);
    if (borderWidth_ > 0) {
        const QColor color = ui::ToQColor(Color());
        // Each pass draws a one-pixel outline in the panel colour and then shrinks the rectangle
        // by one pixel on every side. A BorderWidth of 3 gives three nested outlines and puts the
        // inner bevel 3 pixels further in; a width of 0 or less draws no border.
        for (int i = 0; i < borderWidth_; ++i) {
            painter.setPen(color);
            // With a one-pixel pen, drawRect covers width+1 by height+1 pixels, so the rectangle
            // is trimmed by one to stay inside.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            rect.adjust(1, 1, -1, -1);
        }
    }
    DrawBevel(painter, rect, bevelInner_, bevelWidth_);
}

// Moving or resizing a transparent panel changes which part of the parent shows through, so the
// panel invalidates as a transparent one does; an opaque panel relies on the widget's own repaint.
void TwwCustomTransparentPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ui::Dispatch(this, [this] {
        if (IsTransparentNow()) Invalidate();
    });
}

void TwwCustomTransparentPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui::Dispatch(this, [this] {
        if (IsTransparentNow()) Invalidate();
    });
}
