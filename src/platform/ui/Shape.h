// TShape: a control that draws a rectangle filling its bounds with its pen and brush. In pmXor mode the pen
// is combined with what lies beneath, so that drawing twice leaves the picture as it was (a rubber band).
#pragma once

#include "platform/rtl/ScreenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"

enum TPenMode { pmCopy, pmXor };

class TShape : public ui::ControlOf<QWidget> {
public:
    explicit TShape(QWidget* parent);

    // Changes through these references show at the next paint; call Invalidate to ask for one.
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    // A circle as wide as the shorter side, centred in the bounds, in place of the rectangle.
    bool Circle() const { return circle_; }
    void SetCircle(bool circle);
    TPenMode PenMode() const { return penMode_; }
    void SetPenMode(TPenMode mode);
    // The cursor while an object is dragged over the shape.
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor cursor) { dragCursor_ = cursor; }
    // Moves the shape into another control; none takes it out of any.
    void SetParent(QWidget* parent);
    // In front of its siblings.
    void BringToFront();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TPen pen_;
    TBrush brush_;
    bool circle_ = false;
    TPenMode penMode_ = pmCopy;
    TCursor dragCursor_ = crDrag;
};
