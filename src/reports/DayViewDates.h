// The dates a day view prints: every date the loaded bookings cover that the day-of-week filter keeps.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <vector>

class TReportSetup;
class TResourceBookings;

// Empty without resources. A date the filter leaves out is also taken out of every resource's day list, so that
// day i of each resource is the i-th date kept.
std::vector<TDateTime> DayViewDates(TResourceBookings& bookings, const TReportSetup& setup);
