// TAvailabilityForm ("Find available resources"): the resources, all or one group's, that no booking holds at
// any of a series' dates and times.
#pragma once

#include "core/util/DvLists.h"
#include "data/bookings/ResourceList.h"
#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TData;
class TLabel;
class TListBox;
class TRadioButton;
class TSQLData;

class TAvailabilityForm : public TForm {
public:
    TAvailabilityForm(QWidget* owner, TData& data, TSQLData& sqlData);
    ~TAvailabilityForm() override;

    TRadioButton* AllResourcesRadioButton;
    TRadioButton* ResourceGroupRadioButton;
    TComboBox* GroupComboBox;
    TButton* SearchButton;
    TLabel* AvailableLabel;
    // Sorted, multi-select; each name carries its TResourceItem (owned by the window).
    TListBox* AvailableListBox;
    TButton* OkButton;
    TButton* CancelButton;

    // The dates (whole days) and the time entries to test: entry k runs from date + start time k to date + end
    // time k. An end time may pass one day, for a booking that ends on a later date.
    void SetDates(const TDvDateTimeList& dates);
    void SetStartTimes(const TDvDateTimeList& times);
    void SetEndTimes(const TDvDateTimeList& times);

    // Lists the resources of the choice that no booking, committed or staged, overlaps at any date and time.
    void SearchButtonClick();
    // The names selected in the list, in list order.
    QStringList SelectedNames() const;

private:
    void FormShow();

    TData& data_;
    TSQLData& sqlData_;
    TDvDateTimeList dates_;
    TDvDateTimeList startTimes_;
    TDvDateTimeList endTimes_;
    TResourceList available_;
};
