// The purge over a real file: which bookings and History rows go, the log, the History row of the run, the
// questions, and every booking there or gone after a kill or a failing disk at any point.
#include "AdminFixture.h"

#include "admin/DeleteAndPurgeForm.h"
#include "admin/Purge.h"
#include "controls/edit/DateTimePicker.h"
#include "platform/rtl/DateTimeFormat.h"
#include "support/CrashChild.h"
#include "support/FaultLoop.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace admin_test;

namespace {

// 15 March 2023, the purge day of these tests.
constexpr int kDay = 45000;

// Opens its own plain connection on any file, separate from the fixture's data module. This lets
// it read files the module never opened, such as the killed copies and the large file.
QStringList RowsOf(const QString& file, const QString& jetSql) {
    return data_test::RowTexts(sql::Connection(data_test::Plain(file, {})), jetSql);
}

// Returns the log as Latin-1 text, or an empty string if it cannot be opened, so a missing log
// fails the text checks instead of stopping the test.
QString ReadLog(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Fixture with one room, two bookings and five History rows. They are placed around the purge day
// so that each rule of the purge keeps or removes a known row.
class DeleteAndPurge : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("purge.tvd"));

    void SetUp() override {
        // The rows are inserted through a plain connection that closes when SetUp returns, before
        // any test connects the data module.
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        sql::Connection file(data_test::Plain(path, {}));
        file.Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room 1', 0)"));
        // Ends 23:00 on the day: goes. Starts the day before and ends the day after: stays.
        AddBooking(file, 1001, kDay + 0.25, kDay + 23.0 / 24, QStringLiteral("NULL"));
        // Worked example: 1002 runs from kDay-1 to kDay+1.5, ending at noon the day after, so it
        // ends past the purge day and stays. It carries group 77, which the "kept booking" row
        // below also carries.
        AddBooking(file, 1002, kDay - 1, kDay + 1.5, QStringLiteral("77"));
        // Of the deleted booking on the day: goes; the day after: stays.
        AddHistory(file, QStringLiteral("1001"), QStringLiteral("NULL"), kDay + 0.5, QStringLiteral("on the day"));
        // Its stamp, kDay+1.2, is after the purge day, so it stays even though its booking is
        // purged.
        AddHistory(file, QStringLiteral("1001"), QStringLiteral("NULL"), kDay + 1.2, QStringLiteral("day after"));
        // Of a booking that stays, old: stays.
        AddHistory(file, QStringLiteral("1002"), QStringLiteral("77"), kDay - 10, QStringLiteral("kept booking"));
        // Neither id: an orphan. A group no booking carries: an orphan.
        AddHistory(file, QStringLiteral("NULL"), QStringLiteral("NULL"), kDay - 1, QStringLiteral("no ids"));
        // Booking 1002 exists but no booking carries group 999. The row still counts as an orphan
        // and is purged, which brings the History total to 3.
        AddHistory(file, QStringLiteral("1002"), QStringLiteral("999"), kDay, QStringLiteral("lost group"));
    }
    // Times are written with 8 fixed decimals, so day fractions go in as plain numbers: kDay+0.25
    // is 45000.25000000, which is 6:00 on the purge day.
    static void AddBooking(sql::Connection& file, int id, double start, double end, const QString& group) {
        file.Execute(QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, "
                                    "Phone, Description, Reminder, GroupBookingId) values (%1, 1, %2, %3, 'Ann', "
                                    "'555', 'Talk', 'r', %4)")
                         .arg(id)
                         .arg(start, 0, 'f', 8)
                         .arg(end, 0, 'f', 8)
                         .arg(group));
    }
    // The ids are inserted as raw SQL text, so passing "NULL" stores a null; only the description
    // is quoted.
    static void AddHistory(sql::Connection& file, const QString& bookingId, const QString& groupId, double stamp,
                           const QString& text) {
        file.Execute(QStringLiteral("insert into History (HistoryCode, BookingId, GroupBookingId, HistoryTimeStamp, "
                                    "Description) values (1, %1, %2, %3, '%4')")
                         .arg(bookingId, groupId)
                         .arg(stamp, 0, 'f', 8)
                         .arg(text));
    }
    QStringList Rows(const QString& jetSql) { return AdminTest::Rows(path, jetSql); }

    // The window shown, both dates on the day, the boxes as given, "Purge" pressed.
    static void Purge(TDeleteAndPurgeForm& form, bool bookings = true, bool history = true) {
        // Both dates are set to the same day, so the question, the run's History row and the log
        // all name it twice.
        form.PurgeBookingsDatePicker->SetDate(kDay);
        form.PurgeHistoryDatePicker->SetDate(kDay);
        form.PurgeBookingsCheckBox->SetChecked(bookings);
        form.PurgeHistoryCheckBox->SetChecked(history);
        form.PurgeButton->Click();
    }
    void RunPurge(bool bookings = true, bool history = true) {
        // The data module is connected first, because the form does its work through it.
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        TDeleteAndPurgeForm form(data);
        form.Show();
        Purge(form, bookings, history);
    }
};

