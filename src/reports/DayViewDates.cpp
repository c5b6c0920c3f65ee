// Building the day views' date list.
#include "reports/DayViewDates.h"

#include "data/bookings/ResourceBookings.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

TDvDateTimeList DayViewDates(TResourceBookings& bookings, const TReportSetup& setup) {
    TDvDateTimeList dates;
    if (bookings.ResourceCount == 0) return dates;
    int dayIndex = 0;
    for (TDateTime date = bookings.FirstDate; date <= bookings.LastDate; date += 1) {
        if (!setup.DowFilter || DayOfWeekIncluded(setup, date)) {
            dates.Add(date);
            ++dayIndex;
            continue;
        }
        for (int resource = 0; resource < bookings.ResourceCount; ++resource) {
            TDayListBookings* days = bookings.GetResourceDays(resource);
            if (days && dayIndex < days->GetCount()) days->Delete(dayIndex);
        }
    }
    return dates;
}
