// The lookup and search window.
#include "controls/dialogs/WwLookupDlg.h"

#include "controls/dialogs/WwIndexInfo.h"
#include "controls/edit/WwCommon.h"
#include "controls/edit/WwDialog.h"
#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwStrings.h"
#include "controls/edit/WwWindows.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/DBTables.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

#include <QFontMetrics>
#include <QStyle>

namespace {

// The lines of the grid's layout list apply to the dataset's fields while controls are off.
struct ControlsDisabled {
    // Disables the dataset's controls for the lifetime of this object and enables them again when
    // it goes out of scope, so the two calls always pair up, even on an early return.
    TDataSet& dataSet;
    explicit ControlsDisabled(TDataSet& d) : dataSet(d) { dataSet.DisableControls(); }
    ~ControlsDisabled() { dataSet.EnableControls(); }
};

// The line height of the control's current font, used to make labels and edits grow with larger
// fonts.
int TextHeight(const TControl& control) { return QFontMetrics(control.Widget().font()).height(); }

}  // namespace

// Fills the list with one line per visible field in the form "FieldName, tab, DisplayWidth, tab,
// DisplayLabel, tab, F", for example "CITY\t20\tCity\tF". The list is emptied first, so an
// inactive dataset leaves it empty after the message.
void BuildDefaultSelected(TStrings& lines, TDataSet& dataSet) {
    lines.Clear();
    if (!dataSet.Active()) {
        MessageDlg(QStringLiteral("DataSet for this component must be active."), mtInformation, {mbOK});
        return;
    }
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = *dataSet.Fields()[i];
        if (field.Visible())
            lines.Add(field.FieldName() + u'\t' + QString::number(field.DisplayWidth()) + u'\t' + field.DisplayLabel() +
                      QStringLiteral("\tF"));
    }
}

bool ExecuteLookupDialog(TForm* activeForm, QObject* invokingComponent, const TwwLookupDlgSettings& settings,
                         TDataSet& dataSet) {
    // The window lives only for this call; Detach unlinks DataSource1 from the dataset on every
    // way out, and only a close with mrOk returns true.
    TwwLookupDlg window(nullptr);
    struct Detach {
        TwwLookupDlg& window;
        ~Detach() { window.DataSource1.SetDataSet(nullptr); }
    } detach{window};
    window.SetCaption(settings.Caption);
    // Takes the stay-on-top style of the active form, so the dialog is not hidden behind that
    // form.
    if (activeForm && activeForm->FormStyle() == fsStayOnTop) window.SetFormStyle(fsStayOnTop);

    TwwDBGrid& grid = *window.wwDBGrid1;
    // A layout in the settings is copied as it is; otherwise one is built from the dataset's
    // visible fields.
    const bool given = settings.Selected.Count() > 0;
    if (given) grid.Selected().Assign(settings.Selected);
    else BuildDefaultSelected(grid.Selected(), dataSet);
    window.PictureMaskFromField = settings.PictureMaskFromField;
    window.InvokingComponent = invokingComponent;
    // Picture masks and control types are copied only when the invoking component or the dataset
    // provides them.
    if (const TStrings* masks = GetPictureMasksProp(PictureMaskSource(invokingComponent, &dataSet)))
        grid.PictureMasks().Assign(*masks);
    if (const TStrings* kinds = GetControlTypeProp(ControlTypeSource(invokingComponent, &dataSet)))
        grid.ControlType().Assign(*kinds);

    grid.SetUseTFields(settings.UseTFields);
    // The multiselect behaviour is set before the grid's options.
    if (settings.GridOptions.Contains(dgMultiSelect)) grid.MultiSelectOptions = {msoAutoUnselect, msoShiftSelect};
    grid.SetOptions(settings.GridOptions);
    grid.SetColor(settings.GridColor);
    grid.SetTitleAlignment(settings.GridTitleAlignment);
    // With TFields, the given layout is also applied to the dataset's fields.
    if (given && settings.UseTFields) ApplySelectedToFields(dataSet, &settings.Selected);

    window.Options = settings.Options;
    window.MaxWidth = settings.MaxWidth;
    window.MaxHeight = settings.MaxHeight;
    window.wwIncrementalSearch1->CharCase = settings.CharCase;
    // A negative delay keeps the search edit's own delay.
    if (settings.SearchDelay >= 0) window.wwIncrementalSearch1->SearchDelay = settings.SearchDelay;
    window.wwIncrementalSearch1->OnPerformCustomSearch = settings.OnPerformCustomSearch;
    window.InitialSearchText = settings.InitialSearchText;
    grid.SetFixedCols(settings.Options.Contains(opFixFirstColumn) ? 1 : 0);
    window.OnUserButton1Click = settings.OnUserButton1Click;
    window.OnUserButton2Click = settings.OnUserButton2Click;
    window.OnInitDialog = settings.OnInitDialog;
    window.OnCloseDialog = settings.OnCloseDialog;
    window.OnSortChange = settings.OnSortChange;
    window.UserButton1->SetCaption(settings.UserButton1Caption);
    window.UserButton2->SetCaption(settings.UserButton2Caption);
    // Only stored here; DoShow attaches the dataset to DataSource1 once the dialog is shown.
    window.LookupTable = &dataSet;
    return window.ShowModal() == mrOk;
}

