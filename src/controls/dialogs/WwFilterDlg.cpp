// The filter dialog's window: the field list, the value and range pages, and the stored criteria.
#include "controls/dialogs/WwFilterDlg.h"

#include "controls/dialogs/WwFilterTypes.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCommon.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwFormClasses.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <QTabBar>

using namespace dialogs;

namespace {

// Turns each '~' in a label into a space; both the list entries and the DefaultField match in
// FormShow use this form, so "Cust~No" is listed and matched as "Cust No".
QString Shown(const QString& label) { return QString(label).replace(u'~', u' '); }

}  // namespace

// The constructor builds the controls, places the OK and Cancel buttons, copies the component's
// criteria into criteria_ and wires the handlers. Loaded() comes last, after every control and
// handler exists.
TwwFilterDlg::TwwFilterDlg(QWidget* owner, TwwFilterDialog& component) : TForm(owner), component_(component) {
    controls::RegisterEditFormClasses();
    // Wider than the classic layout so that every text is whole at a desktop font as well.
    ui::DescribeForm(
        *this, {"wwFilterDlg", "Super Search", bsDialog, poScreenCenter, 630, 340},
        {
            // name                 class              parent          left top width height
            {FORM_MEMBER(FieldListPanel), "TPanel", "", 0, 0, 260, 340},
            {FORM_MEMBER(FieldsLabelPanel), "TPanel", "FieldListPanel", 0, 0, 260, 26},
            {FORM_MEMBER(FieldsLbl), "TLabel", "FieldsLabelPanel", 8, 4, 244, 18, "Fields"},
            {FORM_MEMBER(FieldTabSet), "TPageControl", "FieldListPanel", 4, 28, 252, 232},
            {FORM_MEMBER(AllTab), "TTabSheet", "FieldTabSet", 0, 0, 0, 0, "&All"},
            {FORM_MEMBER(SearchedTab), "TTabSheet", "FieldTabSet", 0, 0, 0, 0, "&Searched"},
            {FORM_MEMBER(FieldsListBox), "TListBox", "AllTab", 2, 2, 240, 190},
            {FORM_MEMBER(FieldOrderPanel), "TPanel", "FieldListPanel", 0, 264, 260, 76},
            {FORM_MEMBER(FieldOrder), "TGroupBox", "FieldOrderPanel", 4, 2, 252, 66, "Field Order"},
            {FORM_MEMBER(AlphabeticBtn), "TRadioButton", "FieldOrder", 8, 28, 120, 24, "Alpha&betic"},
            {FORM_MEMBER(LogicalBtn), "TRadioButton", "FieldOrder", 132, 28, 114, 24, "&Logical"},
            {FORM_MEMBER(FieldCriteriaPanel), "TPanel", "", 260, 0, 278, 340},
            {FORM_MEMBER(CriteriaLabelPanel), "TPanel", "FieldCriteriaPanel", 0, 0, 278, 26},
            {FORM_MEMBER(FieldCriteria), "TLabel", "CriteriaLabelPanel", 8, 4, 262, 18},
            {FORM_MEMBER(SelectNotebook), "TPageControl", "FieldCriteriaPanel", 4, 28, 270, 266},
            {FORM_MEMBER(TabSheet1), "TTabSheet", "SelectNotebook", 0, 0, 0, 0, "By &Value"},
            {FORM_MEMBER(TabSheet2), "TTabSheet", "SelectNotebook", 0, 0, 0, 0, "By &Range"},
            {FORM_MEMBER(FieldValueLbl), "TLabel", "TabSheet1", 8, 4, 246, 20, "Field &Value"},
            {FORM_MEMBER(FilterValueEdit), "TwwDBEdit", "TabSheet1", 8, 26, 170, 24},
            {FORM_MEMBER(FilterValueCombo), "TwwDBComboBox", "TabSheet1", 8, 26, 170, 24},
            {FORM_MEMBER(FilterValueClearButton), "TButton", "TabSheet1", 182, 26, 72, 25, "&Clear"},
            {FORM_MEMBER(MatchTypeGroup), "TGroupBox", "TabSheet1", 4, 56, 254, 98, "Search Type"},
            {FORM_MEMBER(MatchExactBtn), "TRadioButton", "MatchTypeGroup", 8, 20, 240, 24, "&Exact Match"},
            {FORM_MEMBER(MatchStartBtn), "TRadioButton", "MatchTypeGroup", 8, 44, 240, 24,
             "&Partial Match at Beginning"},
            {FORM_MEMBER(MatchAnyBtn), "TRadioButton", "MatchTypeGroup", 8, 68, 240, 24, "Partial Match Any&where"},
            {FORM_MEMBER(Panel1), "TPanel", "TabSheet1", 4, 158, 254, 52},
            {FORM_MEMBER(CaseSensitive), "TCheckBox", "Panel1", 4, 2, 246, 24, "Case Sensi&tive"},
            {FORM_MEMBER(Nonmatching), "TCheckBox", "Panel1", 4, 26, 246, 24, "N&on-matching records"},
            {FORM_MEMBER(StartingRangeLbl), "TLabel", "TabSheet2", 8, 4, 246, 20, "&Starting Range"},
            {FORM_MEMBER(MinValueEdit), "TwwDBEdit", "TabSheet2", 8, 26, 170, 24},
            {FORM_MEMBER(MinDateEdit), "TwwDBDateTimePicker", "TabSheet2", 8, 26, 170, 24},
            {FORM_MEMBER(MinValueClearButton), "TButton", "TabSheet2", 182, 26, 72, 25, "&Clear"},
            {FORM_MEMBER(EndingRangeLbl), "TLabel", "TabSheet2", 8, 62, 246, 20, "En&ding Range"},
            {FORM_MEMBER(MaxValueEdit), "TwwDBEdit", "TabSheet2", 8, 84, 170, 24},
            {FORM_MEMBER(MaxDateEdit), "TwwDBDateTimePicker", "TabSheet2", 8, 84, 170, 24},
            {FORM_MEMBER(MaxValueClearButton), "TButton", "TabSheet2", 182, 84, 72, 25, "Cl&ear"},
            {FORM_MEMBER(ButtonPanel), "TPanel", "FieldCriteriaPanel", 0, 298, 278, 42},
            {FORM_MEMBER(ViewButton), "TButton", "ButtonPanel", 4, 8, 134, 27, "View Su&mmary"},
            {FORM_MEMBER(ClearSearchButton), "TButton", "ButtonPanel", 140, 8, 134, 27, "&New Search"},
            {FORM_MEMBER(OKCancelPanel), "TPanel", "", 538, 0, 92, 340},
        });
    // Flat panels, so the layout shows no nested bevels.
    for (TPanel* panel : {FieldListPanel, FieldsLabelPanel, FieldOrderPanel, FieldCriteriaPanel, CriteriaLabelPanel,
                          Panel1, ButtonPanel, OKCancelPanel})
        panel->SetBevelOuter(bvNone);
    FieldTabSet->setTabPosition(QTabWidget::South);
    SelectNotebook->setTabPosition(QTabWidget::South);
    // The combo starts hidden. MatchTypeGroupClick shows it in place of the edit only when
    // OnSelectField supplied values.
    FilterValueCombo->SetStyle(csDropDown);
    FilterValueCombo->SetShowButton(false);
    FilterValueCombo->Hide();
    // Both range pickers start hidden. LoadField shows them in place of the range edits for date
    // and date-time fields.
    for (TwwDBDateTimePicker* picker : {MinDateEdit, MaxDateEdit}) {
        picker->SetEpoch(1950);
        picker->SetShowButton(true);
        picker->Hide();
    }
    LogicalBtn->SetChecked(true);
    // The clear buttons and New Search start disabled. UpdateButtons enables them once a text or
    // criterion exists.
    ClearSearchButton->SetEnabled(false);
    for (TButton* clear : {FilterValueClearButton, MinValueClearButton, MaxValueClearButton}) clear->SetEnabled(false);

    OKButton = CreateDialogButton(*this, dbkOK);
    CancelButton = CreateDialogButton(*this, dbkCancel);
    OKButton->setParent(OKCancelPanel);
    CancelButton->setParent(OKCancelPanel);
    // The button offsets are given at 96 dpi and scaled to the screen's pixels per inch. The
    // buttons keep their own width and height.
    OKButton->SetBounds(ScaleFrom96Dpi(7, Screen->PixelsPerInch()), ScaleFrom96Dpi(22, Screen->PixelsPerInch()),
                        OKButton->Width(), OKButton->Height());
    CancelButton->SetBounds(ScaleFrom96Dpi(7, Screen->PixelsPerInch()), ScaleFrom96Dpi(62, Screen->PixelsPerInch()),
                            CancelButton->Width(), CancelButton->Height());
    // The button panel is the buttons' width and 18 more, so that without them the window narrows by the
    // button's width and 8 and keeps the panel as a 10-pixel margin.
    OKCancelPanel->SetWidth(OKButton->Width() + 18);
    // The window's client area ends at the right edge of the button panel, so its width follows
    // the button width set above.
    SetClientWidth(OKCancelPanel->Left() + OKCancelPanel->Width());
    OKButton->SetDefault(true);
    // OK stays disabled until an editor changes, the search is cleared or a criterion is deleted.
    // This keeps the dialog from applying an untouched search.
    OKButton->SetEnabled(false);
    OKButton->Show();
    CancelButton->Show();
    SetKeyPreview(true);

    // Fills the component's DBFieldInfo. InfoOf indexes into that list, so it must be loaded
    // before any entry is looked up.
    component_.LoadFieldInfos();
    // A working copy: the component keeps its own until OK.
    for (TwwFieldInfo criterion : component_.FieldInfo) {
        // A criterion with no display name is listed under its field name. CriterionOf matches
        // criteria to list entries by DisplayFieldName.
        if (criterion.DisplayFieldName.isEmpty()) criterion.DisplayFieldName = criterion.FieldName;
        // Clearing the name first makes ResolveFieldName work from the display name, resolving it
        // through the display labels.
        criterion.FieldName.clear();
        criterion.FieldName = component_.ResolveFieldName(criterion);
        criteria_.push_back(criterion);
    }

    OnShow = [this](QObject*) { FormShow(); };
    OnActivate = [this](QObject*) { FormActivate(); };
    // Cancel and other results always close the window. OK closes only when FormCloseQuery
    // validates and stores the current field's values.
    OnCloseQuery = [this](QObject*, bool& canClose) { canClose = ModalResult() != mrOk || FormCloseQuery(); };
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    FieldsListBox->OnClick = [this](QObject*) { FieldsListBoxClick(); };
    // Row changes made with the keyboard reach FieldsListBoxClick as a click does. The filling_
    // test skips the rows set while the list is refilled or reselected.
    QObject::connect(FieldsListBox, &QListWidget::currentRowChanged, this, [this](int) {
        ui::Dispatch(this, [&] {
            if (!filling_) FieldsListBoxClick();
        });
    });
    for (TRadioButton* order : {AlphabeticBtn, LogicalBtn}) order->OnClick = [this](QObject*) { FieldOrderClick(); };
    QObject::connect(FieldTabSet->tabBar(), &QTabBar::tabBarClicked, this, [this](int tab) {
        ui::Dispatch(this, [&] {
            // The tab switches only when FieldTabSetChanging agrees. It refuses when the current
            // values fail validation, or when the Searched tab is chosen and no criterion exists.
            if (tab >= 0 && tab != FieldTabSet->ActivePageIndex() && FieldTabSetChanging(tab))
                FieldTabSet->SetActivePageIndex(tab);
        });
    });
    FieldTabSet->tabBar()->installEventFilter(this);
    ViewButton->OnClick = [this](QObject*) { ViewButtonClick(); };
    ClearSearchButton->OnClick = [this](QObject*) { ClearSearchButtonClick(); };
    for (TRadioButton* match : {MatchExactBtn, MatchStartBtn, MatchAnyBtn})
        match->OnClick = [this](QObject*) { MatchTypeGroupClick(); };
    FilterValueEdit->OnChange = [this](QObject*) { FilterValueComboChange(); };
    FilterValueCombo->OnChange = [this](QObject*) { FilterValueComboChange(); };
    MinValueEdit->OnChange = [this](QObject*) { MinValueEditChange(); };
    MinDateEdit->OnChange = [this](QObject*) { MinValueEditChange(); };
    MaxValueEdit->OnChange = [this](QObject*) { MaxValueEditChange(); };
    MaxDateEdit->OnChange = [this](QObject*) { MaxValueEditChange(); };
    // Each clear button empties both editors of its slot, the plain edit and its combo or picker,
    // because only one of them is visible at a time.
    FilterValueClearButton->OnClick = [this](QObject*) {
        static_cast<TEdit*>(FilterValueEdit)->SetText(QString());
        FilterValueCombo->SetText(QString());
        FilterValueClearButton->SetEnabled(false);
    };
    MinValueClearButton->OnClick = [this](QObject*) {
        MinValueEdit->SetText(QString());
        MinDateEdit->SetText(QString());
        MinValueClearButton->SetEnabled(false);
    };
    MaxValueClearButton->OnClick = [this](QObject*) {
        MaxValueEdit->SetText(QString());
        MaxDateEdit->SetText(QString());
        MaxValueClearButton->SetEnabled(false);
    };
    Loaded();
}

