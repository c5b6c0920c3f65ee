// TwwCustomDBGrid: construction with its defaults, the data link's reactions, options and property setters.
#include "controls/grid/WwDBGrid.h"

#include "controls/edit/WwCommon.h"
#include "controls/edit/WwProps.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/InplaceEdit.h"

#include <QScrollBar>

TwwCustomDBGrid::TwwCustomDBGrid(QWidget* parent) : TCustomGrid(parent) {
    // Default drawing stays off while the grid is set up and is turned back on once the fonts are
    // wired.
    SetDefaultDrawing(false);
    options_ = {dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit, dgWordWrap};
    SetOwnVertScrollBar(true);
    SetScrollBars(ssHorizontal);
    // These base options match what SetOptions derives from the defaults in options_ just above.
    TCustomGrid::SetOptions(
        {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving, goEditing, goTabs});
    SetRowCount(2);
    SetColCount(2);
    // The data link is created before SetUseTFields and the layout calls below.
    dataLink_ = std::make_unique<TwwGridDataLink>(this);
    SetColor(clWindow);
    titleFont_.Assign(Font());
    // A title font change rebuilds the layout only while titles are shown.
    titleFont_.OnChange = [this](QObject*) { TitleFontChanged(); };
    // The control re-applies its own font on a change; the layout follows it.
    Font().OnChange = [this, applyFont = Font().OnChange](QObject* sender) {
        if (applyFont) applyFont(sender);
        FontChanged();
    };
    SetDefaultDrawing(true);
    HideEditor();
    SetShowVertScrollBar(true);
    SetUseTFields(true);
    ConnectScrollBar();
    TrackFocus();
    // windowCreated_ is set before RebuildLayout, because ColWidthsChanged, DataChanged,
    // CheckFooterUpdate and ActiveRecordChanged do nothing while it is false.
    windowCreated_ = true;
    // What creating the window does.
    RebuildLayout();
    UpdateScrollBar();
    CheckRowChanged();
}

TwwCustomDBGrid::~TwwCustomDBGrid() {
    // The link goes first, so that the data source tells this grid nothing more.
    dataLink_.reset();
    // EndFocusTracking pairs with TrackFocus in the constructor.
    EndFocusTracking();
}

// ---- data

TDataSource* TwwCustomDBGrid::GetDataSource() const { return dataLink_->DataSource(); }

void TwwCustomDBGrid::SetDataSource(TDataSource* source) {
    dataLink_->SetDataSource(source);
    // LinkActive is called directly with the new state, so the editor, layout, scroll bar and
    // bookmarks are reset for the new source.
    LinkActive(dataLink_->Active());
}

int TwwCustomDBGrid::GetFieldCount() const { return dataLink_->MappedCount(); }

TField* TwwCustomDBGrid::GetFields(int index) const { return dataLink_->GetMappedField(index); }

TField* TwwCustomDBGrid::GetSelectedField() const { return GetColumnField(GetCurrentDataColumn()); }

// This is -1 when the indicator column is current.
int TwwCustomDBGrid::GetCurrentDataColumn() const { return Col() - indicatorOffset_; }

TField* TwwCustomDBGrid::GetColumnField(int index) const {
    // Null for an inactive link or an index outside the mapped fields.
    if (!dataLink_->Active() || index < 0 || index >= dataLink_->MappedCount()) return nullptr;
    return dataLink_->GetMappedField(index);
}

bool TwwCustomDBGrid::DataLinkActive() const {
    TDataSet* dataSet = dataLink_->DataSet();
    return dataLink_->Active() && dataSet && dataSet->Active();
}

bool TwwCustomDBGrid::IsDataCell(int col, int row) const {
    // A data cell needs a source with a dataset, a column within the mapped fields and a row past
    // the title row.
    return GetDataSource() && GetDataSource()->DataSet() && DataColumnOf(col) >= 0 &&
           DataColumnOf(col) < dataLink_->MappedCount() && DataRowOf(row) >= 0;
}

