// The history search window: its choices and the history window it opens.
#include "booking/FindHistoryForm.h"

#include "booking/HistoryForm.h"
#include "controls/edit/DateTimePicker.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"

// The rows fill every member the base class requires, and add the maintenance choice, the task id
// box and the sort list.
TFindHistoryForm::TFindHistoryForm(QWidget* owner, TData& data)
    : TFindHistoryChoiceForm(
          owner, data, {"FindHistoryForm", "Show History Records", bsDialog, poScreenCenter, 392, 232},
          {
              // name               class          parent left top width height caption
              {FORM_MEMBER(AllRadioButton), "TRadioButton", "", 16, 12, 200, 21, "All"},
              {FORM_MEMBER(MaintenanceRadioButton), "TRadioButton", "", 16, 40, 240, 21, "Database Maintenance Only"},
              {FORM_MEMBER(BookingIdRadioButton), "TRadioButton", "", 16, 68, 144, 21, "Booking Id"},
              {FORM_MEMBER(BookingIdEdit), "TEdit", "", 164, 68, 90, 23},
              {FORM_MEMBER(TaskIdRadioButton), "TRadioButton", "", 16, 96, 144, 21, "Task Id"},
              {FORM_MEMBER(TaskIdEdit), "TEdit", "", 164, 96, 90, 23},
              {FORM_MEMBER(DatesRadioButton), "TRadioButton", "", 16, 124, 144, 21, "Between Dates"},
              {FORM_MEMBER(FromDatePicker), "TwwDBDateTimePicker", "", 164, 124, 104, 23},
              {FORM_MEMBER(ToDatePicker), "TwwDBDateTimePicker", "", 276, 124, 104, 23},
              {"SortLabel", "TLabel", "", 16, 159, 144, 18, "Sort by"},
              {FORM_MEMBER(SortComboBox), "TComboBox", "", 164, 156, 120, 23},
              {FORM_MEMBER(OkButton), "TButton", "", 208, 196, 80, 25, "OK", "Default=True"},
              {FORM_MEMBER(CancelButton), "TButton", "", 300, 196, 80, 25, "Cancel",
               "Cancel=True; ModalResult=mrCancel"},
          }) {
    // As a drop-down list the box can only show one of its items, so Text is always "BookingId" or
    // "HistoryId".
    SortComboBox->SetStyle(csDropDownList);
    SortComboBox->Items().Add(QStringLiteral("BookingId"));
    SortComboBox->Items().Add(QStringLiteral("HistoryId"));
    // Index 1 makes HistoryId the default order.
    SortComboBox->SetItemIndex(1);
    CheckOnTyping(*TaskIdEdit, *TaskIdRadioButton);
    // Called last, once the sort items and the task id typing hook are in place.
    Loaded();
}

void TFindHistoryForm::OkButtonClick() {
    // Each OK builds a new history window owned by this one and shows it modally, while the choice
    // window stays open for another search.
    THistoryForm history(this, data_);
    // The lowercased caption is passed on as the order, for example "historyid".
    history.SortOrder = SortComboBox->Text().toLower();
    // Only one radio button can be checked, and the final else covers the date range choice.
    if (AllRadioButton->Checked()) {
        history.ShowAllHistory();
    } else if (MaintenanceRadioButton->Checked()) {
        history.ShowMaintenanceHistory();
    } else if (BookingIdRadioButton->Checked()) {
        int id = 0;
        // On an invalid id the message has already been shown, and no history window opens.
        if (!ReadId(*BookingIdEdit, QStringLiteral("You have not entered a valid Booking Id"), id)) return;
        // GroupOf gives -1 when the booking is not found or is in no group.
        history.ShowBookingHistory(id, GroupOf(id));
    } else if (TaskIdRadioButton->Checked()) {
        int id = 0;
        if (!ReadId(*TaskIdEdit, QStringLiteral("You have not entered a valid Task Id"), id)) return;
        history.ShowTaskHistory(id);
    } else {
        // DateChange keeps the two pickers in order, so these dates need no check here.
        history.ShowDateRangeHistory(FromDatePicker->Date(), ToDatePicker->Date());
    }
    history.ShowModal();
}
