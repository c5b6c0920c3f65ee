// The dataset's state machine, navigation and editing over its cursor.
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/LocateMatch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace {

const QString kNotEditing = QStringLiteral("Dataset not in edit or insert mode");
const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");
const QString kEmpty = QStringLiteral("Cannot perform this operation on an empty dataset");
const QString kReadOnly = QStringLiteral("Cannot modify a read-only dataset");

// Stores the row id rather than the view position, so a bookmark still names the same record after
// inserts, deletes or filter changes shift the positions; callers check for an empty bookmark
// before decoding one.
TBookmark EncodeBookmark(qint64 rowId) {
    TBookmark bookmark;
    QDataStream(&bookmark, QIODevice::WriteOnly) << rowId;
    return bookmark;
}

qint64 DecodeBookmark(const TBookmark& bookmark) {
    qint64 rowId = -1;
    QDataStream(bookmark) >> rowId;
    return rowId;
}

// Turns the key values into one value per key field: with two or more fields, or when a single
// field is given a list, the variant is read as a list; otherwise it is wrapped. Example: "Name"
// with "Smith" gives {"Smith"}, and "A;B" with [1, 2] gives [1, 2].
QVariantList ValueList(const QVariant& values, int count) {
    if (count > 1 || values.typeId() == QMetaType::QVariantList) return values.toList();
    return {values};
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    // Iterates over a copy, so a source that removes itself while being detached cannot invalidate
    // the loop.
    for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->SetDataSet(nullptr);
}

void TDataSet::Error(const QString& message) const {
    // Error is [[noreturn]], so callers rely on it never returning; the dataset's Name, when set,
    // prefixes the message.
    DatabaseError(Name.isEmpty() ? message : Name + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive) Error(kClosed);
}

void TDataSet::Fire(const TDataSetNotifyEvent& event) {
    if (event) event(*this);
}

void TDataSet::AddDataSource(TDataSource* source) { sources_.push_back(source); }

void TDataSet::RemoveDataSource(TDataSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void TDataSet::DataEvent(TDataEvent event, void* info) {
    // The version is bumped even while controls are disabled, so CalcValue's cached row values go
    // stale on every field change, scroll or dataset change.
    if (event == deFieldChange || event == deDataSetChange || event == deDataSetScroll) ++dataVersion_;
    if (disableCount_ > 0) {
        // While disabled, only a state change is remembered; every other event is dropped, and
        // EnableControls sends one deDataSetChange to cover them.
        if (event == deUpdateState) stateChangedWhileDisabled_ = true;
        return;
    }
    // Iterates over a copy because a link's handler may add or remove data sources.
    for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->DataEvent(event, info);
}

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    DataEvent(deUpdateState);
}

void TDataSet::DisableControls() { ++disableCount_; }

void TDataSet::EnableControls() {
    // An unbalanced call at zero is ignored, and only the call that brings the count back to zero
    // notifies the links: first the remembered state change, then a full dataset change.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (stateChangedWhileDisabled_) DataEvent(deUpdateState);
    stateChangedWhileDisabled_ = false;
    DataEvent(deDataSetChange);
}

// ---- opening and closing

void TDataSet::SetActive(bool active) {
    if (active == Active()) return;
    if (active) {
        // A throwing BeforeOpen leaves the dataset closed; AfterScroll follows only when there is
        // a first record to be on.
        Fire(BeforeOpen);
        OpenCursor();
        bof_ = true;
        eof_ = ViewCount() == 0;
        SetState(dsBrowse);
        Fire(AfterOpen);
        if (!IsEmpty()) Fire(AfterScroll);
    } else {
        // A pending edit is cancelled, not posted, when the dataset closes.
        if (IsEditState(state_)) Cancel();
        CloseCursor();
        SetState(dsInactive);
        // Fields made from the columns are dropped so the next open rebuilds them from whatever
        // columns the new cursor has; fields defined beforehand are kept.
        if (defaultFields_) fields_.items_.clear();
        defaultFields_ = false;
    }
}

void TDataSet::OpenCursor() {
    cursor_ = CreateCursor();
    try {
        BindFields();
    } catch (...) {
        // A bind failure, such as a defined field with no matching column, drops the cursor so the
        // dataset stays closed with no cursor.
        cursor_.reset();
        throw;
    }
    RebuildView();
    cur_ = ViewCount() > 0 ? 0 : -1;
    // The row id of the current row is what SyncWithCursor and Refresh use later to find it again.
    curRowId_ = cur_ >= 0 ? cursor_->RowId(CursorIndex(cur_)) : -1;
    activeRow_ = -1;
}

void TDataSet::CloseCursor() {
    cursor_.reset();
    view_.clear();
    cur_ = -1;
    activeRow_ = -1;
    buffer_.clear();
    CursorClosed();
}

QVector<db::ColumnDesc> TDataSet::FieldDefs() const { return cursor_ ? cursor_->Columns() : QVector<db::ColumnDesc>(); }

void TDataSet::BindFields() {
    const QVector<db::ColumnDesc> columns = cursor_->Columns();
    // With no fields defined, one field is made per column, and its field number is the column's
    // index.
    if (fields_.Count() == 0) {
        defaultFields_ = true;
        for (int i = 0; i < columns.size(); ++i) {
            auto field = CreateFieldForType(columns[i].type, columns[i].size);
            field->SetFieldName(columns[i].name);
            if (columns[i].required) field->SetRequired(true);
            if (columns[i].readOnly) field->SetReadOnly(true);
            field->dataSet_ = this;
            field->fieldNo_ = i;
            fields_.items_.push_back(std::move(field));
        }
        return;
    }
    for (const auto& field : fields_.items_) {
        field->fieldNo_ = -1;
        if (field->FieldKind() != fkData) continue;
        // Names are matched case-insensitively, and the loop does not stop at the first match, so
        // when two columns match, the last one wins; calculated and lookup fields keep -1.
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) field->fieldNo_ = i;
        if (field->fieldNo_ < 0) Error(QStringLiteral("Field '%1' not found").arg(field->FieldName()));
    }
}

