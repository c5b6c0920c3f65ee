// The limits a booking must keep: the global ones of the database and its resource's own.
#pragma once

#include "data/bookings/Bookings.h"
#include "platform/rtl/DateUtils.h"

#include <QString>
#include <optional>

class TDataSet;

namespace data {

// BookingRestrictMode values of the global row and of a resource.
enum : int { kRestrictNone = 1, kRestrictDaysAhead = 2, kRestrictUntilDate = 3 };

struct RestrictLimit {
    int Mode = kRestrictNone;
    int DaysAhead = 0;
    TDateTime UntilDate = 0;
};

struct ResourceLimits {
    RestrictLimit Restrict;
    bool MaxBookDaysRestrict = false;
    int MaxBookDays = 0;
};

struct BookingValues {
    QString Client;
    TDateTime Start = 0;
    TDateTime End = 0;
};

// The values a validation reads from the dataset's current Bookings row, as the row holds them.
BookingValues RowBookingValues(const TDataSet& row);

// The limits of the global row (the dataset's current row: RanvelGlobal).
RestrictLimit GlobalLimit(const TDataSet& global);
// The resource's limits, located in the resources dataset; none when the resource does not exist.
std::optional<ResourceLimits> FindResourceLimits(TDataSet& resources, int resourceId);

// The status a booking refused with this code is listed with: Denied for a date limit, Error otherwise.
BookingStatus RefusalStatus(ValidationCode code);

// The validation code of a booking (Bookings.h): the first failing test wins. The resource limits apply only
// when the global mode is neither days-ahead nor until-date; only the end date is held against the limits.
ValidationCode ValidateBookingValues(const BookingValues& booking, const std::optional<ResourceLimits>& resource,
                                     const RestrictLimit& global, TDateTime today);

}  // namespace data
