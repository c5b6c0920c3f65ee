// The lookup list: its lookup source and key fields, the cached chosen value, which row is highlighted, and
// how the lookup table is brought onto the value.
#include "controls/grid/WwdblookList.h"

#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "controls/grid/Wwdblook.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"

#include <QScrollBar>

// The owned TDataSource is made the lookup source here, so a new list always has a source that
// SetLookupTable can fill. SetLookupSource runs LookupTableChanged, which with no table or lookup
// field leaves every field pointer null and the cache empty.
TwwDBLookupList::TwwDBLookupList(QWidget* parent) : TwwCustomDBGrid(parent) {
    ownLink_.OnDataChange = [this] { OwnDataChange(); };
    ownLink_.OnUpdateData = [this] { OwnUpdateData(); };
    // The own value is read again only when both the own binding and the lookup table's link are
    // open, since SetLookupValue does nothing without the lookup link and a key field.
    ownLink_.OnActiveChange = [this] {
        if (ownLink_.Active() && DataLink().Active()) OwnDataChange();
    };
    // The base options are set directly because SetOptions returns early while the list options
    // are unchanged. dgRowSelect and dgRowLinesDisableFixed are the pair SetOptions always keeps.
    TwwCustomDBGrid::SetOptions({dgRowSelect, dgRowLinesDisableFixed});
    SetFixedCols(0);
    SetFixedRows(0);
    resize(121, 97);
    ownedSource_ = std::make_unique<TDataSource>();
    SetLookupSource(ownedSource_.get());
}

// The callbacks are cleared before the own link is detached, so detaching cannot run OwnDataChange
// or OwnUpdateData on a list being destroyed.
TwwDBLookupList::~TwwDBLookupList() {
    ownLink_.OnDataChange = nullptr;
    ownLink_.OnUpdateData = nullptr;
    ownLink_.OnActiveChange = nullptr;
    ownLink_.SetDataSource(nullptr);
    TwwCustomDBGrid::SetDataSource(nullptr);
}

// Refuses a table the own binding already reaches, whether through its source or directly. The
// table is written into whatever source is current, the owned one or one given to SetLookupSource,
// and a null table is allowed and empties the lookup.
void TwwDBLookupList::SetLookupTable(TDataSet* table) {
    if (!lookupSource_) {
        MessageDlg(QStringLiteral("Lookup Source is not created"), mtInformation, {mbOK});
        return;
    }
    if (table && ((ownLink_.DataSource() && ownLink_.DataSource()->DataSet() == table) || ownLink_.DataSet() == table))
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    lookupSource_->SetDataSet(table);
    LookupTableChanged();
}

// The same duplicate rule as SetDataSource, seen from the other side. Each of the three setters
// checks it, so the order in which the source, table and own binding are set does not matter. A
// null source is accepted and leaves LookupTable() null.
void TwwDBLookupList::SetLookupSource(TDataSource* source) {
    if (source && (source == ownLink_.DataSource() || (source->DataSet() && source->DataSet() == ownLink_.DataSet())))
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    lookupSource_ = source;
    TwwCustomDBGrid::SetDataSource(source);
    LookupTableChanged();
}

// Setting the same field list again keeps the resolved fields and the cached value.
void TwwDBLookupList::SetLookupField(const QString& value) {
    if (value == lookupField_) return;
    lookupField_ = value;
    LookupTableChanged();
}

// The own binding holds the chosen key, so it may not be the lookup source or a source over the
// lookup table.
void TwwDBLookupList::SetDataSource(TDataSource* source) {
    if (source && (source == lookupSource_ || (source->DataSet() && source->DataSet() == LookupTable())))
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    ownLink_.SetDataSource(source);
}

// Each line option adds its grid option to the fixed pair. For example, {loColLines, loTitles}
// gives {dgRowSelect, dgRowLinesDisableFixed, dgColLines, dgTitles}. loFixedDropDownHeight and
// loSearchOnBackspace add no grid option here.
void TwwDBLookupList::SetOptions(TwwDBLookupListOptions value) {
    if (value == listOptions_) return;
    listOptions_ = value;
    TwwDBGridOptions grid{dgRowSelect, dgRowLinesDisableFixed};
    if (value.Contains(loColLines)) grid = grid + TwwDBGridOptions{dgColLines};
    if (value.Contains(loRowLines)) grid = grid + TwwDBGridOptions{dgRowLines};
    if (value.Contains(loTitles)) grid = grid + TwwDBGridOptions{dgTitles};
    TwwCustomDBGrid::SetOptions(grid);
}