// The indicator and the titles each take one grid column or row; these read options_ directly,
// while other code uses indicatorOffset_.
int TwwCustomDBGrid::DataColumnOf(int col) const { return options_.Contains(dgIndicator) ? col - 1 : col; }

int TwwCustomDBGrid::DataRowOf(int row) const { return options_.Contains(dgTitles) ? row - 1 : row; }

bool TwwCustomDBGrid::FocusGrid() {
    // Already having focus counts as success; a grid that cannot take focus returns false.
    if (Focused()) return true;
    if (!CanFocus()) return false;
    SetFocus();
    return true;
}

void TwwCustomDBGrid::Loaded() {
    loading_ = false;
    RebuildLayout();
    // Images are built only when the grid has a parent and the background bitmap has a width.
    if (parentWidget() && PaintOptions.BackgroundBitmap().Width() > 0) PaintOptions.BuildImages(false);
}

// ---- reactions to the dataset

void TwwCustomDBGrid::DataChanged() {
    if (!windowCreated_ || IgnoreDataChanges) return;
    CheckFooterUpdate();
    // Unless KeepEmbeddedControlOnDataChange is set, the cell control is hidden while browsing, or
    // while inserting into a dataset that is not at both Bof and Eof.
    if (!KeepEmbeddedControlOnDataChange) {
        TDataSource* source = GetDataSource();
        TDataSet* dataSet = dataLink_->DataSet();
        if (source && (source->State() == dsBrowse ||
                       (source->State() == dsInsert && dataSet && !(dataSet->Bof() && dataSet->Eof()))))
            HideCellControl();
    }
    // The row count, scroll bar and current row are brought up to date and repainted before
    // CheckRowChanged, so row events see the new state.
    UpdateRowCount();
    UpdateScrollBar();
    SyncCurrentRow();
    InvalidateEditor();
    InvalidateGrid();
    CheckRowChanged();
}

void TwwCustomDBGrid::LinkActive(bool value) {
    if (!value) HideEditor();
    RebuildLayout();
    UpdateScrollBar();
    TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet) {
        // The old bookmarks are freed through the dataset and cleared, so the next CheckRowChanged
        // treats its row as changed.
        dataSet->FreeBookmark(lastRowBookmark_);
        dataSet->FreeBookmark(lastMasterBookmark_);
    }
    lastRowBookmark_.clear();
    lastMasterBookmark_.clear();
    if (value) {
        if (windowCreated_) {
            // With a window, column entry fires only when the column differs from the last one;
            // without one, it waits in columnEntryPending_ for CheckRowChanged.
            if (Col() != lastCurrentCol_) DoColEnter();
            lastCurrentCol_ = Col();
        } else {
            columnEntryPending_ = true;
        }
        footerNeedsUpdate_ = true;
    } else {
        // Resetting to -1 makes the next activation fire DoColEnter for any real column.
        lastCurrentCol_ = -1;
    }
}

void TwwCustomDBGrid::LinkEditingChanged() {
    // Repaints the indicator cell of the previous current row.
    if (options_.Contains(dgIndicator) && oldCurrentRow_ >= 0) InvalidateCell(0, oldCurrentRow_);
    TDataSource* source = GetDataSource();
    // Entering edit or insert flags the footer; CheckFooterUpdate acts on the flag later.
    if (source && (source->State() == dsEdit || source->State() == dsInsert)) footerNeedsUpdate_ = true;
}

