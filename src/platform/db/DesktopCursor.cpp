// Reading the store's rows through the record callbacks, and writing through to the store.
#include "platform/db/DesktopCursor.h"

#include <algorithm>

namespace db::desktop {

// The BCD size 0 becomes 4, the engine's four decimal places for currency.
ColumnDesc EngineColumn(ColumnDesc column) {
    if (column.type == ftWideString) column.type = ftString;
    if (column.type == ftBCD && column.size == 0) column.size = 4;
    return column;
}

DesktopCursor::DesktopCursor(std::shared_ptr<Cursor> rows, std::vector<FilterCallback> callbacks,
                             std::function<void()> recordsRead)
    : rows_(std::move(rows)),
      columns_(rows_->Columns()),
      filtered_(!callbacks.empty()),
      callbacks_(std::move(callbacks)),
      recordsRead_(std::move(recordsRead)) {
    // Columns are converted once here, so Columns() always answers the engine's types.
    for (ColumnDesc& column : columns_) column = EngineColumn(column);
}

void DesktopCursor::Read() const {
    // Without callbacks nothing is read. With them, the rows are read once and then kept until a
    // read fails.
    if (!filtered_ || read_) return;
    // The flag is set before reading, so a call that comes back into Read during the pass returns
    // at once and sees kept_ as it was.
    read_ = true;
    std::vector<int> kept;
    try {
        const int count = rows_->Count();
        for (int i = 0; i < count; ++i) {
            const Row& record = rows_->Fetch(i);
            const bool keep = std::all_of(callbacks_.begin(), callbacks_.end(), [&](const FilterCallback& filter) {
                // A row is kept only when every callback answers exactly 1. all_of stops at the
                // first other answer, so later callbacks never see that row. The record number is
                // the store index plus one, e.g. store row 0 is record 1.
                return filter.callback(filter.clientData, record, i + 1) == 1;
            });
            if (keep) kept.push_back(i);
        }
    } catch (...) {
        // A callback that failed has read nothing: the next question reads the rows again.
        read_ = false;
        throw;
    }
    // kept_ is replaced only after a complete pass, so a throw leaves the previous list in place.
    kept_ = std::move(kept);
    if (recordsRead_) recordsRead_();
}

int DesktopCursor::Count() const {
    Read();
    return filtered_ ? int(kept_.size()) : rows_->Count();
}

int DesktopCursor::Position(int base) const {
    if (!filtered_) return base;
    Read();
    // kept_ is ascending, so a binary search finds the position. With kept_ {2,5,9}, base 5 gives
    // 1 and base 6 gives -1.
    const auto it = std::lower_bound(kept_.begin(), kept_.end(), base);
    return it != kept_.end() && *it == base ? int(it - kept_.begin()) : -1;
}

int DesktopCursor::IndexOf(qint64 rowId) {
    const int base = rows_->IndexOf(rowId);
    return base < 0 ? -1 : Position(base);
}

void DesktopCursor::Update(int index, const Row& original, const Row& values, const QVector<bool>& changed) {
    rows_->Update(Base(index), original, values, changed);
}

// A row inserted through the cursor is kept until the rows are read again, as one edited out of the filter is.
void DesktopCursor::Insert(int index, const Row& values, const QVector<bool>& assigned) {
    Read();
    if (!filtered_) return rows_->Insert(index, values, assigned);
    // An index past the kept rows appends at the store's end. Otherwise the row goes before the
    // store row at that position: with kept_ {2,5,9} and index 1, base is 5, and kept_ becomes
    // {2,5,6,10}.
    const int base = index < int(kept_.size()) ? kept_[size_t(index)] : rows_->Count();
    rows_->Insert(base, values, assigned);
    for (int& kept : kept_)
        if (kept >= base) ++kept;
    kept_.insert(kept_.begin() + index, base);
}

void DesktopCursor::Remove(int index) {
    Read();
    if (!filtered_) return rows_->Remove(index);
    // With kept_ {2,5,9}, removing index 1 removes store row 5 and leaves kept_ {2,8}.
    const int base = kept_[size_t(index)];
    rows_->Remove(base);
    kept_.erase(kept_.begin() + index);
    for (int& kept : kept_)
        if (kept > base) --kept;
}

std::optional<std::vector<int>> DesktopCursor::LocateCandidates(const QVector<LocateTerm>& terms) {
    auto candidates = rows_->LocateCandidates(terms);
    // No candidates means the store cannot answer, which is passed on unchanged. While filtered,
    // store indexes are turned into kept positions and skipped rows are dropped.
    if (!candidates || !filtered_) return candidates;
    std::vector<int> positions;
    for (const int base : *candidates)
        if (const int at = Position(base); at >= 0) positions.push_back(at);
    return positions;
}

std::optional<int> DesktopCursor::LocateFirst(const QVector<LocateTerm>& terms) {
    // The store would answer a store index, which may be a skipped row, so no answer is given
    // while filtered.
    if (filtered_) return std::nullopt;
    return rows_->LocateFirst(terms);
}

}  // namespace db::desktop