TwwFilterDlg::~TwwFilterDlg() = default;

// entries_ maps each listed entry text to its index in the component's DBFieldInfo. It is rebuilt
// by every FillFieldsList. An entry not currently listed, or an empty one, gives null.
const TwwDBFieldInfo* TwwFilterDlg::InfoOf(const QString& entry) const {
    const auto found = entries_.find(entry);
    return found == entries_.end() ? nullptr : &component_.DBFieldInfo()[*found];
}

// Linear search by display name. The first matching criterion wins.
TwwFieldInfo* TwwFilterDlg::CriterionOf(const QString& entry) {
    for (TwwFieldInfo& criterion : criteria_)
        if (criterion.DisplayFieldName == entry) return &criterion;
    return nullptr;
}

// Entries with no description read as ftUnknown.
TFieldType TwwFilterDlg::TypeOf(const QString& entry) const {
    const TwwDBFieldInfo* info = InfoOf(entry);
    return info ? info->DataType : ftUnknown;
}

bool TwwFilterDlg::IsCheckedField(const QString& entry) const {
    return IsCheckedType(TypeOf(entry), component_.FilterMethod() == fdByQueryModify);
}

// Rebuilds the list and entries_ together. filling_ is set throughout so that the row changes made
// here are not taken as user clicks.
void TwwFilterDlg::FillFieldsList(bool searchedOnly) {
    filling_ = true;
    TStrings& items = FieldsListBox->Items();
    items.Clear();
    // Alphabetic order lets the list box sort the entries. Logical order keeps the insertion order
    // below.
    FieldsListBox->SetSorted(AlphabeticBtn->Checked());
    entries_.clear();
    const std::vector<TwwDBFieldInfo>& infos = component_.DBFieldInfo();
    const auto add = [&](const QString& entry, int index) {
        // Empty labels and repeated entries are skipped, so each entry maps to exactly one
        // description, the first one added.
        if (entry.isEmpty() || entries_.contains(entry)) return;
        // On the Searched tab, only entries that already have a criterion are listed.
        if (searchedOnly && !CriterionOf(entry)) return;
        entries_.insert(entry, index);
        items.Add(entry);
    };
    // SelectedFields lines are "name" or "name;label". For example, "CustNo;Customer~No" finds the
    // field CustNo without regard to case, and lists it as "Customer No". Names that match no
    // field are skipped, and the list follows the line order.
    if (component_.SelectedFields.Count() > 0) {
        for (int i = 0; i < component_.SelectedFields.Count(); ++i) {
            const QString line = component_.SelectedFields[i];
            const int semicolon = line.indexOf(u';');
            const QString name = semicolon < 0 ? line : line.left(semicolon);
            for (int f = 0; f < int(infos.size()); ++f) {
                if (infos[f].FieldName.compare(name, Qt::CaseInsensitive) != 0) continue;
                // The label is written back into the component's own description, so it stays
                // after the window closes.
                if (semicolon >= 0) component_.dbFieldInfo_[f].DisplayLabel = line.mid(semicolon + 1);
                add(Shown(infos[f].DisplayLabel), f);
                break;
            }
        }
    } else {
        // Without SelectedFields, every field of a searchable type is listed in DBFieldInfo order.
        for (int f = 0; f < int(infos.size()); ++f)
            if (IsSearchableType(infos[f].DataType)) add(Shown(infos[f].DisplayLabel), f);
    }
    filling_ = false;
}

