// Placing and colouring the selection marks.
#include "reportengine/design/ppDsgnCtSelection.h"

#include "reportengine/core/ppPrintable.h"
#include "reportengine/design/ppDsgnCtControl.h"

namespace {

// A 5-pixel frame handle placed at x - 2 covers x - 2 through x + 2, so it is centred on x.
constexpr int kFrameHandleSize = 5;

// Each handle is a hidden square with pen and brush in the same colour, tagged with its index.
TShape* NewHandle(QWidget* owner, int size, TColor colour, int tag) {
    auto* handle = new TShape(owner);
    handle->SetBounds(0, 0, size, size);
    handle->Pen().Color = colour;
    handle->Brush().Color = colour;
    handle->SetTag(tag);
    handle->Hide();
    return handle;
}

void PlaceAndShow(TShape& handle, int left, int top) {
    handle.SetLeft(left);
    handle.SetTop(top);
    // Brought to the front so the handle draws above the design control it surrounds.
    handle.BringToFront();
    handle.Show();
}

}  // namespace

// An XOR pen over a clear brush draws only the outline. The rectangle starts hidden.
TppBoundsRect::TppBoundsRect(QWidget* parent) : TShape(parent) {
    Pen().Width = 2;
    Pen().Color = clBtnShadow;
    SetPenMode(pmXor);
    Brush().Style = bsClear;
    SetDragCursor(crArrow);
    Hide();
}

// Four silver corner handles, tagged 0 to 3.
TppSelectionHandles::TppSelectionHandles(QWidget* owner) : TComponent(owner) {
    for (int i = 0; i < 4; ++i) handles_[static_cast<size_t>(i)] = NewHandle(owner, kHandleSize, clSilver, i);
}

TppSelectionHandles::~TppSelectionHandles() {
    // A handle already destroyed by its owner shows up here as a null pointer, and deleting null
    // does nothing.
    for (QPointer<TShape>& handle : handles_) delete handle.data();
}

void TppSelectionHandles::SetParent(QWidget* parent) {
    if (parent_ == parent) return;
    parent_ = parent;
    for (QPointer<TShape>& handle : handles_)
        if (handle) handle->SetParent(parent);
}

// Index 0 is top-left, 1 is top-right, 2 is bottom-left and 3 is bottom-right, each placed inside
// the bounds. For example, with left 10, top 20, width 100 and height 50, handle 3 of width w and
// height h goes to (110 - w, 70 - h).
void TppSelectionHandles::ShowAround(const TShape& bounds) {
    const int left = bounds.Left(), top = bounds.Top();
    const int right = left + bounds.Width(), bottom = top + bounds.Height();
    for (int i = 0; i < 4; ++i) {
        TShape* handle = Handle(i);
        if (!handle) continue;
        const bool atRight = i == 1 || i == 3, atBottom = i >= 2;
        PlaceAndShow(*handle, atRight ? right - handle->Width() : left, atBottom ? bottom - handle->Height() : top);
    }
}

void TppSelectionHandles::HideAll() {
    for (QPointer<TShape>& handle : handles_)
        if (handle) handle->Hide();
}

TppSelectionFrame::TppSelectionFrame(QWidget* owner) : TComponent(owner) {
    // Eight handles in the frame's current colour, tagged 0 to 7 in the order of the places in
    // ShowAround.
    for (int i = 0; i < 8; ++i) handles_[static_cast<size_t>(i)] = NewHandle(owner, kFrameHandleSize, colour_, i);
}

TppSelectionFrame::~TppSelectionFrame() {
    for (QPointer<TShape>& handle : handles_) delete handle.data();
}

void TppSelectionFrame::SetParent(QWidget* parent) {
    for (QPointer<TShape>& handle : handles_)
        if (handle) handle->SetParent(parent);
}

void TppSelectionFrame::ShowAround(const TShape& bounds) {
    const int l = bounds.Left(), t = bounds.Top(), w = bounds.Width(), h = bounds.Height();
    // Half of a length rounds toward zero; each handle's centre is on the frame.
    const int midX = l + w / 2 - 2, midY = t + h / 2 - 2;
    const int places[8][2] = {{l - 2, t - 2},    {midX, t - 2},      {l + w - 2, t - 2}, {l - 2, midY},
                              {l + w - 2, midY}, {l - 2, t + h - 2}, {midX, t + h - 2},  {l + w - 2, t + h - 2}};
    for (int i = 0; i < 8; ++i)
        if (TShape* handle = Handle(i)) PlaceAndShow(*handle, places[i][0], places[i][1]);
}

void TppSelectionFrame::HideAll() {
    // Only visible handles are hidden.
    for (QPointer<TShape>& handle : handles_)
        if (handle && handle->Visible()) handle->Hide();
}

void TppSelectionFrame::Recolour(const TppDesignControl* control) {
    // The handles are white on a black or navy control and black otherwise, including when there
    // is no control.
    const bool dark = control && (control->Color() == clBlack || control->Color() == clNavy);
    const TColor colour = dark ? clWhite : clBlack;
    // An unchanged colour returns early, so the handles are not repainted for nothing.
    if (colour == colour_) return;
    colour_ = colour;
    for (QPointer<TShape>& handle : handles_) {
        if (!handle) continue;
        handle->Pen().Color = colour;
        handle->Brush().Color = colour;
        // Invalidate is what makes the new colour show at once.
        handle->Invalidate();
    }
}

// Creates the bounds rectangle and the corner handles, both owned by the owner widget. No frame is
// created here.
TppSelectionObject::TppSelectionObject(QWidget* owner)
    : TComponent(owner), boundsRect_(new TppBoundsRect(owner)), handles_(new TppSelectionHandles(owner)) {}

TppSelectionObject::~TppSelectionObject() {
    // The frame's handles are only hidden, not deleted. The handles and the rectangle are deleted
    // through their QPointers, so a parent that already destroyed them leaves nulls.
    if (frame_) frame_->HideAll();
    printable_ = nullptr;
    delete handles_.data();
    delete boundsRect_.data();
}

void TppSelectionObject::SetParent(QWidget* parent) {
    parent_ = parent;
    if (boundsRect_) boundsRect_->SetParent(parent);
    if (handles_) handles_->SetParent(parent);
    if (frame_) frame_->SetParent(parent);
}

// Only stores the pair. The bounds follow the new printable only on the next UpdateBounds.
void TppSelectionObject::SetPrintable(TppPrintable* printable, TppDesignControl* designControl) {
    printable_ = printable;
    designControl_ = designControl;
}

void TppSelectionObject::ShowSelection(bool show) {
    if (!printable_ || !boundsRect_) return;
    if (show) {
        // The rectangle is hidden and the marks are placed around its last bounds, so those bounds
        // must already be current. A frame takes precedence over the corner handles, both when
        // showing and when hiding.
        boundsRect_->Hide();
        if (frame_) {
            frame_->Recolour(designControl_);
            frame_->ShowAround(*boundsRect_);
        } else if (handles_) {
            handles_->ShowAround(*boundsRect_);
        }
    } else if (frame_) {
        frame_->HideAll();
    } else if (handles_) {
        handles_->HideAll();
    }
}

void TppSelectionObject::UpdateBounds() {
    // Does nothing while disabled or missing a printable, a control or the rectangle.
    if (!enabled_ || !printable_ || !designControl_ || !boundsRect_) return;
    const QSize size(printable_->spWidth(), printable_->spHeight());
    // The rectangle takes the control's top-left corner and the printable's size in screen pixels.
    boundsRect_->SetBounds(designControl_->Left(), designControl_->Top(), size.width(), size.height());
}