TEST_F(DeleteAndPurge, OldBookingsAndOrphanHistoryGoWithALogAndOneHistoryRow) {
    // No answers are queued, so the confirmation goes ahead.
    RunPurge();
    EXPECT_EQ(Rows(QStringLiteral("select BookingId from Bookings")), QStringList{"1002"});
    EXPECT_EQ(Rows(QStringLiteral("select Description from History where HistoryCode = 1 order by HistoryId")),
              (QStringList{"day after", "kept booking"}));
    // Worked counts: 2 bookings were read and 1001 was purged; of the 5 History rows, "on the
    // day", "no ids" and "lost group" were purged. The run's own row has no booking or group id.
    EXPECT_EQ(Rows(QStringLiteral("select Description, BookingId, GroupBookingId from History where HistoryCode = 10")),
              QStringList{"Purged bookings up to Mar 15 2023 and orphaned history up to Mar 15 2023. Booking "
                          "Records(2) Purged(1). History Records(5) Purged(3).|<null>|<null>"});
    EXPECT_EQ(Shown(),
              (std::vector<QString>{
                  "You are about to delete all bookings up to \rMar 15 2023\rand all orphan history records up to "
                  "\rMar 15 2023\r\rBefore proceeding ensure you have a current backup.\r\rContinue?",
                  "Purging complete. To reduce the file size compact the database."}));
    // The default log is created beside the test database as purge_log.txt.
    const QString log = ReadLog(data_test::DbPath(QStringLiteral("purge_log.txt")));
    EXPECT_TRUE(log.startsWith(QStringLiteral("Purging database at "))) << log.toStdString();
    // With the 12-hour default, the booking fractions 0.25 and 23/24 are logged as 6:00 am and
    // 11:00 pm.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "\r\nPurging bookings up to Mar 15 2023.\r\n\r\nDeleted Id: 1001   Start: Mar 15 23  6:00 am   End: Mar 15 23  "
        "11:00 pm   Client: Ann   Phone: 555   Description: Talk   Reminder: r\r\n\r\nBooking Records Processed = 2\r\n"
        "Booking Records Purged = 1\r\n")))
        << log.toStdString();
    // HistoryId 4 is the "no ids" row, which is why its BookingId is blank.
    EXPECT_TRUE(log.contains(QStringLiteral("Deleted History BookingId:    HistoryId: 4   TimeStamp: ")))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("History Records Processed = 5\r\nHistory Records Purged = 3\r\n")));
}

