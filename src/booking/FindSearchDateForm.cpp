// The "Go to Date" dialog.
#include "booking/FindSearchDateForm.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwFormClasses.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Keys.h"

TSearchDateForm::TSearchDateForm(QWidget* owner) : TForm(owner) {
    controls::RegisterEditFormClasses();
    ui::DescribeForm(
        *this, {"SearchDateForm", "Go to Date", bsDialog, poScreenCenter, 232, 84},
        {
            // name        class                 parent left top width height caption  properties
            {FORM_MEMBER(DatePicker), "TwwDBDateTimePicker", "", 12, 12, 208, 23},
            {FORM_MEMBER(OkButton), "TButton", "", 52, 48, 80, 25, "Ok", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 140, 48, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // Date-only picker that starts on today's date.
    DatePicker->SetUnboundDataType(wwDTEdtDate);
    DatePicker->SetDate(Date());
    // Enter in the picker closes the dialog with mrOk, the same result the Ok button gives.
    DatePicker->OnKeyDown = [this](QObject*, Word& key, TShiftState) {
        if (key == VK_RETURN) SetModalResult(mrOk);
    };
    // Focus goes to the picker, so the user can type a date at once.
    OnShow = [this](QObject*) { DatePicker->SetFocus(); };
    Loaded();
}
