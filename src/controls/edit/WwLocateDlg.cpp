// The locate dialog component and its window.
#include "controls/edit/WwLocateDlg.h"

#include "controls/edit/WwIntl.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Lists.h"

namespace {

// The list shows fields by this text and FieldOfLabel finds them again by it, so both must go
// through it; a "~" in a label shows as a blank.
QString LabelOf(const TField& field) { return QString(field.DisplayLabel()).replace(u'~', u' '); }

// Blob and graphic fields are never offered; fsVisibleFields also drops fields whose Visible is
// false.
bool Offered(const TField& field, TwwFieldSelection selection) {
    const TFieldType type = field.DataType();
    return type != ftBlob && type != ftGraphic && (selection == fsAllFields || field.Visible());
}

// The first field shown by the label: data fields before calculated and lookup fields.
QString FieldOfLabel(const TDataSet& dataSet, const QString& label) {
    // An empty list text (nothing chosen) names no field, and Search then reports no match without
    // searching.
    if (label.isEmpty()) return {};
    // The first pass takes only fkData fields and the second every other kind, so when a data
    // field and a lookup field share a label the data field wins.
    for (const bool data : {true, false})
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = *dataSet.Fields()[i];
            if ((field.FieldKind() == fkData) == data && LabelOf(field) == label) return field.FieldName();
        }
    return {};
}

}  // namespace

TwwLocateDialog::TwwLocateDialog(QObject* owner) : TwwCustomDialog(owner) {}

TwwLocateDialog::~TwwLocateDialog() = default;

TDataSet* TwwLocateDialog::GetPrimaryDataSet() { return DataSource() ? DataSource()->DataSet() : nullptr; }

void TwwLocateDialog::DoInitDialog() {
    // FormShow sets dialog_ just before calling this, so the handler only runs while a window is
    // shown.
    if (OnInitDialog && dialog_) OnInitDialog(*dialog_);
}

bool TwwLocateDialog::Execute() {
    TDataSet* dataSet = GetPrimaryDataSet();
    // Checked before the window is built, so no window opens for a closed or missing dataset.
    if (!dataSet || !dataSet->Active()) {
        MessageDlg(QStringLiteral("DataSource does not reference an active DataSet"), mtError, {mbOK});
        return true;
    }
    TwwLocateDlg dialog(nullptr, *this);
    TStrings& labels = dialog.FieldNameComboBox->Items();
    // fsSortByFieldNo keeps the order of the dataset's Fields; any other value lets the list sort
    // the labels.
    dialog.FieldNameComboBox->SetSorted(SortFields != fsSortByFieldNo);
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        if (const TField& field = *dataSet->Fields()[i]; Offered(field, FieldSelection)) labels.Add(LabelOf(field));
    dialog.FirstButton->SetDefault(DefaultButton == dbFindFirst);
    dialog.NextButton->SetDefault(DefaultButton == dbFindNext);
    // The last typed value comes back only while SearchField still names a field of this dataset;
    // a stale or empty name starts with an empty box.
    if (const TField* field = dataSet->FindField(SearchField)) {
        dialog.SearchValue->SetText(lastSearchValue_);
        // A hidden field is not in the list: nothing is selected, but the value stays.
        dialog.FieldNameComboBox->SetItemIndex(labels.IndexOf(LabelOf(*field)));
    } else {
        dialog.SearchValue->SetText(QString());
    }
    dialog.CaseSensitiveCheckBox->SetChecked(CaseSensitive);
    dialog.SetMatchType(MatchType);
    dialog.SetCaption(Caption);

    // FormShow points dialog_ at this stack window; this guard is declared after the window, so it
    // is destroyed first and clears dialog_ on any way out of Execute.
    struct Forget {
        TwwLocateDialog& component;
        ~Forget() { component.dialog_ = nullptr; }
    } forget{*this};
    const int result = dialog.ShowModal();
    // The choices are written back whatever closed the window, so a closed window still keeps its
    // field, match kind and text for the next Execute.
    MatchType = dialog.MatchType();
    CaseSensitive = dialog.CaseSensitiveCheckBox->State() != cbUnchecked;
    lastSearchValue_ = dialog.SearchValue->Text();
    SearchField = dialog.ChosenField();
    // Search sets mrOk on a match when ldoCloseOnMatch is in Options.
    return result == mrOk;
}

