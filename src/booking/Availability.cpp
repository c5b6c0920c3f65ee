// The availability window: the choice of resources and the search through the booking engine's overlap check.
#include "booking/Availability.h"

#include "data/bookings/BookingEngine.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <algorithm>

// The window keeps references to both data objects, so each must outlive it.
TAvailabilityForm::TAvailabilityForm(QWidget* owner, TData& data, TSQLData& sqlData)
    : TForm(owner), data_(data), sqlData_(sqlData) {
    // The controls are created here, before the lines below set their style, state and handlers.
    ui::DescribeForm(
        *this, {"AvailabilityForm", "Find available resources", bsDialog, poScreenCenter, 336, 332},
        {
            // name                      class           parent left top width height caption  properties
            {FORM_MEMBER(AllResourcesRadioButton), "TRadioButton", "", 8, 8, 150, 21, "All Resources"},
            {FORM_MEMBER(ResourceGroupRadioButton), "TRadioButton", "", 8, 36, 150, 21, "Resource Group"},
            {FORM_MEMBER(GroupComboBox), "TComboBox", "", 164, 36, 164, 21},
            {FORM_MEMBER(SearchButton), "TButton", "", 248, 66, 80, 25, "Search"},
            {FORM_MEMBER(AvailableLabel), "TLabel", "", 8, 98, 200, 17, "Available Resources"},
            {FORM_MEMBER(AvailableListBox), "TListBox", "", 8, 118, 320, 170, "", "Sorted=True; MultiSelect=True"},
            {FORM_MEMBER(OkButton), "TButton", "", 160, 298, 80, 25, "&Ok", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 248, 298, 80, 25, "&Cancel",
             "Cancel=True; ModalResult=mrCancel"},
        });
    // A drop-down list lets the user pick only one of the filled group names, and that text is
    // what a group search passes to FillGroupResources.
    GroupComboBox->SetStyle(csDropDownList);
    // All resources is the starting choice, so a search run before any group is picked lists every
    // resource.
    AllResourcesRadioButton->SetChecked(true);
    AvailableLabel->SetFocusControl(AvailableListBox);
    // Choosing a group means searching that group.
    GroupComboBox->OnSelect = [this](QObject*) { ResourceGroupRadioButton->SetChecked(true); };
    SearchButton->OnClick = [this](QObject*) { SearchButtonClick(); };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

TAvailabilityForm::~TAvailabilityForm() {
    // The list's items point into the resource list.
    AvailableListBox->Clear();
}

void TAvailabilityForm::SetDates(const TDvDateTimeList& dates) { dates_.Assign(dates); }
void TAvailabilityForm::SetStartTimes(const TDvDateTimeList& times) { startTimes_.Assign(times); }
void TAvailabilityForm::SetEndTimes(const TDvDateTimeList& times) { endTimes_.Assign(times); }

// The group names are filled each time the window is shown, and the first one is selected. With no
// groups, no item is selected, and a group search stops before it looks anything up.
void TAvailabilityForm::FormShow() {
    sqlData_.FillGroupNames(GroupComboBox->Items());
    if (GroupComboBox->Items().Count() > 0) GroupComboBox->SetItemIndex(0);
}

void TAvailabilityForm::SearchButtonClick() {
    const rtl::HourGlass hourglass;
    // The list is cleared before available_, because the list's items point at available_'s items.
    AvailableListBox->Clear();
    available_.Clear();
    TResourceList candidates;
    if (ResourceGroupRadioButton->Checked()) {
        // With no group selected, the search ends here and the list stays empty.
        if (GroupComboBox->ItemIndex() < 0) return;
        sqlData_.FillGroupResources(GroupComboBox->Text(), candidates);
    } else {
        data_.AddAllResources(candidates);
    }
    const data::BookingEngine engine = data_.Engine();
    // Start time k pairs with end time k, and entries beyond the shorter list are ignored. For
    // example, 3 start times and 2 end times give 2 entries.
    const int entries = std::min(startTimes_.Count(), endTimes_.Count());
    // A resource is free only if every date and entry passes, so with no dates or no entries every
    // candidate counts as free. With 2 dates and 2 entries, at most 4 checks run per resource.
    const auto free = [&](const TResourceItem& resource) {
        for (int d = 0; d < dates_.Count(); ++d) {
            // DateOf drops the time of day, so each start and end time is added as an offset from
            // midnight of that date.
            const TDateTime day = DateOf(dates_.GetItem(d));
            for (int k = 0; k < entries; ++k) {
                const TBookingConflictResult result = engine.CheckPeriodConflicts(
                    resource.ResourceId, day + startTimes_.GetItem(k), day + endTimes_.GetItem(k));
                // Any status other than Ok excludes the resource, and the first such check ends
                // that resource's search.
                if (result.Status != data::BookingStatus::Ok) return false;
            }
        }
        return true;
    };
    for (int i = 0; i < candidates.GetCount(); ++i)
        if (free(*candidates.GetItem(i))) available_.AddItem(*candidates.GetItem(i));
    available_.Sort();
    for (int i = 0; i < available_.GetCount(); ++i) {
        TResourceItem* item = available_.GetItem(i);
        // Each list entry stores a pointer to its item in available_. The pointer stays valid
        // until the next search or the destructor clears the list.
        AvailableListBox->Items().AddObject(item->ResourceName, item);
    }
}

// Selected(i) is tested on each row in turn, so the names come back in the list's sorted order.
QStringList TAvailabilityForm::SelectedNames() const {
    QStringList names;
    for (int i = 0; i < AvailableListBox->Count(); ++i)
        if (AvailableListBox->Selected(i)) names << AvailableListBox->Items()[i];
    return names;
}
