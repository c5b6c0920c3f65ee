// TwwDBGrid's cell controls: the edit controls that ControlType lines name and the grid's own date/time picker,
// bound to the current cell's field, shown over the cell while the grid holds the focus and hidden when the
// column is left; keys typed on the grid go on to them.
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwWindows.h"
#include "controls/grid/WwInplaceEdit.h"
#include "controls/grid/WwSelectedList.h"
#include "controls/grid/Wwdbgrid.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kControlLineSeparator = QStringLiteral(";");

// Binds a data-aware control to a field; a control that already shows it is left alone.
void BindCellControl(TControl& control, TDataSource* source, const QString& fieldName) {
    if (auto* edit = dynamic_cast<TwwDBCustomEdit*>(&control)) {
        if (edit->DataSource() != source) edit->SetDataSource(source);
        if (edit->DataField().compare(fieldName, Qt::CaseInsensitive) != 0) edit->SetDataField(fieldName);
    } else if (auto* picker = dynamic_cast<TwwDBCustomDateTimePicker*>(&control)) {
        if (picker->DataSource() != source) picker->SetDataSource(source);
        if (picker->DataField().compare(fieldName, Qt::CaseInsensitive) != 0) picker->SetDataField(fieldName);
    } else if (auto* rich = dynamic_cast<TwwDBRichEdit*>(&control)) {
        if (rich->DataSource() != source) rich->SetDataSource(source);
        if (rich->DataField().compare(fieldName, Qt::CaseInsensitive) != 0) rich->SetDataField(fieldName);
    } else {
        SetDataSourceProp(&control, source);
        SetDataFieldProp(&control, fieldName);
    }
}

}  // namespace

// The grid draws the cell's lines around the control: the control brings no border of its own.
void TwwDBGrid::FitIntoGrid(TControl& control) {
    // The control is reparented into the grid only once; later calls find the grid already its
    // parent and only reset the frame and font.
    QWidget& widget = control.Widget();
    if (widget.parentWidget() != this) {
        // The grid's own picker is not recorded, since it has no form parent to be given back to;
        // each borrowed control keeps the parent it had before.
        if (&control != picker_) borrowedControls_.emplace_back(&widget, widget.parentWidget());
        // The widget stays hidden here; only UpdateCellControl shows it, once it has been placed
        // over the current cell.
        widget.hide();
        widget.setParent(this);
    }
    if (auto* edit = dynamic_cast<QLineEdit*>(&widget)) edit->setFrame(false);
    control.Font().Assign(Font());
}

void TwwDBGrid::PrepareCellControls() {
    // Nothing is bound while the grid is streamed in, has no dataset, or has custom controls
    // switched off; cellControlsPrepared_ then stays false, so a later AttachCellControl tries
    // again.
    if (EditControlOptions.Contains(ecoDisableCustomControls) || !DataSource() || !DataLink().DataSet() || Loading())
        return;
    const TStrings& lines = *GetControlTypeList();
    for (int i = 0; i < lines.Count(); ++i) {
        // A line reads field;kind;control name, so "Price;<kind>;PriceEdit" binds the form's
        // control named PriceEdit to the field Price; lines with fewer than three parts or a kind
        // that is no edit control are skipped.
        const QStringList parts = lines[i].split(kControlLineSeparator);
        if (parts.size() < 3 || !IsEditControlKind(parts[1])) continue;
        TControl* control = FindEditControl(parts[2]);
        if (!control) continue;
        FitIntoGrid(*control);
        BindCellControl(*control, DataSource(), parts[0]);
    }
    // SyncWithDataSet clears this flag to force a fresh pass after the dataset changes.
    cellControlsPrepared_ = true;
}

TwwDBDateTimePicker* TwwDBGrid::CreateDateTimePicker() {
    // The picker is parented to the grid, so FitIntoGrid never adds it to borrowedControls_.
    auto* picker = new TwwDBDateTimePicker(this);
    picker->hide();
    return picker;
}

