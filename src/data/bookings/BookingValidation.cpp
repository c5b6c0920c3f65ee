// The tests a booking passes before it is posted, in the order that decides which failure is reported.
#include "data/bookings/BookingValidation.h"

#include "data/bookings/BookingDateRange.h"
#include "data/bookings/Bookings.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace data {

namespace {

// Reads the three restrict columns from the dataset's current row. The global row and a located
// resource row share these column names, so one reader serves both.
RestrictLimit LimitOf(const TDataSet& row) {
    return {static_cast<int>(row.FieldByName(QStringLiteral("BookingRestrictMode")).AsInteger()),
            static_cast<int>(row.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).AsInteger()),
            row.FieldByName(QStringLiteral("BookingRestrictUntilDate")).AsDateTime()};
}

// Both dates are whole days here, so the limit counts days. With today at day 100 and DaysAhead 7,
// an end on day 107 passes and an end on day 108 is beyond.
bool BeyondDaysAhead(const RestrictLimit& limit, TDateTime today, TDateTime endDate) {
    return today + limit.DaysAhead < endDate;
}
// The until date is cut to its day, so a booking that ends on that day passes whatever time
// UntilDate holds.
bool BeyondUntilDate(const RestrictLimit& limit, TDateTime endDate) { return DateOf(limit.UntilDate) < endDate; }

// The range is half-open: a value on kDayAfterLastBookingDay is already outside.
bool WithinBookingDays(TDateTime value) { return value >= kFirstBookingDay && value < kDayAfterLastBookingDay; }

}  // namespace

BookingValues RowBookingValues(const TDataSet& row) {
    return {row.FieldByName(QStringLiteral("Client")).AsString(),
            row.FieldByName(QStringLiteral("BookingStart")).AsDateTime(),
            row.FieldByName(QStringLiteral("BookingEnd")).AsDateTime()};
}

RestrictLimit GlobalLimit(const TDataSet& global) { return LimitOf(global); }

// Locate moves the dataset's current row, which is why the dataset is not const. LimitOf and the
// MaxBook fields are then read from the located row.
std::optional<ResourceLimits> FindResourceLimits(TDataSet& resources, int resourceId) {
    if (!resources.Locate(QStringLiteral("ResourceId"), resourceId)) return std::nullopt;
    return ResourceLimits{LimitOf(resources), resources.FieldByName(QStringLiteral("MaxBookDaysRestrict")).AsBoolean(),
                          static_cast<int>(resources.FieldByName(QStringLiteral("MaxBookDays")).AsInteger())};
}

// The codes are compared by number. BeyondGlobalDaysAhead (7) up to OutsideDateRange (11) give
// BeyondLimit; Valid and codes 2 to 6 give Error.
BookingStatus RefusalStatus(ValidationCode code) {
    return code >= ValidationCode::BeyondGlobalDaysAhead ? BookingStatus::BeyondLimit : BookingStatus::Error;
}

ValidationCode ValidateBookingValues(const BookingValues& booking, const std::optional<ResourceLimits>& resource,
                                     const RestrictLimit& global, TDateTime today) {
    // Start and End carry a date and a time; only their days are compared here.
    const TDateTime startDate = DateOf(booking.Start);
    const TDateTime endDate = DateOf(booking.End);
    if (booking.Client.isEmpty()) return data::ValidationCode::ClientEmpty;
    if (!WithinBookingDays(booking.Start) || !WithinBookingDays(booking.End))
        return data::ValidationCode::OutsideDateRange;
    if (endDate < startDate) return data::ValidationCode::EndDateBeforeStart;
    // A booking on one day must end strictly later. For example, 10:00 to 10:00 gives
    // EndTimeNotAfterStart.
    if (endDate == startDate && TimeOf(booking.End) <= TimeOf(booking.Start))
        return data::ValidationCode::EndTimeNotAfterStart;
    // The resource is tested only after the client and date tests, so a booking with bad dates and
    // no resource reports the date failure.
    if (!resource) return data::ValidationCode::ResourceNotFound;
    // Today is cut to its day so that adding DaysAhead gives a whole day to compare.
    today = DateOf(today);
    // A global mode of days-ahead or until-date decides alone, even when the resource's own limit
    // is stricter. The resource's limit is tested only under default, which is kRestrictNone or
    // any other stored value.
    switch (global.Mode) {
        case kRestrictDaysAhead:
            if (BeyondDaysAhead(global, today, endDate)) return data::ValidationCode::BeyondGlobalDaysAhead;
            break;
        case kRestrictUntilDate:
            if (BeyondUntilDate(global, endDate)) return data::ValidationCode::BeyondGlobalUntilDate;
            break;
        default:
            if (resource->Restrict.Mode == kRestrictDaysAhead && BeyondDaysAhead(resource->Restrict, today, endDate))
                return data::ValidationCode::BeyondResourceDaysAhead;
            if (resource->Restrict.Mode == kRestrictUntilDate && BeyondUntilDate(resource->Restrict, endDate))
                return data::ValidationCode::BeyondResourceUntilDate;
            break;
    }
    // The day difference is tested under every global mode, after the limits. A booking from day
    // 10 to day 13 has difference 3, so with MaxBookDays 2 it gives TooManyDays. A one-day booking
    // has difference 0.
    if (resource->MaxBookDaysRestrict && endDate - startDate > resource->MaxBookDays)
        return data::ValidationCode::TooManyDays;
    return data::ValidationCode::Valid;
}

}  // namespace data
