// TRBWeekViewForm: the week view printout. For every resource and every week of the loaded window one page (or
// more) with the week's time slots down the page and a column per weekday, in the week order of the main
// window's week grid; weekdays the day-of-week filter leaves out take no room.
#pragma once

#include "reports/RBTimeGridForm.h"

#include <array>

class TRBWeekViewForm : public TRBTimeGridForm {
public:
    TRBWeekViewForm();

    // 1 Monday; any other value Sunday.
    void SetFirstDayOfWeek(int day) { firstDayOfWeek_ = day; }

    // Says so and prints nothing when the day-of-week filter leaves no weekday.
    void PrintReport() override;

    // The pipeline handler's answer for the current record.
    QVariant FieldValue(const QString& fieldName) override;
    QString GroupBreakText(int group) const override;

    // By column position from the left.
    std::array<TppLabel*, 7> DayLabels{};
    std::array<TppShape*, 7> DayLabelBorders{};
    std::array<TppDBText*, 7> DayTexts{};
    std::array<TppShape*, 7> DayTextBorders{};

protected:
    void ReportBeforePrint() override;

private:
    struct Slot {
        int resource = 0;
        int week = 0;
        int slot = 0;
    };

    // Column position (0 = leftmost) of weekday 1 = Monday ... 7 = Sunday.
    int ColumnOf(int weekday) const;
    bool WeekdayShown(int weekday) const;
    int VisibleWeekdays() const;
    int WeekCount() const;
    QString PageTitle(const Slot& at);
    QString DayCellText(int weekday, const Slot& at);

    int firstDayOfWeek_ = 7;
};
