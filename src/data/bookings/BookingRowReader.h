// Reading the rows of an open period statement into booking rows, with the overlap check and the resource index.
#pragma once

#include "data/bookings/ResourceList.h"
#include "data/layout/BookingRow.h"

#include <functional>

namespace sql {
class Statement;
}

namespace data {

// Steps the statement of OpenBookingPeriod (BookingPeriodQuery.h) through its rows. Each row is checked for overlap,
// then matched to Resources by name (without case); a row whose resource is not in the list (renamed or deleted by
// another user meanwhile) is passed over. Answers whether two non-staged bookings of one resource overlap.
bool ReadBookingRows(sql::Statement& rows, const TResourceList& resources,
                     const std::function<void(int, const BookingRow&)>& place);

}  // namespace data