void TwwFilterDlg::FormShow() {
    const TwwIntl& intl = TwwIntl::Global();
    const TwwFilterDialogIntl& texts = intl.FilterDialog;
    const TwwFilterDialogOptions options = component_.Options;
    Font().SetStyle(intl.DialogFontStyle);
    // With a 75-pixel button the panel is 93 wide. It drops to 10 and the window narrows by 83,
    // which leaves the 10-pixel margin.
    if (!options.Contains(fdShowOKCancel)) {
        // The buttons go out of sight and their panel keeps a narrow margin.
        OKButton->Hide();
        CancelButton->Hide();
        OKCancelPanel->SetWidth(10);
        SetClientWidth(ClientWidth() - (OKButton->Width() + 8));
    }
    const TwwFilterPropertyOptions& filterOptions = component_.FilterPropertyOptions;
    // The Filter text is built only under fdByFilter when the filter type is not the filter event
    // alone.
    const bool byFilterText =
        component_.FilterMethod() == fdByFilter && filterOptions.DatasetFilterType != fdUseOnFilter;
    // "Anywhere" is hidden by option, or when only the Filter property is used without LIKE. The
    // group and the panel below shift by the button's 24-pixel row.
    if (options.Contains(fdHidePartialAnywhere) ||
        (component_.FilterMethod() == fdByFilter && filterOptions.DatasetFilterType == fdUseFilterProp &&
         !filterOptions.UseLikeOperator)) {
        MatchAnyBtn->Hide();
        MatchTypeGroup->SetHeight(MatchTypeGroup->Height() - 24);
        Panel1->SetTop(Panel1->Top() - 24);
    }
    // Without the field order box, the tab set grows by the box's height to fill the column.
    if (!options.Contains(fdShowFieldOrder)) {
        FieldOrderPanel->Hide();
        FieldTabSet->SetHeight(FieldTabSet->Height() + FieldOrderPanel->Height());
    }
    // New Search moves into the View Summary button's place.
    if (!options.Contains(fdShowViewSummary)) {
        ViewButton->Hide();
        ClearSearchButton->SetLeft(ViewButton->Left());
    }
    // Only the tabs are hidden. ChoosePage still switches pages by code.
    SelectNotebook->tabBar()->setVisible(options.Contains(fdShowValueRangeTab));
    // Case sensitivity is hidden by option, or when the Filter text is used without LIKE together
    // with UPPER support.
    const bool caseHidden =
        !options.Contains(fdShowCaseSensitive) ||
        (byFilterText && !(filterOptions.UseLikeOperator && filterOptions.LikeSupportsUpperKeyword));
    CaseSensitive->SetVisible(!caseHidden);
    // Without non-matching, the panel shrinks to one 28-pixel row and disappears entirely when
    // case sensitivity is hidden too. With both visible rules, non-matching moves up into the
    // first row.
    if (!options.Contains(fdShowNonMatching)) {
        Nonmatching->Hide();
        Panel1->SetHeight(28);
        Panel1->SetVisible(!caseHidden);
    } else if (caseHidden) {
        Nonmatching->SetTop(2);
        Panel1->SetHeight(28);
    }
    // DlgHeight only enlarges the window above the 267 default, scaled from 96 dpi. For example,
    // 400 at 96 dpi gives a client height of at least 400.
    if (component_.DlgHeight > 267)
        SetClientHeight(std::max(ClientHeight(), ScaleFrom96Dpi(component_.DlgHeight, Screen->PixelsPerInch())));
    AlphabeticBtn->SetChecked(component_.SortBy == fdSortByFieldName);
    LogicalBtn->SetChecked(component_.SortBy != fdSortByFieldName);

    FieldsLbl->SetCaption(texts.FieldsLabel);
    FieldOrder->SetCaption(texts.FieldOrderLabel);
    FieldOrder->SetHint(texts.FieldOrderHint);
    AlphabeticBtn->SetCaption(texts.AlphabeticLabel);
    LogicalBtn->SetCaption(texts.LogicalLabel);
    AllTab->SetCaption(texts.AllFieldsLabel);
    SearchedTab->SetCaption(texts.SearchedFieldsLabel);
    FieldTabSet->SetHint(texts.AllSearchedTabHint);
    ViewButton->SetCaption(texts.BtnViewSummary);
    ViewButton->SetHint(texts.BtnViewSummaryHint);
    ClearSearchButton->SetCaption(texts.BtnNewSearch);
    ClearSearchButton->SetHint(texts.BtnNewSearchHint);
    StartingRangeLbl->SetCaption(texts.StartingRangeLabel);
    MinValueEdit->SetHint(texts.StartingRangeHint);
    MinDateEdit->SetHint(texts.StartingRangeHint);
    EndingRangeLbl->SetCaption(texts.EndingRangeLabel);
    MaxValueEdit->SetHint(texts.EndingRangeHint);
    MaxDateEdit->SetHint(texts.EndingRangeHint);
    MinValueClearButton->SetCaption(texts.BtnClearMin);
    MinValueClearButton->SetHint(texts.BtnClearMinHint);
    MaxValueClearButton->SetCaption(texts.BtnClearMax);
    MaxValueClearButton->SetHint(texts.BtnClearMaxHint);
    FilterValueClearButton->SetCaption(texts.BtnClearFilterValue);
    FilterValueClearButton->SetHint(texts.BtnClearFilterValueHint);
    TabSheet1->SetCaption(texts.ByValueLabel);
    TabSheet2->SetCaption(texts.ByRangeLabel);
    FieldValueLbl->SetCaption(texts.FieldValueLabel);
    FilterValueEdit->SetHint(texts.FieldValueHint);
    FilterValueCombo->SetHint(texts.FieldValueHint);
    MatchTypeGroup->SetCaption(texts.SearchTypeLabel);
    MatchTypeGroup->SetHint(texts.SearchTypeHint);
    MatchExactBtn->SetCaption(texts.MatchExactLabel);
    MatchStartBtn->SetCaption(texts.MatchStartLabel);
    MatchAnyBtn->SetCaption(texts.MatchAnyLabel);
    CaseSensitive->SetCaption(texts.CaseSensitiveLabel);
    CaseSensitive->SetHint(texts.CaseSensitiveHint);
    Nonmatching->SetCaption(texts.NonMatchingLabel);
    Nonmatching->SetHint(texts.NonMatchingHint);
    SelectNotebook->SetHint(texts.ValueRangeTabHint);
    SetShowHint(true);

    // With no criteria, the All list opens on the entry shown as DefaultField or whose field name
    // matches it without regard to case, or else on the first entry. An empty list leaves no entry
    // selected.
    QString first;
    if (criteria_.empty()) {
        FillFieldsList(false);
        const TStrings& items = FieldsListBox->Items();
        for (int i = 0; i < items.Count() && first.isEmpty(); ++i) {
            const TwwDBFieldInfo* info = InfoOf(items[i]);
            if (items[i] == Shown(component_.DefaultField) ||
                (info && info->FieldName.compare(component_.DefaultField, Qt::CaseInsensitive) == 0))
                first = items[i];
        }
        if (first.isEmpty() && items.Count() > 0) first = items[0];
    } else {
        // With criteria, the shared list box moves onto the Searched tab and opens on its first
        // entry.
        FieldTabSet->SetActivePageIndex(1);
        FieldsListBox->setParent(SearchedTab);
        FieldsListBox->show();
        FillFieldsList(true);
        if (FieldsListBox->Items().Count() > 0) first = FieldsListBox->Items()[0];
    }
    // The order matters. The entry is selected, loaded with OnSelectField's defaults, its page is
    // chosen, and only then is the editor focused.
    SelectEntry(first);
    LoadField(first, true);
    ChoosePage();
    FocusEditor();
    // OnInitDialog runs after the controls hold the first field, so a handler sees the loaded
    // state.
    component_.DoInitDialog();
    TDataSet* dataSet = component_.GetPrimaryDataSet();
    // changed_ starts true with no dataset or an inactive one. Otherwise it stays false until a
    // criterion is added, changed or removed.
    changed_ = !dataSet || !dataSet->Active();
}

