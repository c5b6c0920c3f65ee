// Recognising older databases and upgrading them to the current schema behind one confirmation.
#include "data/support/DataFixture.h"
#include "data/support/SchemaFixtures.h"
#include "data/support/ScriptedDataWindows.h"

#include "data/module/ConnectionStrings.h"
#include "data/module/DataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace data_test;

namespace {

// Each test works through one TData whose schema check runs via Check, and its scripted windows
// answer the upgrade question.
class SchemaUpgrade : public testing::Test {
protected:
    // The upgrade question's administrator check passes without asking, and its two-second wait passes on
    // the fake clock.
    void SetUp() override {
        data.AdministratorMode = true;
        rtl::ClockSlot().Install(std::make_shared<rtl::FakeClock>(EncodeDate(2026, 3, 1)));
    }

    // Opens the file as the data module does and checks its schema.
    bool Check(const QString& path, bool readOnly = false) {
        // The connection is closed first so it can reopen with this path. It uses the module's
        // DatabasePassword, which is why the password test sets that field before calling Check.
        data.ADOConnection.Close();
        data.ADOConnection.ConnectionString = data::NormalConnectionString(path, data.DatabasePassword);
        data.ADOConnection.Open();
        // readOnly is passed straight through. Only the read-only-user test sets it to true.
        return data.CheckAndUpgradeSchema(path, readOnly);
    }

    // A new database built the same way, for comparison.
    QStringList CurrentCatalog() {
        // A separate module builds the reference file, so the fixture's module and its connection
        // are left alone.
        TData creator;
        EXPECT_TRUE(creator.CreateDatabase(DbPath("current.tvd"), false));
        // Sorting makes the comparison ignore the order in which objects were created.
        QStringList lines = CatalogLines(sql::Connection(data::NormalConnectionString(DbPath("current.tvd"), {})));
        lines.sort();
        return lines;
    }

    static QStringList SortedCatalog(const sql::Connection& connection) {
        QStringList lines = CatalogLines(connection);
        lines.sort();
        return lines;
    }

    // A copy of the messages collected so far. The tests that clear messages do so before calling
    // Check.
    std::vector<QString> Messages() const { return testing_env::Messages().Texts(); }

    // Members are built in declaration order and destroyed in reverse, so the windows outlive the
    // module.
    ScriptedDataWindows windows;
    TData data;
};

// The name becomes the test's suffix through the name generator at the instantiation.
struct OlderFile {
    OlderSchema version;
    const char* name;
};

class UpgradeFromOlderFile : public SchemaUpgrade, public testing::WithParamInterface<OlderFile> {};

}  // namespace

TEST_P(UpgradeFromOlderFile, ReachesTheCurrentSchemaWithItsDataAfterOneConfirmation) {
    BuildOlderDatabase(DbPath(), GetParam().version);
    windows.AnswerUpgrade(true);
    ASSERT_TRUE(Check(DbPath()));
    // A successful upgrade shows no message. Its one confirmation comes through the scripted
    // windows instead.
    EXPECT_EQ(Messages(), std::vector<QString>{});
    EXPECT_EQ(windows.Runs, std::vector<QString>{"UpgradeConfirmForm"});
    // The module is connected normally again with the global table open.
    EXPECT_EQ(data.ADOConnection.Mode(), sql::kModeShareDenyNone);
    EXPECT_TRUE(data.GlobalTable.Active());
    // Closed before a second, plain connection reads the file back.
    data.ADOConnection.Close();

    const sql::Connection connection(data::NormalConnectionString(DbPath(), {}));
    // Only the current marker column remains, whichever older version the file started from.
    EXPECT_EQ(MarkerColumns(connection), QStringList{"Schema_Ranvel60_6_3"});
    EXPECT_EQ(SortedCatalog(connection), CurrentCatalog());
    EXPECT_EQ(RowTexts(connection, "select MinProgramVersion from RanvelGlobal"), QStringList{"6.0.0.250"});
    EXPECT_EQ(RowTexts(connection,
                       "select ResourceName, Ep, MaxBookDays, MaxBookDaysRestrict, "
                       "OnlyAllowManagersWrite from Resources order by ResourceId"),
              QStringList({"Room 1|<null>|0|0|0", "Room 2|<null>|3|-1|0"}));
    EXPECT_EQ(RowTexts(connection, "select BookingId, Client, Ep, Email, Owner from Bookings"),
              QStringList{"1001|Ada|<null>|<null>|<null>"});
    EXPECT_EQ(RowTexts(connection, "select GroupName, ResourceId from ResourceGroups"), QStringList{"Floor 1|2"});
    EXPECT_EQ(RowTexts(connection, "select HistoryCode, Userid, TaskId from History"), QStringList{"1|ada|<null>"});
    // The address book is keyed by a numbered Id, in the order the entries were made.
    EXPECT_EQ(RowTexts(connection, "select Id, EmailAddress from AddressBook order by Id"),
              QStringList({"1|b@x", "2|a@x"}));
}

