// The statement that reads the bookings of some resources touching a window of dates, bounded for the index.
#pragma once

#include "data/bookings/ResourceList.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/sql/Connection.h"

class TADOConnection;
class TADOQuery;

namespace data {

// Creates, when missing, the engine's indexes of the Bookings table: each resource's booking lengths, which
// BookingStartRange reads, the start times, which the day's reminders read (BookingStart is only the second
// column of the catalog's (ResourceId, BookingStart) index), the clients in the engine's text order, which the
// client use walks so that its first page waits for no sort of every booking (each save of a booking updates it
// too; some 30 bytes a booking in the file), and the end times (as BookingEnd + 0, kBookingListEnd), by which the
// booking list sorts a page at a time (some 20 bytes a booking), and the lengths of the bookings over a day long or
// running backwards, whatever their resource (kLongBookingIndex), from which AnyResourceStartRange reads the longest
// ones (nothing to write for any other booking, some 20 bytes for each long one). They stay outside
// the Jet catalog, so the schema the program sees is unchanged. A new file is made with them, a table rebuild makes
// them again, and a writable open makes them on a file from before; a file without them (from before, opened
// read-only) gives the same rows, the range then costing a scan of the resources' bookings and the reminders a scan
// of every booking.
void EnsureBookingIndexes(TADOConnection& connection);

// The index of the lengths of the long bookings, and the condition that makes a booking long: over a day, or
// running backwards. Any other reaches a day back at most, and the start range always reaches back a day.
inline constexpr auto kLongBookingIndex = "tavorin_LongBooking";
inline constexpr auto kLongBooking = "NOT (BookingEnd - BookingStart BETWEEN 0 AND 1)";

// The expression the end times' index holds.
inline constexpr auto kBookingListEnd = "(b.BookingEnd + 0)";

// Date parts: every booking of the resources that touches firstDate..lastDate starts on or after From and
// before Before, whatever its length (a booking whose end lies before its start included).
struct StartRange {
    TDateTime From = 0;
    TDateTime Before = 0;
};
StartRange BookingStartRange(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate,
                             TDateTime lastDate);

// The same for the bookings of every resource (those whose resource is in the Resources table), as the search
// by dates and the lists read them; a file without kLongBookingIndex (from before, opened read-only) asks each
// resource's longest booking instead. The range reaches back a day at least.
StartRange AnyResourceStartRange(TADOConnection& connection, TDateTime firstDate, TDateTime lastDate);

// Sets the query's statement to the select lines, "from [Resources], [Bookings]" and the lines shared by the
// containers' statements: the period of firstDate to lastDate (date parts), one "or" line per resource, the start
// range, and the order by resource name and start; the dates and resource ids are bound as its parameters.
void SetBookingPeriodStatement(TADOQuery& query, const QStringList& selectLines, const TResourceList& resources,
                               TDateTime firstDate, TDateTime lastDate, const StartRange& range);

// The views' period statement as Jet text: the columns the booking rows need (BookingRowReader.h) and the period
// lines, for as many resources, on the window's side of the day-count origin; made once for each.
const QString& BookingPeriodText(int resourceCount, bool beforeOrigin);

// The views' period statement of the resources and dates, compiled once on the connection for as many resources and
// bound to them, ready to step: a view's load reads its rows straight from the engine.
sql::StatementLease OpenBookingPeriod(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate,
                                      TDateTime lastDate);

// Reads one resource's bookings that the period statement of the resources and dates would read (the same index
// range, the table's rows, the columns OpenBookingPeriod reads), so that a load soon after finds their pages
// in the connection's cache: decrypted and checked, which is most of a first load's time on an encrypted file.
// Nothing read is kept, so a later load reads whatever another user changed meanwhile. Reads without waiting for
// the file (sql::Connection::ReadWithoutWaiting); false when it did not read.
bool ReadAheadBookings(TADOConnection& connection, const TResourceList& resources, int index, TDateTime firstDate,
                       TDateTime lastDate);

}  // namespace data