// Written as given, with no search or check, and the highlighted record and display value stay as
// they are.
void TwwDBLookupList::SetCachedValues(const QString& lookup, const QString& second, const QString& third) {
    lookupValue_ = lookup;
    secondValue_ = second;
    thirdValue_ = third;
}

// Fields are resolved before the layout is rebuilt so the columns use the new fields, and a key
// field that is not found throws there, before the cache is touched. The cache is cleared before
// OwnDataChange so the own field's value is taken even when it equals the old one.
void TwwDBLookupList::LookupTableChanged() {
    ResolveFields(true);
    RebuildLayout();
    lookupValue_.clear();
    secondValue_.clear();
    thirdValue_.clear();
    OwnDataChange();
}

// Every field pointer is reset first, so none outlives a table change. With the lookup link
// closed, no lookup field or no table, all stay null and the count stays 0. The lookup field list
// names up to three key fields: "CustNo;Region" gives keyField_ CustNo, secondField_ Region and
// keyFieldCount_ 2.
void TwwDBLookupList::ResolveFields(bool raiseErrors) {
    displayField_ = keyField_ = secondField_ = thirdField_ = nullptr;
    keyFieldCount_ = 0;
    TDataSet* table = LookupTable();
    if (!DataLink().Active() || lookupField_.isEmpty() || !table) return;
    const QStringList parts = lookupField_.split(QLatin1Char(';'));
    keyField_ = table->FindField(parts.value(0));
    // Without raiseErrors a missing key field stays null, and DefineFieldMap and RecordChosen's
    // callers go by that.
    if (!keyField_ && raiseErrors) throw EInvalidOperation(QStringLiteral("Field '%1' not found").arg(lookupField_));
    if (parts.size() > 1) secondField_ = table->FindField(parts[1]);
    if (parts.size() > 2) thirdField_ = table->FindField(parts[2]);
    if (combo_ && combo_->IsBoundToLookupField()) {
        // A library lookup field: its entry names the field shown, its links the key fields.
        TDataSet* records = combo_->Field()->DataSet();
        // The library entry names the shown field only when the grid has no Selected lines;
        // otherwise the first Selected line decides it below.
        if (Selected().Count() == 0)
            displayField_ = table->FindField(GetLookupResultFieldName(records, combo_->DataField()));
        const QStringList links = GetLookupLinksForField(records, combo_->DataField()).split(QLatin1Char(';'));
        TField** keys[] = {&keyField_, &secondField_, &thirdField_};
        // The links alternate record side and lookup side, so "A;X;B;Y" makes X the key field and
        // Y the second key field. A pair with an empty side ends the loop. A lookup side that is
        // not in the table keeps the field taken from the lookup field list.
        for (int pair = 0; pair < 3 && 2 * pair + 1 < links.size(); ++pair) {
            const QString recordSide = links[2 * pair].trimmed(), lookupSide = links[2 * pair + 1].trimmed();
            if (recordSide.isEmpty() || lookupSide.isEmpty()) break;
            if (TField* field = table->FindField(lookupSide)) *keys[pair] = field;
        }
    }
    // The count follows the last field found, so it is 1 even when keyField_ is null and
    // raiseErrors is off.
    keyFieldCount_ = thirdField_ ? 3 : (secondField_ ? 2 : 1);
    if (!keyField_) return;
    // A Selected line is tab-separated with the field name first, e.g. "CustName\t30\tCustomer".
    // That field, when the table has it, is the one shown.
    if (Selected().Count() > 0)
        if (TField* shown = table->FindField(Selected().Strings(0).section(QLatin1Char('\t'), 0, 0)))
            displayField_ = shown;
    // With no other choice the key field is shown.
    if (!displayField_) displayField_ = keyField_;
}