TEST_F(DeleteAndPurge, TheLogsTimesFollowTheTwentyFourHourSetting) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // Set before the form is built, and the times in the log follow it.
    data.DisplayAs24Hour = true;
    TDeleteAndPurgeForm form(data);
    form.Show();
    Purge(form, true, false);
    const QString log = ReadLog(data_test::DbPath(QStringLiteral("purge_log.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("Deleted Id: 1001   Start: Mar 15 23  06:00   End: Mar 15 23  23:00   ")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(" am"))) << log.toStdString();
}

TEST_F(DeleteAndPurge, HistoryOnlyLeavesTheBookingsAndRecordsEmptyBookingCounts) {
    // Booking 1001 stays, so its "on the day" row is no longer an orphan. Only "no ids" and "lost
    // group" go, and the booking counts are left empty.
    RunPurge(false, true);
    EXPECT_EQ(Rows(QStringLiteral("select BookingId from Bookings order by BookingId")), (QStringList{"1001", "1002"}));
    EXPECT_EQ(Rows(QStringLiteral("select Description from History where HistoryCode = 10")),
              QStringList{"Purged orphan history up to Mar 15 2023. Booking Records() Purged(). History "
                          "Records(5) Purged(2)."});
}

TEST_F(DeleteAndPurge, NothingChosenOrDeclinedDeletesNothing) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    TDeleteAndPurgeForm form(data);
    form.Show();
    Purge(form, false, false);
    EXPECT_EQ(Shown(), std::vector<QString>{"You have not selected anything to Purge."});
    // Cleared so that the next check counts only the question that is declined.
    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrCancel);
    Purge(form);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings")), QStringList{"2"});
    // The declined run created no log file.
    EXPECT_FALSE(QFile::exists(form.PurgeLogfileEdit->Text()));
}

// In a folder a group shares, the log is the group's, so that a colleague's next purge can overwrite it; a log
// that cannot be made is named with the cause, and nothing is purged.
TEST_F(DeleteAndPurge, TheLogInAGroupsFolderIsTheGroupsAndOneThatCannotBeMadeIsNamedWithItsCause) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    TDeleteAndPurgeForm form(data);
    form.Show();
    // The folder does not exist, so the log cannot be created.
    const QString missing = data_test::DbPath(QStringLiteral("no such folder/purge.txt"));
    // The form's default log path, saved so it can be put back for the second run.
    const QString log = form.PurgeLogfileEdit->Text();
    form.PurgeLogfileEdit->SetText(missing);
    // The confirmation is answered OK, so it is the log failure that stops the purge.
    testing_env::Messages().QueueAnswer(mrOk);
    Purge(form, true, false);
    ASSERT_EQ(Shown().size(), 2u);
    const QString named = QStringLiteral("Could not create log file \"%1\"\r\r").arg(missing);
    EXPECT_TRUE(Shown().back().startsWith(named)) << Shown().back().toStdString();
    // The reason for the failure must follow the file name.
    EXPECT_GT(Shown().back().size(), named.size()) << "no cause";
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings")), QStringList{"2"});

    // Marks the default log's folder as group-shared for the rest of the test.
    const ScopedGroupFolder shared(QFileInfo(log).absolutePath());
    form.PurgeLogfileEdit->SetText(log);
    testing_env::Messages().QueueAnswer(mrOk);
    Purge(form, true, false);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings")), QStringList{"1"});
    EXPECT_TRUE(ScopedGroupFolder::Shared(log));
}

TEST_F(DeleteAndPurge, TheCommandRecommendsABackupAndRefreshesTheBookings) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // Declining the backup recommendation ends the command before the purge form opens.
    runner->Answer(QStringLiteral("BackupRecommendationForm"), mrCancel);
    admin::DeleteAndPurge(data, MainWindow());
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"BackupRecommendationForm"});
    // No main-window hook ran.
    EXPECT_TRUE(calls.empty());
    runner->Answer(QStringLiteral("BackupRecommendationForm"), mrOk);
    runner->Answer(QStringLiteral("DeleteAndPurgeForm"), mrCancel);
    admin::DeleteAndPurge(data, MainWindow());
    // Accepting saves the backup dialog flags, and the bookings are refreshed even though the
    // purge form was cancelled.
    EXPECT_EQ(calls, (std::vector<QString>{"SaveBackupDialogFlags", "RefreshBookings"}));
}

// The child of the crash tests: purges the file it is given up to the day, many pages of bookings.
TEST(DeleteAndPurgeCrashChild, DISABLED_PurgesTheFile) {
    // Sets up its own scripted runner and windows, because it runs alone in a child process
    // without the fixture.
    ui::ScopedScriptedRunner runner;
    data_test::ScriptedDataWindows windows;
    TData data;
    // The parent test supplies the file copy and the kill point through the environment.
    ASSERT_TRUE(data.ConnectDatabase(qEnvironmentVariable("TAVORIN_CHILD_FILE"), {}));
    TDeleteAndPurgeForm form(data);
    form.Show();
    form.PurgeBookingsDatePicker->SetDate(kDay);
    form.PurgeHistoryDatePicker->SetDate(kDay);
    form.PurgeButton->Click();
}