void TwwFilterDlg::FormActivate() { activated_ = true; }

// Closing with OK counts as activation, so the current field's values are stored before the window
// closes.
bool TwwFilterDlg::FormCloseQuery() {
    activated_ = true;
    return CommitAndLoadField(false);
}

// An entry that is not listed gets index -1, which clears the selection.
void TwwFilterDlg::SelectEntry(const QString& entry) {
    filling_ = true;
    FieldsListBox->SetItemIndex(FieldsListBox->Items().IndexOf(entry));
    filling_ = false;
}

TControl* TwwFilterDlg::ValueEditor() const {
    return FilterValueCombo->isHidden() ? static_cast<TControl*>(FilterValueEdit)
                                        : static_cast<TControl*>(FilterValueCombo);
}

// Reads whichever value editor is visible. The combo reports its value text, not necessarily its
// shown text.
QString TwwFilterDlg::ValueText() const {
    if (!FilterValueCombo->isHidden()) return FilterValueCombo->GetValueText();
    return static_cast<TEdit*>(FilterValueEdit)->Text();
}

// Picker texts are trimmed. Edit texts are kept exactly as typed.
QString TwwFilterDlg::MinText() const { return datePickers_ ? MinDateEdit->Text().trimmed() : MinValueEdit->Text(); }