// Fields are resolved without raising here, and with no key field the base map is not built at
// all. When the base mapped nothing from TFields, the key field becomes the one column.
void TwwDBLookupList::DefineFieldMap() {
    ResolveFields(false);
    if (!keyField_) return;
    TwwCustomDBGrid::DefineFieldMap();
    if (UseTFields() && DataLink().MappedCount() == 0) DataLink().AddMapping(keyField_->FieldName());
}

// The last column is widened to fill the client width. sum holds the widths of the other data
// columns, plus one per column with column lines: at ClientWidth 200 with widths 50 and 60 and
// loColLines, sum is 112 and the last column gets 88. When sum reaches ClientWidth - 15 with
// several columns, the last keeps its width; a single column always gets the whole width.
void TwwDBLookupList::SetColumnAttributes() {
    TwwCustomDBGrid::SetColumnAttributes();
    const int columns = ColCount() - IndicatorOffset();
    if (DataLink().MappedCount() == 0 || columns <= 0) return;
    int sum = 0;
    for (int c = IndicatorOffset(); c < ColCount() - 1; ++c)
        sum += ColWidths(c) + (listOptions_.Contains(loColLines) ? 1 : 0);
    if (columns == 1 || sum < ClientWidth() - 15) SetColWidths(ColCount() - 1, ClientWidth() - sum);
}

void TwwDBLookupList::Resize() {
    // A hidden list skips layout, except while Sizing is set for a drop-down.
    if (isHidden() && !Sizing) return;
    TwwCustomDBGrid::Resize();
    SetColumnAttributes();
}

// The plain list can always change its value; TwwPopupGrid narrows this to the combo's edit
// states.
bool TwwDBLookupList::CanModifyValue() const { return true; }

void TwwDBLookupList::LinkActive(bool value) {
    TwwCustomDBGrid::LinkActive(value);
    // A closed table's fields may be gone: no reference outlives the link.
    if (!DataLink().Active()) ResolveFields(false);
    // When the table opens, the value is set empty and then read again from the own field, so the
    // own value is taken even when it equals the old cache. This is skipped while the combo's
    // custom search handler runs, whose opening of the table would otherwise empty the value.
    if (DataLink().Active() && !(combo_ && combo_->CustomSearchRunning())) {
        SetLookupValue(QString());
        OwnDataChange();
    }
}

void TwwDBLookupList::DataChanged() {
    TwwCustomDBGrid::DataChanged();
    auto* table = dynamic_cast<TTable*>(LookupTable());
    // Only a TTable that is a detail of a master, while not loading, with the combo's source
    // browsing a bound field.
    if (!combo_ || !table || !table->MasterSource() || table->MasterFields.isEmpty() || Loading()) return;
    if (!combo_->DataSource() || combo_->DataSource()->State() != dsBrowse || !combo_->Field()) return;
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    if (!library) {
        // A detail table that is not a library table only gets this warning, shown on each such
        // change.
        MessageDlg(lookup_combo::kDetailTableWarning, mtWarning, TMsgDlgButtons{mbOK});
        return;
    }
    // FindRecordCount is raised while SyncToLookupValue moves a library table itself, and
    // NestedChange while this block runs, so neither the list's own searches nor the combo's
    // DataChange set this off again.
    if (library->FindRecordCount > 0 || NestedChange > 0) return;
    // The detail table moved with its master: the shown value is read again.
    ++NestedChange;
    // The guard lowers NestedChange on any exit, including an exception from DataChange.
    const struct Lower {
        int& counter;
        ~Lower() { --counter; }
    } lower{NestedChange};
    // The cached key is cleared before the combo's DataChange, so SetLookupValue's same-value
    // return cannot skip a value set during it.
    lookupValue_.clear();
    combo_->DataChange();
}

void TwwDBLookupList::Scroll(int distance) {
    // highlighted_ indexes the buffered records, which shift by distance. A highlighted record 2
    // after a scroll of 3 becomes -1 and is cleared, and one pushed past the visible rows is
    // cleared too.
    if (isVisible() && highlighted_ >= 0) {
        highlighted_ -= distance;
        if (highlighted_ < 0 || highlighted_ >= VisibleRowCount()) highlighted_ = -1;
    }
    TwwCustomDBGrid::Scroll(distance);
}