TField& TDataSet::AdoptField(std::unique_ptr<TField> field) {
    // Fields bind to columns only at open, so adding one to an open dataset is refused.
    if (Active()) Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    field->dataSet_ = this;
    fields_.items_.push_back(std::move(field));
    return *fields_.items_.back();
}

TField& TDataSet::FieldByName(const QString& name) const {
    TField* field = FindField(name);
    if (!field) Error(QStringLiteral("Field '%1' not found").arg(name));
    return *field;
}

void TDataSet::GetFieldNames(TStrings& list) const {
    list.Clear();
    for (int i = 0; i < fields_.Count(); ++i) list.Add(fields_[i]->FieldName());
}

void TDataSet::MoveField(TField* field, int index) {
    auto& items = fields_.items_;
    const int from = fields_.IndexOf(field);
    if (from < 0) return;
    // An out-of-range index is clamped: with 5 fields, index 9 becomes 4 and -2 becomes 0; a field
    // that is not in the list is ignored.
    index = std::clamp(index, 0, fields_.Count() - 1);
    if (from == index) return;
    auto moved = std::move(items[from]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + index, std::move(moved));
    FieldLayoutChanged();
}

void TDataSet::FieldLayoutChanged() {
    if (Active()) DataEvent(deLayoutChange);
}

void TDataSet::FocusField(TField& field) {
    TField* target = &field;
    // The info passed to the links is the address of a pointer to the field.
    DataEvent(deFocusControl, &target);
}

// ---- the view: rows in order, after the filter

void TDataSet::RebuildView() {
    view_.clear();
    // The cursor's count is saved here so SyncWithCursor can tell when a dataset sharing the
    // cursor has added or removed rows.
    cursorCount_ = cursor_ ? cursor_->Count() : 0;
    // Without a filter, view_ stays empty and view rows are cursor indexes. Example: with 5 cursor
    // rows where rows 1 and 3 pass, view_ is {1, 3}, and view row 0 reads cursor row 1.
    viewFiltered_ = filtered_ && (OnFilterRecord || filterExpression_);
    if (!viewFiltered_) return;
    for (int i = 0; i < cursorCount_; ++i)
        if (AcceptRow(i)) view_.push_back(i);
}

