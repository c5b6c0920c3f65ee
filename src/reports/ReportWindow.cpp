// Computing the report window.
#include "reports/ReportWindow.h"

#include "grids/BookingGrid.h"
#include "platform/rtl/NumberParse.h"

namespace {

int IntegerOrZero(const QString& text) {
    int value = 0;
    // Any text TryStrToInt rejects, such as "" or "abc", counts as 0.
    return TryStrToInt(text, value) ? value : 0;
}

bool IsUnit(const QString& unit, const char* name) {
    return unit.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

TDateTime EndDateOf(const TReportWindowControls& c, TDateTime start) {
    if (c.EndDateTo) return DateOf(c.EndDate);
    const int n = IntegerOrZero(c.EndDateValue);
    switch (c.Kind) {
        case TReportKind::WeekView:
            // In a week view, 2 weeks ends at start + 7, a day in the second week. WeekViewDates
            // then widens the range to whole weeks.
            if (IsUnit(c.EndDateUnit, "weeks")) return start + 7 * (n - 1);
            if (IsUnit(c.EndDateUnit, "months")) return IncMonth(start, n) - 1;
            break;
        case TReportKind::MonthView:
            // In a month view, 1 month ends on the start date itself, so n counts the months the
            // view shows.
            if (IsUnit(c.EndDateUnit, "months")) return IncMonth(start, n - 1);
            break;
        default:
            if (IsUnit(c.EndDateUnit, "months")) return IncMonth(start, n) - 1;
            if (IsUnit(c.EndDateUnit, "weeks")) return start + 7 * n - 1;
            break;
    }
    // Any other unit, such as "Days", counts days: 1 gives the start date, and 0 gives the day
    // before it.
    return start + n - 1;
}

}  // namespace

TReportWindow ComputeReportWindow(const TReportWindowControls& c) {
    TReportWindow window;
    window.StartDate = DateOf(c.StartDate);
    window.EndDate = EndDateOf(c, window.StartDate);
    if (c.AllDay) {
        window.StartTime = 0;
        // An all-day window runs from 0:00 of the start date to 0:00 of the day after the end
        // date.
        window.EndDate += 1;
        window.EndTime = 0;
        return window;
    }
    window.StartTime = TimeOf(c.StartTime);
    if (c.ToMidnight) {
        window.EndDate += 1;
        window.EndTime = 0;
        return window;
    }
    if (c.EndTimeTo) {
        window.EndTime = TimeOf(c.EndTime);
        return window;
    }
    const int m = IntegerOrZero(c.EndTimeValue);
    // Any unit other than "hours" counts minutes. For example, a 22:00 start plus 3 hours passes
    // 1.0 (a whole day), so the window ends at 0:00 after the end date.
    const TDateTime end = window.StartTime + (IsUnit(c.EndTimeUnit, "hours") ? m * OneHour : m * OneMinute);
    if (CompareDateTime(end, 1.0) >= 0) {
        window.EndDate += 1;
        window.EndTime = 0;
    } else {
        window.EndTime = end;
    }
    return window;
}

void WeekViewDates(const TReportWindow& window, int firstDayOfWeek, TDateTime& firstDate, TDateTime& lastDate) {
    TWeekGridInfo week;
    week.FirstDayOfWeek = firstDayOfWeek;
    week.ComputeWeekRange(window.StartDate);
    firstDate = week.FirstDate;
    // A window ending at 0:00 belongs to the day before its end date, so that day's week is the
    // last one shown.
    week.ComputeWeekRange(SameTime(window.EndTime, 0) ? window.EndDate - 1 : window.EndDate);
    lastDate = week.LastDate;
}