bool TwwDBLookupList::IsHighlighted(int, int dataRow, TGridDrawState, const QString&) {
    // Painting sets highlighted_ to a row it finds chosen and never clears it, and
    // AcceptsNavigationKey relies on this. During a mouse drag or a key move the current row is
    // the chosen one. Otherwise a row matches when its key fields equal the cached texts, with a
    // null second or third field left out of the test.
    if (!DataLink().Active() || !keyField_ || dataRow < 0 || dataRow >= DataLink().RecordCount()) return false;
    if (CanModifyValue() && (selecting_ || keyboard_)) {
        const bool current = dataRow == DataRowOf(Row());
        if (current) highlighted_ = dataRow;
        return current;
    }
    // The data link is moved to the row to read its fields and then put back, also when reading a
    // field throws, so painting leaves the current record as it was.
    const int saved = DataLink().ActiveRecord();
    bool match = false;
    DataLink().SetActiveRecord(dataRow);
    try {
        match = keyField_->AsString() == lookupValue_ && (!secondField_ || secondField_->AsString() == secondValue_) &&
                (!thirdField_ || thirdField_->AsString() == thirdValue_);
    } catch (...) {
        DataLink().SetActiveRecord(saved);
        throw;
    }
    DataLink().SetActiveRecord(saved);
    if (match) highlighted_ = dataRow;
    return match;
}

void TwwDBLookupList::Paint(const TRect& area) {
    TwwCustomDBGrid::Paint(area);
    // The focus frame spans the first to the last data column on the highlighted row. The buffered
    // record index is shifted by the title rows, so with titles, record 0 is grid row 1.
    if (hasFocus() && highlighted_ >= 0) {
        const int row = highlighted_ + TitleRowCount();
        const TRect first = CellRect(IndicatorOffset(), row);
        const TRect last = CellRect(ColCount() - 1, row);
        Canvas().DrawFocusRect({first.Left, first.Top, last.Right, last.Bottom});
    }
}

void TwwDBLookupList::InvalidateHighlightedRow() {
    if (highlighted_ >= 0) InvalidateRow(highlighted_ + TitleRowCount());
}

// ---- keys

bool TwwDBLookupList::WantsKey(Word key, TShiftState shift) const {
    // The Windows virtual keys from VK_PRIOR to VK_DOWN are Page Up, Page Down, End, Home and the
    // four arrows, and the list takes all of them.
    if (key >= VK_PRIOR && key <= VK_DOWN) return true;
    return TwwCustomDBGrid::WantsKey(key, shift);
}

bool TwwDBLookupList::AcceptsNavigationKey(Word key, TShiftState) {
    // Answers whether KeyDown may move the lookup table. Insert is refused and keys outside the
    // navigation range are let through. Any navigation key first puts the own binding into edit
    // and marks the combo modified, even when the move is then refused.
    if (key == VK_INSERT) return false;
    if (key < VK_PRIOR || key > VK_DOWN) return true;
    if (ownLink_.Active()) ownLink_.Edit();
    if (combo_) combo_->SetModified(true);
    // Arrow keys are refused when the value cannot change, while Page Up, Page Down, End and Home
    // still move the table.
    if (key >= VK_LEFT && !CanModifyValue()) return false;
    TDataSet* table = LookupTable();
    if (!table || !table->Active()) return true;
    // The row painting marks as chosen, when none was painted since the value changed.
    const bool keyboard = keyboard_;
    keyboard_ = false;
    // With no row highlighted, each buffered record is tested by its keys, with keyboard_ off so
    // IsHighlighted compares values instead of taking the current row. The loop stops at the first
    // match.
    for (int record = 0; highlighted_ < 0 && record < DataLink().RecordCount(); ++record)
        IsHighlighted(0, record, {}, QString());
    keyboard_ = keyboard;
    if (highlighted_ >= 0) {
        // The table is moved onto the chosen row first, so the key moves from that row and not
        // from wherever the table's cursor was.
        if (highlighted_ != DataLink().ActiveRecord()) table->MoveBy(highlighted_ - DataLink().ActiveRecord());
        return true;
    }
    // No buffered row holds the value but the last search found it, so the table is brought back
    // to that record.
    if (found_) {
        SyncToLookupValue(true);
        return true;
    }
    // With no chosen record, the table goes to its first record, which becomes the chosen one.
    // Returning false keeps this key from moving further, so the first press lands on the first
    // record; OnListKeyDown gets key 0.
    table->First();
    Word none = 0;
    if (OnListKeyDown) OnListKeyDown(&Widget(), none, {});
    InvalidateRow(TitleRowCount());
    RecordChosen();
    return false;
}

