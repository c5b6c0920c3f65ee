// TRBDayViewForm: the day view, one page group for every resource and date with the day's time slots from top
// to bottom: the time, the clients and, when descriptions print, the first description of each slot.
#pragma once

#include "reports/RBTimeGridForm.h"

#include <vector>

class TRBDayViewForm : public TRBTimeGridForm {
public:
    TRBDayViewForm();

    // The dates of the loaded window that pass the day-of-week filter, in order: date index d is day index d of
    // every resource of the bookings (the caller deletes the filtered days from them).
    void SetDates(std::vector<TDateTime> dates) { dates_ = std::move(dates); }

    TppShape* ClientLabelBorder = nullptr;
    TppShape* DescriptionLabelBorder = nullptr;
    TppLabel* ClientLabel = nullptr;
    TppLabel* DescriptionLabel = nullptr;
    TppShape* ClientTextBorder = nullptr;
    TppShape* DescriptionTextBorder = nullptr;
    TppDBText* ClientText = nullptr;
    TppDBText* DescriptionText = nullptr;

protected:
    void ReportBeforePrint() override;
    QVariant FieldValue(const QString& fieldName) override;
    QString GroupBreakText(int group) const override;

private:
    std::vector<TDateTime> dates_;
};
