// The "Updates" window: its description and its buttons.
#include "util/Updates.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "util/DvCheckUpdates.h"

// Every handler goes through checkUpdates_, so it must not be null. The controls are made from the
// description table, then the handlers are wired, then Loaded() runs.
TUpdatesForm::TUpdatesForm(QWidget* owner, TDvCheckUpdates* checkUpdates) : TForm(owner), checkUpdates_(checkUpdates) {
    ui::DescribeForm(
        *this, {"UpdatesForm", "Updates", bsDialog, poScreenCenter, 320, 130},
        {
            // name            class        parent left top width height caption  properties
            {FORM_MEMBER(CheckBox), "TCheckBox", "", 16, 16, 224, 21, "Check for updates (days) "},
            {FORM_MEMBER(IntervalEdit), "TEdit", "", 244, 16, 50, 21},
            {FORM_MEMBER(LastCheckLabel), "TLabel", "", 16, 50, 290, 18, "", "AutoSize=False"},
            {FORM_MEMBER(CheckNowButton), "TButton", "", 16, 90, 100, 25, "Check &Now"},
            {FORM_MEMBER(OkButton), "TButton", "", 134, 90, 80, 25, "&Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 224, 90, 80, 25, "&Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    OnShow = [this](QObject*) { FormShow(); };
    CheckNowButton->OnClick = [this](QObject*) { CheckNowClick(); };
    OkButton->OnClick = [this](QObject*) { OkClick(); };
    Loaded();
}

void TUpdatesForm::FormShow() {
    // Settings are read again on each show, so edits left by Cancel in an earlier showing are
    // dropped.
    checkUpdates_->LoadSettings();
    CheckBox->SetChecked(checkUpdates_->CheckEnabled);
    IntervalEdit->SetText(QString::number(checkUpdates_->CheckInterval));
    ShowLastCheck();
}

void TUpdatesForm::ShowLastCheck() {
    // A CheckLastDate of zero or less counts as never checked.
    LastCheckLabel->SetCaption(checkUpdates_->CheckLastDate > 0
                                   ? QStringLiteral("Last check ") +
                                         FormatDateTime(QStringLiteral("mmm d yyyy"), checkUpdates_->CheckLastDate)
                                   : QStringLiteral("No checks done"));
}

void TUpdatesForm::CheckNowClick() {
    checkUpdates_->CheckNowWithLabel(LastCheckLabel, true, false);
    // Recaptions the label from the stored last date after the check, replacing whatever the check
    // wrote into it.
    ShowLastCheck();
}

void TUpdatesForm::OkClick() {
    // The check box is taken as it stands, even when the interval text is not a whole number.
    checkUpdates_->CheckEnabled = CheckBox->Checked();
    bool whole = false;
    const int interval = IntervalEdit->Text().trimmed().toInt(&whole);
    // A text that is not a whole number keeps the old interval; a negative one is stored as 0. For
    // example " 7 " gives 7, "-3" gives 0, "abc" changes nothing. Cancel never reaches here, so it
    // saves nothing.
    if (whole) checkUpdates_->CheckInterval = std::max(interval, 0);
    checkUpdates_->SaveSettings();
    SetModalResult(mrOk);
}
