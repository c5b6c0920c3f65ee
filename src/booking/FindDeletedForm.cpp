// The deleted-bookings search window: its choices and the list it opens.
#include "booking/FindDeletedForm.h"

#include "booking/DeletedBookingsForm.h"
#include "controls/edit/DateTimePicker.h"
#include "platform/ui/Buttons.h"

// Each row gives name, class, parent, left, top, width, height, caption and properties; OK is the
// default button and Cancel closes the window with mrCancel.
TFindDeletedForm::TFindDeletedForm(QWidget* owner, TData& data)
    : TFindHistoryChoiceForm(owner, data,
                             {"FindDeletedForm", "Show Deleted Bookings and Tasks", bsDialog, poScreenCenter, 392, 148},
                             {
                                 // name               class          parent left top width height caption
                                 {FORM_MEMBER(AllRadioButton), "TRadioButton", "", 16, 12, 200, 21, "All"},
                                 {FORM_MEMBER(BookingIdRadioButton), "TRadioButton", "", 16, 40, 144, 21, "Booking Id"},
                                 {FORM_MEMBER(BookingIdEdit), "TEdit", "", 164, 40, 90, 23},
                                 {FORM_MEMBER(DatesRadioButton), "TRadioButton", "", 16, 68, 144, 21, "Between Dates"},
                                 {FORM_MEMBER(FromDatePicker), "TwwDBDateTimePicker", "", 164, 68, 104, 23},
                                 {FORM_MEMBER(ToDatePicker), "TwwDBDateTimePicker", "", 276, 68, 104, 23},
                                 {FORM_MEMBER(OkButton), "TButton", "", 208, 112, 80, 25, "OK", "Default=True"},
                                 {FORM_MEMBER(CancelButton), "TButton", "", 300, 112, 80, 25, "Cancel",
                                  "Cancel=True; ModalResult=mrCancel"},
                             }) {
    Loaded();
}

// Only the All and Booking Id radio buttons are tested: in every other case, including none
// checked, the two date pickers decide the list.
void TFindDeletedForm::OkButtonClick() {
    TDeletedBookingsForm deleted(this, data_);
    if (AllRadioButton->Checked()) {
        deleted.ShowAllDeleted();
    } else if (BookingIdRadioButton->Checked()) {
        int id = 0;
        // An id ReadId rejects returns at once, before any list is built, and the search window
        // stays open for another try.
        if (!ReadId(*BookingIdEdit, QStringLiteral("You have not entered a valid Booking Id"), id)) return;
        // GroupOf(id) supplies the group id, so that the list also shows the rows of the booking's
        // group.
        deleted.ShowDeletedBooking(id, GroupOf(id));
    } else {
        deleted.ShowDeletedBetween(FromDatePicker->Date(), ToDatePicker->Date());
    }
    // The list is modal and local to this call, so it is destroyed as soon as the user closes it.
    deleted.ShowModal();
}
