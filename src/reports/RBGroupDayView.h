// TRBGroupDayViewForm: the group day view, one page group for every date with the day's time slots from top to
// bottom and one column for every resource of a group side by side. The columns are made for each print run and
// removed after it, with their pipeline fields.
#pragma once

#include "reports/RBTimeGridForm.h"

#include <vector>

class TRBGroupDayViewForm : public TRBTimeGridForm {
public:
    TRBGroupDayViewForm();

    // As for the day view: date index d is day index d of every resource of the bookings.
    void SetDates(std::vector<TDateTime> dates) { dates_ = std::move(dates); }
    // The group's name, for the title.
    void SetGroupName(const QString& name) { groupName_ = name; }

    // One resource's column, in the bookings' resource order.
    struct Column {
        TppShape* HeadingBorder = nullptr;
        TppLabel* HeadingLabel = nullptr;
        TppShape* TextBorder = nullptr;
        TppDBText* Text = nullptr;
    };
    // The columns of the run in progress; empty outside it.
    const std::vector<Column>& Columns() const { return columns_; }

protected:
    void BeforeReportPrint() override;
    void AfterReportPrint() override;
    void ReportBeforePrint() override;
    QVariant FieldValue(const QString& fieldName) override;
    QString GroupBreakText(int group) const override;

private:
    QVariant ColumnValue(int resource);

    std::vector<TDateTime> dates_;
    QString groupName_;
    std::vector<Column> columns_;
    int slot_ = 0;
    int dateIndex_ = 0;
};
