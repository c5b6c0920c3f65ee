// Creating a database: the complete current schema, the first RanvelGlobal row, replacing a file.
#include "data/support/SchemaFixtures.h"

#include "data/module/ConnectionStrings.h"
#include "data/module/DataModule.h"
#include "data/module/PasswordFile.h"
#include "data/support/ScriptedDataWindows.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/EngineError.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

using namespace data_test;

namespace {

// The current schema, table by table.
const QStringList kCurrentSchema = {
    "AddressBook.EmailAddress TEXT(64) NOT NULL",
    "AddressBook.LastUsed DATETIME NOT NULL",
    "AddressBook.FirstName TEXT(20)",
    "AddressBook.LastName TEXT(30)",
    "AddressBook.Nickname TEXT(20)",
    "AddressBook.DisplayName TEXT(50)",
    "AddressBook.Company TEXT(30)",
    "AddressBook.Department TEXT(30)",
    "AddressBook.Title TEXT(30)",
    "AddressBook.Address1 TEXT(30)",
    "AddressBook.Address2 TEXT(30)",
    "AddressBook.City TEXT(30)",
    "AddressBook.Prov TEXT(30)",
    "AddressBook.Postcode TEXT(10)",
    "AddressBook.Country TEXT(30)",
    "AddressBook.Phone TEXT(20)",
    "AddressBook.Fax TEXT(20)",
    "AddressBook.Id AUTOINCREMENT",
    "AddressBook index PrimaryKey (Id) primary",
    "Bookings.BookingId INTEGER NOT NULL",
    "Bookings.Trans LOGICAL",
    "Bookings.TransDateTime DATETIME",
    "Bookings.ResourceId INTEGER NOT NULL",
    "Bookings.GroupBookingId INTEGER",
    "Bookings.BookingStart DATETIME NOT NULL",
    "Bookings.BookingEnd DATETIME NOT NULL",
    "Bookings.Client TEXT(30) NOT NULL",
    "Bookings.Phone TEXT(20)",
    "Bookings.Email TEXT(50)",
    "Bookings.Address MEMO",
    "Bookings.Ep TEXT(16)",
    "Bookings.Description MEMO",
    "Bookings.Notes MEMO",
    "Bookings.Reminder MEMO",
    "Bookings.EMailHeader MEMO",
    "Bookings.Owner TEXT(32)",
    "Bookings index PrimaryKey (BookingId) primary",
    "Bookings index GroupBookingId (GroupBookingId)",
    "Bookings index ResourceId (ResourceId)",
    "Bookings index StartDateTime (ResourceId, BookingStart)",
    "Bookings fk FKBookingsTableResourceId (ResourceId) -> Resources (ResourceId)",
    "Features.Feature TEXT(30) NOT NULL",
    "Features index PrimaryKey (Feature) primary",
    "Groups.GroupName TEXT(25) NOT NULL",
    "Groups.Ep TEXT(16)",
    "Groups index PrimaryKey (GroupName) primary",
    "History.HistoryId AUTOINCREMENT",
    "History.HistoryCode BYTE",
    "History.Userid TEXT(20)",
    "History.Trans LOGICAL",
    "History.TransDateTime DATETIME",
    "History.BookingId INTEGER",
    "History.GroupBookingId INTEGER",
    "History.HistoryTimeStamp DATETIME NOT NULL",
    "History.Description MEMO",
    "History.TaskId INTEGER",
    "History index PrimaryKey (HistoryId) primary",
    "History index BookingIdIndex (BookingId, HistoryId)",
    "NextBookingId.NextBookingId AUTOINCREMENT(1000,1)",
    "NextBookingId.DUMMY INTEGER",
    "RanvelGlobal.Title TEXT(30)",
    "RanvelGlobal.BookingRestrictMode INTEGER",
    "RanvelGlobal.BookingRestrictDaysAhead INTEGER",
    "RanvelGlobal.BookingRestrictUntilDate DATETIME",
    "RanvelGlobal.BookingPasswordPermitted LOGICAL",
    "RanvelGlobal.CheckReclaim LOGICAL",
    "RanvelGlobal.CheckReclaimSize INTEGER",
    "RanvelGlobal.HistoryLogMode INTEGER",
    "RanvelGlobal.UseridMode INTEGER",
    "RanvelGlobal.UserMessageMode INTEGER",
    "RanvelGlobal.UserMessage MEMO",
    "RanvelGlobal.BookingAllowUserCreate LOGICAL",
    "RanvelGlobal.BookingOwnerOnlyModify LOGICAL",
    "RanvelGlobal.TaskAllowUserCreate LOGICAL",
    "RanvelGlobal.TaskOwnerOnlyModify LOGICAL",
    "RanvelGlobal.MinProgramVersion TEXT(20)",
    "RanvelGlobal.Schema_Ranvel60_6_3 INTEGER",
    "Reports.ReportName TEXT(32)",
    "Reports.ReportSetup MEMO",
    "Reports index PrimaryKey (ReportName) primary",
    "ResourceFeatures.ResourceId INTEGER NOT NULL",
    "ResourceFeatures.Feature TEXT(30) NOT NULL",
    "ResourceFeatures index PrimaryKey (ResourceId, Feature) primary",
    "ResourceFeatures fk FKResourceFeaturesTableResourceId (ResourceId) -> Resources (ResourceId)",
    "ResourceFeatures fk FKResourceFeaturesTableFeature (Feature) -> Features (Feature) update-cascade",
    "ResourceGroupManagers.GroupName TEXT(25) NOT NULL",
    "ResourceGroupManagers.Username TEXT(32) NOT NULL",
    "ResourceGroupManagers index PrimaryKey (GroupName, Username) primary",
    "ResourceGroups.GroupName TEXT(25) NOT NULL",
    "ResourceGroups.ResourceId INTEGER NOT NULL",
    "ResourceGroups index PrimaryKey (GroupName, ResourceId) primary",
    "ResourceGroups index GroupName (GroupName)",
    "ResourceGroups fk FKResourceTableGroups (GroupName) -> Groups (GroupName) update-cascade",
    "ResourceGroups fk FKResourceTableResourceId (ResourceId) -> Resources (ResourceId)",
    "ResourceManagers.ResourceId INTEGER NOT NULL",
    "ResourceManagers.Username TEXT(32) NOT NULL",
    "ResourceManagers index PrimaryKey (ResourceId, Username) primary",
    "Resources.ResourceId AUTOINCREMENT",
    "Resources.ResourceName TEXT(25) NOT NULL",
    "Resources.TypeName TEXT(25)",
    "Resources.Description TEXT(255)",
    "Resources.Notes TEXT(255)",
    "Resources.MaxBookDays INTEGER NOT NULL",
    "Resources.BookingRestrictMode INTEGER",
    "Resources.BookingRestrictDaysAhead INTEGER",
    "Resources.BookingRestrictUntilDate DATETIME",
    "Resources.Ep TEXT(16)",
    "Resources.OnlyAllowManagersWrite LOGICAL",
    "Resources.MaxBookDaysRestrict LOGICAL",
    "Resources.Image IMAGE",
    "Resources index PrimaryKey (ResourceId) primary",
    "Resources index ResourceNameIndex (ResourceName) unique",
    "Resources fk FKResourcesTable (TypeName) -> Types (TypeName) update-cascade",
    "TaskManagers.Username TEXT(32) NOT NULL",
    "TaskManagers index PrimaryKey (Username) primary",
    "Tasks.TaskId AUTOINCREMENT(1000,1)",
    "Tasks.BookingId INTEGER",
    "Tasks.Status INTEGER",
    "Tasks.PercentCompleted INTEGER",
    "Tasks.Priority INTEGER",
    "Tasks.StartDate DATETIME",
    "Tasks.DueDate DATETIME",
    "Tasks.CompletedDate DATETIME",
    "Tasks.Subject TEXT(50)",
    "Tasks.Assignee TEXT(20)",
    "Tasks.Description MEMO",
    "Tasks.Owner TEXT(32)",
    "Tasks index PrimaryKey (TaskId) primary",
    "Tasks index BookingIdIndex (BookingId) unique",
    "Types.Typename TEXT(25) NOT NULL",
    "Types index PrimaryKey (TypeName) primary",
};

// Each test gets a fake clock fixed at one day, a recorder of the windows and exception logs the
// data module shows, and a fresh data module.
class DatabaseCreation : public testing::Test {
protected:
    // Opens the file at DbPath through the normal connection string with an empty password, so a
    // password-protected file makes it throw, which the password test relies on.
    std::unique_ptr<sql::Connection> Open() const {
        return std::make_unique<sql::Connection>(data::NormalConnectionString(DbPath(), {}));
    }