void TwwDBLookupList::KeyDown(Word& key, TShiftState shift) {
    const Word original = key;
    // keyboard_ stays on while the table moves so painting takes the current row as chosen, and it
    // is cleared on an exception too.
    keyboard_ = true;
    try {
        TDataSet* table = LookupTable();
        if (AcceptsNavigationKey(key, shift) && table && table->Active()) {
            // The grid's own row keys move the lookup table, a row or a page at a time.
            const int page = qMax(1, VisibleRowCount());
            // One page is the visible row count, at least 1, so Page Up and Page Down still move
            // when no row is visible.
            switch (key) {
                case VK_UP: table->Prior(); break;
                case VK_DOWN: table->Next(); break;
                case VK_PRIOR: table->MoveBy(-page); break;
                case VK_NEXT: table->MoveBy(page); break;
                case VK_HOME: table->First(); break;
                case VK_END: table->Last(); break;
                default: break;
            }
        }
    } catch (...) {
        keyboard_ = false;
        throw;
    }
    keyboard_ = false;
    switch (original) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            // After a navigation key, the record the table is on becomes highlighted and chosen,
            // also when AcceptsNavigationKey refused the move.
            if (CanModifyValue()) {
                highlighted_ = DataLink().ActiveRecord();
                InvalidateGrid();
                RecordChosen();
            }
            break;
        default: break;
    }
    // Every key, handled or not, is reported as consumed.
    key = 0;
}

void TwwDBLookupList::KeyPress(QChar& key) {
    // Escape, character 27, resets the own binding and is consumed; printable characters, code 32
    // and up, put the binding into edit.
    if (key == QChar(0x1B)) {
        ownLink_.Reset();
        key = QChar();
        return;
    }
    if (key.unicode() >= 32 && ownLink_.Active()) ownLink_.Edit();
}

// ---- mouse

void TwwDBLookupList::FollowRow(int row) {
    TDataSet* table = LookupTable();
    // Grid row to buffered record: with one title row, grid row 4 is record 3, and with record 1
    // active the table moves by 2. Rows outside the buffered records are ignored.
    const int record = row - TitleRowCount();
    if (!table || !table->Active() || record < 0 || record >= DataLink().RecordCount()) return;
    if (record != DataLink().ActiveRecord()) table->MoveBy(record - DataLink().ActiveRecord());
}

void TwwDBLookupList::MouseDown(TMouseButton button, TShiftState, int x, int y) {
    // Only a left click on a data row starts a selection. The old highlighted row is repainted
    // before the clicked record takes its place.
    if (button != mbLeft || !lookupSource_ || !displayField_) return;
    const TGridCoord cell = MouseCoord(x, y);
    const int record = cell.Y - TitleRowCount();
    if (cell.Y < 0 || record < 0 || record >= DataLink().RecordCount()) return;
    if (ownLink_.Active()) ownLink_.Edit();
    selecting_ = true;
    InvalidateHighlightedRow();
    highlighted_ = record;
    FollowRow(cell.Y);
    InvalidateGrid();
}

void TwwDBLookupList::MouseMove(TShiftState, int x, int y) {
    // While the button is down, the table follows the pointer's row.
    if (!selecting_) return;
    FollowRow(MouseCoord(x, y).Y);
}

void TwwDBLookupList::MouseUp(TMouseButton, TShiftState, int x, int y) {
    // The release ends selecting_ and chooses the record the table finally rests on.
    if (!selecting_) return;
    FollowRow(MouseCoord(x, y).Y);
    highlighted_ = DataLink().ActiveRecord();
    selecting_ = false;
    RecordChosen();
}