bool TDataSet::AcceptRow(int cursorIndex) {
    // Field reads during the test address the cursor row directly.
    const int savedActive = activeRow_;
    activeRow_ = cursorIndex;
    // filtering_ makes RowValues take the active row as a cursor index directly, because the view
    // being rebuilt cannot map it yet.
    filtering_ = true;
    bool accept = true;
    try {
        if (filterExpression_) accept = filterExpression_->Matches(*this);
        // OnFilterRecord is asked only about rows the filter expression has already accepted.
        if (accept && OnFilterRecord) OnFilterRecord(*this, accept);
    } catch (...) {
        // The saved row and flag are restored on both paths, so a throwing filter leaves field
        // reads pointing where they were.
        filtering_ = false;
        activeRow_ = savedActive;
        throw;
    }
    filtering_ = false;
    activeRow_ = savedActive;
    return accept;
}

// Another dataset sharing the cursor may have added or removed rows: find the current row again.
void TDataSet::SyncWithCursor() {
    // Only a change in the row count triggers a rebuild.
    if (!cursor_ || cursor_->Count() == cursorCount_) return;
    RebuildView();
    const int index = curRowId_ >= 0 ? cursor_->IndexOf(curRowId_) : -1;
    const int row = index >= 0 ? RowOfCursorIndex(index) : -1;
    // When the current record has gone, the old position is clamped: with cur_ 7 and 5 rows left,
    // it becomes 4; with no rows left, it becomes -1.
    cur_ = row >= 0 ? row : std::min(std::max(cur_, 0), ViewCount() - 1);
}

int TDataSet::ViewCount() const {
    const int rows = viewFiltered_ ? static_cast<int>(view_.size()) : cursorCount_;
    // While inserting, the pending record counts as one extra row; RecordCount leaves it out.
    return state_ == dsInsert ? rows + 1 : rows;
}

// The cursor index of a view row (-1 for the record being inserted).
int TDataSet::CursorIndex(int row) const {
    // Rows after the insert position map to one cursor row back. Example: with insertRow_ 2, row 2
    // gives -1, and row 3 reads the cursor row that view row 2 held before the insert.
    if (state_ == dsInsert) {
        if (row == insertRow_) return -1;
        if (row > insertRow_) --row;
    }
    return viewFiltered_ ? view_[row] : row;
}

int TDataSet::RowOfCursorIndex(int index) const {
    if (!viewFiltered_) return index;
    // A linear search; -1 when the cursor row is filtered out of the view.
    const auto it = std::find(view_.begin(), view_.end(), index);
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

const db::Row& TDataSet::RowValues(int row) {
    if (filtering_) return cursor_->Fetch(row);
    return cursor_->Fetch(CursorIndex(row));
}

int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    // Unlike ViewCount, this does not count a record being inserted.
    return viewFiltered_ ? static_cast<int>(view_.size()) : cursor_->Count();
}

bool TDataSet::IsEmpty() const { return !Active() || ViewCount() == 0; }

int TDataSet::RecNo() const {
    if (!Active() || cur_ < 0) return 0;
    return cur_ + 1;
}

// ---- field values

QVariant TDataSet::GetFieldValue(const TField& field) {
    // A filter tests the rows while the dataset is still opening.
    if (!Active() && !filtering_) return {};
    if (field.FieldKind() != fkData) {
        // During OnCalcFields, values already set by the handler or by the lookups are read back
        // from the cache being filled.
        const int index = fields_.IndexOf(&field);
        if (calculating_) return calcValues_.value(index);
        return CalcValue(field, ActiveRow());
    }
    const int row = ActiveRow();
    // Only the current row reads the edit buffer; other rows a data link makes active read the
    // stored values.
    if (IsEditState(state_) && row == cur_ && !filtering_) return buffer_.value(field.FieldNo());
    if (row < 0 || (!filtering_ && row >= ViewCount())) return {};
    return RowValues(row).value(field.FieldNo());
}

QVariant TDataSet::GetOldFieldValue(const TField& field) {
    // The record being inserted has no old value, since its cursor index is -1.
    if (!Active() || field.FieldKind() != fkData || cur_ < 0 || CursorIndex(cur_) < 0) return {};
    // In edit mode the old value is the snapshot taken by Edit, not the cursor row, which another
    // dataset sharing the cursor may have changed.
    if (state_ == dsEdit) return original_.value(field.FieldNo());
    return cursor_->Fetch(CursorIndex(cur_)).value(field.FieldNo());
}

