// A file opened read-only, or whose Bookings table was rebuilt, shows what a writable one shows: the open, the
// booking views and the overlap check give the same answers, and the views' statements stay bounded by the
// booking-length index.
#include "data/support/DataFixture.h"
#include "data/support/ScriptedDataWindows.h"
#include "support/OrdinaryUser.h"

#include "data/bookings/BookingConflicts.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace data_test;

namespace {

// Every booking time and load window below is an offset from this day: whole numbers add days, and
// an hour over 24.0 adds that time of day.
const TDateTime kMonday = EncodeDate(2031, 3, 3);

// Both views get this list. Ids 1 and 2 are the resource ids used in kBookings, and the view
// indexes follow this order, so index 1 means id 2.
TResourceList BothRooms() {
    TResourceList list;
    list.Add(QStringLiteral("Room"), 1, QString());
    list.Add(QStringLiteral("Studio"), 2, QString());
    return list;
}

// One booking as a resource id plus start and end in TDateTime day units. SavedFile splits these
// into date and time fields. NeverOpenedFile writes them as raw numbers.
struct SavedBooking {
    int resource;
    TDateTime start;
    TDateTime end;
};

// Short ones, one over several days, one running from the week before.
const SavedBooking kBookings[] = {
    {1, kMonday + 9 / 24.0, kMonday + 10 / 24.0},          {1, kMonday + 1 + 11 / 24.0, kMonday + 3 + 12 / 24.0},
    {2, kMonday - 4 + 9 / 24.0, kMonday + 2 + 15 / 24.0},  {2, kMonday + 4 + 8 / 24.0, kMonday + 4 + 8.5 / 24.0},
    {1, kMonday + 6 + 16 / 24.0, kMonday + 6 + 17 / 24.0},
};

// A new file with two resources, in a folder of its own, which a read-only share makes unwritable.
QString NewSharedFile(const QString& name) {
    // mkpath also succeeds when the folder already exists, so each test that calls this reuses the
    // same folder.
    QDir().mkpath(DbPath(QStringLiteral("share")));
    const QString path = QDir(DbPath(QStringLiteral("share"))).filePath(name);
    // The returned connection serves the extra resource row and the index check below.
    const auto connection = CreateDatabase(path);
    // The second resource row. kBookings expects resource ids 1 and 2 to exist.
    connection->Execute("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Studio', 0)");
    // Made with the file, before any open of the data module.
    EXPECT_TRUE(connection->Native()
                    .QueryValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'tavorin_BookingLength'"))
                    .isValid());
    return path;
}

// The bookings saved through the bulk path of the data module.
QString SavedFile() {
    const QString path = NewSharedFile(QStringLiteral("shared.tvd"));
    TData data;
    EXPECT_TRUE(data.ConnectDatabase(path, {}));
    const auto batch = data.BeginBookingBatch();
    // One record is reused for all five bookings. Owner is set once; the loop overwrites only the
    // resource, the times and the client.
    const auto record = data.NewBookingRecord(data.BookingsTable);
    record->Owner = data.CurrentUserId();
    for (const SavedBooking& booking : kBookings) {
        record->ResourceId = booking.resource;
        // The record holds date and time separately, so each TDateTime is split into its date part
        // and time-of-day part.
        record->StartDate = DateOf(booking.start);
        record->StartTime = TimeOf(booking.start);
        record->EndDate = DateOf(booking.end);
        record->EndTime = TimeOf(booking.end);
        record->Client = QStringLiteral("client of %1").arg(booking.start);
        // A zero BookingId means the batch did not give the row an id.
        EXPECT_NE(batch->Add(*record).BookingId, 0);
    }
    // The batch is committed before the path is returned, so the opens in the tests see all five
    // rows.
    batch->Commit();
    return path;
}

// The bookings written by another program straight into the tables: the data module has never opened the file.
QString NeverOpenedFile() {
    const QString path = NewSharedFile(QStringLiteral("never-opened.tvd"));
    // A plain connection writes straight into Bookings, so TData never touches this file before
    // the tests open it.
    sql::Connection connection(Plain(path));
    // Ids run 1 to 5 in kBookings order. Booking 1 is kBookings[0] on resource 1, and booking 2 is
    // kBookings[1]; the last test relies on this.
    int id = 0;
    // QString::arg replaces the lowest-numbered placeholder each time. The start value fills both
    // %3 slots, so the client reads "client of" plus the start at 17 significant digits. Seventeen
    // digits are enough to round-trip any double.
    for (const SavedBooking& booking : kBookings)
        connection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                          "Client) VALUES (%1, %2, %3, %4, 'client of %3')")
                               .arg(++id)
                               .arg(booking.resource)
                               .arg(booking.start, 0, 'g', 17)
                               .arg(booking.end, 0, 'g', 17));
    return path;
}

