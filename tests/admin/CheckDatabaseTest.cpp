// The database check over real files: what the log says of overlaps, invalid and staged rows and the booking id
// source, what "Check && Fix" repairs, the History row of a finished run, Stop, and a file another instance holds.
#include "AdminFixture.h"

#include "admin/CheckDatabaseForm.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "support/CrashChild.h"
#include "support/TextFit.h"
#include "util/DesktopOpen.h"

#include <QApplication>
#include <QFileInfo>

using namespace admin_test;

namespace {

// Fixture shared by the check tests. Each test starts from a new database file with four bookings
// on resource 1 and one staged History row, no log beside it, and data connected to that file.
// Tests then run TCheckDatabaseForm on data and judge it by the log text, the form's edits and the
// History rows written with code 11.
class CheckDatabase : public AdminTest {
protected:
    // Database file that SetUp builds again before every test and that every check here reads.
    QString path = data_test::DbPath(QStringLiteral("check.tvd"));
    // Log location the tests read. The first test asserts that FormShow proposes exactly this
    // path, so changing the form's default log name or folder breaks every read of Log().
    QString logPath = data_test::DbPath(QStringLiteral("error_log.txt"));

    void SetUp() override {
        // The first test shows that a run asks "Overwrite" whenever the log already exists.
        // Removing it here means each test's first run meets no such question.
        QFile::remove(logPath);
        auto connection = data_test::CreateDatabase(path);
        // Times are fractions of this day, as 9.0 / 24 for 9:00. day + 1 and day + 2 put 1003 on
        // Mar 4 and 1004 on Mar 5, which is why the first test reads Mar 5 2026 as the last
        // booking end.
        const TDateTime day = EncodeDate(2026, 3, 3);
        // 1001 ends at 11:00, after 1002 begins at 10:30; 1003 has no client; 1004 is staged.
        for (const auto& [id, start, end, client, staged] :
             std::initializer_list<std::tuple<int, double, double, const char*, bool>>{
                 {1001, day + 9.0 / 24, day + 11.0 / 24, "Ann", false},
                 {1002, day + 10.5 / 24, day + 12.0 / 24, "Bob", false},
                 {1003, day + 1 + 9.0 / 24, day + 1 + 10.0 / 24, "", false},
                 {1004, day + 2 + 9.0 / 24, day + 2 + 10.0 / 24, "Cy", true}})
            connection->Execute(
                QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                               "Client, Trans) VALUES (%1, 1, %2, %3, '%4', %5)")
                    .arg(id)
                    .arg(start, 0, 'f', 8)
                    .arg(end, 0, 'f', 8)
                    .arg(QLatin1String(client), staged ? QStringLiteral("True") : QStringLiteral("False")));
        // The one History row is staged (Trans True) and points at booking 1004, so "Check && Fix"
        // deletes it along with that booking. Its description holds a CR LF, which the deletion
        // log writes as two blanks ("a  b") so the entry stays on one line.
        connection->Execute(
            QStringLiteral("INSERT INTO History (HistoryCode, Userid, Trans, BookingId, "
                           "HistoryTimeStamp, Description) VALUES (1, 'u', True, 1004, 46000, 'a\r\nb')"));
        // Closes the creating connection before data connects, so data's connection is the only
        // one this process keeps on the file.
        connection.reset();
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
    }

    // Reads the log's bytes as Latin-1. The expected texts in these tests use CR LF line ends, so
    // a match written with a bare LF would fail.
    QString Log() { return QString::fromLatin1(data_test::FileBytes(logPath)); }
    // A completed check adds one History row with code 11 describing its counts. A cancelled,
    // refused or killed run adds none, which several tests check by this list being empty.
    QStringList CheckRows() {
        return Rows(path, QStringLiteral("SELECT Description FROM History WHERE HistoryCode = 11"));
    }
};