QVariant TDataSet::CalcValue(const TField& field, int row) {
    // The cache holds one row's calculated values. It is refilled when the row, the data version
    // or the field count differs, so every field change or scroll forces a new calculation the
    // next time one is read.
    if (calcRow_ != row || calcVersion_ != dataVersion_ || calcValues_.size() != fields_.Count()) {
        const int savedActive = activeRow_;
        calcValues_ = QVector<QVariant>(fields_.Count());
        calcRow_ = row;
        calcVersion_ = dataVersion_;
        // Lookups and OnCalcFields read the row's data fields; keep the edit buffer reachable for the current row.
        activeRow_ = row == cur_ ? -1 : row;
        try {
            for (int i = 0; i < fields_.Count(); ++i) {
                TField* f = fields_[i];
                if (f->FieldKind() != fkLookup || !f->LookupDataSet) continue;
                QVariantList keys;
                // Several key fields, separated by ";", are passed on as a list, and a single key
                // field as a plain value, which matches what ValueList on the other dataset
                // expects.
                for (const QString& name : f->KeyFields.split(u';', Qt::SkipEmptyParts))
                    keys.append(FieldByName(name.trimmed()).Value());
                calcValues_[i] = f->LookupDataSet->Lookup(
                    f->LookupKeyFields, keys.size() == 1 ? keys[0] : QVariant(keys), f->LookupResultField);
            }
            // Lookups are filled before OnCalcFields so the handler can read them, and
            // calculating_ sends its writes into calcValues_ through SetFieldValue.
            calculating_ = true;
            DoOnCalcFields();
        } catch (...) {
            calculating_ = false;
            activeRow_ = savedActive;
            throw;
        }
        calculating_ = false;
        activeRow_ = savedActive;
    }
    return calcValues_.value(fields_.IndexOf(&field));
}

void TDataSet::SetFieldValue(TField& field, const QVariant& value) {
    CheckActive();
    const int index = fields_.IndexOf(&field);
    // Calculated and lookup fields take values only while OnCalcFields runs.
    if (calculating_ && field.FieldKind() != fkData) {
        calcValues_[index] = value;
        return;
    }
    if (field.FieldKind() != fkData || field.ReadOnly())
        Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
    CheckEditing();
    const QVariant previous = buffer_[field.FieldNo()];
    // The new value is in the buffer before OnValidate runs so the validator can read it; if the
    // validator throws, the old value is put back and the field is not marked changed.
    buffer_[field.FieldNo()] = value;
    try {
        if (field.OnValidate) field.OnValidate(field);
    } catch (...) {
        buffer_[field.FieldNo()] = previous;
        throw;
    }
    // The changed_ flags tell the cursor's Update and Insert which columns were assigned.
    changed_[field.FieldNo()] = true;
    modified_ = true;
    DataEvent(deFieldChange, &field);
    if (field.OnChange) field.OnChange(field);
}

// ---- navigation

void TDataSet::Reposition(int row) {
    cur_ = row;
    // The record being inserted, or no row at all, leaves curRowId_ at -1, so GetBookmark gives an
    // empty bookmark for it.
    curRowId_ = row >= 0 && CursorIndex(row) >= 0 ? cursor_->RowId(CursorIndex(row)) : -1;
    activeRow_ = -1;
}