QString TwwFilterDlg::MaxText() const { return datePickers_ ? MaxDateEdit->Text().trimmed() : MaxValueEdit->Text(); }

// A hidden Anywhere button never yields fdMatchAny. With no button checked, the result is
// fdMatchStart.
TwwFilterMatchType TwwFilterDlg::MatchType() const {
    if (MatchExactBtn->Checked()) return fdMatchExact;
    if (MatchAnyBtn->Checked() && !MatchAnyBtn->isHidden()) return fdMatchAny;
    return fdMatchStart;
}

// fdMatchAny falls back to Start when its button is hidden. fdMatchEnd, fdMatchRange and
// fdMatchNone check no button, so MatchType then reads fdMatchStart.
void TwwFilterDlg::SetMatchType(TwwFilterMatchType type) {
    MatchExactBtn->SetChecked(type == fdMatchExact);
    MatchStartBtn->SetChecked(type == fdMatchStart || (type == fdMatchAny && MatchAnyBtn->isHidden()));
    MatchAnyBtn->SetChecked(type == fdMatchAny && !MatchAnyBtn->isHidden());
}

// Validates the current field's texts only for checked types that have a description. On failure,
// it shows the page, selects and focuses the bad editor, restores the list row to current_ and
// returns false, with nothing stored or loaded.
bool TwwFilterDlg::CommitAndLoadField(bool loadDefaults) {
    if (!current_.isEmpty() && IsCheckedField(current_) && InfoOf(current_)) {
        const TFieldType type = TypeOf(current_);
        const QString nullWord = component_.FieldOperators.NullChar();
        // The value text is split on the Or word, ignoring case, and each trimmed part is checked;
        // the null word is accepted. For example, "5 or null" checks "5" and skips "null". Range
        // texts are checked whole.
        const auto valid = [&](const QString& text, bool split) {
            const QStringList parts =
                split ? text.split(component_.FieldOperators.OrChar(), Qt::KeepEmptyParts, Qt::CaseInsensitive)
                      : QStringList{text};
            for (const QString& part : parts) {
                const QString trimmed = part.trimmed();
                if (trimmed.compare(nullWord, Qt::CaseInsensitive) == 0) continue;
                if (!IsValidTextForDataType(type, trimmed)) return false;
            }
            return true;
        };
        // A combo with a map list supplies stored values, so its text is not type-checked.
        const bool mapped = !FilterValueCombo->isHidden() && FilterValueCombo->MapList();
        TControl* invalid = nullptr;
        TTabSheet* page = nullptr;
        // Only the first failure is reported, checked in the order value, minimum, maximum. Range
        // texts in date pickers are not checked here.
        if (!mapped && !ValueText().isEmpty() && !valid(ValueText(), true)) invalid = ValueEditor(), page = TabSheet1;
        else if (!datePickers_ && !MinText().isEmpty() && !valid(MinText(), false))
            invalid = MinValueEdit, page = TabSheet2;
        else if (!datePickers_ && !MaxText().isEmpty() && !valid(MaxText(), false))
            invalid = MaxValueEdit, page = TabSheet2;
        if (invalid) {
            SelectNotebook->SetActivePage(page);
            if (auto* edit = dynamic_cast<TEdit*>(invalid)) edit->selectAll();
            invalid->SetFocus();
            SelectEntry(current_);
            return false;
        }
    }
    // Before the window is activated nothing is stored, so loading the first field during FormShow
    // writes no criterion.
    if (activated_ && !current_.isEmpty()) StoreCriterion();
    const int index = FieldsListBox->ItemIndex();
    const QString next = index >= 0 ? FieldsListBox->Items()[index] : QString();
    LoadField(next, loadDefaults);
    return true;
}