TEST_F(CheckDatabase, CheckOnlyReportsOverlapsAndMissingClientsAndLeavesStagedRows) {
    TCheckDatabaseForm form(data);
    // FormShow fills the log path edit that the run writes to; every test calls it before
    // CheckDatabaseRecords.
    form.FormShow();
    EXPECT_EQ(form.CheckLogFileEdit->Text(), logPath);
    // false runs the check alone; true is "Check && Fix", as the header line "Fix Database = no"
    // below confirms.
    form.CheckDatabaseRecords(false);
    const QString log = Log();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Check Database on "))) << log.toStdString();
    // The header echoes the run's settings. Show Warnings reads no because the ShowWarnings box
    // starts unchecked.
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n\r\nFix Database = no\r\nShow Warnings = no\r\n\r\n")));
    // An overlap entry names both bookings. The earlier one's line carries the resource and a Date
    // field; the later one's line only its id, times, client and description. Each line ends in CR
    // LF.
    EXPECT_TRUE(
        log.contains(QStringLiteral("\r\nError - Booking 1001 ends after 1002 begins.\r\nId: 1001   Resource: "
                                    "Room (id=1) Date:Mar 03 26   Start: Mar 03 26  9:00 am   End: Mar 03 26  "
                                    "11:00 am   Client: Ann   Description: \r\nId: 1002   Start: Mar 03 26  10:30 "
                                    "am   End: Mar 03 26  12:00 pm   Client: Bob   Description: \r\n")))
        << log.toStdString();
    // The missing-client line has two blanks after the dash and a lower-case "booking", unlike the
    // overlap line, and the match must keep that spacing.
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nError -  booking 1003 missing \"Client\" field\r\nId: 1003")))
        << log.toStdString();
    // A check without fixing writes no "Deleting" lines, and 1004 stays staged.
    EXPECT_FALSE(log.contains(QStringLiteral("Deleting")));
    // The counts include the staged rows: 4 bookings with 1004, and the single staged History row.
    EXPECT_TRUE(log.contains(QStringLiteral("Booking Records Processed = 4\r\nHistory Records Processed = 1\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nCheck Database completed on ")));
    // The transaction edits count staged rows found, 1 booking (1004) and 1 History row, although
    // nothing is deleted.
    EXPECT_EQ(form.CheckDatabaseBookingTransactionEdit->Text(), QStringLiteral("1"));
    EXPECT_EQ(form.CheckDatabaseHistoryTransactionEdit->Text(), QStringLiteral("1"));
    // With warnings not shown, the warning edit holds "-" rather than a count; the warnings test
    // reads "1" when they are shown.
    EXPECT_EQ(form.CheckDatabaseWarningEdit->Text(), QStringLiteral("-"));
    // The oldest is 1001's day, Mar 3. The latest end is Mar 5, from the staged 1004, so staged
    // bookings count in these dates too.
    EXPECT_EQ(form.OldestBookingEdit->Text(), QStringLiteral("Mar 3 2026"));
    EXPECT_EQ(form.FutureBookingEndsEdit->Text(), QStringLiteral("Mar 5 2026"));
    EXPECT_EQ(form.CheckDatabaseStatusBar->SimpleText(), QStringLiteral("Check Database Complete."));
    // The staged booking is still there after a check-only run.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM Bookings WHERE Trans = True")), QStringList{"1"});
    const QStringList checked = CheckRows();
    ASSERT_EQ(checked.size(), 1);
    // The History row begins with the processed counts, 4 bookings and 1 History row.
    EXPECT_TRUE(checked[0].startsWith(QStringLiteral("Checked Database. Booking Records (4) History Records (1)")))
        << checked[0].toStdString();
    // A second run asks before it overwrites the log; Cancel ends it.
    testing_env::Messages().QueueAnswer(mrCancel);
    // The log now exists from the first run, so this run asks first, and the queued Cancel ends it
    // before anything is written.
    form.CheckDatabaseRecords(false);
    // The question is "Overwrite " followed by the full log path.
    EXPECT_EQ(AdminTest::Shown().back(), QStringLiteral("Overwrite ") + logPath);
    // The cancelled run wrote no second History row.
    EXPECT_EQ(CheckRows().size(), 1);
    // For this scope the file viewer slot holds a recording viewer, so View records the path it
    // would open instead of starting a program.
    rtl::ScopedService viewer(util::FileViewerSlot(), std::make_shared<RecordingViewer>());
    form.CheckViewButton->Click();
    // View opened the path in the log edit, exactly once.
    EXPECT_EQ(viewer->opened, QStringList{logPath});
}

