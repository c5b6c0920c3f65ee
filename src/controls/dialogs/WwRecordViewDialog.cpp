// The record view dialog component: running the window and deciding on closing whether to post, cancel or ask.
#include "controls/dialogs/WwRecordViewDialog.h"

#include "controls/dialogs/WwDBNavigator.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwDialog.h"
#include "controls/edit/WwIntl.h"
#include "controls/richedit/CustomRichEdit.h"
#include "controls/richedit/WwDBRichEdit.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"

#include <QStyle>

TwwRecordViewDialog::TwwRecordViewDialog(QObject* owner) : TwwCustomDialog(owner) {}

TwwRecordViewDialog::~TwwRecordViewDialog() {
    if (form_) {
        // A non-modal window still open goes with the component; it must not call back into it.
        form_->OnClose = nullptr;
        form_->OnCloseQuery = nullptr;
        form_->OnResize = nullptr;
        ReturnBorrowedControls();
        delete form_.data();
    }
}

// Null when no data source is set or the source has no dataset; Execute refuses to run in either
// case.
TDataSet* TwwRecordViewDialog::GetPrimaryDataSet() { return DataSource() ? DataSource()->DataSet() : nullptr; }

void TwwRecordViewDialog::SetController(TwwController* controller) {
    controller_ = controller;
    // A null controller only clears the pointer and leaves EditFrame as it was.
    if (controller) EditFrame.Assign(controller->Frame);
}

void TwwRecordViewDialog::SetNavigator(TwwDBNavigator* navigator) {
    navigator_ = navigator;
    // BuildWindow later moves this navigator into the window's top panel and shows it; closing
    // gives it back to navigatorParent_ and hides it again.
    if (navigator) navigator->Hide();
}

bool TwwRecordViewDialog::IsSingleLineControl(const TControl& control) const {
    // Only these two kinds count as one line high; every other created control gets
    // LinesPerMemoControl lines of height and is treated as wide in the rows view.
    return dynamic_cast<const TwwDBEdit*>(&control) || dynamic_cast<const TwwDBDateTimePicker*>(&control);
}

void TwwRecordViewDialog::DoBeforeCreateControl(TwwRecordViewForm& form, TField& field, bool& accept) {
    if (OnBeforeCreateControl) OnBeforeCreateControl(form, field, accept);
}

void TwwRecordViewDialog::DoAfterCreateControl(TwwRecordViewForm& form, TField& field, TControl& control) {
    if (OnAfterCreateControl) OnAfterCreateControl(form, field, control);
}

void TwwRecordViewDialog::DoSetControlEffects(TwwRecordViewForm& form, TField& field, TControl& control,
                                              TwwEditFrame& frame, TwwButtonEffects* buttonEffects) {
    if (OnSetControlEffects) OnSetControlEffects(form, field, control, frame, buttonEffects);
}

void TwwRecordViewDialog::DoInitDialog(TwwRecordViewForm& form) {
    if (OnInitDialog) OnInitDialog(form);
}

void TwwRecordViewDialog::DoCloseDialog(TwwRecordViewForm& form) {
    if (OnCloseDialog) OnCloseDialog(form);
}

void TwwRecordViewDialog::DoCancelWarning(bool& canClose) {
    // With no window open the handler is not called and canClose keeps the value it came with.
    if (OnCancelWarning && form_) OnCancelWarning(*form_, canClose);
}

