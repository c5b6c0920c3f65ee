// The days of one resource in the time-slot layout.
#include "data/layout/DayBookings.h"

#include "data/layout/CellTextWrap.h"
#include "data/layout/ListIndex.h"

void TDayBookings::WrapCellTexts(data::TextMeasurer& canvas, int width) {
    QString key = canvas.Key();
    // An empty key never matches, so a measurer without one rewraps every time; SetCell, Slots and
    // Clear empty wrappedBy_ to force the next wrap.
    if (!key.isEmpty() && key == wrappedBy_ && width == wrappedWidth_) return;
    data::WrapCellTexts(cells_, canvas, width);
    wrappedBy_ = std::move(key);
    wrappedWidth_ = width;
}

TDayListBookings::TDayListBookings(int dayCount, int slotCount) {
    // Each day owns its own slots, all nil at first.
    for (int i = 0; i < dayCount; ++i) days_.push_back(std::make_unique<TDayBookings>(slotCount));
}

TDayBookings* TDayListBookings::GetDay(int index) const {
    data::CheckListIndex(index, GetCount());
    return days_[static_cast<size_t>(index)].get();
}

void TDayListBookings::Delete(int index) {
    // Checked before erase, which past the end would be undefined.
    data::CheckListIndex(index, GetCount());
    days_.erase(days_.begin() + index);
}
