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

// Every column of the row but its resource's name.
void ReadColumns(const sql::Statement& rows, BookingRow& row) {
    row.BookingId = static_cast<int>(rows.Int64(kBookingId));
    row.ResourceId = static_cast<int>(rows.Int64(kResourceId));
    row.Trans = BooleanAt(rows, kTrans);
    row.Client = rows.Text(kClient);
    row.Description = rows.Text(kDescription);
    row.BookingStart = DateTimeAt(rows, kStart);
    row.BookingEnd = DateTimeAt(rows, kEnd);
    row.Reminder = rows.Text(kReminder);
}

// Rows come by resource name, so the name is made (and looked up) once for each resource's run of rows: true when
// the row's name differs from the one before, which it then takes.
bool TakeName(const sql::Statement& rows, QByteArray& lastName, bool first, QString& name) {
    const QByteArrayView bytes = rows.Utf8Bytes(kResourceName);
    if (!first && bytes == lastName) return false;
    lastName = bytes.toByteArray();
    name = QString::fromUtf8(bytes);
    return true;
}

// The rows, in the statement's order, matched to the resources and watched for overlaps.
class RowPlacement {
public:
    RowPlacement(const TResourceList& resources, const PlaceBookingRow& place) : resources_(resources), place_(place) {}

    // newName: the row's resource differs from the row's before.
    void Place(const BookingRow& row, bool newName) {
        if (newName) index_ = resources_.IndexOfName(row.ResourceName);
        if (watch_.Overlaps(row)) overlaps_ = true;
        if (index_ >= 0) place_(index_, row);
    }
    bool Overlaps() const { return overlaps_; }

private:
    const TResourceList& resources_;
    const PlaceBookingRow& place_;
    OverlapWatch watch_;
    int index_ = -1;
    bool overlaps_ = false;
};

}  // namespace

bool ReadBookingRows(sql::Statement& rows, const TResourceList& resources, const PlaceBookingRow& place) {
    RowPlacement placement(resources, place);
    QByteArray lastName;
    BookingRow row;
    for (bool first = true; rows.Step(); first = false) {
        ReadColumns(rows, row);
        placement.Place(row, TakeName(rows, lastName, first, row.ResourceName));
    }
    return placement.Overlaps();
}

std::vector<BookingRow> ReadAllBookingRows(sql::Statement& rows) {
    std::vector<BookingRow> read;
    QByteArray lastName;
    QString name;
    for (bool first = true; rows.Step(); first = false) {
        BookingRow& row = read.emplace_back();
        ReadColumns(rows, row);
        TakeName(rows, lastName, first, name);
        // The run's rows share one name.
        row.ResourceName = name;
    }
    return read;
}

bool PlaceBookingRows(const std::vector<BookingRow>& rows, const TResourceList& resources,
                      const PlaceBookingRow& place) {
    RowPlacement placement(resources, place);
    const QString* lastName = nullptr;
    for (const BookingRow& row : rows) {
        placement.Place(row, !lastName || row.ResourceName != *lastName);
        lastName = &row.ResourceName;
    }
    return placement.Overlaps();
}

}  // namespace data