TwwLookupDlg::TwwLookupDlg(QWidget* owner) : TForm(owner) {
    // Runs before DescribeForm, whose entries create members by class name, including "TwwDBGrid".
    controls::RegisterGridFormClasses();
    ui::DescribeForm(*this, {"wwLookupDlg", "Lookup", bsDialog, poDesigned, 344, 343},
                     {
                         // name                  class       parent             left top width height
                         {FORM_MEMBER(SearchCharacterLabel), "TLabel", "", 8, 8, 329, 13, "&Search Characters"},
                         {FORM_MEMBER(SortByLabel), "TLabel", "", 8, 48, 329, 13, "Search &By"},
                         {FORM_MEMBER(wwDBGrid1), "TwwDBGrid", "", 8, 84, 329, 209},
                         {FORM_MEMBER(UserButtonPanel), "TPanel", "", 8, 300, 329, 40},
                         {FORM_MEMBER(UserButton1), "TButton", "UserButtonPanel", 12, 8, 89, 26},
                         {FORM_MEMBER(UserButton2), "TButton", "UserButtonPanel", 124, 8, 89, 26},
                     });
    // Lets the form's key handlers see keys before the focused control does, which FormKeyDown and
    // FormKeyUp rely on.
    SetKeyPreview(true);
    const TwwIntl& intl = TwwIntl::Global();
    Font().SetStyle(intl.DialogFontStyle);

    wwIncrementalSearch1 = new TwwIncrementalSearch(this);
    wwIncrementalSearch1->SetName(QStringLiteral("wwIncrementalSearch1"));
    wwIncrementalSearch1->SetBounds(8, 24, 329, 20);
    wwIncrementalSearch1->SetDataSource(&DataSource1);
    wwIncrementalSearch1->SetShowHint(true);
    SearchCharacterLabel->SetFocusControl(wwIncrementalSearch1);

    StatusHeader = new TStatusBar(this);
    StatusHeader->SetName(QStringLiteral("StatusHeader"));
    StatusHeader->SetAlign(alNone);
    StatusHeader->SetBounds(56, 252, 185, 21);
    StatusHeader->AddPanel(92);
    StatusHeader->AddPanel(93);
    StatusHeader->SetHint(QStringLiteral("Table Name and current record position"));
    // Hidden until SizeAndArrange decides whether a sequenced table allows it.
    StatusHeader->Hide();

    UserButtonPanel->SetBevelOuter(bvLowered);
    UserButtonPanel->Hide();
    UserButton1->Hide();
    UserButton2->Hide();
    SortByLabel->Hide();

    wwDBGrid1->SetDataSource(&DataSource1);
    wwDBGrid1->SetShowHorzScrollBar(true);
    wwDBGrid1->TitleColor = clBtnFace;
    wwDBGrid1->SetTitleLines(1);
    wwDBGrid1->TitleButtons = false;
    wwDBGrid1->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                           dgAlwaysShowSelection, dgConfirmDelete, dgPerfectRowFit});
    wwDBGrid1->OnDblClick = [this](QObject*) { wwDBGrid1DblClick(); };
    // Records whether the press landed on a memo data cell; the double-click handler reads
    // memoPress_ to decide whether to close.
    wwDBGrid1->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) {
        const TGridCoord cell = wwDBGrid1->MouseCoord(x, y);
        const TField* field = wwDBGrid1->IsDataCell(cell.X, cell.Y)
                                  ? wwDBGrid1->GetColumnField(wwDBGrid1->DataColumnOf(cell.X))
                                  : nullptr;
        memoPress_ = field && field->DataType() == ftMemo;
    };
    wwDBGrid1->OnColumnMoved = [this](QObject*, int, int) { wwDBGrid1ColumnMoved(); };

    OKBtn = CreateDialogButton(*this, dbkOK);
    OKBtn->SetName(QStringLiteral("OKBtn"));
    // The top is only a placeholder; SizeAndArrange later gives both buttons their real bounds or
    // hides them.
    OKBtn->SetTop(600);
    OKBtn->Show();
    CancelBtn = CreateDialogButton(*this, dbkCancel);
    CancelBtn->SetName(QStringLiteral("CancelBtn"));
    CancelBtn->SetTop(600);
    CancelBtn->Show();

    wwKeyCombo1 = new TwwTempKeyCombo(this, *this);
    wwKeyCombo1->SetName(QStringLiteral("wwKeyCombo1"));
    // Hidden until SizeAndArrange knows whether the search-by option is on.
    wwKeyCombo1->Hide();
    wwKeyCombo1->SetDataSource(&DataSource1);
    wwKeyCombo1->SetShowHint(true);
    wwKeyCombo1->OnChange = [this](QObject*) { wwKeyCombo1Change(); };
    SortByLabel->SetFocusControl(wwKeyCombo1);

    UserButton1->OnClick = [this](QObject*) {
        if (OnUserButton1Click) OnUserButton1Click(this, LookupTable);
    };
    UserButton2->OnClick = [this](QObject*) {
        if (OnUserButton2Click) OnUserButton2Click(this, LookupTable);
    };
    DataSource1.OnDataChange = [this](TDataSource&, TField*) {
        // The record position is only updated while the status bar is shown.
        if (StatusHeader->Visible()) UpdateStatusHeader();
    };
    OnShow = [this](QObject*) {
        // DoShow prepares the window and Activate then fills in the initial search; activated_
        // makes Activate run once, whether it is called from here or from OnActivate.
        DoShow();
        Activate();
    };
    OnActivate = [this](QObject*) { Activate(); };
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnKeyUp = [this](QObject*, Word& key, TShiftState shift) { FormKeyUp(key, shift); };
    // Asks FormCloseQuery whether the dialog may close, and its result decides.
    OnCloseQuery = [this](QObject*, bool& canClose) { canClose = FormCloseQuery(); };
    SetActiveControl(wwIncrementalSearch1);
}