void TwwDBGrid::DoCreateDateTimePicker(TwwDBDateTimePicker* picker) {
    if (OnCreateDateTimePicker) OnCreateDateTimePicker(this, picker);
}

void TwwDBGrid::AttachCellControl() {
    // In row-select mode there is no single current cell to edit, so no control is attached.
    if (IsDesigning() || Options().Contains(dgRowSelect) || !DataLinkActive()) return;
    if (!cellControlsPrepared_) PrepareCellControls();
    TControl* control = nullptr;
    const int col = Col();
    const auto& info = ColumnInfo();
    // A control from the column info is used only for a data cell whose kind is an edit control
    // and whose index lies inside the info list.
    if (IsDataCell(col, Row()) && col < int(info.size()) && IsEditControlKind(info[col].Kind))
        control = info[col].Control;
    TField* field = GetSelectedField();
    if (control) {
        FitIntoGrid(*control);
        BindCellControl(*control, DataSource(), field ? field->FieldName() : QString());
    } else if (dynamic_cast<TDateTimeField*>(field) && !EditControlOptions.Contains(ecoDisableDateTimePicker)) {
        // The picker is made once and reused for every date/time cell; OnCreateDateTimePicker
        // fires only on that first creation.
        if (!picker_) {
            picker_ = CreateDateTimePicker();
            DoCreateDateTimePicker(picker_);
        }
        const int dataCol = GetCurrentDataColumn();
        // The column's own read-only mark is read from its Selected line only when the grid does
        // not use the dataset's TFields and the data column has such a line.
        const bool columnReadOnly = !UseTFields() && dataCol < Selected().Count() &&
                                    controls::IsSelectedLineReadOnly(Selected().Strings(dataCol));
        picker_->SetReadOnly(field->ReadOnly() || columnReadOnly);
        FitIntoGrid(*picker_);
        BindCellControl(*picker_, DataSource(), field->FieldName());
        control = picker_;
    }
    // A different control that was showing is hidden first, so at most one cell control is visible
    // at a time.
    if (activeControl_ && activeControl_ != control) HideCellControl();
    activeControl_ = control;
    ScheduleCellControlUpdate();
}

void TwwDBGrid::ScheduleCellControlUpdate() {
    // The pending flag collapses several requests into one queued update; UpdateCellControl clears
    // it as it starts.
    if (cellControlUpdatePending_ || !activeControl_) return;
    cellControlUpdatePending_ = true;
    // The update is queued, so placement happens after the current event (a paint, scroll or
    // column change) has finished.
    QMetaObject::invokeMethod(
        this, [this] { ui::Dispatch(this, [this] { UpdateCellControl(); }); }, Qt::QueuedConnection);
}

bool TwwDBGrid::PlaceCellControl(TControl& control) {
    const TRect cell = CellRect(Col(), Row());
    // An empty rectangle means the current cell is scrolled out of view; the caller then hides the
    // control.
    if (cell.Width() <= 0 || cell.Height() <= 0) return false;
    // The control is a child of the grid, not of its viewport, so the cell rectangle is shifted by
    // the viewport's position.
    const QRect rect = ui::ToQRect(cell).translated(viewport()->pos());
    if (control.Widget().geometry() != rect) control.Widget().setGeometry(rect);
    return true;
}

void TwwDBGrid::UpdateCellControl() {
    // The flag is cleared before any work, so a schedule raised during this pass queues a new
    // update.
    cellControlUpdatePending_ = false;
    if (!activeControl_ || !GridHasFocus() || !DataLinkActive()) return;
    QWidget& widget = activeControl_->Widget();
    // The control is hidden when the cell no longer takes a custom control or is not on screen.
    if (!CellHasCustomControl(Col(), Row()) || !PlaceCellControl(*activeControl_)) {
        HideCellControl();
        return;
    }
    if (!widget.isVisible()) {
        widget.show();
        widget.raise();
        // The focus moves into the control on first showing only with dgAlwaysShowEditor and while
        // the grid's window is active.
        if (Options().Contains(dgAlwaysShowEditor) && window()->isActiveWindow()) activeControl_->SetFocus();
    }
    // The cell editor is hidden so it and the control never show together over the same cell.
    if (InplaceEditor() && InplaceEditor()->isVisible()) InplaceEditor()->hide();
}