// The generator returns the name as given, so each case appears as, for example,
// Versions/UpgradeFromOlderFile.ReachesTheCurrentSchemaWithItsDataAfterOneConfirmation/V50.
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromOlderFile,
                         testing::Values(OlderFile{OlderSchema::V50, "V50"}, OlderFile{OlderSchema::V51, "V51"},
                                         OlderFile{OlderSchema::V52, "V52"},
                                         OlderFile{OlderSchema::V52From51, "V52From51"},
                                         OlderFile{OlderSchema::V61, "V61"}, OlderFile{OlderSchema::V62, "V62"}),
                         [](const testing::TestParamInfo<OlderFile>& info) { return info.param.name; });

TEST_F(SchemaUpgrade, ACurrentDatabaseOpensWithoutAQuestion) {
    // The same module that created the file checks it. A current schema must pass with no form and
    // no message.
    ASSERT_TRUE(data.CreateDatabase(DbPath(), false));
    EXPECT_TRUE(Check(DbPath()));
    EXPECT_TRUE(windows.Runs.empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(data.GlobalTable.Active());
}

TEST_F(SchemaUpgrade, RefusesFilesItCannotUse) {
    struct Case {
        QStringList statements;
        QString message;
    };
    // A file carrying both the 6.3 and 7.0 markers gets this message, so the highest marker
    // decides.
    const QString newer = "The database requires a newer program version which supports Tavorin Schema 7 or higher.";
    const Case cases[] = {
        {{"CREATE TABLE RanvelGlobal (Title TEXT(30), SchemaNotes INTEGER)"},
         "The database does not appear to be a Tavorin database."},
        {{"CREATE TABLE RanvelGlobal (Title TEXT(30), Schema_Other_6_3 INTEGER)"},
         "The database does not appear to be a Tavorin database."},
        {{"CREATE TABLE RanvelGlobal (Title TEXT(30), Schema_Ranvel50_4_9 INTEGER)"},
         "The database is a Tavorin Schema 4 or earlier database and can not be upgraded."},
        {{"CREATE TABLE RanvelGlobal (Title TEXT(30), Schema_Ranvel60_6_3 INTEGER, Schema_Ranvel60_7_0 INTEGER)"},
         newer},
        {{"CREATE TABLE RanvelGlobal (Title TEXT(30), schema_ranvel60_12_1 INTEGER)"},
         "The database requires a newer program version which supports Tavorin Schema 12 or higher."},
    };
    // Numbers the files refused1 to refused5 so each case starts from its own empty file.
    int n = 0;
    for (const Case& c : cases) {
        const QString path = DbPath(QStringLiteral("refused%1.tvd").arg(++n));
        sql::Connection::CreateDatabase({path});
        sql::Connection connection(sql::ConnectOptions{path});
        for (const QString& statement : c.statements) connection.Execute(statement);
        // Cleared before each check so only that case's message is compared.
        testing_env::Messages().Clear();
        EXPECT_FALSE(Check(path)) << c.message.toStdString();
        EXPECT_EQ(Messages(), std::vector<QString>{c.message});
        // Every refusal is shown as an error message.
        EXPECT_EQ(testing_env::Messages().Requests().back().type, mtError);
    }
    EXPECT_TRUE(windows.Runs.empty());
}

TEST_F(SchemaUpgrade, AFileWithoutTheGlobalTableShowsTheOpenError) {
    // An empty file has no RanvelGlobal table, and the error shown names that table.
    sql::Connection::CreateDatabase({DbPath()});
    EXPECT_FALSE(Check(DbPath()));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].contains("RanvelGlobal"));
}

TEST_F(SchemaUpgrade, AReadOnlyUserIsToldAndNeverAsked) {
    BuildOlderDatabase(DbPath(), OlderSchema::V62);
    // A file that needs upgrading, opened read-only, is refused without the confirmation form, and
    // the global table is left read-only.
    EXPECT_FALSE(Check(DbPath(), true));
    EXPECT_EQ(Messages(), std::vector<QString>{"The database specified must be upgraded. You have read-only access "
                                               "and can not upgrade the database. Please contact your network "
                                               "administrator."});
    EXPECT_EQ(testing_env::Messages().Requests()[0].buttons, TMsgDlgButtons({mbYes, mbNo}));
    EXPECT_TRUE(windows.Runs.empty());
    EXPECT_TRUE(data.GlobalTable.ReadOnly);
}

TEST_F(SchemaUpgrade, CancelLeavesTheFileAsItWas) {
    BuildOlderDatabase(DbPath(), OlderSchema::V52);
    // Declining the question must leave the older marker, 5.2, in place.
    windows.AnswerUpgrade(false);
    EXPECT_FALSE(Check(DbPath()));
    data.ADOConnection.Close();
    EXPECT_EQ(MarkerColumns(sql::Connection(data::NormalConnectionString(DbPath(), {}))),
              QStringList{"Schema_Ranvel50_5_2"});
}