void TwwCustomDBGrid::CheckRowChanged() {
    TDataSource* source = GetDataSource();
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // The bookmark is taken only when some row, cell or footer handler could use it.
    if (dataSet && dataSet->Active() && (OnRowChanged || OnCellChanged || OnUpdateFooter)) {
        const TBookmark bookmark = dataSet->GetBookmark();
        bool changed;
        // With no earlier bookmark the row counts as changed. A comparison result of 0 or 2 counts
        // as the same row, and with no current bookmark only insert state counts as a change.
        if (lastRowBookmark_.isEmpty()) changed = true;
        else if (!bookmark.isEmpty()) {
            const int compared = DataSetCompareBookmarks(*dataSet, bookmark, lastRowBookmark_);
            changed = compared != 0 && compared != 2;
        } else {
            changed = dataSet->State() == dsInsert;
        }
        if (changed) {
            // checkingRowChange_ keeps DoCellChanged quiet, so a row change fires OnRowChanged
            // without OnCellChanged. The earlier value is restored on both paths, including when a
            // handler throws.
            const bool wasChecking = checkingRowChange_;
            checkingRowChange_ = true;
            try {
                DoRowChanged();
            } catch (...) {
                checkingRowChange_ = wasChecking;
                throw;
            }
            checkingRowChange_ = wasChecking;
        }
        // The bookmark is stored whether or not the row changed.
        lastRowBookmark_ = bookmark;
    }
    // A column entry put off by LinkActive before the window existed fires here, followed by a
    // footer update.
    if (columnEntryPending_) {
        columnEntryPending_ = false;
        DoColEnter();
        DoUpdateFooter();
    }
    HideCellHint();
}

void TwwCustomDBGrid::CheckFooterUpdate() {
    TDataSource* source = GetDataSource();
    // This runs only with a footer handler, a created window and a source in browse state.
    if (!OnUpdateFooter || !windowCreated_ || !source || source->State() != dsBrowse) return;
    TDataSet* dataSet = source->DataSet();
    // When not already flagged, a move of the master dataset (from the DataSource property, else
    // MasterSource) marks the footer stale.
    if (!footerNeedsUpdate_ && dataSet) {
        TDataSource* master = GetDataSourceProp(dataSet);
        if (!master) master = GetMasterSourceProp(dataSet);
        TDataSet* masterSet = master ? master->DataSet() : nullptr;
        if (masterSet && masterSet->Active()) {
            const TBookmark bookmark = masterSet->GetBookmark();
            const int compared = DataSetCompareBookmarks(*masterSet, bookmark, lastMasterBookmark_);
            if (compared != 0 && compared != 2) footerNeedsUpdate_ = true;
            lastMasterBookmark_ = bookmark;
        }
    }
    // An emptied dataset, or a last-row bookmark that is no longer valid, also marks the footer
    // stale.
    if (dataSet && !lastRowBookmark_.isEmpty() &&
        ((dataSet->Bof() && dataSet->Eof()) || !dataSet->BookmarkValid(lastRowBookmark_)))
        footerNeedsUpdate_ = true;
    if (footerNeedsUpdate_) DoUpdateFooter();
    // The flag is cleared whether or not the footer event fired.
    footerNeedsUpdate_ = false;
}

void TwwCustomDBGrid::ActiveRecordChanged(TField* field) {
    if (!windowCreated_) return;
    // Without a field, the whole row from the first data column on is repainted; with a mapped
    // field, only its cell is. E.g. data index 2 with indicatorOffset_ 1 repaints column 3.
    int first = indicatorOffset_;
    int last = ColCount() - 1;
    if (field) {
        for (int i = 0; i < dataLink_->MappedCount(); ++i)
            if (dataLink_->GetMappedField(i) == field) {
                first = last = i + indicatorOffset_;
                break;
            }
    }
    for (int col = first; col <= last; ++col) InvalidateCell(col, Row());
    // A change to a field other than the selected one stops here. Otherwise the editor is
    // refreshed only when the field's edit text differs from lastEditText_, and its selection is
    // collapsed.
    if (field && field != GetSelectedField()) return;
    TField* current = GetSelectedField();
    if (current && current->EditText() != lastEditText_) {
        InvalidateEditor();
        if (InplaceEditor()) InplaceEditor()->SetSelLength(0);
    }
}