// Warnings count always and are logged only with "Show warnings"; a staged row overlapping its neighbour is no
// error line of its own but one error for the closing warning text; a booking outside the days a booking may
// take is an error with its reason.
TEST_F(CheckDatabase, TheLogsTimesFollowTheTwentyFourHourSetting) {
    // Set before the form is built, so the form picks up the 24-hour setting.
    data.DisplayAs24Hour = true;
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckDatabaseRecords(false);
    const QString log = Log();
    // In 24-hour form the hour has a leading zero, "09:00", where the 12-hour log reads "9:00 am".
    EXPECT_TRUE(log.contains(QStringLiteral("Start: Mar 03 26  09:00   End: Mar 03 26  11:00   Client: Ann")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(" am")) || log.contains(QStringLiteral(" pm"))) << log.toStdString();
}

// A booking overlaps any earlier one of its resource that has not ended when it begins: one that runs on past
// its neighbour, or one that began the day before, too. Starting as the other ends is no overlap.
TEST_F(CheckDatabase, OverlapsPastTheNeighbourAndAcrossMidnightAreErrors) {
    // data lets go of the file so that a plain connection can add rows. data connects again below,
    // and the check then sees them.
    data.DisconnectDatabase();
    {
        sql::Connection connection(data_test::Plain(path));
        // A resource of its own, so the seven bookings below meet no fixture booking.
        connection.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceId, ResourceName, MaxBookDays) VALUES (3, 'Yard', 0)"));
        const TDateTime day = EncodeDate(2026, 3, 10);
        // Traced: 2001 runs 9:00 to 17:00 and covers both 2002 (10 to 11) and 2003 (12 to 13),
        // giving two errors against the same earlier booking. 2004 runs from Mar 11 22:00 to Mar
        // 12 6:00 while 2005 begins at 5:00, an overlap across midnight. 2006 begins at 7:00 just
        // as 2005 ends, and 2007 is on the next day.
        for (const auto& [id, start, end] :
             std::initializer_list<std::tuple<int, double, double>>{{2001, day + 9.0 / 24, day + 17.0 / 24},
                                                                    {2002, day + 10.0 / 24, day + 11.0 / 24},
                                                                    {2003, day + 12.0 / 24, day + 13.0 / 24},
                                                                    {2004, day + 1 + 22.0 / 24, day + 2 + 6.0 / 24},
                                                                    {2005, day + 2 + 5.0 / 24, day + 2 + 7.0 / 24},
                                                                    {2006, day + 2 + 7.0 / 24, day + 2 + 8.0 / 24},
                                                                    {2007, day + 3 + 8.0 / 24, day + 3 + 9.0 / 24}})
            connection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, "
                                              "BookingEnd, Client) VALUES (%1, 3, %2, %3, 'Ed')")
                                   .arg(id)
                                   .arg(start, 0, 'f', 8)
                                   .arg(end, 0, 'f', 8));
    }
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckDatabaseRecords(false);
    const QString log = Log();
    // Each overlap names the earlier booking first and the one it runs into second.
    for (const char* pair : {"2001 ends after 2002", "2001 ends after 2003", "2004 ends after 2005"})
        EXPECT_TRUE(log.contains(QStringLiteral("Error - Booking ") + QLatin1String(pair) + QStringLiteral(" begins.")))
            << pair << "\n"
            << log.toStdString();
    // The Date field reads Mar 12 while the Start reads Mar 11 in the 12-hour form, 10:00 pm.
    EXPECT_TRUE(
        log.contains(QStringLiteral("\r\nId: 2004   Resource: Yard (id=3) Date:Mar 12 26   Start: Mar 11 26  "
                                    "10:00 pm   End: Mar 12 26  6:00 am   Client: Ed")))
        << log.toStdString();
    // 2006 starts exactly at 2005's end, and 2007 is on a later day, so neither is named as an
    // overlapped booking.
    EXPECT_FALSE(log.contains(QStringLiteral(" 2006 begins."))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(" 2007 begins."))) << log.toStdString();
    // The fixture's own overlap, its booking without a client, the three above and the id source, which the rows
    // written here passed.
    EXPECT_EQ(form.CheckDatabaseErrorsEdit->Text(), QStringLiteral("6"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error - NextBookingId is lower than the highest BookingId.")))
        << log.toStdString();
}

TEST_F(CheckDatabase, WarningsStagedConflictsAndDatesOutsideTheRange) {
    // Disconnected so a plain connection can change the global settings and add rows before data
    // opens the file again.
    data.DisconnectDatabase();
    {
        sql::Connection connection(data_test::Plain(path));
        // The until date is Mar 3 2026, so 1005 on Mar 6 lies after it and gives the warning
        // tested below.
        connection.Execute(
            QStringLiteral("UPDATE RanvelGlobal SET BookingRestrictMode = 3, "
                           "BookingRestrictUntilDate = #3/3/2026#"));
        // A second resource, so 1006 and the staged 1007 overlap each other and nothing from the
        // fixture.
        connection.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceId, ResourceName, MaxBookDays) "
                           "VALUES (2, 'Hall', 0)"));
        const TDateTime day = EncodeDate(2026, 3, 3);
        // 1005 is on resource 1, Mar 6 9:00 to 10:00. 1006 is in the Hall, Mar 3 9:00 to 10:00.
        // 1008 has its start and end below zero and is the row the log reports as outside Dec 30
        // 1899 to Dec 31 9999.
        for (const auto& [id, resource, start, end] : std::initializer_list<std::tuple<int, int, double, double>>{
                 {1005, 1, day + 3 + 9.0 / 24, day + 3 + 10.0 / 24},
                 {1006, 2, day + 9.0 / 24, day + 10.0 / 24},
                 {1008, 1, -3.25, -3.2}})
            connection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, "
                                              "BookingEnd, Client) VALUES (%1, %2, %3, %4, 'Ed')")
                                   .arg(id)
                                   .arg(resource)
                                   .arg(start, 0, 'f', 8)
                                   .arg(end, 0, 'f', 8));
    }
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // A row staged by an instance that is gone would be cleared at the open: this one stages its own.
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, "
                                              "BookingEnd, Client, Trans) VALUES (1007, 2, %1, %2, 'Ed', True)")
                                   .arg(EncodeDate(2026, 3, 3) + 9.5 / 24, 0, 'f', 8)
                                   .arg(EncodeDate(2026, 3, 3) + 10.5 / 24, 0, 'f', 8));
    TCheckDatabaseForm form(data);
    form.FormShow();
    // Both runs use the same form; only the ShowWarnings box changes between them.
    for (const bool showWarnings : {false, true}) {
        // Removed each time so the second run meets no Overwrite question.
        QFile::remove(logPath);
        form.ShowWarnings->SetChecked(showWarnings);
        form.CheckDatabaseRecords(false);
        const QString log = Log();
        // The overlap, the missing client, the date outside the range, the staged conflict and the id source
        // behind the ids given here.
        EXPECT_EQ(form.CheckDatabaseErrorsEdit->Text(), QStringLiteral("5")) << log.toStdString();
        // The warning count appears only when warnings are shown, while the error count is 5
        // either way.
        EXPECT_EQ(form.CheckDatabaseWarningEdit->Text(), showWarnings ? QStringLiteral("1") : QStringLiteral("-"));
        // The 1005 warning text reaches the log only when warnings are shown.
        EXPECT_EQ(log.contains(QStringLiteral("\r\nWarning -  booking 1005 after the global bookings until date "
                                              "(Mar 03 2026)\r\nId: 1005")),
                  showWarnings)
            << log.toStdString();
        // 1006 overlaps only the staged 1007, so it gets no error line of its own; the conflict
        // shows in the closing warning instead.
        EXPECT_FALSE(log.contains(QStringLiteral("Error - Booking 1006")));
        EXPECT_TRUE(
            log.contains(QStringLiteral("\r\nError -  booking 1008 is outside the dates Dec 30 1899 to Dec 31 "
                                        "9999\r\n")))
            << log.toStdString();
        // This closing text is written in both runs, whatever ShowWarnings says, and points the
        // user to the fixing run.
        EXPECT_TRUE(
            log.contains(QStringLiteral("\r\nWarning - 1 conflict(s) with transaction bookings.\r\nThese "
                                        "conflicts may be due to a booking in progress.\r\nPerform a "
                                        "\"Check to Fix\" to remove them if they are errors.\r\n\r\n")))
            << log.toStdString();
        // The "Warnings = 1" summary line is written only when warnings are shown.
        EXPECT_EQ(log.contains(QStringLiteral("Warnings = 1\r\n")), showWarnings);
    }
    const QStringList checked = CheckRows();
    // One History row for each of the two completed runs.
    ASSERT_EQ(checked.size(), 2);
    // The second run's row, with warnings shown, ends with 5 errors and 1 warning.
    EXPECT_TRUE(checked[1].endsWith(QStringLiteral(" Errors = (5) Warnings (1)"))) << checked[1].toStdString();
}

