// TwwDBGrid: the published grid's own behaviour on top of the engine.
#include "controls/grid/Wwdbgrid.h"

#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwWindows.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/ADOBlobStream.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Form.h"

#include <QApplication>

TwwDBGrid::TwwDBGrid(QWidget* parent) : TwwCustomDBGrid(parent) {
    // Layout entries are split on ";;", and the export options read marks through selection_.
    iniAttributes_.SetDelimiter(QStringLiteral(";;"));
    exportOptions_.Selection = &selection_;
}

TwwDBGrid::~TwwDBGrid() {
    // Set first so that the layout save below is told the grid is going away.
    destroying_ = true;
    // The form's cell controls are the form's: they outlive the grid.
    for (auto& [control, parent] : borrowedControls_)
        if (control && parent && control->parentWidget() == this) {
            control->hide();
            control->setParent(parent);
        }
    if (iniAttributes_.Enabled) {
        // A layout that cannot be written is given up quietly: the window is going away.
        try {
            SaveToIniFile();
        } catch (...) {
        }
        // Disabled after the attempt, so the layout is saved at most once.
        iniAttributes_.Enabled = false;
    }
}

void TwwDBGrid::SetMemoAttributes(TwwMemoAttributes value) {
    memoAttributes_ = value;
    SyncWithDataSet();
    InvalidateGrid();
}

void TwwDBGrid::SetFixedCols(int value) {
    // Checked only at design time: a negative value, or one that reaches ColCount once the
    // indicator is added on an active link, is refused with a message. At run time the value is
    // stored and checked in ApplyFixedCols.
    if (IsDesigning() && (value < 0 || (DataLinkActive() && value + IndicatorOffset() >= ColCount()))) {
        MessageDlg(QStringLiteral("Invalid value for FixedCols"), mtWarning, {mbOK});
        return;
    }
    fixedCols_ = value;
    RebuildLayout();
}

void TwwDBGrid::ApplyFixedCols() {
    // The engine's count includes the indicator, so FixedCols 2 with an indicator is 3 there.
    // Nothing changes when the count is already right, the link is inactive, the count would cover
    // every column, or the value is negative.
    const int fixed = fixedCols_ + IndicatorOffset();
    if (fixed == TCustomGrid::FixedCols() || !DataLinkActive() || fixed >= ColCount() || fixedCols_ < 0) return;
    TCustomGrid::SetFixedCols(fixed);
    if (Options().Contains(dgFixedEditable) && LeftCol() == fixed) MoveToDataColumn(0);
    // The engine's pass that follows gives the data columns their tab stops back.
    for (int col = 0; col <= fixed; ++col) SetTabStops(col, false);
}

void TwwDBGrid::SetColumnAttributes() {
    ApplyFixedCols();
    TwwCustomDBGrid::SetColumnAttributes();
}

void TwwDBGrid::Loaded() {
    // The form name is set before the engine's Loaded runs.
    if (const TForm* form = ParentForm()) iniAttributes_.SetFormName(form->Name());
    TwwCustomDBGrid::Loaded();
}

void TwwDBGrid::SaveToIniFile() {
    // Design time never reads or writes the layout.
    if (!IsDesigning()) iniAttributes_.SaveLayout(destroying_);
}

void TwwDBGrid::LoadFromIniFile() {
    if (!IsDesigning()) iniAttributes_.LoadLayout();
}

void TwwDBGrid::showEvent(QShowEvent* event) {
    TwwCustomDBGrid::showEvent(event);
    if (!loadLayoutOnShow_) return;
    loadLayoutOnShow_ = false;
    // The layout is loaded on the first show only, and through ui::Dispatch rather than inside the
    // event.
    if (iniAttributes_.Enabled) ui::Dispatch(this, [&] { LoadFromIniFile(); });
}

// ---- marks

bool TwwDBGrid::IsRowSelected(int dataRow) { return selection_.IsRowSelected(dataRow); }

bool TwwDBGrid::IsSelected() { return selection_.IsSelected(); }

void TwwDBGrid::Paint(const TRect& area) {
    // With multi-select, the mark cache is rebuilt before every paint, so IsRowSelected answers
    // for the rows being drawn.
    if (Options().Contains(dgMultiSelect)) selection_.RefreshSelectedRows();
    TwwCustomDBGrid::Paint(area);
    ScheduleCellControlUpdate();
}

