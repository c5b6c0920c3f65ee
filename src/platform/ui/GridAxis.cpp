// One axis of a cell grid: extents, fixed cells, lines and whole-cell scrolling.
#include "platform/ui/GridAxis.h"

#include "platform/ui/GridTypes.h"

#include <algorithm>

namespace ui {

// The count never drops below one, and new cells take the default extent. Fixed cells shrink to
// count−1, so one scrollable cell always remains: SetCount(1) leaves 0 fixed.
void GridAxis::SetCount(int count) {
    count = std::max(count, 1);
    extents_.resize(count, defaultExtent_);
    ExtentsChanged();
    fixedCount_ = std::min(fixedCount_, count - 1);
    Clamp();
}

// With Count() 5, any fixed count from 0 to 4 is accepted.
void GridAxis::SetFixedCount(int count) {
    if (count < 0 || count >= Count())
        throw EInvalidGridOperation(QStringLiteral("Fixed count must be less than the count of cells"));
    fixedCount_ = count;
    Clamp();
}

// Out of range answers the default extent, never raises.
int GridAxis::Extent(int index) const {
    if (index < 0 || index >= Count()) return defaultExtent_;
    return extents_[index];
}

void GridAxis::SetExtent(int index, int extent) {
    if (index < 0 || index >= Count()) throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    extents_[index] = extent;
    ExtentsChanged();
    Clamp();
}

void GridAxis::MoveCell(int from, int to) {
    if (from < 0 || to < 0 || from >= Count() || to >= Count())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    MoveItem(extents_, from, to);
    ExtentsChanged();
    Clamp();
}

// Every cell is overwritten, hidden ones (negative extents) included, so they show again.
void GridAxis::SetDefaultExtent(int extent) {
    defaultExtent_ = extent;
    std::fill(extents_.begin(), extents_.end(), extent);
    ExtentsChanged();
    Clamp();
}

// A negative line width is stored as 0.
void GridAxis::SetLineWidth(int width) {
    lineWidth_ = width < 0 ? 0 : width;
    ExtentsChanged();
}

void GridAxis::SetClientExtent(int extent) {
    clientExtent_ = std::max(extent, 0);
    Clamp();
}

void GridAxis::SetFirst(int first) {
    first_ = first;
    Clamp();
}

// The upper bound is at least fixedCount_, so the range is never empty even when every scrollable
// cell fits.
void GridAxis::Clamp() { first_ = std::clamp(first_, fixedCount_, std::max(fixedCount_, MaxFirst())); }

int GridAxis::EarliestFirstShowing(int last) const {
    const int room = clientExtent_ - FixedBoundary();
    int first = last;
    int used = Step(last);
    // The line after the last cell may be cut off, so it need not fit.
    while (first > fixedCount_ && used + Step(first - 1) - lineWidth_ <= room) {
        --first;
        used += Step(first);
    }
    return first;
}

// Starts from the earliest first that still shows the last cell.
int GridAxis::MaxFirst() const {
    int first = EarliestFirstShowing(Count() - 1);
    // Hidden cells in front take no room; the first shown cell is the one to start with.
    while (first < Count() - 1 && IsHidden(first)) ++first;
    return std::max(first, fixedCount_);
}

// Fixed cells and indices outside the axis never scroll and answer false.
bool GridAxis::ScrollInView(int index) {
    if (index < fixedCount_ || index >= Count()) return false;
    const int old = first_;
    if (index < first_) first_ = index;
    else if (index > LastFullyVisible()) first_ = EarliestFirstShowing(index);
    Clamp();
    return first_ != old;
}

// A hidden cell takes 0 pixels, with no line.
int GridAxis::Step(int index) const {
    const int extent = Extent(index);
    return extent < 0 ? 0 : extent + lineWidth_;
}

// Cumulative sums are computed lazily on first use; ExtentsChanged clears them so the next call
// rebuilds.
int GridAxis::Before(int index) const {
    if (before_.empty()) {
        before_.resize(extents_.size() + 1);
        before_[0] = 0;
        for (int i = 0; i < Count(); ++i) before_[i + 1] = before_[i] + Step(i);
    }
    return before_[index];
}

int GridAxis::FixedBoundary() const { return Before(fixedCount_); }

int GridAxis::ScrolledAway() const { return Before(first_) - Before(fixedCount_); }

int GridAxis::Start(int index) const {
    if (index < 0 || index >= Count()) return -1;
    if (index < fixedCount_) return Before(index);
    if (index < first_) return -1;
    return FixedBoundary() + Before(index) - Before(first_);
}

bool GridAxis::IsShown(int index) const {
    const int start = Start(index);
    return start >= 0 && !IsHidden(index) && start < clientExtent_;
}

int GridAxis::GridEnd() const { return FixedBoundary() + Before(Count()) - Before(first_); }

// Hidden cells have Step 0 and are never returned.
int GridAxis::CellAt(int position) const {
    if (position < 0 || position >= clientExtent_) return -1;
    int end = 0;
    for (int i = 0; i < fixedCount_; ++i) {
        end += Step(i);
        if (position < end) return i;
    }
    for (int i = first_; i < Count(); ++i) {
        end += Step(i);
        if (position < end) return i;
    }
    return -1;
}

// The last cell's line may be cut off; only its extent must fit.
int GridAxis::LastFullyVisible() const {
    int last = first_;
    int position = FixedBoundary();
    for (int i = first_; i < Count(); ++i) {
        if (position + std::max(Extent(i), 0) > clientExtent_) break;
        last = i;
        position += Step(i);
    }
    return last;
}

}  // namespace ui