// Everything the views and the overlap check read of the file, as text; empty when the open fails.
QString WhatTheProgramSees(const QString& path, bool expectReadOnly) {
    // Declared before data, so it outlives the module through the open and every load below.
    ScriptedDataWindows windows;
    TData data;
    // A failed open gives an empty string, which matches none of the texts the tests expect.
    if (!data.ConnectDatabase(path, {})) return {};
    // Bools go through arg as 0 or 1. A writable open starts with "read-only 0\nengine read-only
    // 0", and the tests turn both into 1 for read-only opens.
    QStringList seen{QStringLiteral("read-only %1").arg(data.ReadOnlyAccess),
                     QStringLiteral("engine read-only %1").arg(data.ADOConnection.Engine().IsReadOnly())};
    // When the access is not the expected one, the text stops after the two access lines. The
    // comparison then fails and shows which access was granted.
    if (data.ReadOnlyAccess != expectReadOnly) return seen.join(u'\n');

    // Loads the seven days from kMonday to kMonday + 6, between 8:00 and 18:00, for both rooms. A
    // failed load adds a line but the listing still runs.
    TResourceBookings week;
    week.SetConnection(&data.ADOConnection);
    if (!week.LoadDays(BothRooms(), 60, kMonday, kMonday + 6, EncodeTime(8, 0, 0, 0), EncodeTime(18, 0, 0, 0)))
        seen << QStringLiteral("week failed");
    // One line per non-empty cell: resource index, day index, slot index, first booking id, state
    // as a number, and first client. A missing cell is skipped.
    for (int r = 0; r < week.ResourceCount; ++r)
        for (int d = 0; d < week.GetResourceDays(r)->GetCount(); ++d)
            for (int k = 0; k < week.SlotTimes.Count(); ++k)
                if (const TBookingCell* cell = week.GetResourceDays(r)->GetDay(d)->GetCell(k); cell && cell->Count())
                    seen << QStringLiteral("week %1 %2 %3: %4 %5 %6")
                                .arg(r)
                                .arg(d)
                                .arg(k)
                                .arg(cell->BookingIds.GetItem(0))
                                .arg(static_cast<int>(cell->State))
                                .arg(cell->Clients.Count() ? cell->Clients[0] : QString());

    // The month window starts two days before kMonday. kBookings[2] starts four days before
    // kMonday, so this view also covers a booking that begins outside its range.
    TResourceDateBookings month;
    month.SetConnection(&data.ADOConnection);
    if (!month.LoadBookings(BothRooms(), data::DateListMode::MonthCells, kMonday - 2, kMonday + 28))
        seen << QStringLiteral("month failed");
    // One line per lane of each month cell, giving resource index, date index, lane and booking
    // id.
    for (int r = 0; r < month.ResourceCount; ++r)
        for (int d = 0; d < month.DateCaptions.Count(); ++d)
            if (const TMonthDateBookingCell* cell = month.GetResourceDates(r)->GetMonthCell(d))
                for (int lane = 0; lane < cell->GetRowCount(); ++lane)
                    if (const TMonthDateBookingCellRow* row = cell->GetRow(lane))
                        seen << QStringLiteral("month %1 %2 %3: %4").arg(r).arg(d).arg(lane).arg(row->BookingId);

    // Another booking's period seen by the check, as a save of a changed booking would ask.
    const int someBooking =
        data.ADOConnection.Engine().Native().QueryValue(QStringLiteral("SELECT min(BookingId) FROM Bookings")).toInt();
    // Resource 2 over kMonday + 1 to kMonday + 5, with the smallest id in the table as the booking
    // being saved. Both resource-2 bookings overlap that period: one ends at kMonday + 2 at 15:00,
    // and the other is on kMonday + 4 from 8:00 to 8:30. That gives the count of 2 the first test
    // asserts.
    const TBookingConflictResult conflicts =
        data::FindBookingConflicts(data.ADOConnection, 2, someBooking, kMonday + 1, kMonday + 5);
    // The ids are kept in the order the check returns them, separated by spaces.
    QStringList conflicting;
    for (const qint32 id : conflicts.Ids) conflicting << QString::number(id);
    seen << QStringLiteral("conflicts %1: %2 (%3)")
                .arg(data::StatusCode(conflicts.Status))
                .arg(conflicts.Ids.size())
                .arg(conflicting.join(u' '));

    // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the detail text. The line reads 1 only
    // when the first plan row names the booking-length index. It reads 0 when the row names
    // something else or no row comes back.
    const auto plan = data.ADOConnection.Engine().Native().Prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT BookingEnd - BookingStart FROM Bookings WHERE ResourceId = 2 "
                       "ORDER BY BookingEnd - BookingStart DESC LIMIT 1"));
    seen << QStringLiteral("longest booking through the index %1")
                .arg(plan->Step() && plan->Value(3).toString().contains(QLatin1String("tavorin_BookingLength")));
    return seen.join(u'\n');
}

}  // namespace