TEST_F(CheckDatabase, CheckAndFixDeletesStagedRowsAndReopensForSharingAtClose) {
    TCheckDatabaseForm form(data);
    form.FormShow();
    // true: the fixing run, which deletes staged rows and logs each deletion.
    form.CheckDatabaseRecords(true);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Fix Database = yes")));
    // Deletion lines use a four-digit year and a leading zero in the hour ("Mar 05 2026  09:00
    // am"), unlike the error lines' "Mar 03 26  9:00 am".
    EXPECT_TRUE(
        log.contains(QStringLiteral("Deleting booking transaction id: 1004   Resource: Room (id=1)   Start: Mar "
                                    "05 2026  09:00 am   End: Mar 05 2026  10:00 am   Client: Cy   Description: "
                                    "\r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Deleting history transaction id: ")));
    // The History row's own id is not fixed by the fixture, so its line is matched in pieces: the
    // lead, the booking it points at, and the description.
    EXPECT_TRUE(log.contains(QStringLiteral("   Booking id: 1004   DateTime: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("   Description: a  b\r\n")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Booking Transaction Records Deleted = 1\r\nHistory Transaction Records Deleted = 1\r\n")));
    // Closing the form hands the file back, and data must be connected again afterwards.
    form.FormClose();
    ASSERT_TRUE(data.ADOConnection.Connected());
    // 1004 is gone, while 1001 to 1003 remain; the booking without a client is reported but kept.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM Bookings")), QStringList{"3"});
    const QStringList checked = CheckRows();
    ASSERT_EQ(checked.size(), 1);
    // The fixing run's History row ends with both deletion counts.
    EXPECT_TRUE(
        checked[0].endsWith(QStringLiteral(" Booking Transactions Deleted (1) History Transactions Deleted (1)")))
        << checked[0].toStdString();
    EXPECT_EQ(data.ADOConnection.Mode(), 16);
    // Administrator mode outlasts the close and reopen.
    EXPECT_TRUE(data.AdministratorMode);
}