// Detaches the dataset so the source no longer refers to it after the window is gone.
TwwLookupDlg::~TwwLookupDlg() { DataSource1.SetDataSet(nullptr); }

bool TwwLookupDlg::HasSortOrders() const {
    // A dataset counts as sortable if it is a TTable, a client dataset, has index definitions or
    // is sorted through IndexFieldNames. Without a LookupTable, it is false.
    return LookupTable && (dynamic_cast<TTable*>(LookupTable) || IsClientDataSet(*LookupTable) ||
                           IndexDefsOf(*LookupTable) || wwKeyCombo1->UsesIndexFieldNames(*LookupTable));
}

void TwwLookupDlg::DoShow() {
    preparing_ = true;
    // The search-by control is dropped for datasets that offer no sort orders.
    if (!HasSortOrders()) Options = Options - TwwDBLookupDlgOptions{opShowSearchBy};
    const TRect work = GetWorkArea();
    // Clamps the limits to the screen. For a 1920×1080 screen, a MaxWidth of 0 becomes 1880 and a
    // MaxHeight of 0 becomes 880.
    if (MaxWidth <= 0 || MaxWidth > Screen->Width() - 40) MaxWidth = Screen->Width() - 40;
    if (MaxHeight <= 0 || MaxHeight > Screen->Height() - 200) MaxHeight = Screen->Height() - 200;
    // Centres the window within the work area, allowing 200 pixels for the controls around the
    // grid. With a work area from 0 to 1040 and a MaxHeight of 880, (1040 − 1080) / 2 = −20, which
    // is raised to 0.
    SetTop(IntMax(0, (work.Top + work.Bottom - (MaxHeight + 200)) / 2));
    SetLeft((work.Left + work.Right - (MaxWidth + 40)) / 2);
    // OnInitDialog runs only before the first activation. If it changed a limit but did not move
    // the window, the window is centred again; a left position it set is kept in LeftPosition for
    // SizeAndArrange.
    if (OnInitDialog && !activated_) {
        const int width = MaxWidth, height = MaxHeight, left = Left(), top = Top();
        OnInitDialog(*this);
        if (MaxWidth != width && Left() == left) SetLeft((work.Left + work.Right - (MaxWidth + 40)) / 2);
        if (MaxHeight != height && Top() == top) SetTop(IntMax(0, (work.Top + work.Bottom - (MaxHeight + 200)) / 2));
        if (Left() != left) LeftPosition = Left();
    }
    // Without search-by, the combo is unlinked so it neither lists indexes nor switches any.
    if (!Options.Contains(opShowSearchBy)) wwKeyCombo1->SetDataSource(nullptr);
    // The dataset is attached only after the options are settled, so the grid and search edit see
    // it with the final settings.
    DataSource1.SetDataSet(LookupTable);
    ApplyIntlTexts();
    // The sort order moves columns before SizeAndArrange measures them.
    ApplySortOrder();
    wwIncrementalSearch1->PictureMaskFromField = PictureMaskFromField;
    SizeAndArrange(false);
    // The grid's layout list is passed so the combo lists only the fields the grid shows.
    if (Options.Contains(opShowSearchBy)) wwKeyCombo1->RefreshIndexList(&wwDBGrid1->Selected());
    preparing_ = false;
}