// Bookings 1..n: odd ones ended on the day (purged), even ones end later; each with one History row.
void FillManyBookings(const QString& file, int count) {
    sql::Connection connection(data_test::Plain(file, {}));
    connection.Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room 1', 0)"));
    // All inserts go in one transaction, committed after the loop.
    connection.BeginTransaction();
    for (int id = 1; id <= count; ++id) {
        // Worked example: id 7 is odd and ends at kDay+0.5, noon on the day, so it is purged; id 8
        // ends at kDay+3 and stays.
        const double end = id % 2 ? kDay + 0.5 : kDay + 3;
        // %1 appears twice and .arg(id) fills both, so id 7 gets Client 'c7'. The end is written
        // with 2 decimals, for example 45000.50.
        connection.Execute(QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                          "Client) values (%1, 1, %2, %3, 'c%1')")
                               .arg(id)
                               .arg(kDay - 1)
                               .arg(end, 0, 'f', 2));
        // Each History row points at its booking and is stamped two days before the purge day, so
        // it becomes an orphan once its booking is purged.
        connection.Execute(
            QStringLiteral("insert into History (HistoryCode, BookingId, HistoryTimeStamp) values (1, %1, %2)")
                .arg(id)
                .arg(kDay - 2));
    }
    connection.CommitTransaction();
}

// The booking ids of the log's "Deleted Id" lines, in order.
QStringList DeletedIds(const QString& log) {
    QStringList ids;
    for (const QString& line : log.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("Deleted Id: "))) ids << line.section(u' ', 2, 2);
    return ids;
}

// Every booking that remains is whole; those that must stay are all there.
void ExpectEachBookingThereOrGone(const QString& file, const QStringList& before, const std::string& where) {
    // Client and end are compared along with the id, so a row changed only in part would not match
    // any original.
    const QStringList rows = RowsOf(file, QStringLiteral("select BookingId, Client, BookingEnd from Bookings"));
    // Sets: looking each of thousands of rows up in a list made this check cost more than the purge.
    const QSet<QString> beforeSet(before.begin(), before.end());
    const QSet<QString> rowSet(rows.begin(), rows.end());
    // Every remaining row must be one of the original rows exactly.
    for (const QString& row : rows) EXPECT_TRUE(beforeSet.contains(row)) << where << ' ' << row.toStdString();
    for (const QString& row : before) {
        // Even ids end after the purge day, so each of them must still be present.
        if (row.split(u'|')[0].toInt() % 2 == 0) {
            EXPECT_TRUE(rowSet.contains(row)) << where << ' ' << row.toStdString();
        }
    }
}

