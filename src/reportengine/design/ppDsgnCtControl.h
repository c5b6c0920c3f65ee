// TppDesignControl: the on-screen stand-in of a printable component or band in a designer; it paints through
// its owner's handler.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"

#include <functional>

class TppDesignControl : public ui::ControlOf<QWidget> {
public:
    using TPaintHandler = std::function<void(TCanvas& canvas)>;

    explicit TppDesignControl(QWidget* parent);

    // Where the mouse was last pressed, in the control's pixels.
    TPoint MousePoint() const { return mousePoint_; }

    TPaintHandler OnPaint;

protected:
    // A press is recorded before the usual mouse-down handling runs, so that handlers read it.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TPoint mousePoint_;
};