void TwwCustomDBGrid::SelectField(TField* field) {
    for (int i = 0; i < dataLink_->MappedCount(); ++i) {
        if (dataLink_->GetMappedField(i) != field) continue;
        const int col = i + indicatorOffset_;
        // Columns at or past FixedCols move directly; for a fixed column the record is updated,
        // the cell control hidden and the editor invalidated around the move.
        if (col >= FixedCols()) {
            MoveColRow(col, Row(), true, true);
            DoColEnter();
        } else {
            dataLink_->UpdateRecord();
            HideCellControl();
            MoveColRow(col, Row(), true, false);
            InvalidateEditor();
            DoColEnter();
        }
    }
}

// ---- events

void TwwCustomDBGrid::DoTopRowChanged() {
    ui::Fire(OnTopRowChanged, &Widget());
    // With a group field set, scrolling repaints the whole grid.
    if (!GroupFieldName.isEmpty()) InvalidateGrid();
}

void TwwCustomDBGrid::DoRowChanged() {
    ui::Fire(OnRowChanged, &Widget());
    DoCellChanged();
}

void TwwCustomDBGrid::DoCellChanged() {
    if (!checkingRowChange_) ui::Fire(OnCellChanged, &Widget());
}

void TwwCustomDBGrid::DoFieldChanged(TField* field) {
    if (OnFieldChanged) OnFieldChanged(&Widget(), field);
}

void TwwCustomDBGrid::DoUpdateFooter() { ui::Fire(OnUpdateFooter, &Widget()); }

void TwwCustomDBGrid::DoColEnter() {
    ui::Fire(OnColEnter, &Widget());
    DoCellChanged();
}

void TwwCustomDBGrid::DoColExit() { ui::Fire(OnColExit, &Widget()); }

// ---- the engine's answers

bool TwwCustomDBGrid::IsProportionalColResize() const {
    // Proportional resizing takes effect only when TFields are not used.
    return options_.Contains(dgProportionalColResize) && !useTFields_;
}

bool TwwCustomDBGrid::CellHasCustomControl(int, int) { return false; }

bool TwwCustomDBGrid::CanEditGrid() const { return options_.Contains(dgEditing) && !ReadOnly; }

bool TwwCustomDBGrid::IsMemoCell(int col, int) const {
    const TField* field = GetColumnField(DataColumnOf(col));
    return field && field->DataType() == ftMemo;
}

void TwwCustomDBGrid::ShowEditorIfAllowed() {
    // With ecoDisableEditorIfReadOnly, a Selected line marked read-only keeps the editor hidden;
    // under UseTFields this check is not made.
    if (EditControlOptions.Contains(ecoDisableEditorIfReadOnly)) {
        const int dataCol = GetCurrentDataColumn();
        if (!useTFields_ && dataCol >= 0 && dataCol < selected_.Count() &&
            controls::IsSelectedLineReadOnly(selected_.Strings(dataCol)))
            return;
    }
    ShowEditor();
}

QString TwwCustomDBGrid::GetCellText(int dataCol) {
    const TField* field = GetColumnField(dataCol);
    return field ? field->DisplayText() : QString();
}

// ---- options and properties