TEST_F(DeleteAndPurge, AKilledPurgeLeavesEachBookingThereOrGoneAndARunAgainFinishes) {
    // Three batches of bookings, half of them odd, give a batch and a half of deletions.
    constexpr int kBookings = 3 * admin::kPurgeBatchRows;
    const QString original = data_test::DbPath(QStringLiteral("many.tvd"));
    ASSERT_TRUE(TData().CreateDatabase(original, false));
    FillManyBookings(original, kBookings);
    const QStringList before = RowsOf(original, QStringLiteral("select BookingId, Client, BookingEnd from Bookings"));
    struct Kill {
        const char* point;
        int pass;
    };
    // The kill points are the first row, three rows into the second batch, right after the first
    // and second batch commits, and a few rows before the last purgeable one.
    for (const Kill kill : {Kill{"purge-row", 1}, Kill{"purge-row", admin::kPurgeBatchRows + 3}, Kill{"purge-batch", 1},
                            Kill{"purge-batch", 2}, Kill{"purge-row", kBookings / 2 - 5}}) {
        const std::string where = std::string(kill.point) + ':' + std::to_string(kill.pass);
        const QString file = data_test::DbPath(QStringLiteral("killed-%1-%2.tvd").arg(kill.point).arg(kill.pass));
        // Each kill works on its own fresh copy of the filled file.
        ASSERT_TRUE(QFile::copy(original, file));
        QProcessEnvironment environment;
        environment.insert("TAVORIN_CHILD_FILE", file);
        environment.insert("TAVORIN_KILL_AT", QStringLiteral("%1:%2").arg(kill.point).arg(kill.pass));
        const testing_env::ChildResult result =
            testing_env::RunChildTest("DeleteAndPurgeCrashChild.DISABLED_PurgesTheFile", environment);
        // The child must have been stopped at the kill point, not run to the end.
        ASSERT_TRUE(result.killed) << where;
        ExpectEachBookingThereOrGone(file, before, where);
        // Deletions commit a whole batch at a time; the last batch of the pass is smaller.
        const QStringList remaining = RowsOf(file, QStringLiteral("select BookingId from Bookings"));
        const int gone = before.size() - remaining.size();
        // Worked example: with batch size B there are 3B bookings and 1.5B odd ones, so the
        // deletions committed can only be a whole number of batches or all 1.5B.
        EXPECT_TRUE(gone % admin::kPurgeBatchRows == 0 || gone == kBookings / 2) << where << " gone " << gone;
        // The log the killed program left names every committed deletion, after its header.
        const QString log = ReadLog(data_test::DbPath(QStringLiteral("purge_log.txt")));
        EXPECT_TRUE(log.startsWith(QStringLiteral("Purging database at "))) << where;
        const QStringList logged = DeletedIds(log);
        // The log lists exactly the deletions that were committed, and none of the ids it lists
        // are still in the file.
        EXPECT_EQ(logged.size(), gone) << where;
        const QSet<QString> remainingSet(remaining.begin(), remaining.end());
        for (const QString& id : logged) EXPECT_FALSE(remainingSet.contains(id)) << where << ' ' << id.toStdString();

        // A new data module on the killed file, so the purge runs again from the state the kill
        // left.
        TData again;
        ASSERT_TRUE(again.ConnectDatabase(file, {}));
        TDeleteAndPurgeForm form(again);
        form.Show();
        Purge(form);
        again.DisconnectDatabase();
        const QStringList left = RowsOf(file, QStringLiteral("select BookingId from Bookings"));
        EXPECT_EQ(left.size(), kBookings / 2) << where;
        for (const QString& id : left) EXPECT_EQ(id.toInt() % 2, 0) << where;
        // There is exactly one run row, from the finishing run, because the killed run left none.
        EXPECT_EQ(RowsOf(file, QStringLiteral("select count(*) from History where HistoryCode = 10")), QStringList{"1"})
            << where;
    }
}

// Each deleted row is a piece of its own, cut on its own: a batch of thousands is not one piece cut to 1,024.
TEST_F(DeleteAndPurge, EveryDeletedRowHasItsOwnLineCutTo1024Characters) {
    constexpr int kBookings = 20000;
    const QString file = data_test::DbPath(QStringLiteral("large.tvd"));
    ASSERT_TRUE(TData().CreateDatabase(file, false));
    {
        sql::Connection connection(data_test::Plain(file, {}));
        connection.Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room 1', 0)"));
        // A recursive query that numbers rows 1 to 20000, used below to fill both tables in one
        // statement each.
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                .arg(kBookings);
        // This runs on the native connection. Booking 1's description is the 2000 hex characters
        // of hex(zeroblob(1000)), and every other description is null. All bookings end at
        // kDay+0.5, so all are purged.
        connection.Native().Exec(
            numbers + QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                     "Client, Description) SELECT i, 1, %1, %2, 'c' || i, CASE WHEN i = 1 "
                                     "THEN substr(hex(zeroblob(1000)), 1, 2000) END FROM n")
                          .arg(kDay - 1)
                          .arg(kDay + 0.5));
        connection.Native().Exec(
            numbers + QStringLiteral("INSERT INTO History (HistoryCode, BookingId, HistoryTimeStamp) SELECT 1, "
                                     "i, %1 FROM n")
                          .arg(kDay - 2));
    }
    ASSERT_TRUE(data.ConnectDatabase(file, {}));
    {
        // The form lives only inside this block, so it has been destroyed before the log is read.
        TDeleteAndPurgeForm form(data);
        form.Show();
        Purge(form);
    }
    const QString log = ReadLog(data_test::DbPath(QStringLiteral("purge_log.txt")));
    const QStringList lines = log.split(QStringLiteral("\r\n"));
    EXPECT_EQ(DeletedIds(log).size(), kBookings);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Deleted History BookingId: \\d+ "))).size(), kBookings);
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("Deleted Id: 1 "));
    });
    ASSERT_NE(first, lines.end());
    // Worked example: the cut to 1,024 characters keeps the \r\n, so the line is 1,022 characters
    // after splitting on \r\n.
    EXPECT_EQ(first->size(), 1022) << "cut with its line end kept";
    // The next row starts on the following line, so the cut did not swallow it.
    EXPECT_TRUE(first[1].startsWith(QStringLiteral("Deleted Id: 2 "))) << first[1].toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("History Records Purged = %1\r\n").arg(kBookings)));
    EXPECT_EQ(RowsOf(file, QStringLiteral("select count(*) from Bookings")), QStringList{QStringLiteral("0")});
}