// The writable open is the baseline. It must already use the index and find the two conflicts, or
// comparing read-only text against it would prove little.
TEST(ReadOnlyFile, ShowsWhatAWritableOneShowsAfterARebuildOfBookingsToo) {
    const QString path = SavedFile();
    const QString writable = WhatTheProgramSees(path, false);
    ASSERT_TRUE(writable.contains(QLatin1String("longest booking through the index 1"))) << writable.toStdString();
    ASSERT_TRUE(writable.contains(QLatin1String("conflicts 3: 2"))) << writable.toStdString();
    // Only the two access lines may differ between the writable and read-only opens.
    const QString expected = QString(writable).replace(QLatin1String("read-only 0\nengine read-only 0"),
                                                       QLatin1String("read-only 1\nengine read-only 1"));

    // The read-only open runs as an ordinary user. The file must be made writable again before the
    // ALTER below can run.
    testing_env::MakeReadOnly(path);
    EXPECT_EQ(testing_env::AsAnOrdinaryUser([&] { return WhatTheProgramSees(path, true); }).toStdString(),
              expected.toStdString());
    testing_env::MakeWritable(path);

    // A design change rebuilds the table; a file only ever opened read-only afterwards keeps the index.
    sql::Connection(Plain(path)).Execute("ALTER TABLE Bookings ALTER COLUMN Client TEXT(40)");
    // After the rebuild, the read-only text must still equal the same expected text, including the
    // index line at 1.
    testing_env::MakeReadOnly(path);
    EXPECT_EQ(testing_env::AsAnOrdinaryUser([&] { return WhatTheProgramSees(path, true); }).toStdString(),
              expected.toStdString());
    testing_env::MakeWritable(path);
}