    // Half a day past the encoded date, so the clock reads midday of that day; the restriction
    // date in the new global row is counted from this day.
    std::shared_ptr<rtl::FakeClock> clock = std::make_shared<rtl::FakeClock>(EncodeDate(2026, 2, 27) + 0.5);
    // Installs the fake clock as the clock service for the fixture's lifetime; it is declared
    // after clock so it is built from it, and it is destroyed before it.
    const rtl::ScopedService<rtl::Clock> installedClock{rtl::ClockSlot(), clock};
    // Records each window run and each exception log report, which the failure test inspects.
    ScriptedDataWindows windows;
    // Declared last, so it is destroyed before the clock service is uninstalled.
    TData data;
};

}  // namespace

// A fresh creation leaves the module disconnected and shows no message, and the file then holds
// exactly the listed schema, one marker column and one global row.
TEST_F(DatabaseCreation, TheNewFileHoldsTheCurrentSchemaAndItsFirstGlobalRow) {
    // The second argument is the replace-without-asking flag, as the replacement test shows; no
    // file exists here, so it is not exercised.
    ASSERT_TRUE(data.CreateDatabase(DbPath(), false));
    EXPECT_FALSE(data.ADOConnection.Connected());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    const auto connection = Open();
    EXPECT_EQ(CatalogLines(*connection), kCurrentSchema);
    EXPECT_EQ(MarkerColumns(*connection), QStringList{"Schema_Ranvel60_6_3"});
    // 365 days after 27 Feb 2026 is 27 Feb 2027.
    EXPECT_EQ(RowTexts(*connection,
                       "select Title, BookingRestrictMode, BookingRestrictUntilDate, "
                       "BookingRestrictDaysAhead, BookingPasswordPermitted, UseridMode, CheckReclaim, "
                       "CheckReclaimSize, MinProgramVersion, BookingAllowUserCreate from RanvelGlobal"),
              QStringList{QStringLiteral("<null>|1|%1|365|0|1|-1|10|6.0.0.250|0").arg(EncodeDate(2027, 2, 27))});
    // The booking id counter starts at 1000.
    connection->Execute("INSERT INTO NextBookingId (DUMMY) VALUES (0)");
    // The column is declared AUTOINCREMENT(1000,1) in the schema list, so the first insert takes
    // the seed rather than 1, and LastCounterValue reports that value.
    EXPECT_EQ(connection->LastCounterValue("NextBookingId").toInt(), 1000);
}

