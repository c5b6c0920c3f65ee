// The transparent panel: the opaque style follows Transparent; bevels drawn as the framework's panel draws them.
#include "controls/dialogs/WwTransparentPanel.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"

#include <QPainter>

namespace {

// Bevel edges of the given width, one colour top-left and another bottom-right; the rectangle shrinks inside them.
void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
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

void DrawBevel(QPainter& painter, QRect& rect, TBevelCut bevel, int width) {
    if (bevel == bvNone) return;
    const QColor highlight = ui::ToQColor(clBtnHighlight);
    const QColor shadow = ui::ToQColor(clBtnShadow);
    if (bevel == bvLowered) Frame3D(painter, rect, shadow, highlight, width);
    else Frame3D(painter, rect, highlight, shadow, width);
}

}  // namespace

TwwCustomTransparentPanel::TwwCustomTransparentPanel(QWidget* parent) : ControlOf<QWidget>(parent) {
    setAutoFillBackground(true);
}

template <class T>
void TwwCustomTransparentPanel::Store(T& member, T value) {
    if (member == value) return;
    member = value;
    if (!loading_) Invalidate();
}

void TwwCustomTransparentPanel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    // The opaque style: an opaque panel fills its background; a transparent one leaves it to the parent.
    setAutoFillBackground(!value);
    if (!loading_) Invalidate();
}

void TwwCustomTransparentPanel::SetBevelOuter(TBevelCut bevel) {
    Store(bevelOuter_, bevel);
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

void TwwCustomTransparentPanel::Loaded() {
    loading_ = false;
    Invalidate();
}

void TwwCustomTransparentPanel::Invalidate() {
    if (!IsTransparentNow()) {
        update();
        return;
    }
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
    DrawBevel(painter, rect, bevelOuter_, bevelWidth_);
    if (borderWidth_ > 0) {
        const QColor color = ui::ToQColor(Color());
        for (int i = 0; i < borderWidth_; ++i) {
            painter.setPen(color);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            rect.adjust(1, 1, -1, -1);
        }
    }
    DrawBevel(painter, rect, bevelInner_, bevelWidth_);
}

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