TEST(ReadOnlyFile, NeverOpenedBeforeShowsItsBookingsAndWritesNothing) {
    const QString path = NeverOpenedFile();
    // What a writable open of the same file shows, on a copy.
    const QString copy = QFileInfo(path).dir().filePath(QStringLiteral("writable-copy.tvd"));
    // The copy is made before any open, so it holds the same bytes. The writable baseline comes
    // from the copy and never touches path.
    ASSERT_TRUE(QFile::copy(path, copy));
    const QString writable = WhatTheProgramSees(copy, false);
    // Resource index 1 (id 2) has a cell on day 4, from kBookings[3] at kMonday + 4 8:00. This
    // proves the directly inserted rows are read.
    ASSERT_TRUE(writable.contains(QLatin1String("week 1 4 "))) << writable.toStdString();
    // Captured before the read-only open. The equality at the end shows that open wrote nothing to
    // the file.
    const QByteArray before = FileBytes(path);

    testing_env::MakeReadOnly(path);
    const QString seen = testing_env::AsAnOrdinaryUser([&] { return WhatTheProgramSees(path, true); });
    // The file is made writable again before the checks, so later tests can still write to the
    // folder.
    testing_env::MakeWritable(path);
    EXPECT_EQ(seen.toStdString(), QString(writable)
                                      .replace(QLatin1String("read-only 0\nengine read-only 0"),
                                               QLatin1String("read-only 1\nengine read-only 1"))
                                      .toStdString());
    EXPECT_EQ(FileBytes(path), before);
}

TEST(ReadOnlyFile, WithoutTheLengthIndexGivesTheSameRows) {
    const QString path = SavedFile();
    // The baseline is taken while the index still exists, so it reads "through the index 1".
    const QString writable = WhatTheProgramSees(path, false);
    // A file from before the index, which a read-only open cannot add.
    sql::Connection(Plain(path)).Native().Exec(QStringLiteral("DROP INDEX tavorin_BookingLength"));
    testing_env::MakeReadOnly(path);
    const QString seen = testing_env::AsAnOrdinaryUser([&] { return WhatTheProgramSees(path, true); });
    testing_env::MakeWritable(path);
    // The rows must match exactly; only the plan line changes, from 1 to 0.
    EXPECT_EQ(
        seen.toStdString(),
        QString(writable)
            .replace(QLatin1String("read-only 0\nengine read-only 0"), QLatin1String("read-only 1\nengine read-only 1"))
            .replace(QLatin1String("through the index 1"), QLatin1String("through the index 0"))
            .toStdString());
}

TEST(ReadOnlyFile, ReadsABookingByIdAndWhetherItIsStagedAsAWritableOneDoes) {
    const QString path = NeverOpenedFile();
    // Marks booking 2 (kBookings[1]) as staged, so the staged column differs between the two ids
    // that exist.
    sql::Connection(Plain(path)).Execute("UPDATE Bookings SET Trans = True WHERE BookingId = 2");
    const auto readings = [&](bool expectReadOnly) {
        ScriptedDataWindows windows;
        TData data;
        // A failed open returns a text that cannot equal the expected one.
        if (!data.ConnectDatabase(path, {})) return QStringLiteral("not opened");
        QStringList seen{QStringLiteral("access as expected %1").arg(data.ReadOnlyAccess == expectReadOnly)};
        // The booking tables are requeried before any booking is read by id.
        data.RequeryBookingTables();
        // Ids 1 and 2 exist. Id 99 does not, so it must read "gone", start 0 and staged 0.
        for (const int id : {1, 2, 99}) {
            const std::unique_ptr<TBookingRecord> booking = data.ReadBooking(id);
            seen << QStringLiteral("%1: %2 %3 staged %4")
                        .arg(id)
                        .arg(booking ? booking->Client : QStringLiteral("gone"))
                        .arg(booking ? booking->BookingStart() : 0, 0, 'g', 12)
                        .arg(data.BookingStaged(id));
        }
        return seen.join(u'\n');
    };
    const QString writable = readings(false);
    // The client carries the start at 17 digits, as NeverOpenedFile wrote it, while the start
    // itself is printed at 12.
    EXPECT_EQ(writable,
              QStringLiteral("access as expected 1\n1: client of %1 %2 staged 0\n2: client of %3 %4 staged 1\n"
                             "99: gone 0 staged 0")
                  .arg(kBookings[0].start, 0, 'g', 17)
                  .arg(kBookings[0].start, 0, 'g', 12)
                  .arg(kBookings[1].start, 0, 'g', 17)
                  .arg(kBookings[1].start, 0, 'g', 12));
    testing_env::MakeReadOnly(path);
    EXPECT_EQ(testing_env::AsAnOrdinaryUser([&] { return readings(true); }).toStdString(), writable.toStdString());
    testing_env::MakeWritable(path);
}