TEST_F(DeleteAndPurge, AFailingDiskEndsThePassWithItsBatchRolledBack) {
    const QString work = data_test::DbPath(QStringLiteral("work.tvd"));
    const QStringList before = Rows(QStringLiteral("select BookingId, Client, BookingEnd from Bookings"));
    // Before each fault, the module is disconnected so the work file can be replaced, a fresh copy
    // is made and connected, and old messages are cleared.
    const auto prepare = [&] {
        data.DisconnectDatabase();
        QFile::remove(work);
        ASSERT_TRUE(QFile::copy(path, work));
        ASSERT_TRUE(data.ConnectDatabase(work, {}));
        testing_env::Messages().Clear();
    };
    bool errorLogged = false;
    testing_env::LoopOverFaults(
        prepare,
        [&] {
            TDeleteAndPurgeForm form(data);
            form.Show();
            Purge(form);
        },
        [&](int n) {
            const QStringList rows = RowsOf(work, QStringLiteral("select BookingId, Client, BookingEnd from "
                                                                 "Bookings"));
            // before[1] is booking 1002's row, so after each fault either nothing was deleted or
            // exactly 1001 was, never a partial result.
            EXPECT_TRUE(rows == before || rows == QStringList{before[1]}) << "fault " << n;
            errorLogged = errorLogged || ReadLog(data_test::DbPath(QStringLiteral("purge_log.txt")))
                                             .contains(QStringLiteral("*** Error occurred ***"));
        });
    // At least one fault struck while the log was open and was recorded there.
    EXPECT_TRUE(errorLogged);
}

TEST_F(DeleteAndPurge, TheDateTypedIsTheDatePurgedUpTo) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // The same typed text is tried under three locales.
    for (const char* name : {"en_US", "en_GB", "de_DE"}) {
        SCOPED_TRACE(name);
        const testing_env::ScopedLocale locale(name);
        TDeleteAndPurgeForm form(data);
        form.Show();
        form.PurgeBookingsDatePicker->SetFocus();
        QApplication::processEvents();
        QTest::keyClicks(form.PurgeBookingsDatePicker, QStringLiteral("14 Dec 2022"));
        // Moving the focus away commits the typed text to the picker.
        form.PurgeHistoryDatePicker->SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(form.PurgeBookingsDatePicker->Date(), EncodeDate(2022, 12, 14));
        // The picker then shows the date in the locale's own format.
        EXPECT_EQ(form.PurgeBookingsDatePicker->text(), DateToStr(EncodeDate(2022, 12, 14)));
        // Declined: the question names the date typed.
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(mrCancel);
        // Bookings only, so the question names just the booking date.
        form.PurgeHistoryCheckBox->SetChecked(false);
        form.PurgeButton->Click();
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(Shown()[0].contains(FormatDateTime(QStringLiteral("mmm dd yyyy"), EncodeDate(2022, 12, 14))));
    }
    // Every run was declined, so both bookings remain.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Bookings")), QStringList{"2"});
}

// With TAVORIN_UI_SHOTS, the picture of docs/.
TEST_F(DeleteAndPurge, TheWindowShowsItsTextsWholeAtEachFont) {
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // The form is connected once and shown again at each test font.
    testing_env::AtEachTestFont([this] {
        TDeleteAndPurgeForm form(data);
        form.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(form);
    });
}

}  // namespace