// In a folder a group shares, the log is the group's, so that a colleague's next check can overwrite it; a log
// that cannot be made is named with the cause.
TEST_F(CheckDatabase, TheLogInAGroupsFolderIsTheGroupsAndOneThatCannotBeMadeIsNamedWithItsCause) {
    {
        // For this scope the log's folder counts as shared by a group, and the log written there
        // must end up shared with it.
        const ScopedGroupFolder shared(QFileInfo(logPath).absolutePath());
        TCheckDatabaseForm form(data);
        form.FormShow();
        form.CheckDatabaseRecords(false);
        // Checked inside the scope, while the folder is still the group's.
        EXPECT_TRUE(ScopedGroupFolder::Shared(logPath));
    }
    TCheckDatabaseForm form(data);
    form.FormShow();
    // A path inside a folder that does not exist, so the log cannot be created.
    const QString missing = data_test::DbPath(QStringLiteral("no such folder/error_log.txt"));
    form.CheckLogFileEdit->SetText(missing);
    // Clears earlier messages so that Shown().back() is this run's.
    testing_env::Messages().Clear();
    form.CheckDatabaseRecords(false);
    ASSERT_FALSE(Shown().empty());
    // The message names the path in quotes, then two CRs, then the cause.
    const QString named = QStringLiteral("Could not create log file \"%1\"\r\r").arg(missing);
    EXPECT_TRUE(Shown().back().startsWith(named)) << Shown().back().toStdString();
    // Something must follow the two CRs: the cause.
    EXPECT_GT(Shown().back().size(), named.size()) << "no cause";
}

