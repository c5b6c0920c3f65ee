// Date cells and month lanes of one resource.
#include "data/layout/DateBookings.h"

#include "data/layout/ListIndex.h"

TMonthDateBookingCellRow* TMonthDateBookingCell::GetRow(int index) const {
    // Reads out of range answer nil instead of going to the index check.
    return index >= 0 && index < GetRowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

TMonthDateBookingCellRow& TMonthDateBookingCell::NeedRow(int index) {
    // Only a negative index is checked; any other grows the list, e.g. lane 3 on one lane gives
    // four, lanes 1 and 2 staying nil.
    if (index < 0) data::CheckListIndex(index, GetRowCount());
    if (index >= GetRowCount()) rows_.resize(static_cast<size_t>(index) + 1);
    auto& row = rows_[static_cast<size_t>(index)];
    if (!row) row = std::make_unique<TMonthDateBookingCellRow>();
    return *row;
}

void TDateListBookings::SetCount(int count) {
    // Only the array of the list's mode is resized; the other keeps its size, and GetCount reports
    // the mode's one.
    if (Mode == data::DateListMode::MonthCells) monthCells_.resize(static_cast<size_t>(count));
    else cells_.Resize(count);
}

int TDateListBookings::GetCount() const {
    return Mode == data::DateListMode::MonthCells ? static_cast<int>(monthCells_.size()) : cells_.Count();
}

TMonthDateBookingCell* TDateListBookings::GetMonthCell(int index) const {
    return index >= 0 && index < static_cast<int>(monthCells_.size()) ? monthCells_[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

void TDateListBookings::SetMonthCell(int index, std::unique_ptr<TMonthDateBookingCell> cell) {
    // Writes are checked, unlike reads, so SetCount must have sized the list; a cell already at
    // the index is freed when replaced.
    data::CheckListIndex(index, static_cast<int>(monthCells_.size()));
    monthCells_[static_cast<size_t>(index)] = std::move(cell);
}

void TDateListBookings::Clear() {
    // Both arrays are emptied whatever the mode.
    cells_.Clear();
    monthCells_.clear();
}