bool TwwRecordViewDialog::Execute() {
    TDataSet* dataSet = GetPrimaryDataSet();
    if (!dataSet) {
        MessageDlg(QStringLiteral("DataSource or DataSource.DataSet not defined."), mtWarning, {mbOK});
        return false;
    }
    if (!dataSet->Active()) {
        MessageDlg(QStringLiteral("DataSet must be active."), mtWarning, {mbOK});
        return false;
    }
    // Any close that does not come from OK or Cancel is judged as a window close until one of them
    // sets a different cause.
    closeCause_ = ccWindow;
    // A window that is still open from a non-modal run is only shown again, and the call reports
    // false.
    if (form_) {
        form_->Show();
        return false;
    }
    BuildWindow();
    TwwRecordViewForm* form = form_;
    // A non-modal run returns right after showing; closing it later goes through
    // DialogFormCloseQuery and DialogFormClose, which frees the window.
    if (!Options.Contains(rvoModalForm)) {
        form->Show();
        form->SetModalResult(mrCancel);
        return true;
    }
    const int result = form->ShowModal();
    // DialogFormClose has normally returned the borrowed controls already and emptied borrowed_,
    // so this call then does nothing.
    ReturnBorrowedControls();
    // DialogFormClose gives the navigator back only for a non-modal window, so the modal path does
    // it here.
    if (navigator_ && navigatorParent_) {
        navigator_->Widget().setParent(navigatorParent_);
        navigator_->Hide();
    }
    // Deleting the window also nulls form_, which is a QPointer.
    delete form;
    return result == mrOk;
}

void TwwRecordViewDialog::CloseWithOK() {
    if (!form_) return;
    // The cause is set before closing so that DialogFormCloseQuery keeps OK instead of deriving
    // the result from rvoCloseIsCancel.
    closeCause_ = ccOK;
    form_->SetModalResult(mrOk);
    // A modal window is left to its modal result, while a non-modal one has to be closed
    // explicitly.
    if (!form_->Modal()) form_->Close();
}

void TwwRecordViewDialog::CloseWithCancel() {
    if (!form_) return;
    closeCause_ = ccCancel;
    form_->SetModalResult(mrCancel);
    if (!form_->Modal()) form_->Close();
}

bool TwwRecordViewDialog::ControlModified(const TControl& control) {
    // Only mask edits, date-time pickers, rich edits and check boxes report changes; any other
    // control counts as unchanged, so Escape closes over it and it never calls for the cancel
    // question.
    if (auto* edit = dynamic_cast<const TCustomMaskEdit*>(&control)) return edit->Modified();
    if (auto* picker = dynamic_cast<const TwwDBCustomDateTimePicker*>(&control)) return picker->Modified();
    if (auto* rich = dynamic_cast<const TCustomRichEdit*>(&control)) return rich->Modified();
    if (auto* box = dynamic_cast<const TwwCustomCheckBox*>(&control)) return box->Modified();
    return false;
}

void TwwRecordViewDialog::MarkNotModified(TControl& control) {
    // Only mask edits and rich edits have their flag cleared; BuildWindow calls this after layout
    // so that values loaded from the field do not count as user changes.
    if (auto* edit = dynamic_cast<TCustomMaskEdit*>(&control)) edit->SetModified(false);
    else if (auto* rich = dynamic_cast<TCustomRichEdit*>(&control)) rich->SetModified(false);
}

bool TwwRecordViewDialog::AnyControlModified() const {
    for (const TControl* control : controls_)
        if (ControlModified(*control)) return true;
    return false;
}

void TwwRecordViewDialog::DialogFormShow() {
    // Labels are moved before the OnInitDialog handler runs, so the handler sees them in their
    // final places.
    LabelsBeneathControls();
    if (form_) DoInitDialog(*form_);
    Screen->SetCursor(crDefault);
}

void TwwRecordViewDialog::LabelsBeneathControls() {
    if (Style != rvsHorizontal || !Options.Contains(rvoLabelsBeneathControl)) return;
    for (size_t i = 0; i < controls_.size(); ++i) {
        TControl& control = *controls_[i];
        // controls_ and labels_ are filled in pairs, so index i joins a control to its label. For
        // example, a control at top 20 and height 21 with a spacing of 2 puts its label at 20 + 21
        // + 2 - 1 = 42.
        labels_[i]->SetTop(control.Top() + control.Height() + EditSpacing.HorizontalView.BetweenLabelEdit - 1);
    }
}

