// The marks of a selected report object in a designer: the rubber-band rectangle, the four corner handles,
// the optional eight-handle frame, and the selection object that ties a printable to them.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/ui/Shape.h"
#include "reportengine/design/ppDsgnCtControl.h"

#include <QPointer>
#include <array>

class TppPrintable;

// Drawn while an object is moved or sized: a two-pixel exclusive-or frame in the button-shadow colour.
class TppBoundsRect : public TShape {
public:
    explicit TppBoundsRect(QWidget* parent);
};

// Four 5 x 5 silver handles, tagged 0 to 3, made in the owner control and hidden until shown.
class TppSelectionHandles : public TComponent {
public:
    static constexpr int kHandleSize = 5;

    explicit TppSelectionHandles(QWidget* owner);
    ~TppSelectionHandles() override;

    QWidget* Parent() const { return parent_; }
    // Moves the handles into the control when it differs from the current parent.
    virtual void SetParent(QWidget* parent);
    // Top left, top right, bottom left and bottom right, each inside the rectangle, in front and shown.
    void ShowAround(const TShape& bounds);
    void HideAll();
    TShape* Handle(int index) const { return handles_.at(static_cast<size_t>(index)); }

private:
    QPointer<QWidget> parent_;
    std::array<QPointer<TShape>, 4> handles_;
};

// Eight handles centred on the corners and the middles of the sides, in a colour that stands out against the
// selected control's.
class TppSelectionFrame : public TComponent {
public:
    explicit TppSelectionFrame(QWidget* owner);
    ~TppSelectionFrame() override;

    void SetParent(QWidget* parent);
    void ShowAround(const TShape& bounds);
    void HideAll();
    // White over a black or navy control, black otherwise (also without a control).
    void Recolour(const TppDesignControl* control);
    TColor Colour() const { return colour_; }
    TShape* Handle(int index) const { return handles_.at(static_cast<size_t>(index)); }

private:
    std::array<QPointer<TShape>, 8> handles_;
    TColor colour_ = clBlack;
};

class TppSelectionObject : public TComponent {
public:
    explicit TppSelectionObject(QWidget* owner);
    // Hides the frame, forgets the printable, frees the handles and the rectangle.
    ~TppSelectionObject() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    TppBoundsRect* BoundsRect() const { return boundsRect_; }
    TppSelectionHandles* Handles() const { return handles_; }
    QWidget* Parent() const { return parent_; }
    // Gives the parent to the rectangle, the handles and the frame.
    virtual void SetParent(QWidget* parent);
    TppPrintable* Printable() const { return printable_; }
    TppDesignControl* DesignControl() const { return designControl_; }
    void SetPrintable(TppPrintable* printable, TppDesignControl* designControl);
    // Forgotten when it is freed elsewhere.
    TppSelectionFrame* Frame() const { return frame_; }
    void SetFrame(TppSelectionFrame* frame) { frame_ = frame; }

    // Nothing without a printable. Showing hides the rectangle and shows the frame around it (recoloured) when
    // there is one, else the four handles; hiding hides whichever is used.
    void ShowSelection(bool show);
    // When enabled, with a printable and its design control: the rectangle at the control's left and top, as
    // large as the printable in screen pixels.
    void UpdateBounds();

private:
    bool enabled_ = true;
    QPointer<TppBoundsRect> boundsRect_;
    QPointer<TppSelectionHandles> handles_;
    QPointer<TppSelectionFrame> frame_;
    QPointer<QWidget> parent_;
    TppPrintable* printable_ = nullptr;
    QPointer<TppDesignControl> designControl_;
};