// The active page decides the kind of criterion. The range page stores only the minimum and
// maximum; the value page stores the match type, value, case and non-matching flags.
void TwwFilterDlg::StoreCriterion() {
    TwwFieldInfo criterion;
    criterion.DisplayFieldName = current_;
    const TwwDBFieldInfo* info = InfoOf(current_);
    criterion.FieldName = info ? info->FieldName : current_;
    if (SelectNotebook->ActivePage() == TabSheet2) {
        criterion.MatchType = fdMatchRange;
        criterion.MinValue = MinText();
        criterion.MaxValue = MaxText();
    } else {
        criterion.MatchType = MatchType();
        criterion.FilterValue = ValueText();
        criterion.CaseSensitive = CaseSensitive->Checked();
        criterion.NonMatching = Nonmatching->Checked();
    }
    // An empty criterion removes any stored one for the field. Otherwise it is added, or it
    // replaces the stored one only when some member differs, and changed_ is set only on a real
    // change.
    const bool empty = criterion.MatchType == fdMatchRange
                           ? criterion.MinValue.isEmpty() && criterion.MaxValue.isEmpty()
                           : criterion.FilterValue.isEmpty();
    const auto found = std::find_if(criteria_.begin(), criteria_.end(),
                                    [&](const TwwFieldInfo& c) { return c.DisplayFieldName == current_; });
    if (empty) {
        if (found != criteria_.end()) criteria_.erase(found), changed_ = true;
    } else if (found == criteria_.end()) {
        criteria_.push_back(criterion);
        changed_ = true;
    } else if (!(*found == criterion)) {
        *found = criterion;
        changed_ = true;
    }
    ClearSearchButton->SetEnabled(!criteria_.empty());
}

void TwwFilterDlg::LoadField(const QString& entry, bool loadDefaults) {
    current_ = entry;
    const TFieldType type = TypeOf(entry);
    const TwwFilterDialogOptions options = component_.Options;
    // Date pickers replace the range edits for ftDate and ftDateTime unless
    // fdDisableDateTimePicker is set.
    datePickers_ = !options.Contains(fdDisableDateTimePicker) && (type == ftDate || type == ftDateTime);
    MinValueEdit->SetVisible(!datePickers_);
    MaxValueEdit->SetVisible(!datePickers_);
    MinDateEdit->SetVisible(datePickers_);
    MaxDateEdit->SetVisible(datePickers_);
    if (datePickers_)
        for (TwwDBDateTimePicker* picker : {MinDateEdit, MaxDateEdit})
            picker->SetUnboundDataType(type == ftDate ? wwDTEdtDate : wwDTEdtDateTime);

    const TwwFieldInfo* criterion = CriterionOf(entry);
    filling_ = true;
    // The combo is emptied on every load, so a field without OnSelectField values falls back to
    // the plain edit.
    FilterValueCombo->Items().Clear();
    // OnSelectField is asked for a picture mask and combo values only when defaults are loaded. It
    // receives the dataset field name, not the list entry.
    if (loadDefaults && component_.OnSelectField && !entry.isEmpty()) {
        QString mask;
        TStringList values;
        const TwwDBFieldInfo* info = InfoOf(entry);
        component_.DoSelectField(info ? info->FieldName : entry, mask, values);
        FilterValueEdit->Picture().SetPictureMask(mask);
        FilterValueCombo->Picture().SetPictureMask(mask);
        for (int i = 0; i < values.Count(); ++i) FilterValueCombo->Items().Add(values[i]);
    }
    // A value criterion fills the value editors. A range criterion fills the edits or the pickers,
    // whichever datePickers_ selects, and the other pair is emptied.
    const QString value = criterion && criterion->MatchType != fdMatchRange ? criterion->FilterValue : QString();
    static_cast<TEdit*>(FilterValueEdit)->SetText(value);
    FilterValueCombo->SetText(value);
    const QString min = criterion && criterion->MatchType == fdMatchRange ? criterion->MinValue : QString();
    const QString max = criterion && criterion->MatchType == fdMatchRange ? criterion->MaxValue : QString();
    MinValueEdit->SetText(datePickers_ ? QString() : min);
    MaxValueEdit->SetText(datePickers_ ? QString() : max);
    MinDateEdit->SetText(datePickers_ ? min : QString());
    MaxDateEdit->SetText(datePickers_ ? max : QString());
    if (criterion && criterion->MatchType != fdMatchRange) {
        SetMatchType(criterion->MatchType);
        CaseSensitive->SetChecked(criterion->CaseSensitive);
        Nonmatching->SetChecked(criterion->NonMatching);
    } else {
        SetMatchType(component_.DefaultMatchType);
        CaseSensitive->SetChecked(options.Contains(fdCaseSensitive));
        Nonmatching->SetChecked(false);
    }
    filling_ = false;
    // Runs after filling_ is cleared, to choose between the edit and the combo for the new values.
    MatchTypeGroupClick();
    FieldCriteria->SetCaption(entry);

    // Numbers and dates searched through a text are compared whole and as the store holds them.
    const bool byText = component_.FilterMethod() == fdByQueryModify ||
                        component_.FilterPropertyOptions.DatasetFilterType != fdUseOnFilter;
    const bool numericOrDate = IsCheckedType(type, true);
    TDataSet* dataSet = component_.GetPrimaryDataSet();
    // Numbers and dates on a dataset that is not a TTable, searched through a text, allow exact
    // matching only, and case does not apply.
    if (numericOrDate && !dynamic_cast<TTable*>(dataSet) && byText) {
        SetMatchType(fdMatchExact);
        for (TRadioButton* button : {MatchExactBtn, MatchStartBtn, MatchAnyBtn}) button->SetEnabled(false);
        CaseSensitive->SetEnabled(false);
    } else if (component_.FilterMethod() == fdByQueryModify && IsBlobType(type)) {
        CaseSensitive->SetChecked(true);
        CaseSensitive->SetEnabled(false);
        for (TRadioButton* button : {MatchExactBtn, MatchStartBtn, MatchAnyBtn}) button->SetEnabled(true);
    } else {
        for (TRadioButton* button : {MatchExactBtn, MatchStartBtn, MatchAnyBtn}) button->SetEnabled(true);
        CaseSensitive->SetEnabled(true);
    }
    UpdateButtons();
}