// A log on a full disk stops "Check && Fix" with the cause before any staged row is deleted.
TEST_F(CheckDatabase, ALogTheDiskRefusesStopsTheFixBeforeAnythingIsDeleted) {
    // /dev/full opens for writing but refuses every write for lack of space. Where it is not
    // writable, the test is skipped.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable()) GTEST_SKIP() << "no /dev/full here";
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckLogFileEdit->SetText(QStringLiteral("/dev/full"));
    // /dev/full already exists, so the Overwrite question comes and is answered OK to reach the
    // write.
    testing_env::Messages().QueueAnswer(mrOk);  // "Overwrite /dev/full"
    form.CheckDatabaseRecords(true);
    const QString shown = AdminTest::Shown().back();
    // The write failure is reported under the general checking-error lead and names the file.
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("An error occurred while checking the database\r\rCould not write log file \"/dev/full\"\r\r")))
        << shown.toStdString();
    // The run no longer counts as running after the failure.
    EXPECT_FALSE(form.Running);
    form.FormClose();
    // Both staged rows remain and no History row was written: the log failed before any deletion.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM Bookings WHERE Trans = True")), QStringList{"1"});
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")), QStringList{"1"});
    EXPECT_TRUE(CheckRows().isEmpty());
}

// Whichever write fails, of the log or of the file, a staged row is gone exactly when its line is in the log.
TEST_F(CheckDatabase, AStagedRowIsDeletedOnlyWithItsLineInTheLog) {
    data.DisconnectDatabase();
    // A copy of the fixture's file that every pass restores, so each pass starts with 1004 and its
    // History row staged.
    const QString pristine = path + QStringLiteral(".pristine");
    QFile::remove(pristine);
    ASSERT_TRUE(QFile::copy(path, pristine));
    int failures = 0;
    // Each pass arms one injected fault at point failAt. The loop ends at the first pass whose
    // fault was never reached, meaning that run went to its end.
    for (int failAt = 1; failAt < 400; ++failAt) {
        SCOPED_TRACE(failAt);
        // Restores the file and drops the log so each pass starts alike.
        QFile::remove(path);
        QFile::remove(logPath);
        ASSERT_TRUE(QFile::copy(pristine, path));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        testing_env::Messages().Clear();
        TCheckDatabaseForm form(data);
        form.FormShow();
        bool hit = false;
        {
            rtl::ScopedFault fault(failAt);
            form.CheckDatabaseRecords(true);
            // Hit tells whether the run reached the armed point.
            hit = fault.Hit();
        }
        // Closed and disconnected before Rows reads the file, so the check sees what the run left
        // on disk.
        form.FormClose();
        data.DisconnectDatabase();
        const QString log = Log();
        const bool bookingGone =
            Rows(path, QStringLiteral("SELECT Count(*) FROM Bookings WHERE BookingId = 1004")) == QStringList{"0"};
        const bool historyGone =
            Rows(path, QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")) == QStringList{"0"};
        // Either outcome is allowed, but the log line and the deletion go together. A deleted row
        // without its line, or a line without the deletion, fails.
        EXPECT_EQ(log.contains(QStringLiteral("Deleting booking transaction id: 1004")), bookingGone);
        EXPECT_EQ(log.contains(QStringLiteral("Deleting history transaction id: ")), historyGone);
        if (!hit) break;
        ++failures;
    }
    // At least three passes met their fault, so the rule was tested at several points and not only
    // on the clean run.
    EXPECT_GT(failures, 2);
    QFile::remove(pristine);
}

TEST_F(CheckDatabase, ALaggingBookingIdSourceIsAnErrorAndFixReseedsIt) {
    // Id 5000 goes straight into the table, past the booking id source, which this insert leaves
    // as it was.
    data.ADOConnection.Execute(
        QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                       "Client) VALUES (5000, 1, 46100.4, 46100.5, 'Dee')"));
    TCheckDatabaseForm form(data);
    form.FormShow();
    // A check alone reports the lagging source but leaves it unchanged.
    form.CheckDatabaseRecords(false);
    EXPECT_TRUE(Log().contains(QStringLiteral("Error - NextBookingId is lower than the highest BookingId. \r\n")))
        << Log().toStdString();
    EXPECT_FALSE(Log().contains(QStringLiteral("NextBookingId changed")));
    // Removed so the next run meets no Overwrite question.
    QFile::remove(logPath);
    form.CheckDatabaseRecords(true);
    // The fixing run reseeds the source, and the expected " to 5000" sets it to the highest
    // BookingId itself.
    EXPECT_TRUE(Log().contains(QStringLiteral("NextBookingId changed from "))) << Log().toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral(" to 5000\r\n")));
    QFile::remove(logPath);
    // With the source at 5000, no longer below the highest id, a further fixing run writes no
    // NextBookingId line at all.
    form.CheckDatabaseRecords(true);
    EXPECT_FALSE(Log().contains(QStringLiteral("NextBookingId"))) << Log().toStdString();
}