void TwwDBLookupList::RecordChosen() {
    // The cache is copied from the table's current record only when the value can change, the
    // combo is not read-only and a display field exists. A second or third value stays as it was
    // when that field is null. OnClick fires in every case.
    if (CanModifyValue() && !(combo_ && combo_->ReadOnly()) && displayField_) {
        if (ownLink_.Editing()) ownLink_.Modified();
        displayValue_ = displayField_->AsString();
        lookupValue_ = keyField_ == displayField_ ? displayValue_ : keyField_->AsString();
        if (secondField_) secondValue_ = secondField_->AsString();
        if (thirdField_) thirdValue_ = thirdField_->AsString();
    }
    if (OnClick) OnClick(&Widget());
}

// ---- the value

void TwwDBLookupList::OwnDataChange() {
    // Nothing is read while loading.
    if (ownLink_.Field() && !Loading()) SetLookupValue(ownLink_.Field()->AsString());
}

void TwwDBLookupList::OwnUpdateData() {
    // Only the key value is written; the second and third values are not stored in the own field.
    if (ownLink_.Field()) ownLink_.Field()->SetAsString(lookupValue_);
}

void TwwDBLookupList::SetLookupValue(const QString& value) {
    // The own binding may not share the lookup source or table while both links are open.
    if (DataLink().Active() && ownLink_.Active() &&
        (ownLink_.DataSource() == lookupSource_ || ownLink_.DataSet() == LookupTable()))
        throw EInvalidOperation(lookup_combo::kDuplicateSource);
    if (!DataLink().Active() || !keyField_) return;
    // The same value returns at once, except when the grid is on the first data row.
    if (value == lookupValue_ && Row() != TitleRowCount()) return;
    lookupValue_ = value;
    // The highlight is cleared so the next paint finds the row by key.
    highlighted_ = -1;
    // During a nested DataChange of a lookup-field combo, the shown text is the combo field's.
    // When key and display are one field, it is the value itself. Otherwise it is sought in the
    // table only with no combo or a visible one, and with a hidden combo it is left as it was.
    if (NestedChange > 0 && combo_ && combo_->IsBoundToLookupField()) {
        displayValue_ = combo_->Field()->AsString();
    } else if (keyField_ == displayField_) {
        displayValue_ = value;
    } else if (!combo_ || combo_->isVisible()) {
        SyncToLookupValue(false);
        displayValue_ = found_ && displayField_ ? displayField_->AsString() : QString();
    }
}

// The search behind the shown text uses the cached key against lookupField_, not the text passed
// in. Without an open link, a display field or a combo, found_ stays false, so the text and the
// key both end empty.
void TwwDBLookupList::SetDisplayValue(const QString& value) {
    if (value == displayValue_ && Row() != TitleRowCount()) return;
    found_ = false;
    if (DataLink().Active() && displayField_) {
        highlighted_ = -1;
        if (combo_) {
            found_ = combo_->LookupDisplayValue(lookupValue_, lookupField_, false,
                                                combo_->SeqSearchOptions.Contains(ssoCaseSensitive), false);
            combo_->SetFoundFlag(found_);
            combo_->SetSearchedText(combo_->Text());
            // An empty combo text counts as found for the combo's flag, while found_ keeps the
            // search's result.
            if (combo_->Text().isEmpty()) combo_->SetFoundFlag(true);
        }
    }
    displayValue_ = value;
    if (keyField_ == displayField_) lookupValue_ = value;
    else if (found_ && keyField_) lookupValue_ = keyField_->AsString();
    if (!found_) {
        displayValue_.clear();
        lookupValue_.clear();
    }
}

void TwwDBLookupList::FindCurrentValue() {
    found_ = false;
    // The value sought is the combo's field when it has one, else the cached key. A hidden combo
    // or an empty lookup field leaves found_ false.
    if (!combo_ || !combo_->isVisible() || lookupField_.isEmpty()) return;
    const QString value = combo_->Field() ? combo_->Field()->AsString() : lookupValue_;
    const bool caseSensitive = combo_->SeqSearchOptions.Contains(ssoCaseSensitive);
    if (combo_->NeedsSequentialSearch()) {
        found_ = combo_->LookupDisplayValue(value, lookupField_, false, caseSensitive, true);
        return;
    }
    // A library table with an index: found by its key, as SetSearchOrder put it in key order.
    auto* table = static_cast<TTable*>(LookupTable());
    // NeedsSequentialSearch returns false only for a library TTable with no custom handler, so the
    // table and library are valid here.
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    // An empty value is not sought.
    if (value.isEmpty()) return;
    if (secondField_) {
        // With several key fields, the index is searched by all of them, the second and third
        // values taken from the combo.
        QVariantList key{value, combo_->GetSecondLookupValue()};
        if (thirdField_) key << combo_->GetThirdLookupValue();
        found_ = library->FindKeyValues(key);
    } else if (table->MasterSource()) {
        // A detail table is searched through FindRecord.
        found_ = combo_->FindRecord(value, lookupField_, false);
    } else {
        found_ = library->FindKeyValues({value});
    }
}

