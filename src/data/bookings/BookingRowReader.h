// Reading the rows of an open period statement into booking rows, with the overlap check and the resource index.
#pragma once

#include "data/bookings/ResourceList.h"
#include "data/layout/BookingRow.h"

#include <functional>
#include <vector>

namespace sql {
class Statement;
}

namespace data {

using PlaceBookingRow = std::function<void(int, const BookingRow&)>;

// Steps the statement of OpenBookingPeriod (BookingPeriodQuery.h) through its rows. Each row is checked for overlap,
// then matched to Resources by name (without case); a row whose resource is not in the list (renamed or deleted by
// another user meanwhile) is passed over. Answers whether two non-staged bookings of one resource overlap.
bool ReadBookingRows(sql::Statement& rows, const TResourceList& resources, const PlaceBookingRow& place);

// The statement's rows as read, in its order, for placing later.
std::vector<BookingRow> ReadAllBookingRows(sql::Statement& rows);

// ReadBookingRows over rows read before by ReadAllBookingRows: the same checks, matches and answer.
bool PlaceBookingRows(const std::vector<BookingRow>& rows, const TResourceList& resources,
                      const PlaceBookingRow& place);

}  // namespace data