void TwwLookupDlg::ApplyIntlTexts() {
    const TwwIntl& intl = TwwIntl::Global();
    Font().SetStyle(intl.DialogFontStyle);
    SearchCharacterLabel->SetCaption(intl.SearchDialog.SearchCharLabel);
    SortByLabel->SetCaption(intl.SearchDialog.SearchByLabel);
    wwIncrementalSearch1->SetHint(intl.SearchDialog.SearchCharHint);
    wwKeyCombo1->SetHint(intl.SearchDialog.SearchByHint);
}

void TwwLookupDlg::SearchFieldFromFirstColumn() {
    const auto* table = dynamic_cast<const TTable*>(LookupTable);
    // Only applies when the grid uses its layout list, the table has no index fields and the list
    // has lines. The search field becomes the field name of the first column, the part before the
    // first tab.
    if (wwDBGrid1->UseTFields() || (table && table->IndexFieldCount() > 0) || wwDBGrid1->Selected().Count() == 0)
        return;
    wwIncrementalSearch1->SearchField = wwDBGrid1->Selected()[0].section(u'\t', 0, 0);
}

void TwwLookupDlg::ApplySortOrder() {
    SearchFieldFromFirstColumn();
    // Without sort orders or an active table, the first-column choice above stands.
    if (!HasSortOrders() || !LookupTable->Active()) return;
    TDataSet& dataSet = *LookupTable;
    wwIncrementalSearch1->SearchField.clear();
    QStringList sortFields;
    auto* table = dynamic_cast<TTable*>(&dataSet);
    // A TTable sorted by index contributes all its index fields; any other dataset contributes
    // only the field whose label the combo shows.
    if (table && !wwKeyCombo1->UsesIndexFieldNames(dataSet)) {
        sortFields = table->IndexFieldList();
    } else {
        const QString field = FindFieldByDisplayLabel(dataSet, wwKeyCombo1->Text());
        if (!field.isEmpty()) sortFields << field;
    }
    const bool reorder = !Options.Contains(opDisableReorderColumns);
    ControlsDisabled disabled(dataSet);
    TStrings& selected = wwDBGrid1->Selected();
    if (wwDBGrid1->UseTFields()) {
        // The grid's layout is applied to the fields before they are reordered.
        if (!sortFields.isEmpty() && selected.Count() > 0) ApplySelectedToFields(dataSet, &selected);
        int position = 0;
        for (const QString& name : sortFields) {
            TField* field = dataSet.FindField(name);
            if (!field || !field->Visible()) continue;
            // Sort fields go to the front in index order, so an index on "City;Name" puts City at
            // 0 and Name at 1. Missing or hidden fields are skipped without taking a position.
            if (reorder) field->SetIndex(position);
            // The first field placed becomes the field the search edit searches.
            if (position++ == 0) wwIncrementalSearch1->SearchField = field->FieldName();
        }
    } else {
        int position = 0;
        for (const QString& name : sortFields) {
            int line = 0;
            if (!FindSelectedLine(selected, name, line)) continue;
            // The layout lines are moved the same way, so the first sort field becomes the first
            // column.
            if (reorder && line != position) selected.Move(line, position);
            if (position++ == 0) wwIncrementalSearch1->SearchField = name;
        }
        // The grid rebuilds its columns from the reordered list.
        wwDBGrid1->RebuildLayout();
    }
}

