// Reading period rows: columns read straight from the engine, resources matched by name, overlaps noted on the way.
#include "data/bookings/BookingRowReader.h"

#include "data/layout/OverlapWatch.h"
#include "platform/rtl/WrittenDates.h"
#include "platform/sql/Statement.h"

namespace data {

namespace {

// The columns of the period statement, in its select list's order.
enum Column { kBookingId, kTrans, kResourceId, kClient, kDescription, kStart, kEnd, kReminder, kResourceName };

// A date the program wrote as text (by the user's patterns) reads back as a field would read it.
TDateTime DateTimeAt(const sql::Statement& rows, int column) {
    return rows.IsText(column) ? rtl::ReadWrittenDateTime(rows.Text(column)) : rows.Double(column);
}

bool BooleanAt(const sql::Statement& rows, int column) {
    if (rows.IsText(column))
        return rows.Text(column).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return rows.Double(column) != 0;
}

}  // namespace

bool ReadBookingRows(sql::Statement& rows, const TResourceList& resources,
                     const std::function<void(int, const BookingRow&)>& place) {
    OverlapWatch watch;
    bool overlaps = false;
    QByteArray lastName;
    int lastIndex = -1;
    BookingRow row;
    while (rows.Step()) {
        row.BookingId = static_cast<int>(rows.Int64(kBookingId));
        row.ResourceId = static_cast<int>(rows.Int64(kResourceId));
        row.Trans = BooleanAt(rows, kTrans);
        row.Client = rows.Text(kClient);
        row.Description = rows.Text(kDescription);
        row.BookingStart = DateTimeAt(rows, kStart);
        row.BookingEnd = DateTimeAt(rows, kEnd);
        row.Reminder = rows.Text(kReminder);
        // Rows come by resource name, so one look-up (and one name made) serves a resource's run of rows.
        const QByteArrayView name = rows.Utf8Bytes(kResourceName);
        if (lastIndex < 0 || name != lastName) {
            lastName = name.toByteArray();
            row.ResourceName = QString::fromUtf8(name);
            lastIndex = resources.IndexOfName(row.ResourceName);
        }
        if (watch.Overlaps(row)) overlaps = true;
        if (lastIndex >= 0) place(lastIndex, row);
    }
    return overlaps;
}

}  // namespace data