// Without the password, opening fails with the engine's not-valid-password message; with it, the
// same schema and marker are there.
TEST_F(DatabaseCreation, APasswordProtectsTheFileFromItsCreation) {
    // The third argument sets the password the file is protected with.
    ASSERT_TRUE(data.CreateDatabase(DbPath(), false, QStringLiteral("Secret7")));
    EXPECT_FALSE(data.ADOConnection.Connected());
    // Open must throw here, so reaching ADD_FAILURE means the file opened with no password.
    try {
        Open();
        ADD_FAILURE() << "opened without its password";
    } catch (const Exception& error) {
        // The check compares the message text exactly against the engine's constant, so a
        // different refusal also fails the test.
        EXPECT_EQ(error.Message(), sql::kNotValidPassword);
    }
    // This uses the same connection string builder, now carrying the password the file was created
    // with.
    const sql::Connection connection(data::NormalConnectionString(DbPath(), QStringLiteral("Secret7")));
    EXPECT_EQ(CatalogLines(connection), kCurrentSchema);
    EXPECT_EQ(MarkerColumns(connection), QStringList{"Schema_Ranvel60_6_3"});
}

// A file that is not a database stands at the target: cancelling the question leaves it untouched,
// and the replace-without-asking flag swaps it for a real database.
TEST_F(DatabaseCreation, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    QFile file(DbPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();

    // The queued answer is consumed by the overwrite question, which CreateDatabase asks because
    // the flag is false.
    testing_env::Messages().QueueAnswer(mrCancel);
    EXPECT_FALSE(data.CreateDatabase(DbPath(), false));
    // The one message is the overwrite question, naming the full path.
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Overwrite file " + DbPath() + "?"});
    // The text written above is 14 bytes long, so this size shows that the file was left as it
    // was.
    EXPECT_EQ(QFile(DbPath()).size(), 14);

    // With true the question is skipped: the count stays at the single message from the cancelled
    // attempt.
    EXPECT_TRUE(data.CreateDatabase(DbPath(), true));
    EXPECT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_EQ(MarkerColumns(*Open()), QStringList{"Schema_Ranvel60_6_3"});
}

// A second connection holds the file open, so even an allowed replacement fails with a message,
// and that connection still sees the database it opened.
TEST_F(DatabaseCreation, AFileAnotherInstanceHasOpenIsNotReplaced) {
    ASSERT_TRUE(data.CreateDatabase(DbPath(), false));
    const auto other = Open();
    // Passing true rules out a declined question, so the failure can only come from the file being
    // in use.
    EXPECT_FALSE(data.CreateDatabase(DbPath(), true));
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"Could not replace the file " + DbPath() + ". The file may be in use."});
    // The open connection still reads an empty Resources table, so the file was not swapped under
    // it.
    EXPECT_EQ(RowTexts(*other, "select count(*) from Resources"), QStringList{"0"});
}

