// Marking records of a data-aware grid, ranges of them, and their order.
#include "controls/grid/WwMultiSelect.h"

#include "controls/grid/WwDBGrid.h"

#include <QSet>
#include <algorithm>

namespace controls {

GridMultiSelection::GridMultiSelection(TwwCustomDBGrid& grid) : grid_(grid) {}

// Null when there is no dataset or it is closed. Public operations return early on null; Before
// and Sort expect their caller to have checked.
TDataSet* GridMultiSelection::DataSet() const {
    TDataSet* dataSet = grid_.DataLink().DataSet();
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

bool GridMultiSelection::Before(const TBookmark& a, const TBookmark& b) const {
    return DataSet()->CompareBookmarks(a, b) < 0;
}

// Asks the handler whether to mark a record (selecting true) or unmark it. With no handler the
// answer is yes, and the handler can veto by setting accept to false.
bool GridMultiSelection::Accepts(const MultiSelectRecordEvent& event, bool selecting) {
    bool accept = true;
    if (event) event(&grid_, selecting, accept);
    return accept;
}

// An empty bookmark leaves the anchor invalid, so Shift-click range marking does nothing until a
// real anchor is set.
void GridMultiSelection::SetAnchor(const TBookmark& bookmark) {
    anchor_ = bookmark;
    anchorValid_ = !bookmark.isEmpty();
}

// Rebuilds rowCache_ with one flag per buffered record. It steps the link's active record through
// each row and looks up that row's bookmark, then restores the active record, also when a step
// throws. With no marks or no open dataset, every flag is false.
void GridMultiSelection::RefreshSelectedRows() {
    rowCache_.clear();
    TwwGridDataLink& link = grid_.DataLink();
    const int records = link.Active() ? link.RecordCount() : 0;
    if (selectedList_.empty() || !DataSet()) {
        rowCache_.assign(records, false);
        return;
    }
    // A dataset gives one record the same bookmark every time, so the marks are looked up by their bytes
    // rather than compared one by one for every row of every paint.
    const QSet<TBookmark> marks(selectedList_.begin(), selectedList_.end());
    TDataSet* dataSet = DataSet();
    // While the dataset is editing or inserting, no row shows as marked.
    const bool editing = dataSet->State() == dsEdit || dataSet->State() == dsInsert;
    const int active = link.ActiveRecord();
    try {
        for (int record = 0; record < records; ++record) {
            link.SetActiveRecord(record);
            rowCache_.push_back(!editing && marks.contains(dataSet->ActiveBookmark()));
        }
    } catch (...) {
        link.SetActiveRecord(active);
        throw;
    }
    link.SetActiveRecord(active);
}

// Reads only the cache, so a record outside it counts as unmarked.
bool GridMultiSelection::IsSelected() const {
    const int record = grid_.DataLink().ActiveRecord();
    return record >= 0 && record < int(rowCache_.size()) && rowCache_[record];
}

bool GridMultiSelection::IsRowSelected(int dataRow) const {
    if (dataRow < 0) return false;
    // A grid data row becomes a buffer index by subtracting the offset: with an offset of 1, data
    // row 3 reads buffer record 2.
    const int record = dataRow - grid_.FirstRecordOffset();
    return record >= 0 && record < int(rowCache_.size()) && rowCache_[record];
}

// Returns the list index of the current record's mark, or -1. Matches use the dataset's own
// bookmark comparison.
int GridMultiSelection::FindSelectedBookmark() const {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return -1;
    const TBookmark current = dataSet->GetBookmark();
    if (current.isEmpty()) return -1;
    for (int i = 0; i < int(selectedList_.size()); ++i)
        if (dataSet->CompareBookmarks(selectedList_[i], current) == 0) return i;
    return -1;
}

// With a valid anchor, the anchor first moves to the current record, so a later Shift-click ranges
// from here. A record already marked, a vetoed mark or an empty bookmark leaves the list
// unchanged.
void GridMultiSelection::SelectRecord() {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    if (anchorValid_) {
        dataSet->CheckBrowseMode();
        anchor_ = dataSet->GetBookmark();
    }
    dataSet->CheckBrowseMode();
    RefreshSelectedRows();
    if (FindSelectedBookmark() >= 0) return;
    if (!Accepts(OnMultiSelectRecord, true)) return;
    const TBookmark current = dataSet->GetBookmark();
    if (current.isEmpty()) return;
    selectedList_.push_back(current);
    RefreshSelectedRows();
    grid_.InvalidateRow(grid_.Row());
}

void GridMultiSelection::UnselectRecord() {
    const int index = FindSelectedBookmark();
    if (index < 0) return;
    if (!Accepts(OnMultiSelectRecord, false)) return;
    selectedList_.erase(selectedList_.begin() + index);
    RefreshSelectedRows();
    grid_.InvalidateRow(grid_.Row());
}

// Unmarks only in browse state. In edit or insert state it goes to SelectRecord, which first
// returns to browse mode.
void GridMultiSelection::ToggleSelection() {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    if (dataSet->State() == dsBrowse && FindSelectedBookmark() >= 0) UnselectRecord();
    else SelectRecord();
}

// The handler is asked once for the whole list, not once per record.
void GridMultiSelection::UnselectAll() {
    if (!Accepts(OnMultiSelectAllRecords, false)) return;
    selectedList_.clear();
    grid_.InvalidateGrid();
    RefreshSelectedRows();
}

// Removes the marks from a to b inclusive, where a comes first in dataset order. Each mark is
// offered to the handler on its own, and a vetoed mark stays. i advances only when nothing was
// erased, because erase moves the next mark into slot i.
void GridMultiSelection::UnselectRecordRange(const TBookmark& a, const TBookmark& b) {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    for (std::size_t i = 0; i < selectedList_.size();) {
        const TBookmark& mark = selectedList_[i];
        const bool inside = !Before(mark, a) && !Before(b, mark);
        if (inside && Accepts(OnMultiSelectRecord, false)) {
            selectedList_.erase(selectedList_.begin() + i);
            continue;
        }
        ++i;
    }
    RefreshSelectedRows();
    grid_.InvalidateGrid();
}

// Marks every record between a and b by walking forward with Next, after clearing the old marks in
// that range. When a comes first, the walk starts from the current record. Added marks are not
// offered to OnMultiSelectRecord. At the end the cursor returns to a, and the current record goes
// back on its screen row.
void GridMultiSelection::SelectRecordRange(const TBookmark& a, const TBookmark& b) {
    TDataSet* dataSet = DataSet();
    if (!dataSet || a.isEmpty() || b.isEmpty()) return;
    const int row = grid_.DataRowOf(grid_.Row());
    // A mark a handler kept while the range was cleared stays once: a second copy would keep the record
    // marked after it is unmarked.
    QSet<TBookmark> present;
    auto append = [&](const TBookmark& mark) {
        if (!mark.isEmpty() && !present.contains(mark)) {
            present.insert(mark);
            selectedList_.push_back(mark);
        }
    };
    dataSet->DisableControls();
    try {
        if (Before(a, b)) {
            // present is rebuilt from the marks that survived, so a mark kept by a handler is not
            // added a second time.
            UnselectRecordRange(a, b);
            present = QSet<TBookmark>(selectedList_.begin(), selectedList_.end());
            TBookmark last = dataSet->GetBookmark();
            append(last);
            // The walk stops at b or at the end of the dataset, whichever comes first.
            while (Before(last, b)) {
                dataSet->Next();
                if (dataSet->Eof()) break;
                last = dataSet->GetBookmark();
                append(last);
            }
        } else {
            // When b comes first, the walk starts at b and runs forward to a.
            dataSet->GotoBookmark(b);
            UnselectRecordRange(b, a);
            present = QSet<TBookmark>(selectedList_.begin(), selectedList_.end());
            TBookmark last = dataSet->GetBookmark();
            append(last);
            try {
                while (Before(last, a)) {
                    dataSet->Next();
                    if (dataSet->Eof()) break;
                    last = dataSet->GetBookmark();
                    append(last);
                }
            } catch (...) {
                // The walk ends where it could go no further; the marks made so far stay.
            }
        }
        dataSet->GotoBookmark(a);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    KeepRecordOnRow(grid_, row);
    RefreshSelectedRows();
    grid_.InvalidateGrid();
}

// The current record is passed as a, which matches where SelectRecordRange starts its walk.
void GridMultiSelection::SelectRangeToAnchor() {
    TDataSet* dataSet = DataSet();
    if (!dataSet || !anchorValid_) return;
    SelectRecordRange(dataSet->GetBookmark(), anchor_);
}

// Going back row records and then forward by the distance actually moved leaves the same record
// current, with up to row records above it in the buffer. Near the top, MoveBy(-4) may move only
// -2, and MoveBy(2) then returns.
void KeepRecordOnRow(TwwCustomDBGrid& grid, int row) {
    TDataSet* dataSet = grid.DataLink().DataSet();
    if (!dataSet || !dataSet->Active() || row < 0) return;
    const int shown = grid.DataLink().ActiveRecord() + grid.FirstRecordOffset();
    if (shown == row) return;
    dataSet->DisableControls();
    try {
        const int moved = dataSet->MoveBy(-row);
        dataSet->MoveBy(-moved);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

// Puts the marks into dataset order. A closed dataset or fewer than two marks leaves the list as
// it is.
void GridMultiSelection::SortSelectedList() {
    if (DataSet() && selectedList_.size() > 1) Sort(0, int(selectedList_.size()) - 1);
}

// Quicksort around the middle mark. i and j scan toward each other, swapping pairs that are on the
// wrong side. Then each part still holding more than one mark is sorted recursively.
void GridMultiSelection::Sort(int left, int right) {
    TDataSet* dataSet = DataSet();
    int i = left;
    int j = right;
    const TBookmark pivot = selectedList_[(left + right) / 2];
    do {
        while (dataSet->CompareBookmarks(selectedList_[i], pivot) < 0) ++i;
        while (dataSet->CompareBookmarks(selectedList_[j], pivot) > 0) --j;
        if (i <= j) {
            std::swap(selectedList_[i], selectedList_[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (left < j) Sort(left, j);
    if (i < right) Sort(i, right);
}

}  // namespace controls