namespace {

// The record-side and lookup-side fields of the last link pair of a library lookup field.
bool LastLinkPair(const QString& links, QString& recordSide, QString& lookupSide) {
    const QStringList parts = links.split(QLatin1Char(';'));
    // Only whole pairs count, and the last is used: "A;X;B;Y" gives B and X's partner Y, while
    // "A;X;B" gives A and X.
    const int pairs = int(parts.size()) / 2;
    if (pairs == 0) return false;
    recordSide = parts[2 * pairs - 2].trimmed();
    lookupSide = parts[2 * pairs - 1].trimmed();
    return !recordSide.isEmpty() && !lookupSide.isEmpty();
}

}  // namespace

// A library TTable with no master matches all links at once, with LookupLinkSearch set for the
// call and cleared on any exit by the guard. Otherwise only the last link pair is used: the record
// side's value is sought in the lookup side's field, through FindRecord in key order for a library
// table, else by LookupDisplayValue. No pair or no record field gives false.
bool TwwDBLookupList::SyncToLibraryLookupField(TField& field) {
    TDataSet* table = LookupTable();
    TDataSet* records = field.DataSet();
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    auto* desktop = dynamic_cast<TTable*>(table);
    if (library && desktop && !desktop->MasterSource()) {
        library->LookupLinkSearch = true;
        const struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{library->LookupLinkSearch};
        QString mainField;
        return library->MatchLinks(*records, combo_->DataField(), mainField);
    }
    QString recordSide, lookupSide;
    const TField* recordField = nullptr;
    if (LastLinkPair(GetLookupLinksForField(records, combo_->DataField()), recordSide, lookupSide))
        recordField = records->FindField(recordSide);
    if (!recordField) return false;
    if (library) {
        combo_->SetSearchOrder(false);
        return combo_->FindRecord(recordField->AsString(), lookupSide, false);
    }
    return combo_->LookupDisplayValue(recordField->AsString(), lookupSide, false, false, false);
}

