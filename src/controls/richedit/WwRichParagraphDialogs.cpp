// The paragraph and tab dialogs: filled from the selection's paragraph, checked on OK, applied when confirmed.
#include "controls/richedit/WwRichParagraphDialogs.h"

#include "controls/edit/WwIntl.h"
#include "controls/richedit/WwRichEdit.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <cmath>

namespace {

// 22 inches.
constexpr int kMaxTwips = 31680;

// Parses a unit text into twips and requires it to lie between low and 22 inches; every caller
// passes -kMaxTwips, so the range is 22 inches either way.
bool WithinPage(const TwwCustomRichEdit& edit, const QString& text, int low) {
    int twips = 0;
    return edit.TryTextToTwips(text, twips) && twips >= low && twips <= kMaxTwips;
}

}  // namespace

TwwRichParagraphDialog::TwwRichParagraphDialog(QWidget* owner, TwwCustomRichEdit& edit) : TForm(owner), edit_(edit) {
    ui::DescribeForm(
        *this, {"wwRichParagraphDialog", "Paragraph", bsDialog, poScreenCenter, 376, 254},
        {
            // name                   class        parent          left top width height caption
            {FORM_MEMBER(Panel1), "TPanel", "", 8, 8, 360, 36, "", "BevelOuter=bvNone"},
            {FORM_MEMBER(Label4), "TLabel", "Panel1", 4, 10, 100, 17, "Ali&gnment"},
            {FORM_MEMBER(AlignmentCombo), "TComboBox", "Panel1", 108, 6, 150, 24},
            {FORM_MEMBER(GroupBox1), "TGroupBox", "", 8, 50, 176, 122, "Indentation"},
            {FORM_MEMBER(Label1), "TLabel", "GroupBox1", 10, 28, 80, 17, "&Left:"},
            {FORM_MEMBER(LeftEdit), "TEdit", "GroupBox1", 94, 24, 72, 24},
            {FORM_MEMBER(Label2), "TLabel", "GroupBox1", 10, 58, 80, 17, "&Right:"},
            {FORM_MEMBER(RightEdit), "TEdit", "GroupBox1", 94, 54, 72, 24},
            {FORM_MEMBER(Label3), "TLabel", "GroupBox1", 10, 88, 80, 17, "First line:"},
            {FORM_MEMBER(FirstLineEdit), "TEdit", "GroupBox1", 94, 84, 72, 24},
            {FORM_MEMBER(SpacingGroup), "TGroupBox", "", 192, 50, 176, 156, "Spacing"},
            {FORM_MEMBER(BeforeParagraphLabel), "TLabel", "SpacingGroup", 10, 28, 80, 17, "&Before:"},
            {FORM_MEMBER(BeforeParagraphEdit), "TEdit", "SpacingGroup", 94, 24, 72, 24},
            {FORM_MEMBER(AfterParagraphLabel), "TLabel", "SpacingGroup", 10, 58, 80, 17, "Aft&er:"},
            {FORM_MEMBER(AfterParagraphEdit), "TEdit", "SpacingGroup", 94, 54, 72, 24},
            {FORM_MEMBER(WithinParagraphLabel), "TLabel", "SpacingGroup", 10, 86, 104, 17, "Li&ne spacing:"},
            {FORM_MEMBER(LineSpacingComboBox), "TComboBox", "SpacingGroup", 10, 106, 104, 24},
            {FORM_MEMBER(WithinParagraphAt), "TLabel", "SpacingGroup", 120, 86, 46, 17, "&At"},
            {FORM_MEMBER(WithinParagraphEdit), "TEdit", "SpacingGroup", 120, 106, 46, 24},
            {FORM_MEMBER(OKBtn), "TButton", "", 206, 218, 78, 27, "&OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelBtn), "TButton", "", 290, 218, 78, 27, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // Drop-down lists keep the texts to the listed items, and Apply reads the alignment by its
    // text and the spacing rule by its index.
    AlignmentCombo->SetStyle(csDropDownList);
    LineSpacingComboBox->SetStyle(csDropDownList);
    // Each label's accelerator key moves the focus to its control.
    Label4->SetFocusControl(AlignmentCombo);
    Label1->SetFocusControl(LeftEdit);
    Label2->SetFocusControl(RightEdit);
    BeforeParagraphLabel->SetFocusControl(BeforeParagraphEdit);
    AfterParagraphLabel->SetFocusControl(AfterParagraphEdit);
    WithinParagraphLabel->SetFocusControl(LineSpacingComboBox);
    WithinParagraphAt->SetFocusControl(WithinParagraphEdit);

    const TwwIntl& intl = TwwIntl::Global();
    const TwwRichEditParagraphDlg& texts = intl.RichEdit.ParagraphDialog;
    SetCaption(texts.ParagraphDlgCaption);
    GroupBox1->SetCaption(texts.IndentationGroupBoxCaption);
    Label1->SetCaption(texts.LeftEditCaption);
    Label2->SetCaption(texts.RightEditCaption);
    Label3->SetCaption(texts.FirstLineEditCaption);
    Label4->SetCaption(texts.AlignmentCaption);
    SpacingGroup->SetCaption(texts.SpacingGroupCaption);
    BeforeParagraphLabel->SetCaption(texts.BeforeParagraphCaption);
    AfterParagraphLabel->SetCaption(texts.AfterParagraphCaption);
    WithinParagraphLabel->SetCaption(texts.WithinParagraphCaption);
    WithinParagraphAt->SetCaption(texts.WithinParagraphAtCaption);
    OKBtn->SetCaption(intl.BtnOKCaption);
    CancelBtn->SetCaption(intl.BtnCancelCaption);
    if (edit_.EditorOptions.Contains(reoShowHints)) {
        LeftEdit->SetHint(texts.LeftEditHint);
        RightEdit->SetHint(texts.RightEditHint);
        FirstLineEdit->SetHint(texts.FirstLineEditHint);
        AlignmentCombo->SetHint(texts.AlignmentHint);
        for (TControl* control : std::initializer_list<TControl*>{LeftEdit, RightEdit, FirstLineEdit, AlignmentCombo})
            control->SetShowHint(true);
    }
    // Left, center and right always; justify only with reoShowJustifyButton.
    AlignmentCombo->Items().SetStrings({texts.AlignLeft, texts.AlignCenter, texts.AlignRight});
    if (edit_.EditorOptions.Contains(reoShowJustifyButton)) AlignmentCombo->Items().Add(texts.AlignJustify);
    // The item index is the spacing rule: 0 to 2 (single, 1.5 lines, double) take no value, 3 and
    // 4 (at least, exactly) take a length, 5 (multiple) takes a factor. Fill, SpacingChosen and
    // Apply all depend on this order.
    LineSpacingComboBox->Items().SetStrings(
        {controls::OrDefault(texts.SpacingSingle, "Single"), controls::OrDefault(texts.Spacing1_5, "1.5 Lines"),
         controls::OrDefault(texts.SpacingDouble, "Double"), controls::OrDefault(texts.SpacingAtLeast, "At least"),
         controls::OrDefault(texts.SpacingExactly, "Exactly"), controls::OrDefault(texts.SpacingMultiple, "Multiple")});
    LineSpacingComboBox->OnSelect = [this](QObject*) { SpacingChosen(); };
    // filling_ keeps the texts set by Fill and SpacingChosen from switching the rule. Typing "2"
    // while Double is chosen switches it to Multiple.
    WithinParagraphEdit->OnChange = [this](QObject*) {
        // Typing a value makes single, one and a half or double spacing a multiple.
        if (!filling_ && LineSpacingComboBox->ItemIndex() < 3 && !WithinParagraphEdit->Text().isEmpty())
            LineSpacingComboBox->SetItemIndex(5);
    };
    // Only OK is checked; Cancel always closes.
    OnCloseQuery = [this](QObject*, bool& canClose) {
        if (ModalResult() == mrOk) canClose = CheckValues();
    };
    // Fill runs before Loaded, reading the paragraph format of the selection.
    Fill();
    Loaded();
}

// The Left edit shows StartIndent + Offset and the First line edit shows -Offset, which reverses
// what Apply stores.
void TwwRichParagraphDialog::Fill() {
    filling_ = true;
    const TwwCustomRichEdit::ParagraphFormat format = edit_.GetParagraphFormat();
    const auto snapped = [this](int steps, int twips) {
        return edit_.UnitsToTextSnapped(steps, edit_.TwipsToUnits(twips));
    };
    // Step 0 uses the default grid: an eighth of an inch, or a twentieth of a centimetre.
    LeftEdit->SetText(snapped(0, format.StartIndent + format.Offset));
    FirstLineEdit->SetText(snapped(0, -format.Offset));
    RightEdit->SetText(snapped(0, format.RightIndent));
    const TwwRichEditParagraphDlg& texts = TwwIntl::Global().RichEdit.ParagraphDialog;
    // The alignment is chosen by its text in the combo.
    switch (format.Alignment) {
        case TwwCustomRichEdit::paJustify: AlignmentCombo->SetText(texts.AlignJustify); break;
        case TwwCustomRichEdit::paLeft: AlignmentCombo->SetText(texts.AlignLeft); break;
        case TwwCustomRichEdit::paRight: AlignmentCombo->SetText(texts.AlignRight); break;
        case TwwCustomRichEdit::paCenter: AlignmentCombo->SetText(texts.AlignCenter); break;
    }
    // Before version 2 the spacing controls are disabled and hold neutral values: "0" passes
    // CheckValues, and Apply sends single spacing with no before or after space.
    if (edit_.RichEditVersion() < 2) {
        BeforeParagraphEdit->SetText(QStringLiteral("0"));
        AfterParagraphEdit->SetText(QStringLiteral("0"));
        WithinParagraphEdit->SetText(QString());
        LineSpacingComboBox->SetItemIndex(0);
        for (TControl* control : std::initializer_list<TControl*>{BeforeParagraphEdit, AfterParagraphEdit,
                                                                  WithinParagraphEdit, LineSpacingComboBox})
            control->SetEnabled(false);
    } else {
        // 100 steps put these values on a grid of hundredths.
        BeforeParagraphEdit->SetText(snapped(100, format.SpaceBefore));
        AfterParagraphEdit->SetText(snapped(100, format.SpaceAfter));
        LineSpacingComboBox->SetItemIndex(format.LineSpacingRule);
        // The multiple rule keeps the factor in twentieths: 30 shows as "1.5". Rules 0 to 2 show
        // no value, and 3 and 4 show a length.
        if (format.LineSpacingRule == 5) WithinParagraphEdit->SetText(FloatToStr(format.LineSpacing / 20.0));
        else if (format.LineSpacingRule < 3) WithinParagraphEdit->SetText(QString());
        else WithinParagraphEdit->SetText(snapped(100, format.LineSpacing));
    }
    filling_ = false;
}

// filling_ keeps the OnChange of the value edit from overriding the rule just chosen.
void TwwRichParagraphDialog::SpacingChosen() {
    filling_ = true;
    const int rule = LineSpacingComboBox->ItemIndex();
    if (rule < 3) {
        WithinParagraphEdit->SetText(QString());
    } else if (rule < 5) {
        // 12 points as a unit text: a sixth of an inch, cut to hundredths.
        const double inches = 1.0 / 6 * (edit_.MeasurementUnits == muCentimeters ? 2.537 : 1);
        WithinParagraphEdit->SetText(edit_.UnitsToText(std::trunc(100 * inches) / 100));
    } else {
        // A multiple starts at a factor of 1.
        WithinParagraphEdit->SetText(QStringLiteral("1"));
    }
    filling_ = false;
}

bool TwwRichParagraphDialog::CheckValues() {
    for (TEdit* box : {LeftEdit, FirstLineEdit, RightEdit, BeforeParagraphEdit, AfterParagraphEdit}) {
        if (WithinPage(edit_, box->Text(), -kMaxTwips)) continue;
        box->SetFocus();
        return false;
    }
    // An empty value is allowed, since rules 0 to 2 take none; a factor such as "1.5" passes the
    // same check as a plain number.
    if (!WithinParagraphEdit->Text().isEmpty() && !WithinPage(edit_, WithinParagraphEdit->Text(), -kMaxTwips)) {
        WithinParagraphEdit->SetFocus();
        return false;
    }
    return true;
}

// Runs only after ShowModal returned mrOk, so CheckValues has already accepted every edit that
// TextToTwips reads here.
void TwwRichParagraphDialog::Apply() {
    const int left = edit_.TextToTwips(LeftEdit->Text());
    const int firstLine = edit_.TextToTwips(FirstLineEdit->Text());
    const int offset = std::min(-firstLine, left);
    // With no rule chosen, index -1 is treated as single spacing.
    const int rule = std::max(LineSpacingComboBox->ItemIndex(), 0);
    int spacing = 0;
    const QString at = WithinParagraphEdit->Text();
    if (rule == 5) {
        QString number = at;
        while (!number.isEmpty() && QStringLiteral(" 'cmCM").contains(number.back())) number.chop(1);
        double value = 0;
        // The factor is stored in twentieths: "1.5" gives 30. An unreadable or huge factor falls
        // back to 20, a factor of 1.
        spacing = TryStrToFloat(number, value) && std::isfinite(value) && std::fabs(value) < 1e6
                      ? int(std::trunc(value * 20))
                      : 20;
    } else if (!at.isEmpty()) {
        spacing = edit_.TextToTwips(at);
    }
    edit_.SetParagraphFormat(477, AlignmentCombo->Text(), rule, spacing, edit_.TextToTwips(AfterParagraphEdit->Text()),
                             edit_.TextToTwips(BeforeParagraphEdit->Text()), {}, 0, firstLine + left,
                             edit_.TextToTwips(RightEdit->Text()), offset, false);
}

// Filled from the tab stops of the selection's paragraph; the list is multi-select, so Clear can
// remove several at once.
TwwRichTabDialog::TwwRichTabDialog(QWidget* owner, TwwCustomRichEdit& edit) : TForm(owner), edit_(edit) {
    ui::DescribeForm(
        *this, {"wwRichTabDialog", "Tabs", bsDialog, poScreenCenter, 310, 222},
        {
            // name        class        parent       left top width height caption
            {FORM_MEMBER(GroupBox1), "TGroupBox", "", 8, 8, 186, 206, "&Tab Stop Position"},
            {FORM_MEMBER(Edit1), "TEdit", "GroupBox1", 10, 26, 166, 24},
            {FORM_MEMBER(ListBox1), "TListBox", "GroupBox1", 10, 56, 166, 140},
            {FORM_MEMBER(OKButton), "TButton", "", 202, 14, 100, 27, "&OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(Button3), "TButton", "", 202, 46, 100, 27, "Cancel", "Cancel=True; ModalResult=mrCancel"},
            {FORM_MEMBER(Button1), "TButton", "", 202, 96, 100, 27, "&Set"},
            {FORM_MEMBER(Button2), "TButton", "", 202, 128, 100, 27, "Cl&ear"},
            {FORM_MEMBER(Button4), "TButton", "", 202, 160, 100, 27, "Clear A&ll"},
        });
    ListBox1->SetMultiSelect(true);

    const TwwIntl& intl = TwwIntl::Global();
    const TwwRichEditTabDlg& texts = intl.RichEdit.TabDialog;
    SetCaption(texts.TabDlgCaption);
    GroupBox1->SetCaption(texts.TabGroupBoxCaption);
    Button1->SetCaption(texts.SetTabButtonCaption);
    Button2->SetCaption(texts.ClearTabButtonCaption);
    Button4->SetCaption(texts.ClearAllButtonCaption);
    OKButton->SetCaption(intl.BtnOKCaption);
    Button3->SetCaption(intl.BtnCancelCaption);
    if (edit_.EditorOptions.Contains(reoShowHints)) {
        Edit1->SetHint(texts.TabPositionEditHint);
        ListBox1->SetHint(texts.ListBoxHint);
        Button1->SetHint(texts.SetButtonHint);
        Button2->SetHint(texts.ClearButtonHint);
        Button4->SetHint(texts.ClearAllButtonHint);
        for (TControl* control : std::initializer_list<TControl*>{Edit1, ListBox1, Button1, Button2, Button4})
            control->SetShowHint(true);
    }
    // Each stop appears in the edit's unit, rounded to hundredths.
    for (const int position : edit_.GetParagraphFormat().Tabs)
        ListBox1->Items().Add(edit_.UnitsToText(edit_.TwipsToUnits(position)));
    Button1->OnClick = [this](QObject*) { SetTab(); };
    Button2->OnClick = [this](QObject*) { ClearSelected(); };
    Button4->OnClick = [this](QObject*) { ClearAll(); };
    // While a position is typed, Enter sets it rather than closing the dialog.
    Edit1->OnEnter = [this](QObject*) { OKButton->SetDefault(false); };
    Edit1->OnExit = [this](QObject*) { OKButton->SetDefault(true); };
    // Enter is swallowed so the default button does not fire. It sets the typed position, or with
    // the edit empty closes as OK, which still runs CheckValues.
    Edit1->OnKeyDown = [this](QObject*, Word& key, TShiftState) {
        if (key != VK_RETURN) return;
        key = 0;
        if (!Edit1->Text().isEmpty()) SetTab();
        else SetModalResult(mrOk);
    };
    OnCloseQuery = [this](QObject*, bool& canClose) {
        if (ModalResult() == mrOk) canClose = CheckValues();
    };
    Loaded();
}

// Parsing through twips and back gives one text per position, so "1" and "1''" make the same entry
// and no duplicate is added.
bool TwwRichTabDialog::SetTab() {
    const QString typed = Edit1->Text();
    int twips = 0;
    // An unusable entry returns false and leaves the typed text in place.
    if (typed.isEmpty() || !edit_.TryTextToTwips(typed, twips) || twips < 0 || twips > kMaxTwips) return false;
    const QString text = edit_.UnitsToText(edit_.TwipsToUnits(twips));
    TStrings& items = ListBox1->Items();
    if (items.IndexOf(text) < 0) {
        int before = 0;
        while (before < items.Count() && edit_.TextToTwips(items[before]) <= twips) ++before;
        items.Insert(before, text);
    }
    Edit1->SetText(QString());
    return true;
}

void TwwRichTabDialog::ClearSelected() {
    // Deletes from the end, so the indices still to be checked keep their items.
    for (int i = ListBox1->Items().Count() - 1; i >= 0; --i)
        if (ListBox1->Selected(i)) ListBox1->Items().Delete(i);
}

void TwwRichTabDialog::ClearAll() { ListBox1->Items().Clear(); }

bool TwwRichTabDialog::CheckValues() {
    // Nothing typed: the list is taken as it stands.
    if (Edit1->Text().isEmpty()) return true;
    if (!WithinPage(edit_, Edit1->Text(), -kMaxTwips)) {
        Edit1->SetFocus();
        return false;
    }
    // A position typed but not yet set is added here, so Apply sees it.
    SetTab();
    return true;
}

void TwwRichTabDialog::Apply() {
    QList<int> tabs;
    // The list is already in ascending order from SetTab; each entry is turned back into twips.
    for (int i = 0; i < ListBox1->Items().Count(); ++i) tabs.append(edit_.TextToTwips(ListBox1->Items()[i]));
    edit_.SetParagraphFormat(TwwCustomRichEdit::pmTabStops, QString(), 0, 0, 0, 0, tabs, int(tabs.size()), 0, 0, 0,
                             false);
}

// ---- the edit's operations

bool TwwCustomRichEdit::ShowParagraphDialog() {
    // The dialog lives only for this call. DoInitDialog comes before showing, and DoCloseDialog
    // comes after Apply whether or not the user confirmed.
    TwwRichParagraphDialog dialog(this, *this);
    DoInitDialog(&dialog);
    const bool confirmed = dialog.ShowModal() == mrOk;
    if (confirmed) dialog.Apply();
    DoCloseDialog(&dialog);
    return confirmed;
}

// Same sequence as ShowParagraphDialog, for the tab stops.
bool TwwCustomRichEdit::ShowTabsDialog() {
    TwwRichTabDialog dialog(this, *this);
    DoInitDialog(&dialog);
    const bool confirmed = dialog.ShowModal() == mrOk;
    if (confirmed) dialog.Apply();
    DoCloseDialog(&dialog);
    return confirmed;
}
