// Building the day views' date list.
#include "reports/DayViewDates.h"

#include "data/bookings/ResourceBookings.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

std::vector<TDateTime> DayViewDates(TResourceBookings& bookings, const TReportSetup& setup) {
    std::vector<TDateTime> dates;
    if (bookings.ResourceCount == 0) return dates;
    // dayIndex counts the dates kept so far. Each Delete shifts the later days down, so the next
    // date's day is at dayIndex, not at its offset from FirstDate. If Tuesday is dropped,
    // Wednesday becomes day 1.
    int dayIndex = 0;
    for (TDateTime date = bookings.FirstDate; date <= bookings.LastDate; date += 1) {
        if (!setup.DowFilter || DayOfWeekIncluded(setup, date)) {
            dates.push_back(date);
            ++dayIndex;
            continue;
        }
        for (int resource = 0; resource < bookings.ResourceCount; ++resource) {
            TDayListBookings* days = bookings.GetResourceDays(resource);
            // The bound check skips a resource whose day list is shorter than the dates.
            if (days && dayIndex < days->GetCount()) days->Delete(dayIndex);
        }
    }
    return dates;
}
