// The find and replace dialogs: one small window each, shown without waiting.
#include "controls/richedit/WwFindDialogs.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

// Builds either window from one layout table: the replace window is taller and adds the replace
// label, edit and two buttons. The find window leaves ReplaceLabel, ReplaceEdit, ReplaceButton and
// ReplaceAllButton null, and the dialog code tests ReplaceEdit for that.
TFindReplaceForm::TFindReplaceForm(QWidget* owner, bool replace) : TForm(owner) {
    if (replace) {
        ui::DescribeForm(
            *this, {"ReplaceDialog", "Replace", bsDialog, poScreenCenter, 416, 144},
            {
                // name             class        parent left top  width height caption
                {FORM_MEMBER(FindLabel), "TLabel", "", 8, 14, 100, 17, "Fi&nd what:"},
                {FORM_MEMBER(FindEdit), "TEdit", "", 112, 10, 180, 24},
                {FORM_MEMBER(ReplaceLabel), "TLabel", "", 8, 44, 100, 17, "Re&place with:"},
                {FORM_MEMBER(ReplaceEdit), "TEdit", "", 112, 40, 180, 24},
                {FORM_MEMBER(WholeWordCheck), "TCheckBox", "", 8, 84, 280, 22, "Match &whole word only"},
                {FORM_MEMBER(MatchCaseCheck), "TCheckBox", "", 8, 110, 280, 22, "Match &case"},
                {FORM_MEMBER(FindNextButton), "TButton", "", 302, 8, 106, 27, "&Find Next", "Default=True"},
                {FORM_MEMBER(ReplaceButton), "TButton", "", 302, 40, 106, 27, "&Replace"},
                {FORM_MEMBER(ReplaceAllButton), "TButton", "", 302, 72, 106, 27, "Replace &All"},
                {FORM_MEMBER(CancelButton), "TButton", "", 302, 104, 106, 27, "Cancel", "Cancel=True"},
            });
        ReplaceLabel->SetFocusControl(ReplaceEdit);
    } else {
        ui::DescribeForm(
            *this, {"FindDialog", "Find", bsDialog, poScreenCenter, 416, 100},
            {
                // name             class        parent left top width height caption
                {FORM_MEMBER(FindLabel), "TLabel", "", 8, 14, 100, 17, "Fi&nd what:"},
                {FORM_MEMBER(FindEdit), "TEdit", "", 112, 10, 180, 24},
                {FORM_MEMBER(WholeWordCheck), "TCheckBox", "", 8, 44, 280, 22, "Match &whole word only"},
                {FORM_MEMBER(MatchCaseCheck), "TCheckBox", "", 8, 70, 280, 22, "Match &case"},
                {FORM_MEMBER(FindNextButton), "TButton", "", 302, 8, 106, 27, "&Find Next", "Default=True"},
                {FORM_MEMBER(CancelButton), "TButton", "", 302, 40, 106, 27, "Cancel", "Cancel=True"},
            });
    }
    FindLabel->SetFocusControl(FindEdit);
    // Cancel only closes; whatever happens on closing belongs to the OnClose handler the dialog
    // sets.
    CancelButton->OnClick = [this](QObject*) { Close(); };
    Loaded();
}

TFindDialog::TFindDialog(QObject* owner) : TComponent(owner) {}

// Deletes the window only if it is still open; once it has closed and freed itself, the QPointer
// reads null.
TFindDialog::~TFindDialog() { delete window_.data(); }

bool TFindDialog::Execute() {
    // The window is built on the first call and again after each close, because closing frees it
    // and clears window_.
    if (!window_) {
        window_ = new TFindReplaceForm(nullptr, IsReplace());
        TFindReplaceForm& window = *window_;
        window.FindNextButton->OnClick = [this](QObject*) { Notify(frFindNext, OnFind); };
        // Only a replace dialog wires the two replace buttons, and both call OnReplace; the flag
        // passed in tells them apart.
        if (auto* replace = dynamic_cast<TReplaceDialog*>(this)) {
            window.ReplaceButton->OnClick = [this, replace](QObject*) { Notify(frReplace, replace->OnReplace); };
            window.ReplaceAllButton->OnClick = [this, replace](QObject*) { Notify(frReplaceAll, replace->OnReplace); };
        }
        window.OnClose = [this](QObject*, TCloseAction& action) {
            // caFree frees the form on close, so the next Execute starts from a fresh window.
            action = caFree;
            ui::Fire(OnClose, this);
        };
    }
    TFindReplaceForm& window = *window_;
    // Every call copies FindText, ReplaceText and the options into the window, even when it is
    // already open.
    window.FindEdit->SetText(FindText);
    // ReplaceEdit exists only in a window built with IsReplace true.
    if (window.ReplaceEdit) window.ReplaceEdit->SetText(static_cast<TReplaceDialog*>(this)->ReplaceText);
    window.WholeWordCheck->SetChecked(Options.Contains(frWholeWord));
    window.MatchCaseCheck->SetChecked(Options.Contains(frMatchCase));
    window.WholeWordCheck->SetVisible(!Options.Contains(frHideWholeWord));
    window.MatchCaseCheck->SetVisible(!Options.Contains(frHideMatchCase));
    window.Show();
    window.raise();
    window.activateWindow();
    return true;
}

void TFindDialog::CloseDialog() {
    if (window_) window_->Close();
}

void TFindDialog::Notify(TFindOption button, const TNotifyEvent& handler) {
    TFindReplaceForm& window = *window_;
    // The texts are read back before the handler runs, so the handler sees what the user typed.
    FindText = window.FindEdit->Text();
    if (window.ReplaceEdit) static_cast<TReplaceDialog*>(this)->ReplaceText = window.ReplaceEdit->Text();
    // Only the hide, disable and help flags survive a press; the old button flag and the old
    // whole-word and match-case choices are dropped. For example {frHideUpDown, frReplace,
    // frReplaceAll} with Find Next pressed and Match case ticked becomes {frHideUpDown, frDown,
    // frFindNext, frMatchCase}.
    const TFindOptions kept =
        Options * TFindOptions{frHideMatchCase, frHideWholeWord,    frHideUpDown, frDisableMatchCase,
                               frDisableUpDown, frDisableWholeWord, frShowHelp};
    // frDown is set on every press, because the window has no direction choice.
    Options = kept + TFindOptions{frDown, button};
    if (window.WholeWordCheck->Checked()) Options.Include(frWholeWord);
    if (window.MatchCaseCheck->Checked()) Options.Include(frMatchCase);
    ui::Fire(handler, this);
}