// The password files of an earlier database of the name (its remembered password, a password change's pending one)
// would be read as the new database's: it keeps its own when it remembers its password, and none else. One that
// cannot be removed refuses the creation.
TEST_F(DatabaseCreation, NoPasswordFileOfAnEarlierDatabaseOfTheNameOutlivesTheCreation) {
    // Each case gives the password to create with, whether to remember it, and the password file
    // content expected afterwards, which is empty when no file should remain.
    const struct {
        QString password;
        bool remember;
        std::optional<QString> kept;
    } cases[] = {{{}, false, {}}, {{}, true, {}}, {"Secret7", false, {}}, {"Secret7", true, "Secret7"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.password.toStdString() + (each.remember ? " remembered" : ""));
        // Each case gets its own file name, built from its password and flag, so files left by one
        // case cannot satisfy the next.
        const QString path = DbPath(QStringLiteral("earlier-%1-%2.tvd").arg(each.password).arg(each.remember));
        // Both stale files are written before creating: the remembered password beside the
        // database, and the pending one a password change leaves.
        data::WritePasswordFile(TData::PasswordFileName(path), QStringLiteral("Old1"));
        data::WritePendingPasswordFile(path, QStringLiteral("Old1"));
        ASSERT_TRUE(data.CreateDatabase(path, false, each.password, {}, each.remember));
        // ReadPasswordFile yields an empty optional when no file is there, which matches the cases
        // that expect nothing kept.
        EXPECT_EQ(data::ReadPasswordFile(TData::PasswordFileName(path)), each.kept);
        // The pending file never survives, whatever the case.
        EXPECT_FALSE(QFile::exists(data::PendingPasswordFileName(path)));
    }
    // A folder where the password file belongs cannot be removed as one.
    ASSERT_TRUE(QDir().mkpath(TData::PasswordFileName(DbPath())));
    // The refusal comes before anything is built: as the checks below show, neither the database
    // nor its build file appears.
    EXPECT_FALSE(data.CreateDatabase(DbPath(), false));
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"Could not create the database " + DbPath() + ".\r\rThe password file " +
                                   TData::PasswordFileName(DbPath()) +
                                   " of an earlier database of that name could not be removed."});
    // The target name stays free.
    EXPECT_FALSE(QFile::exists(DbPath()));
    // The build file, named by appending .creating to the target, is also gone.
    EXPECT_FALSE(QFile::exists(DbPath() + ".creating"));
}