TwwLocateDlg::TwwLocateDlg(QWidget* owner, TwwLocateDialog& component) : TForm(owner), component_(component) {
    // Sized so that every text is whole at a desktop font as well as at the library's small one.
    ui::DescribeForm(*this, {"wwLocateDlg", "Locate Value", bsDialog, poScreenCenter, 300, 290},
                     {
                         // name                  class           parent             left top  width height
                         {FORM_MEMBER(FieldValueGroup), "TGroupBox", "", 4, 4, 292, 56},
                         {FORM_MEMBER(SearchValue), "TEdit", "FieldValueGroup", 12, 24, 268, 24},
                         {FORM_MEMBER(SearchTypeGroup), "TGroupBox", "", 4, 64, 292, 130},
                         {FORM_MEMBER(CaseSensitiveCheckBox), "TCheckBox", "SearchTypeGroup", 12, 22, 268, 22},
                         {FORM_MEMBER(Panel1), "TPanel", "SearchTypeGroup", 1, 48, 290, 2},
                         {FORM_MEMBER(ExactMatchBtn), "TRadioButton", "SearchTypeGroup", 12, 54, 268, 22},
                         {FORM_MEMBER(PartialMatchStartBtn), "TRadioButton", "SearchTypeGroup", 12, 78, 268, 22},
                         {FORM_MEMBER(PartialMatchAnyBtn), "TRadioButton", "SearchTypeGroup", 12, 102, 268, 22},
                         {FORM_MEMBER(FieldsGroup), "TGroupBox", "", 4, 198, 292, 56},
                         {FORM_MEMBER(FieldNameComboBox), "TComboBox", "FieldsGroup", 12, 24, 268, 24},
                         {FORM_MEMBER(FirstButton), "TButton", "", 4, 259, 72, 27},
                         {FORM_MEMBER(NextButton), "TButton", "", 80, 259, 72, 27, "", "Default=True"},
                     });
    Panel1->SetBevelOuter(bvLowered);
    FieldNameComboBox->SetStyle(csDropDownList);

    // The close button is made apart from the described controls; its top matches NextButton and
    // its right edge ends one pixel inside FieldsGroup: with a width of 72 its left is 4 + 292 - 1
    // - 72 = 223.
    CloseButton = CreateDialogButton(*this, dbkCancel);
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetTop(NextButton->Top());
    CloseButton->SetLeft(FieldsGroup->Left() + FieldsGroup->Width() - 1 - CloseButton->Width());
    CloseButton->Show();
    SetActiveControl(SearchValue);

    OnShow = [this](QObject*) { FormShow(); };
    FirstButton->OnClick = [this](QObject*) { FindFirst(); };
    NextButton->OnClick = [this](QObject*) { FindNextBtnClick(); };
    FieldNameComboBox->OnChange = [this](QObject*) { FieldNameComboBoxChange(); };
    FieldNameComboBox->OnEnter = [this](QObject*) { FieldNameComboBoxEnter(); };
    FieldNameComboBox->OnExit = [this](QObject*) { FieldNameComboBoxExit(); };
    FieldNameComboBox->OnKeyDown = [this](QObject*, Word& key, TShiftState) { FieldNameComboBoxKeyDown(key); };
    Loaded();
}

// With no button checked, the start match is assumed.
TwwLocateMatchType TwwLocateDlg::MatchType() const {
    if (ExactMatchBtn->Checked()) return mtExactMatch;
    if (PartialMatchAnyBtn->Checked()) return mtPartialMatchAny;
    return mtPartialMatchStart;
}

void TwwLocateDlg::SetMatchType(TwwLocateMatchType matchType) {
    ExactMatchBtn->SetChecked(matchType == mtExactMatch);
    PartialMatchStartBtn->SetChecked(matchType == mtPartialMatchStart);
    PartialMatchAnyBtn->SetChecked(matchType == mtPartialMatchAny);
}

QString TwwLocateDlg::ChosenField() const {
    const TDataSet* dataSet = component_.GetPrimaryDataSet();
    return dataSet ? FieldOfLabel(*dataSet, FieldNameComboBox->Text()) : QString();
}