void TwwRecordViewDialog::DialogFormCloseQuery(bool& canClose) {
    TwwRecordViewForm& form = *form_;
    // The window cause takes its result from rvoCloseIsCancel and OK forces mrOk; Cancel keeps the
    // mrCancel that CloseWithCancel set. An OK close is never questioned here.
    if (closeCause_ == ccWindow) form.SetModalResult(Options.Contains(rvoCloseIsCancel) ? mrCancel : mrOk);
    else if (closeCause_ == ccOK) form.SetModalResult(mrOk);
    if (form.ModalResult() == mrOk) return;

    TDataSet* dataSet = GetPrimaryDataSet();
    // A missing dataset counts as browsing.
    const bool browsing = !dataSet || dataSet->State() == dsBrowse;
    // There is no question when rvoConfirmCancel is off, or when nothing was typed and the close
    // would not cancel a record in edit. For example, an inserted record with no typing and
    // rvokAutoCancelRec still asks, because the close would cancel it.
    if ((!AnyControlModified() && (!OKCancelOptions.Contains(rvokAutoCancelRec) || browsing)) ||
        !Options.Contains(rvoConfirmCancel))
        return;
    // The question takes the focus; the text typed into the focused control goes to the field first, so that
    // coming back to the control (Cancel) does not reload the field over it.
    try {
        if (auto* edit = dynamic_cast<TwwDBCustomEdit*>(form.ActiveControl())) edit->UpdateFieldData();
        else if (auto* rich = dynamic_cast<TwwDBRichEdit*>(form.ActiveControl())) rich->UpdateFieldData();
    } catch (...) {
        // A value the field refuses: said, and the window stays for the user to mend it.
        Application->HandleException(&form);
        canClose = false;
        closeCause_ = ccWindow;
        return;
    }
    if (OnCancelWarning) {
        // The handler decides whether the window closes, and it can reach the form through the
        // dialog to set the result.
        DoCancelWarning(canClose);
    } else {
        switch (
            MessageDlg(TwwIntl::Global().UserMessages.RecordViewExitWarning, mtConfirmation, {mbYes, mbNo, mbCancel})) {
            // Yes turns the close into OK, which DialogFormClose then posts; No keeps Cancel; any
            // other answer keeps the window open.
            case mrYes: form.SetModalResult(mrOk); break;
            case mrNo: form.SetModalResult(mrCancel); break;
            default: canClose = false; break;
        }
    }
    // A refused close leaves the next one to be judged by its own cause.
    if (!canClose) closeCause_ = ccWindow;
}

void TwwRecordViewDialog::DialogFormClose(TCloseAction& action) {
    TwwRecordViewForm& form = *form_;
    const auto keepOpen = [&] {
        action = caNone;
        closeCause_ = ccWindow;
    };
    // An exception from the OnCloseDialog handler keeps the window open.
    try {
        DoCloseDialog(form);
    } catch (...) {
        Application->HandleException(&form);
        return keepOpen();
    }
    TDataSet* dataSet = GetPrimaryDataSet();
    try {
        // A non-OK close with rvokAutoCancelRec cancels the record. Any other close only clears
        // the focus, and it posts through CheckBrowseMode only when it is an OK close with
        // rvokAutoPostRec.
        if (form.ModalResult() != mrOk && OKCancelOptions.Contains(rvokAutoCancelRec)) {
            if (dataSet) dataSet->Cancel();
        } else {
            // Leaving the focused control writes its pending text into the field.
            form.SetActiveControl(nullptr);
            if (form.ModalResult() == mrOk && OKCancelOptions.Contains(rvokAutoPostRec) && dataSet)
                dataSet->CheckBrowseMode();
        }
    } catch (...) {
        // The database refused the record: say why and leave the window and the record as the user left them.
        Application->HandleException(&form);
        return keepOpen();
    }
    // The component's Menu is taken off the window before the window goes.
    form.SetMenu(nullptr);
    // A non-modal window frees itself through caFree; a modal one is deleted by Execute once
    // ShowModal returns.
    if (!form.Modal()) {
        if (navigator_ && navigatorParent_) {
            navigator_->Widget().setParent(navigatorParent_);
            navigator_->Hide();
        }
        action = caFree;
    }
    ReturnBorrowedControls();
    // The control and label pointers belong to the closing window, so they are dropped now.
    controls_.clear();
    labels_.clear();
}