// Two programs creating one name: the one that begins while the other builds, its connection already closed, is
// refused and touches nothing, and the builder keeps the name and its remembered password.
TEST_F(DatabaseCreation, ACreationBegunWhileAnotherBuildsTheNameIsRefusedAndLeavesTheBuildersPasswordFile) {
    // The round runs with and without the second creator remembering its password; either way the
    // first creator's password file must survive.
    for (const bool remember : {false, true}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        const QString path = DbPath(QStringLiteral("raced-%1.tvd").arg(remember));
        // Messages are cleared each round, so each round checks only its own refusal.
        testing_env::Messages().Clear();
        // Starts true, so the check below proves that the nested creation really returned false.
        bool second = true;
        // CreateDatabase calls this while it builds. It closes the builder's connection and starts
        // a second creation of the same path from a fresh module.
        const auto buildingHook = [&](TADOConnection& connection) {
            // With the connection closed first, an open connection cannot be what blocks the
            // second creation; it has to find the build in progress by itself.
            connection.Close();
            second = TData().CreateDatabase(path, false, QStringLiteral("Second2"), {}, remember);
        };
        // The first creator remembers its password, so afterwards its password file must exist and
        // hold its own password.
        ASSERT_TRUE(data.CreateDatabase(path, false, QStringLiteral("First1"), buildingHook, true));
        EXPECT_FALSE(second);
        EXPECT_EQ(testing_env::Messages().Texts(),
                  std::vector<QString>{"Could not create the database " + path + ". Another program is creating it."});
        EXPECT_EQ(data::ReadPasswordFile(TData::PasswordFileName(path)), QStringLiteral("First1"));
        const sql::Connection connection(data::NormalConnectionString(path, QStringLiteral("First1")));
        EXPECT_EQ(MarkerColumns(connection), QStringList{"Schema_Ranvel60_6_3"});
        // The build file is gone once the builder finishes.
        EXPECT_FALSE(QFile::exists(path + ".creating"));
    }
}

// Another program's build under a name no check for a file sees (here a link to nothing) is still found where the
// build is made, and is neither written through nor taken away.
TEST_F(DatabaseCreation, ABuildFileNoCheckSeesIsLeftToTheProgramThatMadeIt) {
    // The build file's name is the target path with .creating appended.
    const QString building = DbPath() + ".creating";
    // A symbolic link to a file that does not exist, so existence checks that follow links, such
    // as QFile::exists, see nothing at this name.
    ASSERT_TRUE(QFile::link(DbPath("elsewhere.tvd"), building));
    // Refused with the same message as when another program is building.
    EXPECT_FALSE(data.CreateDatabase(DbPath(), false));
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"Could not create the database " + DbPath() + ". Another program is creating it."});
    // The link still points where it did, so it was neither replaced nor removed.
    EXPECT_EQ(QFileInfo(building).symLinkTarget(), DbPath("elsewhere.tvd"));
    // Nothing was written through the link into its target.
    EXPECT_FALSE(QFile::exists(DbPath("elsewhere.tvd")));
    // No database was made under the target name either.
    EXPECT_FALSE(QFile::exists(DbPath()));
}

// The other side: another program published a database of the name, its password file first, while this creation
// built. This one gives up without touching either, whether or not it would remember its own password.
TEST_F(DatabaseCreation, ACreationOvertakenByAnotherOfTheNameLeavesThatDatabaseAndItsPasswordFile) {
    // A separate database with its password file; the hook below moves both onto the target name
    // while the target is being built.
    const QString other = DbPath(QStringLiteral("other.tvd"));
    for (const bool remember : {false, true}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        const QString path = DbPath(QStringLiteral("overtaken-%1.tvd").arg(remember));
        // Created again each round, because the previous round's hook renamed it away; it
        // remembers its password, so there is a password file to move.
        ASSERT_TRUE(data.CreateDatabase(other, false, QStringLiteral("First1"), {}, true));
        testing_env::Messages().Clear();
        // Runs mid-build: it moves the password file first and then the database, the order the
        // comment above gives for the other program's publishing.
        const auto overtaken = [&](TADOConnection&) {
            ASSERT_TRUE(QFile::rename(TData::PasswordFileName(other), TData::PasswordFileName(path)));
            ASSERT_TRUE(QFile::rename(other, path));
        };
        // Must give up once it finds a finished database at the name, leaving that database and
        // its password file as they are.
        EXPECT_FALSE(data.CreateDatabase(path, false, QStringLiteral("Second2"), overtaken, remember));
        EXPECT_EQ(testing_env::Messages().Texts(),
                  std::vector<QString>{"Could not create the database " + path +
                                       ". Another program created a file of that name."});
        // Still the other program's password, not this creation's, even in the round where this
        // creation remembers its own.
        EXPECT_EQ(data::ReadPasswordFile(TData::PasswordFileName(path)), QStringLiteral("First1"));
        const sql::Connection connection(data::NormalConnectionString(path, QStringLiteral("First1")));
        EXPECT_EQ(MarkerColumns(connection), QStringList{"Schema_Ranvel60_6_3"});
        // The giving-up creation also removes its own build file.
        EXPECT_FALSE(QFile::exists(path + ".creating"));
    }
}