void TDataSet::First() {
    // Posts or cancels any pending edit before moving, as the other navigation calls do.
    CheckBrowseMode();
    SyncWithCursor();
    Fire(BeforeScroll);
    Reposition(ViewCount() > 0 ? 0 : -1);
    bof_ = true;
    eof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Last() {
    CheckBrowseMode();
    SyncWithCursor();
    Fire(BeforeScroll);
    // On an empty view this lands on -1, and bof_ and eof_ are both set.
    Reposition(ViewCount() - 1);
    eof_ = true;
    bof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    SyncWithCursor();
    if (distance == 0) return 0;
    Fire(BeforeScroll);
    const int count = ViewCount();
    // The target is clamped to the view. Example: cur_ 3 of 5 rows with distance 4 gives target 4
    // and moved 1, so eof_ is set because 1 < 4; distance -5 from row 3 gives moved -3, and -3 >
    // -5 sets bof_.
    const int target = count == 0 ? -1 : std::clamp(cur_ + distance, 0, count - 1);
    const int moved = count == 0 ? 0 : target - cur_;
    if (distance > 0) {
        eof_ = moved < distance;
        // A forward move clears bof_ unless the view is empty; Next on the last row moves 0,
        // clears bof_ and sets eof_.
        bof_ = bof_ && moved == 0 && count == 0;
    } else {
        bof_ = moved > distance;
        eof_ = eof_ && moved == 0 && count == 0;
    }
    // BeforeScroll has already fired, but AfterScroll and the scroll event come only when the
    // position really changed.
    if (moved != 0) {
        Reposition(target);
        DataEvent(deDataSetScroll);
        Fire(AfterScroll);
    }
    return moved;
}

void TDataSet::SetRecNo(int recNo) {
    CheckBrowseMode();
    SyncWithCursor();
    // An out-of-range number lands on the nearest record: 0 gives row 0, and 99 with 10 rows gives
    // row 9.
    const int row = std::clamp(recNo - 1, 0, std::max(ViewCount() - 1, 0));
    if (row == cur_ || ViewCount() == 0) return;
    Fire(BeforeScroll);
    Reposition(row);
    bof_ = eof_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

// ---- editing

bool TDataSet::CanModify() const { return Active() && cursor_ && cursor_->CanModify(); }

void TDataSet::CheckEditing() const {
    if (!IsEditState(state_)) Error(kNotEditing);
}

void TDataSet::BeginInsert(bool append) {
    CheckActive();
    CheckBrowseMode();
    SyncWithCursor();
    if (!CanModify()) Error(kReadOnly);
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    rowBeforeInsert_ = cur_;
    // Insert places the new record before the current one; Append, or a dataset with no current
    // record, places it after the last row.
    insertRow_ = append || cur_ < 0 ? ViewCount() : cur_;
    buffer_ = db::Row(cursor_->Columns().size());
    changed_ = QVector<bool>(buffer_.size(), false);
    cur_ = insertRow_;
    curRowId_ = -1;
    activeRow_ = -1;
    bof_ = eof_ = false;
    // The state changes before OnNewRecord so the handler can assign default values, since
    // SetFieldValue requires an edit state.
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        // A throwing OnNewRecord drops the pending record and returns to the record that was
        // current.
        SetState(dsBrowse);
        Reposition(rowBeforeInsert_);
        DataEvent(deDataSetChange);
        throw;
    }
    // Values set by OnNewRecord do not count as a modification, so CheckBrowseMode cancels a new
    // record nobody touched.
    modified_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Edit() {
    if (IsEditState(state_)) return;
    CheckActive();
    SyncWithCursor();
    // Editing an empty dataset starts an insert instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify()) Error(kReadOnly);
    Fire(BeforeEdit);
    buffer_ = cursor_->Fetch(CursorIndex(cur_));
    // The snapshot is what Update compares against and what GetOldFieldValue answers during the
    // edit.
    original_ = buffer_;
    changed_ = QVector<bool>(buffer_.size(), false);
    modified_ = false;
    activeRow_ = -1;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::UpdateRecord() {
    CheckEditing();
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckRequiredFields() {
    for (int i = 0; i < fields_.Count(); ++i) {
        TField* field = fields_[i];
        // Auto-increment columns are skipped because the store assigns their values.
        if (field->FieldKind() != fkData || !field->Required() || field->DataType() == ftAutoInc) continue;
        if (buffer_[field->FieldNo()].isNull()) {
            // Focus moves to the missing field before the error is raised.
            field->FocusControl();
            Error(QStringLiteral("Field '%1' must have a value").arg(field->DisplayLabel()));
        }
    }
}

void TDataSet::InternalPost() {
    if (state_ == dsEdit) {
        const int index = CursorIndex(cur_);
        // An untouched edit writes nothing to the cursor.
        if (modified_) cursor_->Update(index, original_, buffer_, changed_);
        return;
    }
    // The new row goes before the cursor row that follows it in the view, or at the cursor's end.
    // Example: unfiltered, with 5 rows and insertRow_ 2, ViewCount is 6, so the row is inserted at
    // cursor index 2.
    const int before = insertRow_ < ViewCount() - 1 ? CursorIndex(insertRow_ + 1) : cursor_->Count();
    cursor_->Insert(before, buffer_, changed_);
    const qint64 newId = cursor_->RowId(before);
    // The new row stays where it was inserted, even when a filter would hide it.
    if (viewFiltered_) {
        // Example: with view_ {1, 3} and insertRow_ 1, the row goes in at cursor index 3; the
        // later indexes shift to {1, 4}, and the new index is placed at view position 1, giving
        // {1, 3, 4}.
        for (int& index : view_)
            if (index >= before) ++index;
        view_.insert(view_.begin() + insertRow_, before);
    }
    // Counting the cursor again keeps SyncWithCursor from treating this dataset's own insert as a
    // change made elsewhere.
    cursorCount_ = cursor_->Count();
    curRowId_ = newId;
}

void TDataSet::DoBeforePost() { Fire(BeforePost); }

void TDataSet::DoOnCalcFields() { Fire(OnCalcFields); }

void TDataSet::Post() {
    // UpdateRecord writes the controls' pending values into the buffer before checks run; a
    // BeforePost that throws leaves the record pending.
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    // A handler that stored the row itself (a post of its own inside a wider transaction) leaves nothing to post.
    if (!IsEditState(state_)) return;
    CheckRequiredFields();
    InternalPost();
    // After InternalPost, the posted record sits at view position cur_; the position and row id
    // are restored after the state change so the posted record stays current.
    const int row = cur_;
    const qint64 rowId = curRowId_;
    SetState(dsBrowse);
    cur_ = row;
    curRowId_ = rowId;
    buffer_.clear();
    modified_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterPost);
}

void TDataSet::Cancel() {
    if (!IsEditState(state_)) return;
    DataEvent(deCheckBrowseMode);
    // A throwing BeforeCancel keeps the record in edit.
    Fire(BeforeCancel);
    const bool inserting = state_ == dsInsert;
    // Browse state is set first so ViewCount no longer counts the pending record.
    SetState(dsBrowse);
    if (inserting) {
        // Returns to the record the insert was placed before, which now holds insertRow_ again. An
        // append is clamped to the last row, and with no current record before the insert, the
        // last row or none becomes current.
        const int row = std::min(rowBeforeInsert_ >= 0 ? insertRow_ : -1, ViewCount() - 1);
        Reposition(row >= 0 ? row : (ViewCount() > 0 ? ViewCount() - 1 : -1));
    }
    buffer_.clear();
    modified_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting the record being inserted only discards it.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    SyncWithCursor();
    if (IsEmpty()) Error(kEmpty);
    if (!CanModify()) Error(kReadOnly);
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete);
    int index = 0;
    try {
        Fire(BeforeScroll);
        index = CursorIndex(cur_);
        cursor_->Remove(index);
    } catch (...) {
        // A failed removal fires OnDeleteError before any state has changed, so an edit in
        // progress is still pending.
        Fire(OnDeleteError);
        throw;
    }
    if (state_ == dsEdit) SetState(dsBrowse);
    if (viewFiltered_) {
        // The deleted entry leaves the view, and later cursor indexes move down by one to follow
        // the cursor.
        view_.erase(view_.begin() + cur_);
        for (int& i : view_)
            if (i > index) --i;
    }
    cursorCount_ = cursor_->Count();
    buffer_.clear();
    modified_ = false;
    // The same position now shows the following record, or the new last row when the last was
    // deleted.
    Reposition(std::min(cur_, ViewCount() - 1));
    bof_ = eof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    // The links are notified even in browse mode, so they can push pending control values.
    DataEvent(deCheckBrowseMode);
    if (!IsEditState(state_)) return;
    UpdateRecord();
    // With modified_ set, Post is called; otherwise Cancel is called.
    if (modified_) Post();
    else Cancel();
}

void TDataSet::Requery() {
    CheckBrowseMode();
    // The fields keep the column numbers bound at open, so the new cursor is read with the same
    // column layout.
    cursor_ = CreateCursor();
    RebuildView();
    Reposition(ViewCount() > 0 ? 0 : -1);
    bof_ = true;
    eof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    const qint64 rowId = curRowId_;
    const int row = cur_;
    cursor_ = CreateCursor();
    RebuildView();
    // Stays on the same record by row id; when it is gone, the old position is clamped to the new
    // view.
    const int index = rowId >= 0 ? cursor_->IndexOf(rowId) : -1;
    const int found = index >= 0 ? RowOfCursorIndex(index) : -1;
    Reposition(found >= 0 ? found : std::min(row, ViewCount() - 1));
    bof_ = eof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Resync() {
    CheckActive();
    // Rows are read again only when the shared cursor's count has changed.
    SyncWithCursor();
    DataEvent(deDataSetChange);
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark() const {
    if (!Active() || cur_ < 0 || curRowId_ < 0) return {};
    return EncodeBookmark(curRowId_);
}

TBookmark TDataSet::ActiveBookmark() const {
    if (activeRow_ < 0) return GetBookmark();
    // A row past the end of the view, or the record being inserted, gives an empty bookmark.
    if (!Active() || activeRow_ >= ViewCount()) return {};
    const int index = CursorIndex(activeRow_);
    return index >= 0 ? EncodeBookmark(cursor_->RowId(index)) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (!Active() || bookmark.isEmpty()) return false;
    const int index = cursor_->IndexOf(DecodeBookmark(bookmark));
    // The record must still be in the cursor and also pass this dataset's filter.
    return index >= 0 && RowOfCursorIndex(index) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    SyncWithCursor();
    const int index = bookmark.isEmpty() ? -1 : cursor_->IndexOf(DecodeBookmark(bookmark));
    const int row = index >= 0 ? RowOfCursorIndex(index) : -1;
    // Error does not return, so a missing record fires no scroll events; any pending edit has
    // already been posted or cancelled.
    if (row < 0) Error(QStringLiteral("Record not found"));
    Fire(BeforeScroll);
    Reposition(row);
    bof_ = eof_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
    // Empty bookmarks sort first and compare equal to each other.
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const int ia = cursor_ ? cursor_->IndexOf(DecodeBookmark(a)) : -1;
    const int ib = cursor_ ? cursor_->IndexOf(DecodeBookmark(b)) : -1;
    // Orders by cursor index; bookmarks of rows no longer in the cursor both get -1, compare equal
    // to each other and come before every present row.
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

// ---- searching

bool TDataSet::RowMatches(int row, const std::vector<TField*>& fields, const QVariantList& values,
                          TLocateOptions options) {
    const int saved = activeRow_;
    // Field reads then come from the row being tested; the current row uses -1 so its edit buffer
    // is compared.
    activeRow_ = row == cur_ ? -1 : row;
    bool match = true;
    for (size_t i = 0; i < fields.size() && match; ++i)
        match = db::LocateMatches(*fields[i], fields[i]->Value(), values.value(static_cast<int>(i)), options);
    activeRow_ = saved;
    return match;
}

int TDataSet::FindRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options, int fromRow) {
    CheckActive();
    std::vector<TField*> fields;
    for (const QString& name : keyFields.split(u';', Qt::SkipEmptyParts))
        fields.push_back(&FieldByName(name.trimmed()));
    const QVariantList values = ValueList(keyValues, static_cast<int>(fields.size()));
    // The store is asked first; when it cannot answer, the view rows are scanned in order.
    if (const std::optional<int> row = FindRowInStore(fields, values, options, fromRow)) return *row;
    const int count = state_ == dsInsert ? ViewCount() - 1 : ViewCount();
    for (int row = fromRow; row < count; ++row)
        if (RowMatches(row, fields, values, options)) return row;
    return -1;
}

std::optional<int> TDataSet::FindRowInStore(const std::vector<TField*>& fields, const QVariantList& values,
                                            TLocateOptions options, int fromRow) {
    // The edit buffer and the record being inserted are not in the store.
    if (state_ != dsBrowse) return std::nullopt;
    QVector<db::LocateTerm> terms;
    for (size_t i = 0; i < fields.size(); ++i)
        if (const auto term = db::StoreTerm(*fields[i], values.value(static_cast<int>(i)), options)) terms << *term;
    // Most searches want the first match only, which a sorted cursor finds without listing the others.
    if (fromRow == 0 && !terms.isEmpty())
        if (const std::optional<int> first = cursor_->LocateFirst(terms)) {
            // A negative answer means the store found no match at all.
            if (*first < 0) return -1;
            const int row = RowOfCursorIndex(*first);
            // A first match that is filtered out, or fails the full check, falls through to the
            // candidate list.
            if (row >= 0 && RowMatches(row, fields, values, options)) return row;
        }
    const auto candidates = terms.isEmpty() ? std::nullopt : cursor_->LocateCandidates(terms);
    if (!candidates) return std::nullopt;
    // A cursor over rows in hand takes the rows it found into its hand.
    SyncWithCursor();
    for (const int index : *candidates) {
        const int row = RowOfCursorIndex(index);
        // Candidates outside the view give row -1 and are skipped, as are rows before fromRow.
        if (row >= fromRow && RowMatches(row, fields, values, options)) return row;
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    return LocateFrom(false, keyFields, keyValues, options);
}

bool TDataSet::LocateAfter(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    return LocateFrom(true, keyFields, keyValues, options);
}

bool TDataSet::LocateFrom(bool afterCurrent, const QString& keyFields, const QVariant& keyValues,
                          TLocateOptions options) {
    CheckBrowseMode();
    SyncWithCursor();
    // LocateAfter searches from the row after the current one; a failed search leaves the position
    // and fires no scroll events.
    const int row = FindRow(keyFields, keyValues, options, afterCurrent ? cur_ + 1 : 0);
    if (row < 0) return false;
    Fire(BeforeScroll);
    Reposition(row);
    bof_ = eof_ = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
    return true;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    if (!Active()) return {};
    // Unlike Locate, this leaves a pending edit in place and does not move.
    SyncWithCursor();
    const int row = FindRow(keyFields, keyValues, {});
    if (row < 0) return {};
    const int saved = activeRow_;
    activeRow_ = row == cur_ ? -1 : row;
    QVariantList results;
    for (const QString& name : resultFields.split(u';', Qt::SkipEmptyParts))
        results.append(FieldByName(name.trimmed()).Value());
    activeRow_ = saved;
    // One result field gives a plain value; several give a list, such as [name, city] for
    // "Name;City".
    return results.size() == 1 ? results[0] : QVariant(results);
}

void TDataSet::SetFilter(const QString& filter) {
    // The text is parsed even while the filter is off; a blank text sets no expression, so an
    // empty filter shows every row.
    filterExpression_ = filter.trimmed().isEmpty() ? nullptr : std::make_shared<const db::FilterExpression>(filter);
    filter_ = filter;
    if (Active() && filtered_) {
        // A pending edit is resolved before the rows are tested again, and the first passing row
        // becomes current.
        CheckBrowseMode();
        RebuildView();
        Reposition(ViewCount() > 0 ? 0 : -1);
        DataEvent(deDataSetChange);
    }
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered) return;
    filtered_ = filtered;
    // On a closed dataset, only the flag changes; the view is built at open.
    if (!Active()) return;
    CheckBrowseMode();
    RebuildView();
    Reposition(ViewCount() > 0 ? 0 : -1);
    bof_ = true;
    eof_ = ViewCount() == 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Clone(TDataSet& source) {
    source.CheckActive();
    if (Active()) Close();
    Fire(BeforeOpen);
    // Both datasets share one cursor, so the inserts and deletes of each are seen by the other
    // through SyncWithCursor.
    cursor_ = source.cursor_;
    filter_ = source.filter_;
    filterExpression_ = source.filterExpression_;
    filtered_ = source.filtered_;
    OnFilterRecord = source.OnFilterRecord;
    // No new cursor is created; the fields bind to the shared cursor's columns.
    BindFields();
    RebuildView();
    Reposition(ViewCount() > 0 ? 0 : -1);
    bof_ = true;
    eof_ = ViewCount() == 0;
    SetState(dsBrowse);
    Fire(AfterOpen);
}