TEST_F(CheckDatabase, StopCancelsWithoutAHistoryRow) {
    TCheckDatabaseForm form(data);
    form.FormShow();
    int rows = 0;
    // AfterRow runs after each processed row. At the sixth call, Stop is clicked from inside the
    // run, as a user would click it mid-check.
    form.AfterRow = [&] {
        if (++rows == 6) form.CheckDatabaseStopButton->Click();
    };
    form.CheckDatabaseRecords(false);
    // The cancel notice is written into the log.
    EXPECT_TRUE(Log().contains(QStringLiteral("\r\n*** Processing was cancelled by the user ***\r\n")));
    EXPECT_EQ(form.CheckDatabaseStatusBar->SimpleText(), QStringLiteral("Check Database Cancelled."));
    // A cancelled run leaves no History row.
    EXPECT_TRUE(CheckRows().isEmpty());
    // The buttons return to idle: checking enabled, Stop disabled.
    EXPECT_TRUE(form.CheckDatabaseCheckOnlyButton->Enabled());
    EXPECT_FALSE(form.CheckDatabaseStopButton->Enabled());
}

TEST_F(CheckDatabase, FixIsRefusedWhileAnotherInstanceHasTheFile) {
    // Another instance holds the file for the whole test.
    data_test::OtherInstance other(path, {}, false);
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckDatabaseRecords(true);
    // The refusal is the only message shown.
    EXPECT_EQ(AdminTest::Shown(), std::vector<QString>{AdminTest::RefusedForAnotherInstance(
                                      QStringLiteral("Could not get exclusive access to database."))});
    // The refusal comes before the log is created.
    EXPECT_FALSE(QFile::exists(logPath));
    // All four bookings, staged 1004 included, remain.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM Bookings")), QStringList{"4"});
    form.FormClose();
    // data still has the file open after the form closes.
    EXPECT_TRUE(data.ADOConnection.Connected());
}

// Only another user in the file is what "Could not get exclusive access" says; any other failure is named after
// the words, as is the failure that ends a check, so that the user knows what to mend.
TEST_F(CheckDatabase, AFailureOtherThanAnotherUserIsNamedAfterTheWindowsWords) {
    {
        TCheckDatabaseForm form(data);
        form.FormShow();
        // The file's first statement, after the log's creation and its header.
        const rtl::ScopedFault fault(3, rtl::Fault::DiskFull);
        form.CheckDatabaseRecords(false);
    }
    // The disk-full text follows the general lead after two CRs.
    EXPECT_EQ(AdminTest::Shown(), std::vector<QString>{QStringLiteral("An error occurred while checking the "
                                                                      "database\r\r") +
                                                       sql::kDiskFull});
    // Clears messages so the second part sees only its own.
    testing_env::Messages().Clear();
    TCheckDatabaseForm form(data);
    form.FormShow();
    const QString moved = path + QStringLiteral(".moved");
    // The file moves away while data still has it open, so the exclusive reopen for fixing cannot
    // find it.
    ASSERT_TRUE(QFile::rename(path, moved));
    form.CheckDatabaseRecords(true);
    ASSERT_EQ(AdminTest::Shown().size(), 1u);
    // A failure other than another user: the exclusive-access lead is followed by the engine's own
    // words naming the missing file.
    EXPECT_EQ(AdminTest::Shown()[0], QStringLiteral("Could not get exclusive access to database.\r\rCould not find "
                                                    "file '%1'.")
                                         .arg(path));
    // Put back before FormClose so the form can open the file again.
    ASSERT_TRUE(QFile::rename(moved, path));
    form.FormClose();
    EXPECT_TRUE(data.ADOConnection.Connected());
}

