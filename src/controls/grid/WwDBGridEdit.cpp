// TwwCustomDBGrid's side of the cell editor: what may be typed and edited, the text, limit and mask it loads,
// and the write of its text into the field.
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwParsing.h"
#include "controls/edit/WwValueChecks.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwInplaceEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/TypedDates.h"

#include <cmath>

TInplaceEdit* TwwCustomDBGrid::CreateEditor() { return new TwwInplaceEdit(*this); }

// Returns null when the current in-place editor is not a TwwInplaceEdit, or when no editor has
// been made yet, so every caller checks the result.
TwwInplaceEdit* TwwCustomDBGrid::CellEditor() const { return dynamic_cast<TwwInplaceEdit*>(InplaceEditor()); }

// A key is accepted only while the link is active, maps at least one column, and the selected
// field accepts that character.
bool TwwCustomDBGrid::CanEditAcceptKey(QChar key) {
    const TField* field = GetSelectedField();
    return dataLink_->Active() && dataLink_->MappedCount() > 0 && field && field->IsValidChar(key);
}

int TwwCustomDBGrid::GetEditLimit() {
    const TField* field = GetSelectedField();
    // Only string fields give the editor a limit, which is their Size. Any other field, or no
    // selected field, gives 0.
    return dynamic_cast<const TStringField*>(field) ? field->Size() : 0;
}

// This is not a pure query. When every check passes, it puts the link into edit state and marks it
// modified, so calling it starts an edit.
bool TwwCustomDBGrid::CanEditModify() {
    TDataSource* source = GetDataSource();
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // In browse state, an empty dataset has no record to edit, and without dgAllowInsert none
    // could be made.
    if (dataSet && !KeyOptions.Contains(dgAllowInsert) && dataSet->Bof() && dataSet->Eof() &&
        dataSet->State() == dsBrowse)
        return false;
    if (ReadOnly || !dataLink_->Active() || dataLink_->ReadOnly() || dataLink_->MappedCount() == 0) return false;
    const TField* field = GetSelectedField();
    if (!field) return false;
    // A field that cannot be modified still passes when it is a calculated or lookup field,
    // EditCalculated is on and the field itself is not read-only.
    if (!field->CanModify() && !(EditCalculated && IsCalculatedOrLookup(*field) && !field->ReadOnly())) return false;
    const int dataCol = GetCurrentDataColumn();
    // Column read-only settings apply only when the grid uses its own column list (not TFields)
    // and the data column is within selected_.
    if (!useTFields_ && dataCol < selected_.Count()) {
        if (TwwColumn* column = GetColumnByDataCol(dataCol); column && column->GetReadOnly()) return false;
    }
    dataLink_->Edit();
    // Edit can leave the link outside edit state, and then nothing may be typed.
    if (!dataLink_->Editing()) return false;
    dataLink_->MarkModified();
    return true;
}

QString TwwCustomDBGrid::GetEditMask(int col, int) {
    const TField* field = dataLink_->Active() ? GetColumnField(DataColumnOf(col)) : nullptr;
    return field ? field->EditMask() : QString();
}

QString TwwCustomDBGrid::GetEditText(int col, int) {
    const TField* field = dataLink_->Active() ? GetColumnField(DataColumnOf(col)) : nullptr;
    // The loaded text is kept in lastEditText_. WriteEditTextChecked writes this copy (as updated
    // by SetEditText), not the editor's text.
    lastEditText_ = field ? field->EditText() : QString();
    return lastEditText_;
}

void TwwCustomDBGrid::SetEditText(int, int, const QString& value) { lastEditText_ = value; }

void TwwCustomDBGrid::GetFieldPictureMask(const QString& fieldName, QString& mask, bool& autoFill,
                                          bool& useMask) const {
    TDataSet* dataSet = dataLink_->DataSet();
    // The dataset's own picture masks are used when PictureMaskFromDataSet is set and the dataset
    // has them. Otherwise the grid's pictureMasks_ are used.
    const TStrings* own = PictureMaskFromDataSet && dataSet ? GetPictureMasksProp(dataSet) : nullptr;
    ::GetFieldPictureMask(own ? *own : static_cast<const TStrings&>(pictureMasks_), fieldName, mask, autoFill, useMask);
}

void TwwCustomDBGrid::ValidationErrorUsingMask(TField* field) {
    TwwIntl::Global().DoValidationErrorUsingMask(&Widget(), field);
}

void TwwCustomDBGrid::CommitEdit() { dataLink_->UpdateRecord(); }

void TwwCustomDBGrid::WriteEditText() { WriteEditTextChecked(); }

// Attempts run in order: the picture check, a standard date, a freely typed date, a number in the
// display format, and finally the field's own edit-text conversion. The result is false only for a
// refused picture or when there is no field or mapped column.
bool TwwCustomDBGrid::WriteEditTextChecked() {
    TField* field = GetSelectedField();
    TwwInplaceEdit* editor = CellEditor();
    // Text that fails the editor's picture is refused unless the picture allows an invalid exit.
    if (editor && editor->HasPictureMask() && !editor->CheckValue(editor->Text()) &&
        !editor->Picture().AllowInvalidExit()) {
        ValidationErrorUsingMask(field);
        return false;
    }
    if (dataLink_->MappedCount() == 0 || !field) return false;
    const QString text = lastEditText_;
    if (dynamic_cast<TDateTimeField*>(field) && (IsValidDateText(text) || IsValidDateTimeText(text))) {
        // Two-digit years fall into the library's century window; the time of day comes from the same text.
        TDateTime date = 0;
        if (ParseDateTextEpoch(text, TwwIntl::Global().DefaultEpochYear, date)) {
            TDateTime whole = 0;
            if (!TryStrToDateTime(text, whole)) whole = TextToDateAndTime(text);
            // The day comes from the epoch-aware parse and the time from the fraction of the full
            // parse. For example, whole = 45000.75 adds 0.75 (18:00) to the truncated date. fabs
            // keeps the time positive for datetimes before the base date, whose fraction is
            // negative.
            field->SetAsDateTime(std::trunc(date) + std::fabs(whole - std::trunc(whole)));
            return true;
        }
    }
    // A date typed another way (a month's name, a year first) is read as typed rather than refused.
    TDateTime typed = 0;
    bool hasDate = false, hasTime = false;
    if (dynamic_cast<TDateTimeField*>(field) &&
        rtl::TryReadTypedDateTime(text.trimmed(), typed, hasDate, hasTime, FormatSettings,
                                  TwwIntl::Global().DefaultEpochYear, field->IsNull() ? 0 : field->AsDateTime()) &&
        hasDate) {
        field->SetAsDateTime(typed);
        return true;
    }
    const bool integer = dynamic_cast<TIntegerField*>(field) != nullptr;
    const bool floating = dynamic_cast<TFloatField*>(field) != nullptr;
    // Empty text, or a field with no display format, skips this step and goes to SetEditText.
    if ((integer || floating) && !text.isEmpty() && !field->DisplayFormat().isEmpty()) {
        double number = 0;
        if (StrToFloatWithFormat(text, field->DisplayFormat(), number)) {
            if (floating) field->SetAsFloat(number);
            else field->SetAsInteger(std::llround(number));
            return true;
        }
    }
    // This step also receives empty text, leaving its handling to the field.
    field->SetEditText(text);
    return true;
}
