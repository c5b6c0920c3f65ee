// The shared choices of the history search windows: ids, linked dates, OK and Cancel.
#include "booking/FindHistoryChoiceForm.h"

#include "controls/edit/DatePickerPairs.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/WwGridFormClasses.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"

#include <QScopeGuard>

TFindHistoryChoiceForm::TFindHistoryChoiceForm(QWidget* owner, TData& data, const ui::FormFrame& frame,
                                               const std::vector<ui::ControlRow>& rows)
    : TForm(owner), data_(data) {
    // Runs before DescribeForm, which creates each control from the class name given in its row.
    controls::RegisterGridFormClasses();
    ui::DescribeForm(*this, frame, rows);

    AllRadioButton->SetChecked(true);
    // Both pickers start on today's date in date-only mode, and the flag marks these settings as
    // the code's own rather than the user's.
    settingDates_ = true;
    for (TwwDBDateTimePicker* picker : {FromDatePicker, ToDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        picker->SetDate(Date());
    }
    settingDates_ = false;
    CheckOnTyping(*BookingIdEdit, *BookingIdRadioButton);
    FromDatePicker->OnChange = [this](QObject*) { DateChange(true); };
    ToDatePicker->OnChange = [this](QObject*) { DateChange(false); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    // Focus starts on Cancel each time the window is shown.
    OnShow = [this](QObject*) { CancelButton->SetFocus(); };
}

void TFindHistoryChoiceForm::CheckOnTyping(TEdit& edit, TRadioButton& radio) {
    // The handler keeps references to both controls, so they must live as long as the edit.
    // Clearing the edit leaves the radio button as it is.
    edit.OnChange = [&edit, &radio](QObject*) {
        if (!edit.Text().isEmpty()) radio.SetChecked(true);
    };
}

void TFindHistoryChoiceForm::DateChange(bool first) {
    // KeepDatesInOrder may change the other picker, which fires its OnChange again. The flag stops
    // that nested call, and the scope guard clears the flag however the method exits.
    if (settingDates_) return;
    settingDates_ = true;
    const auto done = qScopeGuard([this] { settingDates_ = false; });
    DatesRadioButton->SetChecked(true);
    // first is true when the From picker changed and false for the To picker, as wired in the
    // constructor.
    controls::KeepDatesInOrder(*FromDatePicker, *ToDatePicker, first);
}

bool TFindHistoryChoiceForm::ReadId(const TEdit& edit, const QString& message, int& id) {
    bool ok = false;
    // Spaces around the number are ignored, so " 42 " gives 42. Empty text or "4a" fails and shows
    // the message. Zero and negative numbers such as "-5" pass.
    id = edit.Text().trimmed().toInt(&ok);
    if (!ok) MessageDlg(message, mtInformation, {mbOK});
    return ok;
}

int TFindHistoryChoiceForm::GroupOf(int bookingId) const {
    TADOTable& shadow = data_.BookingsShadowTable;
    // A closed shadow table gives -1 just as a missing booking does, and Locate is never tried on
    // it.
    if (!shadow.Active() || !shadow.Locate(QStringLiteral("BookingId"), bookingId)) return -1;
    const TField& group = shadow.FieldByName(QStringLiteral("GroupBookingId"));
    // A null, zero or negative group id all mean no group; for example, GroupBookingId 0 gives -1.
    return group.IsNull() || group.AsInteger() <= 0 ? -1 : static_cast<int>(group.AsInteger());
}