TEST_F(CheckDatabase, AnEmptyFileShowsFullProgressAndNoDates) {
    // Both tables are emptied through data's own connection, so the check sees no rows at all.
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings"));
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM History"));
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckDatabaseRecords(false);
    // With nothing to process, the bar still ends at 100.
    EXPECT_EQ(form.CheckProgressBar->Position(), 100);
    // No rows means no errors at all, the id source included.
    EXPECT_EQ(form.CheckDatabaseErrorsEdit->Text(), QStringLiteral("0")) << Log().toStdString();
    // Without bookings there are no dates to show.
    EXPECT_TRUE(form.OldestBookingEdit->Text().isEmpty());
    EXPECT_TRUE(form.FutureBookingEndsEdit->Text().isEmpty());
}

TEST_F(CheckDatabase, EveryTextIsWholeAtEachFont) {
    // The lambda runs once for each test font.
    testing_env::AtEachTestFont([this] {
        // As it shows after a run.
        QFile::remove(logPath);
        TCheckDatabaseForm form(data);
        // Show displays the window, and processEvents lets layout finish before the run and before
        // the texts are measured.
        form.Show();
        QApplication::processEvents();
        form.CheckDatabaseRecords(false);
        QApplication::processEvents();
        // Every text on the form, as filled by the run, must fit whole.
        testing_env::ExpectTextsWhole(form);
    });
}

// The child of the crash test: "Check && Fix" on the file the parent names.
class CheckDatabaseChild : public AdminTest {};

// The DISABLED_ prefix keeps gtest from running this in a normal run. The killed-run test starts
// it by name in a child process, with TAVORIN_CHILD_FILE naming the file.
TEST_F(CheckDatabaseChild, DISABLED_ChecksAndFixes) {
    // Connects to the file named by the parent.
    ASSERT_TRUE(data.ConnectDatabase(qEnvironmentVariable("TAVORIN_CHILD_FILE"), {}));
    TCheckDatabaseForm form(data);
    form.FormShow();
    form.CheckDatabaseRecords(true);
}

// Killed after each deleted staged row: the rows deleted are gone whole, the rest stay staged for the next run,
// nothing else is touched, and only a completed run leaves its History row.
TEST_F(CheckDatabase, AKilledFixLeavesTheRestForTheNextRun) {
    data.DisconnectDatabase();
    {
        sql::Connection connection(data_test::Plain(path));
        // Staging 1003 too gives the run two staged bookings, so a kill after the first deletion
        // leaves the second staged.
        connection.Execute(QStringLiteral("UPDATE Bookings SET Trans = True WHERE BookingId = 1003"));
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), path);
    // TAVORIN_KILL_AT tells the child where to be killed: at the point CheckStagedRowDeleted, here
    // with 1.
    environment.insert(QStringLiteral("TAVORIN_KILL_AT"), QStringLiteral("CheckStagedRowDeleted:1"));
    const testing_env::ChildResult result =
        testing_env::RunChildTest(QStringLiteral("CheckDatabaseChild.DISABLED_ChecksAndFixes"), environment);
    // The child must really have been killed.
    ASSERT_TRUE(result.killed);
    // 1003 is gone whole, 1004 is still staged (read back as -1 for True), and 1001 and 1002 are
    // untouched.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT BookingId, Trans FROM Bookings ORDER BY BookingId")),
              (QStringList{"1001|0", "1002|0", "1004|-1"}));
    // The staged History row was not reached before the kill.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")), QStringList{"1"});
    // The killed run wrote no History row.
    EXPECT_TRUE(CheckRows().isEmpty());

    // Without the kill point, the rerun finishes.
    environment.remove(QStringLiteral("TAVORIN_KILL_AT"));
    // Removed so the rerun meets no Overwrite question.
    QFile::remove(logPath);
    const testing_env::ChildResult rerun =
        testing_env::RunChildTest(QStringLiteral("CheckDatabaseChild.DISABLED_ChecksAndFixes"), environment);
    EXPECT_EQ(rerun.exitCode, 0);
    // The rerun deletes the rest, 1004 and the staged History row.
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT BookingId FROM Bookings ORDER BY BookingId")),
              (QStringList{"1001", "1002"}));
    EXPECT_EQ(Rows(path, QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")), QStringList{"0"});
    // Only the completed rerun left its History row.
    EXPECT_EQ(CheckRows().size(), 1);
}

}  // namespace