TEST_F(SchemaUpgrade, TheQuestionWaitsTwoSecondsFromTheStartOfTheOpen) {
    // The clock starts at tick 10000, and the open is set as having started at 9500. The question
    // appears at 9500 + 2000 = 11500, two seconds after the open began rather than two seconds
    // after the check.
    auto clock = std::make_shared<rtl::FakeClock>(EncodeDate(2026, 3, 1), 10000);
    const rtl::ScopedService<rtl::Clock> installedClock(rtl::ClockSlot(), clock);
    BuildOlderDatabase(DbPath(), OlderSchema::V62);
    data.OpenStartTime = 9500;
    quint32 askedAt = 0;
    // Records the tick at the moment a form is shown.
    windows.OnShown = [&](const QString&) { askedAt = GetTickCount(); };
    windows.AnswerUpgrade(false);
    EXPECT_FALSE(Check(DbPath()));
    EXPECT_EQ(askedAt, 11500u);
}

// The refusal names the other instances that hold the file, as the roster knows them; a connection of this instance's
// own holds it too, and names nobody.
TEST_F(SchemaUpgrade, AnotherUserInTheFileStopsTheUpgradeAndIsNamed) {
    const QString path = DbPath(QStringLiteral("held.tvd"));
    const QString refusal =
        QStringLiteral("Could not get exclusive access to database.\r\r") + sql::FileInUseText(path);
    // In the first pass, a second connection of this instance holds the file. In the second,
    // another instance holds it and is named in the message.
    for (const bool otherInstance : {false, true}) {
        SCOPED_TRACE(otherInstance);
        testing_env::Messages().Clear();
        // Each pass starts from a newly built 6.2 file.
        QFile::remove(path);
        BuildOlderDatabase(path, OlderSchema::V62);
        // Only one of own and other is set in each pass. Both are released at the end of the pass.
        const std::unique_ptr<sql::Connection> own =
            otherInstance ? nullptr : std::make_unique<sql::Connection>(data::NormalConnectionString(path, {}));
        const std::unique_ptr<OtherInstance> other =
            otherInstance ? std::make_unique<OtherInstance>(path, QString(), false) : nullptr;
        windows.AnswerUpgrade(true);
        EXPECT_FALSE(Check(path));
        // The other instance runs as the same user on the same machine, so it is named with this
        // machine's user and computer names.
        EXPECT_EQ(Messages(), std::vector<QString>{
                                  otherInstance ? refusal + QStringLiteral("\r\rThe database is in use by %1 on %2.")
                                                                .arg(rtl::UserName(), rtl::ComputerName())
                                                : refusal});
        data.ADOConnection.Close();
        // A refused upgrade leaves the 6.2 marker in place.
        EXPECT_EQ(MarkerColumns(sql::Connection(data::NormalConnectionString(path, {}))),
                  QStringList{"Schema_Ranvel60_6_2"});
    }
}

TEST_F(SchemaUpgrade, AFailedStepLeavesTheFileAsItWasAndTheNextOpenSucceeds) {
    BuildOlderDatabase(DbPath(), OlderSchema::V62);
    {
        // Without its primary key the address book makes the 6.3 step fail after its first statement.
        sql::Connection connection(data::NormalConnectionString(DbPath(), {}));
        // Without this index the 6.3 step fails after its first statement.
        connection.Execute("DROP INDEX PrimaryKey ON AddressBook");
    }
    // The catalog as it stood before the failed upgrade. Afterwards it must be unchanged.
    const QStringList before = SortedCatalog(sql::Connection(data::NormalConnectionString(DbPath(), {})));
    windows.AnswerUpgrade(true);
    EXPECT_FALSE(Check(DbPath()));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].startsWith("Error upgrading Ranvel to schema 60.3.\r\r")) << Messages()[0].toStdString();
    // A failed step leaves the module disconnected.
    EXPECT_FALSE(data.ADOConnection.Connected());
    {
        sql::Connection connection(data::NormalConnectionString(DbPath(), {}));
        EXPECT_EQ(SortedCatalog(connection), before);
        // Restores the key so the next upgrade can pass the step that failed.
        connection.Execute("CREATE UNIQUE INDEX PrimaryKey ON AddressBook (EmailAddress) WITH PRIMARY");
    }
    // The copy the step was undone from is gone.
    EXPECT_EQ(QDir(testing_env::TempDir()).entryList({"test.tvd.*"}, QDir::Files), QStringList{});

    windows.AnswerUpgrade(true);
    // The second confirmed open completes the upgrade to 6.3.
    EXPECT_TRUE(Check(DbPath()));
    data.ADOConnection.Close();
    EXPECT_EQ(MarkerColumns(sql::Connection(data::NormalConnectionString(DbPath(), {}))),
              QStringList{"Schema_Ranvel60_6_3"});
}

TEST_F(SchemaUpgrade, APasswordProtectedFileIsUpgradedWithItsPassword) {
    // The password contains a semicolon and a trailing space. The test checks it reaches every
    // connection the upgrade makes unchanged.
    BuildOlderDatabase(DbPath(), OlderSchema::V61, "s;cret ");
    data.DatabasePassword = "s;cret ";
    windows.AnswerUpgrade(true);
    EXPECT_TRUE(Check(DbPath()));
    data.ADOConnection.Close();
    EXPECT_EQ(MarkerColumns(sql::Connection(sql::ConnectOptions{DbPath(), "s;cret "})),
              QStringList{"Schema_Ranvel60_6_3"});
}