void TwwCustomDBGrid::SetOptions(TwwDBGridOptions value) {
    if (value == options_) return;
    TGridOptions grid;
    if (value.Contains(dgColLines)) grid.Include(goFixedVertLine).Include(goVertLine);
    if (value.Contains(dgRowLines)) grid.Include(goHorzLine);
    // The flag works in reverse: fixed horizontal lines are on unless dgRowLinesDisableFixed is
    // set.
    if (!value.Contains(dgRowLinesDisableFixed)) grid.Include(goFixedHorzLine);
    if (value.Contains(dgColumnResize)) grid.Include(goColSizing).Include(goColMoving);
    if (value.Contains(dgRowResize)) grid.Include(goRowSizing);
    if (value.Contains(dgTabs)) grid.Include(goTabs);
    if (value.Contains(dgRowSelect)) grid.Include(goRowSelect);
    // Row select overrides editing.
    if (value.Contains(dgEditing) && !value.Contains(dgRowSelect)) grid.Include(goEditing);
    if (value.Contains(dgAlwaysShowEditor)) grid.Include(goAlwaysShowEditor);
    TCustomGrid::SetOptions(grid);
    // Word wrap is compared with options_ before options_ is replaced.
    if (value.Contains(dgWordWrap) != options_.Contains(dgWordWrap)) InvalidateGrid();
    const TwwDBGridOptions old = options_;
    options_ = value;
    // Switching the indicator on or off drops the stored base widths.
    if (old.Contains(dgIndicator) != value.Contains(dgIndicator)) baseWidths_.clear();
    const TwwDBGridOptions layout{dgEditing,       dgAlwaysShowEditor, dgTitles,        dgIndicator,
                                  dgColLines,      dgRowLines,         dgRowSelect,     dgAlwaysShowSelection,
                                  dgPerfectRowFit, dgShowFooter,       dgFooter3DCells, dgProportionalColResize};
    // Only options in this set cause a rebuild; e.g. toggling dgTabs alone just updates the base
    // grid options.
    if (!((old * layout) == (value * layout))) RebuildLayout();
}

void TwwCustomDBGrid::SetTitleFont(const TFont& font) {
    titleFont_.Assign(font);
    RebuildLayout();
}

void TwwCustomDBGrid::TitleFontChanged() {
    if (options_.Contains(dgTitles)) RebuildLayout();
}

void TwwCustomDBGrid::FontChanged() { RebuildLayout(); }

void TwwCustomDBGrid::SetTitleAlignment(TAlignment value) {
    if (value == titleAlignment_) return;
    titleAlignment_ = value;
    RebuildLayout();
}

void TwwCustomDBGrid::SetTitleLines(int value) {
    // Values below 1 are ignored.
    if (value < 1 || value == titleLines_) return;
    titleLines_ = value;
    RebuildLayout();
}

void TwwCustomDBGrid::SetRowHeightPercent(int value) {
    // A value of zero or less resets the percent to 100 without a rebuild and leaves
    // minRowHeightPercent_ unchanged.
    if (value <= 0) {
        rowHeightPercent_ = 100;
        return;
    }
    const bool changed = value != rowHeightPercent_;
    rowHeightPercent_ = value;
    minRowHeightPercent_ = value;
    if (changed) RebuildLayout();
}

void TwwCustomDBGrid::SetIndicatorIconColor(TColor color) {
    indicatorIconColor_ = color;
    InvalidateRowCells(Row());
}

void TwwCustomDBGrid::SetShowHorzScrollBar(bool value) {
    showHorzScrollBar_ = value;
    // The horizontal bar is turned off while proportional resizing is in effect.
    SetScrollBars(value && !IsProportionalColResize() ? ssHorizontal : ssNone);
    ApplyScrollBarPolicies();
}

void TwwCustomDBGrid::SetShowVertScrollBar(bool value) {
    showVertScrollBar_ = value;
    ApplyScrollBarPolicies();
    UpdateScrollBar();
    Repaint();
}

void TwwCustomDBGrid::SetUseTFields(bool value) {
    useTFields_ = value;
    // Switching modes drops the stored base widths before the layout is rebuilt.
    baseWidths_.clear();
    RebuildLayout();
}

void TwwCustomDBGrid::ApplyScrollBarPolicies() {
    // The base grid sets the bars by its scroll style; this grid's vertical bar is the dataset's.
    setVerticalScrollBarPolicy(showVertScrollBar_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TwwCustomDBGrid::InvalidateRowCells(int row) {
    // Every column is invalidated, the indicator included.
    for (int col = 0; col < ColCount(); ++col) InvalidateCell(col, row);
}