void TwwRecordViewDialog::PlaceButtons(int width) {
    if (!form_ || !form_->OKButton) return;
    TButton& ok = *form_->OKButton;
    TButton& cancel = *form_->CancelButton;
    // The buttons sit on the right when the width has room for both plus the gaps, and at the left
    // edge otherwise. For example, width 300 with two 75-wide buttons puts OK at 114 and Cancel at
    // 202; width 150 puts them at 5 and 93.
    if (width - 10 < ok.Width() + cancel.Width() + 31) {
        ok.SetLeft(5);
        cancel.SetLeft(ok.Width() + 18);
    } else {
        ok.SetLeft(width - 2 * ok.Width() - 36);
        cancel.SetLeft(width - ok.Width() - 23);
    }
}

void TwwRecordViewDialog::DialogFormResize() {
    TwwRecordViewForm& form = *form_;
    if (Style == rvsVertical && Options.Contains(rvoConsistentEditWidth)) {
        int editWidth = AvailableWidth();
        // A client height below desiredHeight_ means the vertical scroll bar shows, so the edits
        // give up its width.
        if (form.ClientHeight() < desiredHeight_) editWidth -= form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (TControl* control : controls_) control->SetWidth(editWidth);
    }
    PlaceButtons(DialogWindowWidth(form));
    // Navigator is only set when the top panel was made, so TopPanel is not null here.
    if (form.Navigator) form.Navigator->SetWidth(form.TopPanel->Width() - 10);
    if (OnResizeDialog) OnResizeDialog(form);
}

// The window.

TwwRecordViewForm::TwwRecordViewForm(QWidget* owner, TwwRecordViewDialog& dialog) : TForm(owner), dialog_(dialog) {
    SetName(QStringLiteral("wwRecordViewForm"));
    SetCaption(QStringLiteral("wwRecordViewForm"));
    // This size is only a starting point, since the layout sets the client size again.
    SetClientWidth(342);
    SetClientHeight(362);
    OnActivate = [this](QObject*) { FormActivate(); };
    OnDeactivate = [this](QObject*) { FormDeactivate(); };
}

void TwwRecordViewForm::FormActivate() {
    // This undoes only the stay-on-top style that FormDeactivate applied.
    if (!madeTopmost_) return;
    SetFormStyle(fsNormal);
    madeTopmost_ = false;
}

void TwwRecordViewForm::FormDeactivate() {
    // With rvoStayOnTopForm a visible window that loses activation is made stay-on-top so it stays
    // in view over the other window. The attribute keeps it from being activated when it is shown
    // again.
    if (!dialog_.Options.Contains(rvoStayOnTopForm) || !isVisible()) return;
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetFormStyle(fsStayOnTop);
    madeTopmost_ = true;
    // A repaint of the focused control, for example so a TwwLabel can redraw its focus frame.
    if (TControl* focused = ActiveControl()) focused->Invalidate();
}

void TwwRecordViewForm::KeyDown(Word& key, TShiftState shift) {
    TForm::KeyDown(key, shift);
    // A key of 0 was consumed by the base handling. Alt combinations are left to menus.
    if (key == 0 || shift.Contains(ssAlt)) return;
    // Ctrl+Enter closes with OK only in a modal window, and only when Enter is not turned into
    // Tab.
    if (key == VK_RETURN && shift.Contains(ssCtrl) && dialog_.Options.Contains(rvoModalForm) &&
        !dialog_.Options.Contains(rvoEnterToTab)) {
        key = 0;
        dialog_.CloseWithOK();
    }
}

bool TwwRecordViewForm::DialogKey(Word key, TShiftState shift, TControl& focused) {
    if (shift.Contains(ssAlt)) return TForm::DialogKey(key, shift, focused);
    if (key == VK_ESCAPE) {
        // Escape is always consumed, and it closes only when the focused control has no unsaved
        // typing.
        if (!TwwRecordViewDialog::ControlModified(focused)) dialog_.CloseWithCancel();
        return true;
    }
    if (key == VK_RETURN && dialog_.Options.Contains(rvoEnterToTab) && !(shift.Contains(ssCtrl))) {
        // Tab's move, forwards or (with Shift) backwards.
        return TForm::DialogKey(VK_TAB, shift, focused);
    }
    return TForm::DialogKey(key, shift, focused);
}