// A stored criterion decides the page. Without one and with the tabs hidden, only fdFilterByRange
// selects Range. Otherwise fdFilterByRange, or fdSmartFilter on a checked non-boolean type,
// selects Range.
void TwwFilterDlg::ChoosePage() {
    const TwwFieldInfo* criterion = CriterionOf(current_);
    bool range = false;
    if (criterion) {
        range = criterion->MatchType == fdMatchRange;
    } else if (!component_.Options.Contains(fdShowValueRangeTab)) {
        range = component_.DefaultFilterBy == fdFilterByRange;
    } else {
        const TFieldType type = TypeOf(current_);
        range = component_.DefaultFilterBy == fdFilterByRange ||
                (component_.DefaultFilterBy == fdSmartFilter && IsCheckedType(type, true) && type != ftBoolean);
    }
    SelectNotebook->SetActivePage(range ? TabSheet2 : TabSheet1);
}

void TwwFilterDlg::FocusEditor() {
    // Focus is set only once the window is visible.
    if (!isVisible()) return;
    TControl* editor = SelectNotebook->ActivePage() == TabSheet2
                           ? (datePickers_ ? static_cast<TControl*>(MinDateEdit) : static_cast<TControl*>(MinValueEdit))
                           : ValueEditor();
    if (editor->CanFocus()) editor->SetFocus();
}

void TwwFilterDlg::MatchTypeGroupClick() {
    // The combo is used only when OnSelectField gave values and the match is not Anywhere. The
    // text carries over whenever the visible editor switches.
    const bool combo = MatchType() != fdMatchAny && FilterValueCombo->Items().Count() > 0;
    if (combo && FilterValueCombo->isHidden()) {
        FilterValueCombo->SetText(static_cast<TEdit*>(FilterValueEdit)->Text());
        FilterValueEdit->Hide();
        FilterValueCombo->Show();
    } else if (!combo && FilterValueEdit->isHidden()) {
        static_cast<TEdit*>(FilterValueEdit)->SetText(FilterValueCombo->Text());
        FilterValueCombo->Hide();
        FilterValueEdit->Show();
    }
    // Picture masks apply to whole and starting matches only, not to Anywhere.
    FilterValueEdit->SetUsePictureMask(MatchType() != fdMatchAny);
    FilterValueCombo->SetUsePictureMask(MatchType() != fdMatchAny);
    FieldValueLbl->SetFocusControl(ValueEditor());
}

void TwwFilterDlg::UpdateButtons() {
    // Each clear button follows its own slot's text. New Search is enabled whenever any criterion
    // or typed text exists.
    FilterValueClearButton->SetEnabled(!ValueText().isEmpty());
    MinValueClearButton->SetEnabled(!MinText().isEmpty());
    MaxValueClearButton->SetEnabled(!MaxText().isEmpty());
    ClearSearchButton->SetEnabled(!criteria_.empty() || !ValueText().isEmpty() || !MinText().isEmpty() ||
                                  !MaxText().isEmpty());
}

void TwwFilterDlg::FilterValueComboChange() {
    // Changes made while fields load do not count as edits and do not enable OK.
    if (filling_) return;
    UpdateButtons();
    OKButton->SetEnabled(true);
}

void TwwFilterDlg::MinValueEditChange() { FilterValueComboChange(); }

void TwwFilterDlg::MaxValueEditChange() { FilterValueComboChange(); }

// Moves to an entry exactly as a click on it would.
void TwwFilterDlg::SelectField(const QString& entry) {
    SelectEntry(entry);
    FieldsListBoxClick();
}

