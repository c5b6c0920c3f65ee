// The report window: the start and end date and time a report covers, computed from the chooser's date and time
// controls.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "reports/ReportKinds.h"

#include <QString>

struct TReportWindow {
    TDateTime StartDate = 0;
    TDateTime StartTime = 0;
    TDateTime EndDate = 0;
    TDateTime EndTime = 0;

    TDateTime Start() const { return StartDate + StartTime; }
    TDateTime End() const { return EndDate + EndTime; }
    // Start and end within a millisecond of each other.
    bool Empty() const { return SameDateTime(Start(), End()); }
};

// What the date and time controls hold.
struct TReportWindowControls {
    TReportKind Kind = TReportKind::DailyList;
    TDateTime StartDate = 0;
    // The end kind is "to": the end picker gives the end date; otherwise the value and unit do.
    bool EndDateTo = false;
    TDateTime EndDate = 0;
    QString EndDateValue;
    QString EndDateUnit;
    TDateTime StartTime = 0;
    bool EndTimeTo = false;
    TDateTime EndTime = 0;
    QString EndTimeValue;
    QString EndTimeUnit;
    bool AllDay = false;
    bool ToMidnight = false;
};

// Whole days for "All Day" and "To Midnight"; a window whose end time passes midnight ends at 0:00 of the next
// day. A value that is no integer counts as 0.
TReportWindow ComputeReportWindow(const TReportWindowControls& controls);

// The dates a week view shows: the first day of the start date's week to the last day of the week of the window's
// last day (the day before the end date when the window ends at 0:00), weeks beginning on the first day of the
// week (1 Monday, any other value Sunday).
void WeekViewDates(const TReportWindow& window, int firstDayOfWeek, TDateTime& firstDate, TDateTime& lastDate);