TControl* TwwDBGrid::VisibleCellControl() const {
    return activeControl_ && activeControl_->Widget().isVisible() ? activeControl_ : nullptr;
}

void TwwDBGrid::HideCellControl() {
    TControl* control = VisibleCellControl();
    // Only a visible control that was moved into the grid is handled here; anything else is left
    // alone.
    if (!control || control->Widget().parentWidget() != this) return;
    QWidget& widget = control->Widget();
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == &widget || widget.isAncestorOf(focus))) {
        // The control hands its value to the field as it loses the focus to the grid.
        widget.move(width() + 10, widget.y());
        FocusGrid();
        // When the grid could not take the focus back, Abort stops the operation that asked for
        // the hide.
        if (!hasFocus()) Abort();
    }
    // hidingCellControl_ is true only for the duration of the hide() call.
    hidingCellControl_ = true;
    widget.hide();
    hidingCellControl_ = false;
}

bool TwwDBGrid::CellHasCustomControl(int col, int row) {
    if (!IsDataCell(col, row)) return false;
    const auto& info = ColumnInfo();
    const QString kind = col < int(info.size()) ? info[col].Kind : QString();
    // Bitmap, ImageIndex and CheckBox cells count as custom, so CanEditShow keeps the cell editor
    // off them.
    if (kind == QLatin1String("Bitmap") || kind == QLatin1String("ImageIndex") || kind == QLatin1String("CheckBox"))
        return true;
    // The column info keeps an edit-control kind only when its control was found.
    if (IsEditControlKind(kind)) return info[col].Control != nullptr;
    // Any other cell counts as custom only for a date/time field while the picker is enabled;
    // DataColumnOf maps the grid column to its data column.
    return dynamic_cast<const TDateTimeField*>(GetColumnField(DataColumnOf(col))) &&
           !EditControlOptions.Contains(ecoDisableDateTimePicker);
}

void TwwDBGrid::GetControlInfo(const QString& fieldName, QString& kind, QString& params) const {
    TwwCustomDBGrid::GetControlInfo(fieldName, kind, params);
    // With custom controls off, edit-control kinds are reported as none so the column falls back
    // to the cell editor; other kinds such as CheckBox are kept.
    if (EditControlOptions.Contains(ecoDisableCustomControls) && IsEditControlKind(kind)) {
        kind.clear();
        params.clear();
    }
}

bool TwwDBGrid::CanEditShow() {
    if (!TwwCustomDBGrid::CanEditShow()) return false;
    const TInplaceEdit* editor = InplaceEditor();
    // With dgAlwaysShowEditor, an editor that is hidden while the grid lacks the focus stays
    // hidden.
    if (Options().Contains(dgAlwaysShowEditor) && !GridHasFocus() && editor && !editor->isVisible()) return false;
    return !CellHasCustomControl(Col(), Row()) && !IsMemoCell(Col(), Row());
}

void TwwDBGrid::DoColEnter() {
    // The new column's control is attached before the base pass runs.
    AttachCellControl();
    TwwCustomDBGrid::DoColEnter();
}

void TwwDBGrid::DoColExit() {
    TwwCustomDBGrid::DoColExit();
    // While the focus is outside the grid, for example inside the control itself, the control is
    // kept.
    if (IsDesigning() || !GridHasFocus()) return;
    HideCellControl();
    activeControl_ = nullptr;
}

void TwwDBGrid::ColumnMoved(int from, int to) {
    // The control is hidden before the move, since its cell changes place.
    HideCellControl();
    TwwCustomDBGrid::ColumnMoved(from, to);
}