// ---- cells

bool TwwDBGrid::IsRichEditField(const TField& field) const {
    // An entry reads field;type. The name must match exactly; the type "RichEdit" matches in any
    // case, so "Notes;richedit;x" marks the field Notes.
    const TStrings* lines = GetControlTypeList();
    for (int i = 0; lines && i < lines->Count(); ++i) {
        const QStringList parts = (*lines)[i].split(QLatin1Char(';'));
        if (parts.size() >= 2 && parts[0] == field.FieldName() &&
            parts[1].compare(QLatin1String("RichEdit"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Loads the field into one hidden rich edit kept by the grid and returns its plain text. The
// protect handler is swapped for a TRichProtectClass one during the load. It is put back
// afterwards, also when the load throws.
QString TwwDBGrid::RichTextCellText(TField& field) {
    if (!richEdit_) {
        richEdit_ = new TwwDBRichEdit(this);
        richEdit_->SetVisible(false);
        richEdit_->SetBorderStyle(bsNone);
    }
    TRichProtectClass consent;
    auto saved = std::move(richEdit_->OnProtectChange);
    richEdit_->OnProtectChange = [consent](QObject* sender, int start, int end, bool& allow) mutable {
        consent.AllowChange(sender, start, end, allow);
    };
    try {
        // Reads up to 5 bytes to tell RTF from plain text. A field starting with {\rtf loads as
        // RTF, fully when LoadAllRTF is set and otherwise through the limited loader. Shorter or
        // different data is set as plain text.
        QByteArray start(5, '\0');
        TADOBlobStream blob(field, bmRead);
        start.truncate(blob.Read(start.data(), start.size()));
        if (start == "{\\rtf") {
            if (LoadAllRTF) richEdit_->LoadFromBlobField(&field);
            else richEdit_->LoadFromFieldLimited(&field, 2);
        } else {
            richEdit_->Lines().SetText(field.AsString());
        }
    } catch (...) {
        richEdit_->OnProtectChange = std::move(saved);
        throw;
    }
    richEdit_->OnProtectChange = std::move(saved);
    return richEdit_->Text();
}

// The first match wins: a rich-text blob gives its plain text. A non-memo URL-Link cell gives its
// link text, and a value-mapping control gives its display text. Other non-memo fields use the
// engine's text, and memos follow the rules at the end.
QString TwwDBGrid::GetCellText(int dataCol) {
    TField* field = GetColumnField(dataCol);
    if (field && dynamic_cast<TBlobField*>(field) && IsRichEditField(*field)) return RichTextCellText(*field);
    const int col = dataCol + IndicatorOffset();
    const auto& info = ColumnInfo();
    if (field && field->DataType() != ftMemo && col >= 0 && col < int(info.size())) {
        // A link cell shows its text, never the address behind it.
        if (info[col].Kind == QLatin1String("URL-Link")) {
            QString text;
            QString address;
            SplitURLLink(field->AsString(), text, address);
            return text;
        }
        // A control that maps values (a combo box's items) shows its display text in the cell too.
        if (IsEditControlKind(info[col].Kind))
            if (const auto* edit = dynamic_cast<const TwwDBCustomEdit*>(info[col].Control)) {
                QString text;
                if (edit->GetDisplayTextForValue(field->AsString(), text)) return text;
            }
    }
    if (!field || field->DataType() != ftMemo) return TwwCustomDBGrid::GetCellText(dataCol);
    const TDataSet* dataSet = DataLink().DataSet();
    // A memo shows nothing on an empty dataset outside insert. It shows (Memo) unless mGridShow is
    // set, and also when reading the field fails.
    if (dataSet && dataSet->Bof() && dataSet->Eof() && dataSet->State() != dsInsert) return {};
    if (!memoAttributes_.Contains(mGridShow)) return QStringLiteral("(Memo)");
    try {
        return field->AsString();
    } catch (...) {
        return QStringLiteral("(Memo)");
    }
}

void TwwDBGrid::WriteEditText() {
    TField* field = GetSelectedField();
    // True when the field's text still equals the last edit text, so no change event is raised. If
    // DoFieldChanged runs during the write, its override sets the flag and the event is not raised
    // a second time.
    fieldChanged_ = field && field->EditText() == LastEditText();
    if (WriteEditTextChecked() && !fieldChanged_) DoFieldChanged(field);
}

void TwwDBGrid::DoFieldChanged(TField* field) {
    fieldChanged_ = true;
    TwwCustomDBGrid::DoFieldChanged(field);
}

bool TwwDBGrid::IsSelectedColumn(int col) const {
    const TField* field = GetColumnField(DataColumnOf(col));
    // A calculated field named "selected", in any case, is the mark column. Its check box toggles
    // the record's mark, not a field value.
    return field && field->Calculated() && field->FieldName().toLower() == QLatin1String("selected");
}

bool TwwDBGrid::IsCheckBoxCell(int col, int row) const {
    QString unchecked;
    QString checked;
    return IsDataCell(col, row) && GetCheckBoxValues(col, row, unchecked, checked);
}

bool TwwDBGrid::TakesCellInput(int col, int row) const {
    return IsMemoCell(col, row) || CanEditGrid() || (IsCheckBoxCell(col, row) && IsSelectedColumn(col));
}

// The mark column toggles the record's mark. Otherwise the field switches between the two check
// box values after the dataset enters edit. Refused for read-only fields or columns, a source that
// neither auto-edits nor is editing, a dataset that cannot be modified, and an empty browsed
// dataset unless insertion is allowed.
void TwwDBGrid::ToggleCheckBox(int col, int row) {
    QString unchecked;
    QString checked;
    if (!IsDataCell(col, row) || !GetCheckBoxValues(col, row, unchecked, checked)) return;
    const int dataCol = DataColumnOf(col);
    TField* field = GetColumnField(dataCol);
    if (!field || field->ReadOnly()) return;
    if (TwwColumn* column = GetColumnByDataCol(dataCol); column && column->GetReadOnly()) return;
    if (IsSelectedColumn(col)) {
        selection_.ToggleSelection();
        InvalidateCell(col, row);
        return;
    }
    TDataSource* source = DataSource();
    TDataSet* dataSet = DataLink().DataSet();
    if (!source || !dataSet) return;
    const bool editing = dataSet->State() == dsEdit || dataSet->State() == dsInsert;
    if (!(source->AutoEdit || editing) || !dataSet->CanModify()) return;
    if (dataSet->State() == dsBrowse && dataSet->Bof() && dataSet->Eof() && !KeyOptions.Contains(dgAllowInsert)) return;
    DataLink().Edit();
    // The state comes from the cell text, compared without case. Any value other than the checked
    // one becomes checked.
    const bool wasChecked = GetCellText(dataCol).compare(checked, Qt::CaseInsensitive) == 0;
    field->SetEditText(wasChecked ? unchecked : checked);
    InvalidateCell(col, row);
}

void TwwDBGrid::OpenMemoDialog() {
    if (memoAttributes_.Contains(mDisableDialog)) return;
    TField* field = GetSelectedField();
    if (!field) return;
    TwwMemoDialog dialog(this);
    dialog.SetDataSource(DataSource());
    dialog.SetDataField(field->FieldName());
    dialog.MemoAttributes = memoAttributes_;
    // A grid that cannot edit, or a read-only field, forces view-only.
    if (!CanEditGrid() || field->ReadOnly()) dialog.MemoAttributes.Include(mViewOnly);
    dialog.Caption = field->DisplayLabel().replace(u'~', u' ');
    dialog.SetFont(Font());
    // -1 keeps Execute from fixing the position unless DlgTop is positive. OnMemoOpen may still
    // change this and the other settings.
    dialog.DlgLeft = -1;
    if (OnMemoOpen) OnMemoOpen(this, dialog);
    const bool accepted = dialog.Execute();
    // The handler gets true when the dialog was cancelled.
    if (OnMemoClose) OnMemoClose(this, !accepted);
    InvalidateCell(Col(), Row());
    SetEditorMode(false);
}

// ---- keys and the mouse

void TwwDBGrid::KeyDown(Word& key, TShiftState shift) {
    // The engine may zero key. The checks below use the original value, so space and F2 are still
    // handled after the engine has seen them.
    const Word pressed = key;
    // Lets KeyPress drop the space character that follows a space used here.
    spaceTaken_ = false;
    if (TControl* control = VisibleCellControl(); control && DataLinkActive()) {
        // Alt+Down opens the control's list; F2 and Delete on an editable grid go to the control.
        if (key == VK_DOWN && shift == TShiftState{ssAlt}) {
            control->SetFocus();
            QWidget* target = QApplication::focusWidget();
            // The key goes to whichever widget took focus, which may be a child inside the
            // control.
            PostKeyWithModifier(target ? *target : control->Widget(), VK_DOWN, VK_MENU);
            key = 0;
            return;
        }
        if (CanEditGrid() && shift.IsEmpty() && (key == VK_F2 || key == VK_DELETE)) {
            if (key == VK_F2) control->SetFocus();
            else ForwardToCellControl(key, QChar(), Qt::NoModifier);
            key = 0;
            return;
        }
    }
    TwwCustomDBGrid::KeyDown(key, shift);
    if (pressed == 0 || !DataLinkActive() || !CanGridAcceptKey(pressed, shift)) return;
    const bool multi = Options().Contains(dgMultiSelect);
    // With row select and multi-select, space toggles the mark and does nothing else.
    if (pressed == VK_SPACE && multi && Options().Contains(dgRowSelect)) {
        selection_.ToggleSelection();
        spaceTaken_ = true;
        key = 0;
        return;
    }
    if (!TakesCellInput(Col(), Row())) return;
    if (pressed == VK_SPACE && IsCheckBoxCell(Col(), Row())) {
        ToggleCheckBox(Col(), Row());
        spaceTaken_ = true;
        key = 0;
    } else if (pressed == VK_F2 && IsMemoCell(Col(), Row())) {
        key = 0;
        OpenMemoDialog();
    }
}

void TwwDBGrid::KeyPress(QChar& key) {
    if (spaceTaken_ && key == QChar(u' ')) {
        spaceTaken_ = false;
        key = QChar();
        return;
    }
    // Characters typed on a control cell of an editable grid are the control's; without one they are dropped.
    const bool character = key == QChar(u'\b') || key.unicode() >= 32;
    // Check box cells are left out, so their characters go to the engine.
    const bool controlCell =
        (IsMemoCell(Col(), Row()) || CellHasCustomControl(Col(), Row())) && !IsCheckBoxCell(Col(), Row());
    if (character && CanEditGrid() && DataLinkActive() && controlCell) {
        ForwardToCellControl(0, key, Qt::NoModifier);
        key = QChar();
        return;
    }
    TwwCustomDBGrid::KeyPress(key);
}

void TwwDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The cell is read before the engine moves the cursor. Only a left click on a data cell of the
    // row that is then current goes on.
    const TGridCoord cell = MouseCoord(x, y);
    const bool doubleClick = shift.Contains(ssDouble);
    TwwCustomDBGrid::MouseDown(button, shift, x, y);
    if (button != mbLeft || !DataLinkActive() || !IsDataCell(cell.X, cell.Y) || cell.Y != Row()) return;
    const bool multi = Options().Contains(dgMultiSelect);
    // With ecoCheckboxSingleClick, a single click toggles and a double click does not. Without it,
    // only a double click toggles.
    const bool checkBoxClick = EditControlOptions.Contains(ecoCheckboxSingleClick) ? !doubleClick : doubleClick;
    if ((CanEditGrid() || IsSelectedColumn(cell.X) || multi) && checkBoxClick && IsCheckBoxCell(cell.X, cell.Y))
        ToggleCheckBox(cell.X, cell.Y);
    if (!multi || doubleClick) return;
    // A Shift click extends from the anchor; any other single click makes the clicked record the
    // anchor. A double click leaves the anchor alone.
    if (shift.Contains(ssShift) && selection_.AnchorValid()) selection_.SelectRangeToAnchor();
    else selection_.SetAnchor(DataLink().DataSet()->GetBookmark());
}

void TwwDBGrid::DblClick() {
    TwwCustomDBGrid::DblClick();
    // A double click on a memo cell opens the dialog even when the grid cannot edit; the dialog is
    // then view-only.
    if (DataLinkActive() && IsMemoCell(Col(), Row())) OpenMemoDialog();
}