void TwwDBLookupList::SyncToLookupValue(bool restoreDisplayOrder) {
    // found_ is reset, and a hidden combo or a closed table ends the sync here.
    found_ = false;
    if (!combo_ || !combo_->isVisible()) return;
    TDataSet* table = LookupTable();
    if (!table || !table->Active()) return;
    // The list's own moves of a library table are no searches its detail link should answer.
    controls::LibraryTable* library = controls::AsLibraryTable(table);
    // The guard lowers FindRecordCount on any exit.
    if (library) ++library->FindRecordCount;
    const struct Lower {
        controls::LibraryTable* library;
        ~Lower() {
            if (library) --library->FindRecordCount;
        }
    } lower{library};
    if (combo_->IsBoundToLookupField()) {
        TField* field = combo_->Field();
        // A field the combo is bound to as a lookup that is not a standard lookup field goes
        // through its library links.
        if (!field->Lookup()) {
            found_ = SyncToLibraryLookupField(*field);
        } else {
            // A standard lookup field: the record's last key field against the lookup table's last key field.
            const QStringList keys = field->KeyFields.split(QLatin1Char(';'));
            // Only the last pair is used: KeyFields "A;B" against LookupKeyFields "X;Y" seeks the
            // record's B in the lookup table's Y. Lists of unequal length pair up to the shorter.
            const QStringList lookupKeys = field->LookupKeyFields.split(QLatin1Char(';'));
            const int pairs = qMin(keys.size(), lookupKeys.size());
            TField* recordKey = pairs > 0 ? field->DataSet()->FindField(keys[pairs - 1]) : nullptr;
            if (recordKey)
                found_ = combo_->LookupDisplayValue(recordKey->AsString(), lookupKeys[pairs - 1], false, false, false);
        }
        if (restoreDisplayOrder) combo_->SetSearchOrder(true);
        // On success the cache is read from the record found. On failure the table goes to its
        // first record and the cache is emptied, the second and third values only when those
        // fields exist.
        if (found_) {
            lookupValue_ = keyField_ ? keyField_->AsString() : QString();
            if (secondField_) secondValue_ = secondField_->AsString();
            if (thirdField_) thirdValue_ = thirdField_->AsString();
        } else {
            table->First();
            lookupValue_.clear();
            if (secondField_) secondValue_.clear();
            if (thirdField_) thirdValue_.clear();
            InvalidateGrid();
        }
        return;
    }
    // Otherwise the table is put in key order before the search, and in dsSetKey state nothing is
    // sought.
    if (!lookupField_.isEmpty()) combo_->SetSearchOrder(false);
    if (table->State() == dsSetKey) return;
    // An unbound combo whose key is its shown field takes its typed text as both key and display.
    if (!combo_->Field() && keyField_ && keyField_ == displayField_) {
        lookupValue_ = combo_->Text();
        displayValue_ = combo_->Text();
    }
    FindCurrentValue();
    // When asked, the combo's found flag and searched text are set and the display order restored,
    // and a miss leaves the table on its first record.
    if (restoreDisplayOrder) {
        combo_->SetFoundFlag(found_);
        combo_->SetSearchedText(combo_->Text());
        if (combo_->Text().isEmpty()) combo_->SetFoundFlag(true);
        combo_->SetSearchOrder(true);
        if (!found_) table->First();
    }
}

// ---- the popup

TwwPopupGrid::TwwPopupGrid(TwwDBCustomLookupCombo* combo) : TwwDBLookupList(combo) {
    // combo_ is set only after the base constructor, so its LookupTableChanged ran as for a list
    // with no combo.
    combo_ = combo;
    // The popup takes no focus, so the combo keeps the keyboard and hands keys to the list.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // The window's one-pixel border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetShowHorzScrollBar(false);
    PadColumnStyle = pcsPlain;
}

bool TwwPopupGrid::CanModifyValue() const {
    // An unbound combo may always change the value, and so may one whose link is editing.
    if (!combo_->DataSource()) return true;
    if (combo_->DataLink().Editing()) return true;
    const TDataSource* source = combo_->DataSource();
    // Otherwise only a combo on a lookup field may, when its source is in edit or insert or has
    // AutoEdit. A browsing source without AutoEdit gives false, so RecordChosen leaves the cache.
    return combo_->IsBoundToLookupField() &&
           (source->State() == dsEdit || source->State() == dsInsert || source->AutoEdit);
}

void TwwPopupGrid::LinkActive(bool value) {
    TwwDBLookupList::LinkActive(value);
    if (!DataLink().Active()) return;
    // A key field still missing after the base resolved it is resolved again with errors raised,
    // so a wrong lookup field shows when the table opens.
    if (!KeyField()) ResolveFields(true);
    if (!combo_->CustomSearchRunning()) {
        SetLookupValue(QString());
        // An unbound combo keeps what it shows when its table opens, so the list finds the shown value and a
        // close without a choice changes nothing.
        if (combo_->DataSource()) combo_->DataChange();
    }
}

void TwwPopupGrid::changeEvent(QEvent* event) {
    TwwDBLookupList::changeEvent(event);
    // A window system that activates the list anyway: the combo's window takes the activation back, so the
    // keys go on to the combo.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::Dispatch(this, [this] {
            combo_->window()->activateWindow();
            combo_->SetFocus();
        });
}

void TwwPopupGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The combo's EditField runs before the base handler moves the lookup table.
    combo_->EditField();
    TwwDBLookupList::MouseDown(button, shift, x, y);
}

void TwwPopupGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TwwDBLookupList::MouseUp(button, shift, x, y);
    // Only a left release closes the popup, passing true to CloseUp.
    if (button == mbLeft) combo_->CloseUp(true);
}