// A folder that does not exist makes the creation fail, and the failure is shown as exactly one
// exception log report through the log dialog.
TEST_F(DatabaseCreation, AFailureIsReportedInTheExceptionLog) {
    EXPECT_FALSE(data.CreateDatabase(DbPath("missing folder/new.tvd"), false));
    // Only one window ran, and it was the log dialog.
    EXPECT_EQ(windows.Runs, std::vector<QString>{"LogDialog"});
    ASSERT_EQ(windows.ExceptionLogs.size(), 1u);
    const data::ExceptionLogReport& report = windows.ExceptionLogs[0];
    EXPECT_EQ(report.Caption, QStringLiteral("Log Exception"));
    EXPECT_EQ(report.MessageLines.first(), QStringLiteral("An illegal exception occurred while creating the database"));
    // The log ends with the running program's path.
    EXPECT_EQ(report.LogLines.last(), "Generated by " + QCoreApplication::applicationFilePath());
    EXPECT_EQ(report.ExceptionInfoLines, QStringList{"Creating Access Database"});
}

// A name as long as the folder allows leaves no room for the files made beside it: refused with the reason,
// before anything is written, one byte past the longest name that works.
TEST_F(DatabaseCreation, ANameTooLongForTheFilesBesideItIsRefusedWithTheReason) {
    // The folder's longest file name in bytes, from POSIX pathconf; the n characters and .tvd are
    // one byte each, so characters and bytes agree.
    const long most = pathconf(QFile::encodeName(DbPath(QString())).constData(), _PC_NAME_MAX);
    // Leaves room for the 24 bytes of suffixes plus a short name.
    ASSERT_GT(most, 40);
    // Builds a name exactly the given bytes long: bytes - 4 letters followed by the four-byte
    // .tvd.
    const auto name = [](long bytes) { return DbPath(QString(bytes - 4, u'n') + QStringLiteral(".tvd")); };
    // Created under ".creating" added, whose upgrade steps keep a copy with ".before-partial" added.
    const long longestNew = most - 24;
    // Three lengths: the longest that works, one byte past it, and the folder's limit itself.
    for (const long bytes : {longestNew, longestNew + 1, most}) {
        SCOPED_TRACE(bytes);
        testing_env::Messages().Clear();
        const bool created = data.CreateDatabase(name(bytes), false);
        // With a 255-byte limit, for example, only the 231-byte name is created, and the 232- and
        // 255-byte names are refused.
        EXPECT_EQ(created, bytes == longestNew);
        EXPECT_EQ(QFile::exists(name(bytes)), created);
        // A refusal is an ordinary message, never an exception report.
        EXPECT_TRUE(windows.ExceptionLogs.empty());
        if (!created) {
            EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Could not create the database " +
                                                                            name(bytes) + ".\r\r" + sql::kNameTooLong});
        }
        // The folder holds only the created database: a refusal leaves no file, not even a partial
        // build.
        EXPECT_EQ(QDir(DbPath(QString())).entryList(QDir::Files).size(), created ? 1 : 0);
        // Removed so that the next length starts with an empty folder.
        if (created) QFile::remove(name(bytes));
    }
    // An existing file opens while its journal's name fits.
    ASSERT_TRUE(data.CreateDatabase(DbPath(), false));
    // Copies 8 bytes under the limit open and copies 7 bytes under do not, so the journal's name
    // needs 8 bytes more than the database's.
    for (const long bytes : {most - 8, most - 7}) {
        SCOPED_TRACE(bytes);
        // A copy of the database made at the short test path, so only the name's length differs.
        ASSERT_TRUE(QFile::copy(DbPath(), name(bytes)));
        testing_env::Messages().Clear();
        // A fresh module for each copy, so a connection from one round does not carry into the
        // next.
        TData opener;
        const bool opened = opener.ConnectDatabase(name(bytes), {});
        EXPECT_EQ(opened, bytes == most - 8);
        if (!opened) {
            EXPECT_EQ(testing_env::Messages().Texts(),
                      std::vector<QString>{"Could not open \r\r" + name(bytes) + "\r\r" + sql::kNameTooLong});
        }
    }
}
