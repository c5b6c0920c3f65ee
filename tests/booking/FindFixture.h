// The search windows' tests: the data module over a real database file of the program's schema, with resources,
// bookings and History rows written straight into it.
#pragma once

#include "data/support/BookingDatabaseFixture.h"

#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>

namespace find_test {

// Tuesday 3 March 2026.
inline const TDateTime kDay = EncodeDate(2026, 3, 3);

// Adds a time of day to a day number. For example, At(kDay, 9, 30) is 9:30 on 3 March 2026, and
// the minute defaults to 0.
inline TDateTime At(TDateTime day, int hour, int minute = 0) { return day + EncodeTime(hour, minute, 0, 0); }

class FindTest : public ::testing::Test {
protected:
    ui::ScopedScriptedRunner runner;
    TData data;

    // Created in the constructor, before any window a test makes reads it.
    FindTest() { CreateVersionHistory(); }

    // Creates the file and lets fill write into it before the data module opens it.
    void Open(const std::function<void(TADOConnection&)>& fill) {
        // The file name is the same each time and only the test temp directory places it.
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("find.tvd"));
        {
            // The inner block ends this connection's life before ConnectDatabase opens the file,
            // so the writes are done and the connection is gone.
            TADOConnection connection;
            booking_db::Create(connection, path);
            fill(connection);
        }
        // A fatal assertion in a helper returns only from Open, so the calling test goes on after
        // a failed connect.
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
    }

    static void AddHistory(TADOConnection& connection, int code, const QString& bookingId, const QString& groupId,
                           TDateTime stamp, const QString& description) {
        // bookingId and groupId go into the statement as raw SQL text, so callers pass a number or
        // NULL. The stamp is written as a day number with 8 decimal places.
        connection.Execute(QStringLiteral("INSERT INTO History (HistoryCode, Userid, BookingId, GroupBookingId, "
                                          "HistoryTimeStamp, Description) VALUES (%1, 'ann', %2, %3, %4, '%5')")
                               .arg(code)
                               .arg(bookingId, groupId)
                               .arg(stamp, 0, 'f', 8)
                               .arg(description));
    }

    // Description and Phone are derived from the id. Id 24, for example, gets "about 24" and "555
    // 24", which the search tests then expect.
    static void AddBooking(TADOConnection& connection, int id, int resourceId, TDateTime start, TDateTime end,
                           const QString& client, const QString& groupId = QStringLiteral("NULL")) {
        QString quoted = client;
        // Doubles each single quote so it stays inside the SQL literal; O'Neil becomes O''Neil.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The client text is appended after every arg call, so a "%1" within a name is never taken
        // as a place marker. Each of the three %1 markers receives the id.
        connection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                          "Description, Phone, GroupBookingId, Client) VALUES (%1, %2, %3, %4, "
                                          "'about %1', '555 %1', %5, '")
                               .arg(id)
                               .arg(resourceId)
                               .arg(start, 0, 'f', 8)
                               .arg(end, 0, 'f', 8)
                               .arg(groupId) +
                           quoted + QStringLiteral("')"));
    }
};

}  // namespace find_test
