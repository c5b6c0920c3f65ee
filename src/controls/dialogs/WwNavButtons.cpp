// The navigator's button list: adding, showing and hiding by style, and the layout in rows or columns.
#include "controls/dialogs/WwDBNavigator.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

int TwwNavButtons::Count() const { return int(navigator_.children_.size()); }

// Index counts every button, hidden ones included; any index outside 0 to Count() - 1 throws
// EInvalidOperation rather than returning null.
TwwNavButton* TwwNavButtons::Buttons(int index) const {
    if (index < 0 || index >= Count()) throw EInvalidOperation(QStringLiteral("Index of Buttons[] out of range"));
    return navigator_.children_[size_t(index)];
}

// The buttons not hidden, in their order in children_. The list is rebuilt on every call, so
// VisibleCount and VisibleButtons each walk all buttons again.
std::vector<TwwNavButton*> TwwNavButtons::Shown() const {
    std::vector<TwwNavButton*> shown;
    for (TwwNavButton* button : navigator_.children_)
        if (!IsHidden(button)) shown.push_back(button);
    return shown;
}

int TwwNavButtons::VisibleCount() const { return int(Shown().size()); }

TwwNavButton* TwwNavButtons::VisibleButtons(int index) const {
    const std::vector<TwwNavButton*> shown = Shown();
    if (index < 0 || index >= int(shown.size()))
        throw EInvalidOperation(QStringLiteral("Index of VisibleButtons[] out of range"));
    return shown[size_t(index)];
}

// isVisibleTo is measured against the navigator, so a button counts as shown while the navigator
// itself is hidden, as long as the button would appear were the navigator shown.
bool TwwNavButtons::IsHidden(const TwwNavButton* button) const { return !button->isVisibleTo(&navigator_); }

TwwNavButton* TwwNavButtons::Add(TwwNavButtonStyle style, TwwCustomDialog* dialog) {
    // The open update keeps ArrangeButtons from running while the button is only half set up.
    BeginUpdate();
    auto* button = new TwwNavButton(&navigator_);
    button->list_ = this;
    button->SetIndex(Count() - 1);
    button->SetStyle(style);
    // State is brought up to date twice: once for the style alone, and again below, after the
    // dialog and hint are set.
    button->UpdateState(usOther);
    button->SetFlat(navigator_.Flat());
    button->SetShowHint(navigator_.ShowHint());
    if (IsDialogStyle(style)) button->SetDialog(dialog);
    button->ApplyHint();
    button->UpdateState(usOther);
    button->show();
    EndUpdate();
    // The layout runs here, after EndUpdate, so the new button has a place before the fit test.
    // While an outer BeginUpdate is still open, as in AddDialogButtons, updateCount_ stays above
    // zero and this call does nothing.
    ArrangeButtons();
    if (!button->FitsInNavigator()) navigator_.GrowToFit();
    return button;
}

void TwwNavButtons::AddDialogButtons() {
    BeginUpdate();
    // The loop depends on the four dialog styles being consecutive in the enum, nbsFilterDialog
    // through nbsSearchDialog.
    for (int style = nbsFilterDialog; style <= nbsSearchDialog; ++style) Add(TwwNavButtonStyle(style));
    EndUpdate();
    Relayout();
}

void TwwNavButtons::AddDefaultButtons() {
    BeginUpdate();
    // The buttons are added in this list's order, not the enum's, so nbsPriorPage comes second.
    for (TwwNavButtonStyle style :
         {nbsFirst, nbsPriorPage, nbsPrior, nbsNext, nbsNextPage, nbsLast, nbsInsert, nbsDelete, nbsEdit, nbsPost,
          nbsCancel, nbsRefresh, nbsSaveBookmark, nbsRestoreBookmark})
        Add(style);
    EndUpdate();
}

// The loop ends only because deleting a button takes it out of children_.
void TwwNavButtons::Clear() {
    while (!navigator_.children_.empty()) delete navigator_.children_.back();
}