void TwwDBGrid::TopLeftChanged() {
    TwwCustomDBGrid::TopLeftChanged();
    TControl* control = VisibleCellControl();
    if (!control) return;
    const TRect cell = CellRect(Col(), Row());
    // The current cell has scrolled out of view, so the control goes.
    if (cell.Width() <= 0 || cell.Height() <= 0) {
        HideCellControl();
        return;
    }
    // When the cell has moved, the control is hidden, the grid repainted and placement queued at
    // the new spot.
    if (control->Widget().geometry() != ui::ToQRect(cell).translated(viewport()->pos())) {
        HideCellControl();
        InvalidateGrid();
        ScheduleCellControlUpdate();
    }
}

void TwwDBGrid::Scroll(int distance) {
    if (TControl* control = VisibleCellControl()) {
        QWidget* focus = QApplication::focusWidget();
        const bool inside = focus && (focus == &control->Widget() || control->Widget().isAncestorOf(focus));
        // The focus is pulled back from the control before scrolling, so the control does not keep
        // the focus while its cell moves.
        if (inside && CanFocus()) FocusGrid();
    }
    TwwCustomDBGrid::Scroll(distance);
    ScheduleCellControlUpdate();
}

void TwwDBGrid::LinkActive(bool value) {
    // The picker is unbound before the link changes; AttachCellControl binds it again for the next
    // date/time cell.
    if (picker_) picker_->SetDataField(QString());
    activeControl_ = nullptr;
    TwwCustomDBGrid::LinkActive(value);
    // Only an activation resyncs; a deactivation just leaves no active control.
    if (value) SyncWithDataSet();
}

void TwwDBGrid::SyncWithDataSet() {
    TDataSet* dataSet = DataLink().DataSet();
    // synchronizing_ stops re-entry while a pass is running, for example from calls made by
    // RebuildLayout.
    if (synchronizing_ || !DataSource() || !dataSet) return;
    synchronizing_ = true;
    try {
        // Stale entries are dropped only when the control information is kept with the dataset.
        if (ControlInfoInDataset)
            RemoveStaleFieldEntries(*dataSet, GetLookupFieldsProp(dataSet), GetLookupLinksProp(dataSet),
                                    GetControlTypeProp(dataSet));
        HideCellControl();
        activeControl_ = nullptr;
        cellControlsPrepared_ = false;
        PrepareCellControls();
        RebuildLayout();
        // Attaching comes last, after the layout has been rebuilt from Selected with the freshly
        // prepared controls.
        AttachCellControl();
    } catch (...) {
        synchronizing_ = false;
        throw;
    }
    synchronizing_ = false;
}

void TwwDBGrid::CMExit() {
    TwwCustomDBGrid::CMExit();
    // On leaving the grid the control is simply hidden, without the focus handover HideCellControl
    // makes.
    if (TControl* control = VisibleCellControl()) control->Widget().hide();
}

bool TwwDBGrid::ForwardToCellControl(Word key, QChar character, Qt::KeyboardModifiers modifiers) {
    TControl* control = VisibleCellControl();
    if (!control) return false;
    control->SetFocus();
    QWidget* target = QApplication::focusWidget();
    // The key goes to whatever widget inside the control took the focus, such as an inner editor,
    // else to the control itself.
    if (!target || !(target == &control->Widget() || control->Widget().isAncestorOf(target)))
        target = &control->Widget();
    int qtKey = key ? ui::QtKeyOf(key) : 0;
    // A character with no key code maps to a Qt key only for ASCII letters and digits, through its
    // upper-case code: 'a' gives 'A', which equals Qt::Key_A.
    if (!key && character.unicode() < 128 && character.isLetterOrNumber()) qtKey = character.toUpper().unicode();
    if (character == QChar(u'\b')) qtKey = Qt::Key_Backspace;
    const QString text = character.isNull() ? QString() : QString(character);
    // A press and a matching release are both sent, so the control sees a complete keystroke.
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(target, &release);
    return true;
}