int TwwLookupDlg::MinimumGridWidth() const {
    // Starts from the right edge of the search-by label plus 3.
    int minimum = SortByLabel->Left() + SortByLabel->Width() + 3;
    const bool caption1 = !UserButton1->Caption().isEmpty(), caption2 = !UserButton2->Caption().isEmpty();
    if (Options.Contains(opShowOKCancel)) {
        // With OK and Cancel, the buttons decide the width. For example, two 75-pixel buttons give
        // 168, and one 89-pixel user button adds 119, giving 287.
        minimum = OKBtn->Width() + CancelBtn->Width() + 18;
        if (caption1) minimum += UserButton1->Width() + 30;
        if (caption2) minimum += UserButton2->Width() + 30;
    } else if (caption1 && caption2) {
        // Without OK and Cancel, the width is at least what the user buttons need.
        minimum = IntMax(minimum, UserButton1->Width() + UserButton2->Width() + 35);
    } else if (caption1 || caption2) {
        minimum = IntMax(minimum, UserButton1->Width() + 35);
    }
    if (Options.Contains(opShowStatusBar)) minimum = IntMax(minimum, StatusHeader->Width());
    return minimum;
}

void TwwLookupDlg::SizeAndArrange(bool columnsOnly) {
    TwwDBGrid& grid = *wwDBGrid1;
    const int lineWidth = grid.GridLineWidth();
    auto columnTotal = [&] {
        // The sum of all column widths and grid lines, plus room for the vertical scroll bar and 4
        // pixels of frame.
        int total = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        for (int c = 0; c < grid.ColCount(); ++c) total += grid.ColWidths(c) + lineWidth;
        return total;
    };
    int columns = columnTotal();
    const int minimum = MinimumGridWidth();
    // When the columns fall short of the minimum, the last column takes up the difference. For
    // example, columns totalling 250 against a minimum of 300 widen the last column by 50. A
    // single column is left as it is.
    if (columns < minimum && grid.ColCount() > 1) {
        grid.SetColWidths(grid.ColCount() - 1, grid.ColWidths(grid.ColCount() - 1) + minimum - columns);
        columns = columnTotal();
    }
    // After a sort change, only the columns are adjusted and the window keeps its size.
    if (columnsOnly) return;

    if (MaxWidth <= 0 || MaxWidth > Screen->Width() - 40) MaxWidth = Screen->Width() - 40;
    if (MaxHeight <= 0 || MaxHeight > Screen->Height() - 200) MaxHeight = Screen->Height() - 200;
    // The grid is as wide as its columns, but no wider than MaxWidth; the minimum wins over
    // MaxWidth.
    const int gridWidth = IntMax(IntMin(columns, MaxWidth), minimum);
    grid.SetWidth(gridWidth);
    // A horizontal scroll bar appears only when the columns are wider than the grid.
    grid.SetShowHorzScrollBar(gridWidth < columns);
    // Whole rows only: the title row, then as many data rows as fit.
    const int frame = 4 + (grid.ShowHorzScrollBar() ? grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    const int titleHeight = grid.RowCount() > 0 ? grid.RowHeights(0) + lineWidth : 0;
    const int rowHeight = IntMax(1, grid.DefaultRowHeight() + lineWidth);
    // For example, a MaxHeight of 880, a frame of 4, a title row of 19 and rows of 18 give (880 −
    // 4 − 19) / 18 = 47 rows, and a grid height of 4 + 19 + 846 = 869. At least one row is always
    // kept.
    const int rows = IntMax(1, (MaxHeight - frame - titleHeight) / rowHeight);
    grid.SetHeight(frame + titleHeight + rows * rowHeight);
    const int otherWidth = 15;
    // 15 pixels leave room for the margins around the grid.
    SetClientWidth(gridWidth + otherWidth);
    // A left position set during OnInitDialog is kept; otherwise the window is centred on the
    // screen.
    if (LeftPosition >= 0) SetLeft(LeftPosition);
    else SetLeft((Screen->Width() - Width()) / 2);

    // The label's own text height where the font is larger than the designed one.
    const int labelHeight = IntMax(ScaleFrom96Dpi(13, Screen->PixelsPerInch()), TextHeight(*SearchCharacterLabel));
    SearchCharacterLabel->SetBounds(8, 8, SearchCharacterLabel->Width(), labelHeight);
    // The search edit is at least 20 pixels high, or the text height plus 6.
    const int editHeight = IntMax(20, TextHeight(*wwIncrementalSearch1) + 6);
    wwIncrementalSearch1->SetBounds(8, 8 + 3 + labelHeight, gridWidth, editHeight);
    int gridTop = wwIncrementalSearch1->Top() + editHeight + 8;
    const bool searchBy = Options.Contains(opShowSearchBy);
    const bool grouped = searchBy && Options.Contains(opGroupControls);
    // When grouped, the search edit and the combo share the row in two halves. For example, a
    // gridWidth of 420 gives each 200, with the combo at x = 228.
    if (grouped) {
        const int width = (gridWidth - 20) / 2;
        wwIncrementalSearch1->SetWidth(width);
        SortByLabel->SetBounds(8 + width + 20, 8, width, labelHeight);
        wwKeyCombo1->SetBounds(8 + width + 20, wwIncrementalSearch1->Top(), width, editHeight);
        SortByLabel->Show();
        wwKeyCombo1->Show();
        SearchCharacterLabel->SetWidth(width);
        const QFontMetrics metrics(SearchCharacterLabel->Widget().font());
        const QString full = TwwIntl::Global().SearchDialog.SearchCharLabel;
        // The short label is used when the full caption, without its accelerator '&', does not fit
        // in half the width.
        if (metrics.horizontalAdvance(QString(full).remove(u'&')) > width)
            SearchCharacterLabel->SetCaption(TwwIntl::Global().SearchDialog.SearchCharShortLabel);
    } else {
        SearchCharacterLabel->SetWidth(gridWidth);
    }
    grid.SetBounds(8, gridTop, gridWidth, grid.Height());
    int bottom = grid.Top() + grid.Height();

    const bool caption1 = !UserButton1->Caption().isEmpty(), caption2 = !UserButton2->Caption().isEmpty();
    const bool userButtons = caption1 || caption2;
    auto* table = dynamic_cast<TTable*>(LookupTable);
    // The status bar needs an active, sequenced TTable, since it shows a record number and count.
    const bool status = Options.Contains(opShowStatusBar) && table && table->Active() && table->IsSequenced();
    StatusHeader->SetVisible(status);
    if (status) {
        // With buttons below, the bar lies directly under the grid (bottom − 1 + 1); otherwise it
        // starts 11 pixels lower.
        const int top = (Options.Contains(opShowOKCancel) || userButtons) ? bottom - 1 : bottom + 10;
        StatusHeader->SetBounds(8, top + 1, gridWidth, IntMax(21, TextHeight(*StatusHeader) + 6));
        StatusHeader->SetPanelWidth(0, gridWidth / 2);
        bottom = StatusHeader->Top() + StatusHeader->Height();
    }
    // When not grouped, search-by gets its own label and combo below the grid or status bar.
    if (searchBy && !grouped) {
        SortByLabel->SetBounds(8, bottom + 8, gridWidth, labelHeight);
        wwKeyCombo1->SetBounds(8, SortByLabel->Top() + labelHeight + 3, gridWidth, editHeight);
        SortByLabel->Show();
        wwKeyCombo1->Show();
        bottom = wwKeyCombo1->Top() + editHeight;
    } else if (!searchBy) {
        SortByLabel->Hide();
        wwKeyCombo1->Hide();
    }

    UserButtonPanel->SetVisible(userButtons);
    if (userButtons) {
        const int buttonHeight = IntMax(26, TextHeight(*UserButton1) + 10);
        int right = 0;
        // Buttons without a caption are hidden. The first shown button starts at 10, or at 15 when
        // only UserButton2 is shown; each further one starts 15 after the previous one. Each is at
        // least 89 wide, or the text width plus 16.
        for (TButton* button : {UserButton1, UserButton2}) {
            if (button->Caption().isEmpty()) {
                button->Hide();
                continue;
            }
            const QFontMetrics metrics(button->Widget().font());
            const int width = IntMax(89, metrics.horizontalAdvance(QString(button->Caption()).remove(u'&')) + 16);
            button->SetBounds(right == 0 ? (button == UserButton1 ? 10 : 15) : right + 15, 8, width, buttonHeight);
            button->Show();
            right = button->Left() + width;
        }
        // Next to OK and Cancel, the panel is only as wide as its buttons plus 10, leaving the
        // right side for OK and Cancel at nearly the same height.
        UserButtonPanel->SetBounds(8, bottom + 5, Options.Contains(opShowOKCancel) ? right + 10 : gridWidth,
                                   buttonHeight + 14);
    }
    const int windowWidth = DialogWindowWidth(*this);
    if (Options.Contains(opShowOKCancel)) {
        const int top = bottom + 13;
        // The buttons move 5 pixels right when the grid is held at its minimum width.
        const int shift = gridWidth == minimum ? 5 : 0;
        OKBtn->SetTabStop(true);
        CancelBtn->SetTabStop(true);
        // Both buttons are right-aligned from the window width, with OK left of Cancel.
        OKBtn->SetBounds(windowWidth - 2 * OKBtn->Width() - 36 + shift, top, OKBtn->Width(), OKBtn->Height());
        CancelBtn->SetBounds(windowWidth - OKBtn->Width() - 23 + shift, top, CancelBtn->Width(), CancelBtn->Height());
        OKBtn->Show();
        CancelBtn->Show();
        SetClientHeight(OKBtn->Top() + OKBtn->Height() + 9);
    } else {
        OKBtn->Hide();
        CancelBtn->Hide();
        // Without OK and Cancel, the window ends 9 pixels below the user button panel or the last
        // control.
        SetClientHeight((userButtons ? UserButtonPanel->Top() + UserButtonPanel->Height() : bottom) + 9);
    }
}

void TwwLookupDlg::Activate() {
    // Runs once; a later activation, for example after switching back from another window, leaves
    // the search text alone.
    if (activated_) return;
    activated_ = true;
    if (wwIncrementalSearch1->Visible()) SetActiveControl(wwIncrementalSearch1);
    UpdateStatusHeader();
    wwIncrementalSearch1->SetText(InitialSearchText);
    // Without initial text, no search is made.
    if (wwIncrementalSearch1->Text().isEmpty()) return;
    // With ShowMatchText, the initial text is searched at once; otherwise the caret is placed
    // after the text.
    if (wwIncrementalSearch1->ShowMatchText) wwIncrementalSearch1->DoSearch();
    else wwIncrementalSearch1->SetSelStart(wwIncrementalSearch1->Text().size());
}

void TwwLookupDlg::UpdateStatusHeader() {
    auto* table = dynamic_cast<TTable*>(LookupTable);
    if (!table || !table->Active() || !table->IsSequenced()) return;
    const int recNo = table->RecNo();
    const int count = table->RecordCount();
    // A negative record number or count leaves the panels unchanged.
    if (recNo < 0 || count < 0) return;
    QString name = table->TableName();
    // Trailing spaces are trimmed from the table name.
    TrimRightCharSet(name, QStringLiteral(" "));
    const TwwSearchDialogIntl& texts = TwwIntl::Global().SearchDialog;
    StatusHeader->SetPanelText(0, name);
    // Builds the position text from the international labels, for example "Record 5 of 120" when
    // they are "Record" and "of".
    StatusHeader->SetPanelText(1, texts.StatusRecLabel + u' ' + QString::number(recNo) + u' ' + texts.StatusOfLabel +
                                      u' ' + QString::number(count));
}

void TwwLookupDlg::FormKeyDown(Word& key, TShiftState shift) {
    // While the combo has focus, only Down without Alt is taken, to open its list; every other key
    // is left to the combo.
    if (wwKeyCombo1->Focused()) {
        if (key == VK_DOWN && !shift.Contains(ssAlt) && !wwKeyCombo1->IsDroppedDown()) {
            wwKeyCombo1->DropDown();
            key = 0;
        }
        return;
    }
    // Return accepts the dialog from any control other than the combo.
    if (key == VK_RETURN) {
        SetActiveControl(OKBtn);
        SetModalResult(mrOk);
        key = 0;
    } else if (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) {
        // Paging and arrow keys move the grid's record while focus stays in the search edit;
        // clearing key keeps them from reaching the edit as well.
        static_cast<TwwCustomDBGrid&>(*wwDBGrid1).KeyDown(key, shift);
        key = 0;
    }
}

void TwwLookupDlg::FormKeyUp(Word& key, TShiftState) {
    // Return or Escape in the combo closes its list, accepting the choice only on Return, and
    // sends focus back to the search edit.
    if (!wwKeyCombo1->Focused() || (key != VK_RETURN && key != VK_ESCAPE)) return;
    if (wwKeyCombo1->IsDroppedDown()) wwKeyCombo1->CloseUp(key == VK_RETURN);
    SetActiveControl(wwIncrementalSearch1);
}

bool TwwLookupDlg::FormCloseQuery() {
    // Closing is refused while the combo's list is open.
    if (wwKeyCombo1->IsDroppedDown()) return false;
    // Runs what the search timer would do before closing, so a delayed search is not lost.
    wwIncrementalSearch1->SearchTimerExpired();
    if (OnCloseDialog) OnCloseDialog(*this);
    return true;
}

void TwwLookupDlg::wwDBGrid1DblClick() {
    const bool canEdit = wwDBGrid1->Options().Contains(dgEditing) && !wwDBGrid1->ReadOnly;
    // In an editable grid, a double-click is left to the grid for editing.
    if (canEdit) return;
    // Otherwise it closes with OK, unless the press was on a memo cell and the memo dialog is not
    // disabled.
    if (!memoPress_ || wwDBGrid1->MemoAttributes().Contains(mDisableDialog)) SetModalResult(mrOk);
}

// A moved column may change which field is first, and so the search field.
void TwwLookupDlg::wwDBGrid1ColumnMoved() { SearchFieldFromFirstColumn(); }

void TwwLookupDlg::wwKeyCombo1Change() {
    // The search text is cleared only when the user changes the sort order, not while DoShow
    // prepares the window.
    if (!preparing_) wwIncrementalSearch1->Clear();
    ApplySortOrder();
    // Only the columns are adjusted, so the window keeps its size and position.
    SizeAndArrange(true);
    if (!wwKeyCombo1->IsDroppedDown()) SetActiveControl(wwIncrementalSearch1);
    if (OnSortChange) OnSortChange(*this);
}