// Only the first button of the style is shown. If there is none, a new one is added and moved to
// the index equal to the style's value, for example index 2 for nbsNext.
void TwwNavButtons::ShowStyle(TwwNavButtonStyle style) {
    for (TwwNavButton* button : navigator_.children_)
        if (button->Style() == style) {
            button->show();
            return;
        }
    Add(style)->SetIndex(int(style));
}

void TwwNavButtons::HideStyle(TwwNavButtonStyle style) {
    // Every button of the style is hidden. The loop walks a copy, so a change to children_ while
    // hiding cannot upset it.
    for (TwwNavButton* button : std::vector<TwwNavButton*>(navigator_.children_))
        if (button->Style() == style) button->hide();
}

// Negative coordinates count as 0. The first shown button other than excluded whose rectangle
// holds the point wins. If none does, the answer is nullptr past the last shown button's right or
// bottom edge and excluded otherwise. With the last button at x 40, width 20, right() is 59, so x
// 70 gives nullptr.
TwwNavButton* TwwNavButtons::ButtonAtPos(TwwNavButton* excluded, int x, int y) const {
    const QPoint point(std::max(x, 0), std::max(y, 0));
    const std::vector<TwwNavButton*> shown = Shown();
    for (TwwNavButton* button : shown)
        if (button != excluded && button->geometry().contains(point)) return button;
    if (shown.empty()) return excluded;
    const QRect last = shown.back()->geometry();
    return point.x() > last.right() || point.y() > last.bottom() ? nullptr : excluded;
}

// The shown button with the largest x + width. On a tie the earlier button stays. The result is
// nullptr when no button is shown.
TwwNavButton* TwwNavButtons::RightmostButton() const {
    TwwNavButton* found = nullptr;
    for (TwwNavButton* button : Shown())
        if (!found || button->x() + button->width() > found->x() + found->width()) found = button;
    return found;
}

TwwNavButton* TwwNavButtons::LowestButton() const {
    TwwNavButton* found = nullptr;
    for (TwwNavButton* button : Shown())
        if (!found || button->y() + button->height() > found->y() + found->height()) found = button;
    return found;
}

// With asSizeNavButtons the navigator's size comes first and the buttons are then placed in it.
// Otherwise the buttons are placed first, so that the navigator can size itself to their extent.
void TwwNavButtons::Relayout() {
    if (navigator_.AutosizeStyle() == asSizeNavButtons) {
        navigator_.ApplyAutosize();
        ArrangeButtons();
    } else {
        ArrangeButtons();
        navigator_.ApplyAutosize();
    }
}

void TwwNavButtons::ArrangeButtons() {
    // Placement starts inside the bevels. A row (or, in a vertical layout, a column) breaks when
    // the next button would pass the navigator's edge or has LineBreak. It then advances by the
    // previous button's height (or width), not by the row's largest. With width 100, 1 bevel and
    // buttons 25 wide, x runs 1, 26, 51, and the fourth button (76 + 25 = 101) starts a new row.
    if (navigator_.destroying_ || updateCount_ > 0) return;
    const int bevels = navigator_.BevelCount();
    const bool horizontal = navigator_.Layout() == nlHorizontal;
    int x = bevels;
    int y = bevels;
    // While the count is held up, any ArrangeButtons reached from the moves returns at once.
    BeginUpdate();
    const std::vector<TwwNavButton*> shown = Shown();
    const TwwNavButton* prev = shown.empty() ? nullptr : shown.front();
    for (TwwNavButton* button : shown) {
        if (horizontal && (navigator_.Width() < x + button->width() || button->LineBreak())) {
            y += prev->height();
            x = bevels;
        } else if (!horizontal && (navigator_.Height() < y + button->height() || button->LineBreak())) {
            x += prev->width();
            y = bevels;
        }
        button->move(x, y);
        if (horizontal) x += button->width();
        else y += button->height();
        prev = button;
    }
    EndUpdate();
}

void TwwNavButtons::UpdateStates(TwwUpdateCause cause) {
    // The loop walks a copy of children_, so a state change that alters the list cannot upset it.
    for (TwwNavButton* button : std::vector<TwwNavButton*>(navigator_.children_)) button->UpdateState(cause);
}