void TwwFilterDlg::FieldsListBoxClick() {
    // Clicking the entry already loaded does nothing. The page is chosen only after the commit
    // succeeds.
    if (FieldsListBox->ItemIndex() >= 0 && FieldsListBox->Items()[FieldsListBox->ItemIndex()] == current_) return;
    activated_ = true;
    if (!CommitAndLoadField(true)) return;
    ChoosePage();
}

// Refills in the new order on the active tab and keeps the current entry selected.
void TwwFilterDlg::FieldOrderClick() {
    const QString entry = current_;
    FillFieldsList(FieldTabSet->ActivePageIndex() == 1);
    SelectEntry(entry);
}

// One list box serves both tabs. It is moved onto the chosen tab and refilled there, keeping the
// current entry if it is still listed, or else selecting the first.
bool TwwFilterDlg::FieldTabSetChanging(int newTab) {
    activated_ = true;
    if (!CommitAndLoadField(false)) return false;
    if (newTab == 1 && criteria_.empty()) {
        MessageDlg(TwwIntl::Global().UserMessages.FilterDlgNoCriteria, mtInformation, {mbOK});
        return false;
    }
    FieldsListBox->setParent(newTab == 1 ? static_cast<QWidget*>(SearchedTab) : static_cast<QWidget*>(AllTab));
    FieldsListBox->show();
    const QString entry = current_;
    FillFieldsList(newTab == 1);
    SelectEntry(FieldsListBox->Items().IndexOf(entry) >= 0 ? entry
                : FieldsListBox->Items().Count() > 0       ? FieldsListBox->Items()[0]
                                                           : QString());
    const int index = FieldsListBox->ItemIndex();
    LoadField(index >= 0 ? FieldsListBox->Items()[index] : QString(), true);
    ChoosePage();
    return true;
}

// Committing first puts the field being edited into the summary.
void TwwFilterDlg::ViewButtonClick() {
    activated_ = true;
    if (!CommitAndLoadField(false)) return;
    if (criteria_.empty()) {
        MessageDlg(TwwIntl::Global().UserMessages.FilterDlgNoCriteria, mtInformation, {mbOK});
        return;
    }
    component_.ShowSummary(criteria_);
    FocusEditor();
}

// Drops every criterion and all typed texts, then returns to the All tab with the current entry
// kept. OK is enabled so that an empty search can be applied.
void TwwFilterDlg::ClearSearchButtonClick() {
    criteria_.clear();
    changed_ = true;
    filling_ = true;
    static_cast<TEdit*>(FilterValueEdit)->SetText(QString());
    FilterValueCombo->SetText(QString());
    for (TEdit* edit : {static_cast<TEdit*>(MinValueEdit), static_cast<TEdit*>(MaxValueEdit),
                        static_cast<TEdit*>(MinDateEdit), static_cast<TEdit*>(MaxDateEdit)})
        edit->SetText(QString());
    filling_ = false;
    SetMatchType(fdMatchStart);
    FieldTabSet->SetActivePageIndex(0);
    FieldsListBox->setParent(AllTab);
    FieldsListBox->show();
    const QString entry = current_;
    FillFieldsList(false);
    SelectEntry(entry);
    UpdateButtons();
    ClearSearchButton->SetEnabled(false);
    OKButton->SetEnabled(true);
}

void TwwFilterDlg::FormKeyDown(Word& key, TShiftState shift) {
    // Delete in the Searched list removes the loaded entry's criterion without storing its edits.
    // The list is then refilled and the first remaining entry is loaded.
    if (focusWidget() == FieldsListBox && FieldTabSet->ActivePageIndex() == 1 && key == VK_DELETE) {
        const auto found = std::find_if(criteria_.begin(), criteria_.end(),
                                        [&](const TwwFieldInfo& c) { return c.DisplayFieldName == current_; });
        if (found != criteria_.end()) criteria_.erase(found), changed_ = true;
        OKButton->SetEnabled(true);
        FillFieldsList(true);
        const QString first = FieldsListBox->Items().Count() > 0 ? FieldsListBox->Items()[0] : QString();
        SelectEntry(first);
        LoadField(first, true);
        ChoosePage();
        key = 0;
        return;
    }
    // Page Up, Page Down, Up and Down move through the fields from any control except where they
    // are left alone below: Alt+Up and Alt+Down, the list itself, and a date picker that holds a
    // date.
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN) return;
    if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt)) return;
    if ((key == VK_UP || key == VK_DOWN) && focusWidget() == FieldsListBox) return;
    for (TwwDBDateTimePicker* picker : {MinDateEdit, MaxDateEdit})
        if ((key == VK_UP || key == VK_DOWN) && focusWidget() == picker && !picker->Text().trimmed().isEmpty()) return;
    const int count = FieldsListBox->Items().Count();
    if (count == 0) return;
    // One page is the rows that fit: viewport height over the first row's height, at least 1. For
    // example, 190 over 19 gives 10.
    const int page = std::max(1, FieldsListBox->viewport()->height() / std::max(1, FieldsListBox->sizeHintForRow(0)));
    const int from = FieldsListBox->ItemIndex();
    const int step = key == VK_PRIOR ? -page : key == VK_NEXT ? page : key == VK_UP ? -1 : 1;
    // The target is clamped to the list. With no row selected, Down gives row 0. From row 3, Page
    // Up with a 10-row page gives row 0.
    const int to = std::clamp(from + step, 0, count - 1);
    key = 0;
    // The key is consumed even when the row stays the same.
    if (to == from) return;
    SelectEntry(FieldsListBox->Items()[to]);
    activated_ = true;
    if (!CommitAndLoadField(true)) return;
    ChoosePage();
    FocusEditor();
}