// Captions and hints come from the global TwwIntl each time the window is shown, so they follow
// the texts in force then.
void TwwLocateDlg::FormShow() {
    const TwwIntl& intl = TwwIntl::Global();
    const TwwLocateDialogIntl& texts = intl.LocateDialog;
    Font().SetStyle(intl.DialogFontStyle);
    FieldValueGroup->SetCaption(texts.FieldValueLabel);
    SearchValue->SetHint(texts.FieldValueHint);
    SearchTypeGroup->SetCaption(texts.SearchTypeLabel);
    CaseSensitiveCheckBox->SetCaption(texts.CaseSensitiveLabel);
    CaseSensitiveCheckBox->SetHint(texts.CaseSensitiveHint);
    ExactMatchBtn->SetCaption(texts.MatchExactLabel);
    ExactMatchBtn->SetHint(texts.MatchExactHint);
    PartialMatchStartBtn->SetCaption(texts.MatchStartLabel);
    PartialMatchStartBtn->SetHint(texts.MatchStartHint);
    PartialMatchAnyBtn->SetCaption(texts.MatchAnyLabel);
    PartialMatchAnyBtn->SetHint(texts.MatchAnyHint);
    FieldsGroup->SetCaption(texts.FieldsLabel);
    FieldNameComboBox->SetHint(texts.FieldNameHint);
    FirstButton->SetCaption(texts.BtnFirst);
    FirstButton->SetHint(texts.BtnFirstHint);
    NextButton->SetCaption(texts.BtnNext);
    NextButton->SetHint(texts.BtnNextHint);
    // With ldoCloseOnMatch a match closes the window, so the button cancels; without it the button
    // only closes.
    const bool closeOnMatch = component_.Options.Contains(ldoCloseOnMatch);
    CloseButton->SetCaption(closeOnMatch ? texts.BtnCancel : texts.BtnClose);
    if (auto* glyph = dynamic_cast<TBitBtn*>(CloseButton); glyph && !closeOnMatch) {
        // A window that stays open after a match is closed, not cancelled: no Cancel glyph.
        glyph->SetKind(bkCustom);
        glyph->setIcon(QIcon());
        glyph->Margin = -1;
    }
    // Hints show only for these eight controls; the close button keeps its own setting.
    for (TControl* control : {static_cast<TControl*>(SearchValue), static_cast<TControl*>(CaseSensitiveCheckBox),
                              static_cast<TControl*>(ExactMatchBtn), static_cast<TControl*>(PartialMatchStartBtn),
                              static_cast<TControl*>(PartialMatchAnyBtn), static_cast<TControl*>(FieldNameComboBox),
                              static_cast<TControl*>(FirstButton), static_cast<TControl*>(NextButton)})
        control->SetShowHint(true);
    // Set before DoInitDialog so OnInitDialog receives this window.
    component_.dialog_ = this;
    // Puts the three match buttons at the top of the group, 24 pixels apart as in the layout (22,
    // 46, 70), then the line at 96 and the check box at 102.
    if (component_.Options.Contains(ldoCaseSensitiveBelow)) {
        ExactMatchBtn->SetTop(22);
        PartialMatchStartBtn->SetTop(46);
        PartialMatchAnyBtn->SetTop(70);
        Panel1->SetTop(96);
        CaseSensitiveCheckBox->SetTop(102);
    }
    component_.DoInitDialog();
}

// An empty field choice or a missing dataset counts as no match and gets the same message as a
// failed search.
void TwwLocateDlg::Search(bool fromFirst) {
    const QString field = ChosenField();
    TDataSet* dataSet = component_.GetPrimaryDataSet();
    // A ticked or greyed box counts as case-sensitive.
    const bool found = !field.isEmpty() && dataSet &&
                       SearchFieldValue(fromFirst, *dataSet, field, SearchValue->Text(), MatchType(),
                                        CaseSensitiveCheckBox->State() != cbUnchecked, component_.UseLocateMethod);
    // A first search reports no matches at all, a next search no further ones.
    if (!found) {
        const TwwUserMessagesIntl& messages = TwwIntl::Global().UserMessages;
        MessageDlg(fromFirst ? messages.LocateNoMatches : messages.LocateNoMoreMatches, mtInformation, {mbOK});
    } else if (component_.Options.Contains(ldoCloseOnMatch)) {
        SetModalResult(mrOk);
    }
}

void TwwLocateDlg::FindFirst() { Search(true); }

void TwwLocateDlg::FindNextBtnClick() { Search(false); }

// Unless ldoPreserveSearchText, picking another field empties the value box; focus moves there
// only once the list is closed. OnSelectField gets the shown label, not the field name.
void TwwLocateDlg::FieldNameComboBoxChange() {
    if (!component_.Options.Contains(ldoPreserveSearchText)) SearchValue->SetText(QString());
    if (!FieldNameComboBox->DroppedDown()) SearchValue->SetFocus();
    if (component_.OnSelectField) component_.OnSelectField(*this, FieldNameComboBox->Text());
}

void TwwLocateDlg::FieldNameComboBoxEnter() {
    // Enter in the list picks a field, it does not search.
    NextButton->SetDefault(false);
}

void TwwLocateDlg::FieldNameComboBoxExit() { NextButton->SetDefault(true); }

// Return in an open list only closes it and moves to the value box; with the list closed nothing
// is done here.
void TwwLocateDlg::FieldNameComboBoxKeyDown(Word& key) {
    if (key == VK_RETURN && FieldNameComboBox->DroppedDown()) {
        FieldNameComboBox->hidePopup();
        SearchValue->SetFocus();
    }
}
