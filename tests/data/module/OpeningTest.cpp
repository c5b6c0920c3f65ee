// Opening and closing a database through the data module: passwords, the password file, locks, the version
// restriction, identity, read-only state and the reclaimable-space report, on real files.
#include "data/support/DataFixture.h"
#include "data/support/ScriptedDataWindows.h"

#include "data/bookings/UserIdentity.h"
#include "data/module/DataModule.h"
#include "data/module/DatabaseCompaction.h"
#include "data/module/PasswordFile.h"
#include "platform/sql/EngineError.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <new>
#include <system_error>

using namespace data_test;

namespace {

// The name under which ScriptedDataWindows records the password window in its Runs.
const QString kPrompt = QStringLiteral("DatabasePasswordForm");

// A database of the current schema made by the data module; protected when a password is given.
QString NewDatabase(const QString& password = {}, const QString& name = QStringLiteral("club.tvd")) {
    const QString path = DbPath(name);
    TData maker;
    EXPECT_TRUE(maker.CreateDatabase(path, false));
    // Compacting with a new password is how the file becomes protected. EXPECT rather than ASSERT
    // is used because an ASSERT cannot return from a function that yields a value.
    if (!password.isEmpty()) {
        EXPECT_EQ(data::CompactDatabaseFile({.FileName = path, .NewPassword = password, .KeepBackup = false}).Result,
                  data::CompactResult::Compacted);
    }
    return path;
}

void Execute(const QString& path, const QString& password, const QString& jetSql) {
    // The connection is a temporary, closed at the end of the statement, so the file is not held
    // when the module opens it next.
    sql::Connection(Plain(path, password)).Execute(jetSql);
}

// The texts the test environment has shown as messages so far, in order.
std::vector<QString> Shown() { return testing_env::Messages().Texts(); }

}  // namespace

TEST(Opening, UnprotectedDatabaseOpensWithAdministratorRights) {
    const QString path = NewDatabase();
    ScriptedDataWindows windows;
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_FALSE(data.ReadOnlyAccess);
    EXPECT_EQ(data.DatabaseFileName, path);
    EXPECT_EQ(data.DatabasePassword, QString());
    // Mode 1 takes the login user name as the id, as the next line checks.
    EXPECT_EQ(data.CurrentUseridMode, 1);
    EXPECT_EQ(data.CurrentUserId(), data::LoginUserName());
    // Every table the module opens must be active with its controls enabled after a successful
    // open.
    for (TADOTable* table : {&data.GlobalTable, &data.ResourceTable, &data.ResourceShadowTable, &data.BookingsTable,
                             &data.BookingsShadowTable, &data.HistoryTable, &data.NextBookingIdTable}) {
        SCOPED_TRACE(table->TableName.toStdString());
        EXPECT_TRUE(table->Active());
        EXPECT_FALSE(table->ControlsDisabled());
    }
    EXPECT_TRUE(data.TasksHistoryQuery.Prepared);
    EXPECT_EQ(data.TasksHistoryQuery.Parameters.Count(), 5);
    EXPECT_EQ(data.DatabaseSettings->GetValue("TitleSetting"), QStringLiteral("Filename"));
    // An unprotected file opens with no window run and no message shown.
    EXPECT_TRUE(windows.Runs.empty());
    EXPECT_TRUE(Shown().empty());
    // The booking views' period queries rely on the booking-length index, the day's reminders on the start index,
    // the client use on the clients' index, the booking list's sort by end on the ends' index, the lists' start
    // range on the lengths of every booking.
    const auto index = data.ADOConnection.Engine().Native().Prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('tavorin_BookingLength', "
                       "'tavorin_BookingStart', 'tavorin_BookingClient', 'tavorin_BookingEnd', "
                       "'tavorin_LongBooking')"));
    // The count is 5 only if all five named indexes exist in the file.
    ASSERT_TRUE(index->Step());
    EXPECT_EQ(index->Value(0).toInt(), 5);
    // The address book works on the open database's own table.
    ASSERT_NE(data.AddressBook, nullptr);
    data.AddressBook->AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org"));
    // A lower-case search finds the entry added as "Ann Lee".
    EXPECT_EQ(data.AddressBook->Find(QStringLiteral("ann"), TAddressBook::kFindAll), 1);

    // Disconnecting releases the address book, closes the connection and tables and empties the
    // loaded settings.
    data.DisconnectDatabase();
    EXPECT_EQ(data.AddressBook, nullptr);
    EXPECT_FALSE(data.ADOConnection.Connected());
    EXPECT_FALSE(data.GlobalTable.Active());
    EXPECT_EQ(data.DatabaseSettings->Values.Count(), 0);
}

// A file from before an index or a trigger that a writable open adds gets it back, whichever one it lacks.
TEST(Opening, AWritableOpenAddsTheIndexOrTriggerAFileFromBeforeLacks) {
    // Pairs of object kind and name. Each pass builds its own file, so dropping one object never
    // affects another pass.
    const QString lacking[][2] = {{QStringLiteral("INDEX"), QStringLiteral("tavorin_LongBooking")},
                                  {QStringLiteral("INDEX"), QStringLiteral("tavorin_BookingClient")},
                                  {QStringLiteral("INDEX"), QStringLiteral("tavorin_BookingEnd")},
                                  {QStringLiteral("INDEX"), QStringLiteral("tavorin_BookingLength")},
                                  {QStringLiteral("TRIGGER"), QStringLiteral("tavorin_BookingsStaged")},
                                  {QStringLiteral("TRIGGER"), QStringLiteral("tavorin_HistoryGone")}};
    for (const auto& [kind, name] : lacking) {
        SCOPED_TRACE(name.toStdString());
        const QString path = NewDatabase({}, name + QStringLiteral(".tvd"));
        {
            // The first open, in its own scope, brings the file fully up to date and then closes
            // it, so the plain connection below can drop the object.
            TData first;
            ASSERT_TRUE(first.ConnectDatabase(path, {}));
        }
        // The drop goes through a plain connection, bypassing the module, to make a file that
        // lacks just this object.
        sql::Connection(Plain(path, {})).Native().Exec(QStringLiteral("DROP %1 %2").arg(kind, name));
        TData data;
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        // The count is read through the module's own engine after the second, writable open.
        const auto found = data.ADOConnection.Engine().Native().Prepare(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(name));
        ASSERT_TRUE(found->Step());
        EXPECT_EQ(found->Value(0).toInt(), 1);
    }
}

// Two features a program of the earlier case fold stored apart ("İ" and "i" were different letters), which the fold
// of now makes one: the open goes on, says once which could not be brought up to date and why, and the file keeps
// its version.
TEST(Opening, KeysTheFoldOfNowMakesOneAreSaidOnceAndTheOpenGoesOn) {
    const QString path = NewDatabase({}, QStringLiteral("earlier.tvd"));
    sqlite3* db = nullptr;
    // The file is opened with SQLite directly so that rows can be stored under a collation other
    // than the module's own.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Qt's case-insensitive compare is registered under UNICASE. Under it the two values differ,
    // so the insert below can store both rows side by side.
    const auto earlierFold = [](void*, int lengthA, const void* a, int lengthB, const void* b) {
        return QString::fromUtf8(static_cast<const char*>(a), lengthA)
            .compare(QString::fromUtf8(static_cast<const char*>(b), lengthB), Qt::CaseInsensitive);
    };
    sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, earlierFold, nullptr);
    // With user_version at 0 the next open tries to bring the text indexes up to date. It fails on
    // this pair and must leave the version at 0, as the last check shows.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO Features (Feature) VALUES ('İ-BEAM'), ('i-beam'); PRAGMA user_version = 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_EQ(Shown(), std::vector<QString>{u"The text indexes of table Features could not be brought up to date: "
                                            u"\"İ-BEAM\" and \"i-beam\" in field Feature now count as the same, and "
                                            u"that field's values must all differ. The database has been left as it "
                                            u"was. Until one of the two is changed, a search for them may not find "
                                            u"them. After the change, the indexes are brought up to date the next "
                                            u"time the program is started and opens the database."_qs});
    // After clearing the messages, a second open must say nothing, so the problem is reported once
    // only.
    testing_env::Messages().Clear();
    data.DisconnectDatabase();
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(data.ADOConnection.Engine().Native().QueryValue(QStringLiteral("PRAGMA user_version")).toInt(), 0);
}

TEST(Opening, PasswordFileOpensWithoutPromptAndWithoutAdministratorRights) {
    // Each password cycles through A to Z. Length 26 is the whole alphabet once, and 60 wraps
    // twice and ends at H (26 + 26 + 8).
    for (int length : {6, 25, 26, 60}) {
        SCOPED_TRACE(length);
        QString password;
        for (int i = 0; i < length; ++i) password.append(QChar(u'A' + i % 26));
        const QString path = NewDatabase(password, QStringLiteral("club%1.tvd").arg(length));
        // The password file sits beside the database under the name PasswordFileName gives it.
        TData::WritePasswordFile(TData::PasswordFileName(path), password);
        ScriptedDataWindows windows;
        TData data;
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        EXPECT_FALSE(data.AdministratorMode);
        EXPECT_EQ(data.DatabasePassword, password);
        // The password comes from the file, so no window is run and the user gets no administrator
        // rights.
        EXPECT_TRUE(windows.Runs.empty());
    }
    EXPECT_TRUE(Shown().empty());
}

// A new password file that a writer killed before its rename left beside the password file goes at the next open.
TEST(Opening, APasswordCopyAKilledWriterLeftGoesAtTheNextOpen) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    const QString passwordFile = TData::PasswordFileName(path);
    TData::WritePasswordFile(passwordFile, QStringLiteral("Secret"));
    // A file named as the password file plus a six-character suffix, as a writer killed before its
    // rename would leave it.
    const QString copy = passwordFile + QStringLiteral(".Ab12Cd");
    ASSERT_TRUE(QFile::copy(passwordFile, copy));
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    // The open removes the leftover copy and keeps the real password file.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(passwordFile));
}

TEST(Opening, PromptAsksAgainAfterAWrongPasswordAndGrantsAdministratorRights) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    ScriptedDataWindows windows;
    // Two answers are queued. The first differs from the password only in case and must be
    // refused, so the check is case-sensitive; the second is right.
    windows.TypePassword(QStringLiteral("secret"));
    windows.TypePassword(QStringLiteral("Secret"));
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_EQ(windows.PasswordLines.first(),
              "The database " + path + " is password protected. Please enter the password.");
    // One wrong try gives exactly one message.
    EXPECT_EQ(Shown(), std::vector<QString>{"Incorrect password. Please re-enter."});
}

// A password file that no longer opens the database (the password was changed since) is said before the prompt.
TEST(Opening, AStalePasswordFileIsSaidBeforeThePromptAndCancelFailsSilently) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    // The password file holds a password that does not open the file. After it fails the prompt is
    // run once, and cancelling it makes the open fail with the connection closed.
    TData::WritePasswordFile(TData::PasswordFileName(path), QStringLiteral("Stale"));
    ScriptedDataWindows windows;
    windows.CancelPassword();
    TData data;
    EXPECT_FALSE(data.ConnectDatabase(path, {}));
    EXPECT_EQ(windows.Runs, std::vector<QString>{kPrompt});
    EXPECT_FALSE(data.ADOConnection.Connected());
    EXPECT_EQ(data.AddressBook, nullptr);
    EXPECT_EQ(Shown(), std::vector<QString>{"The password saved in " + TData::PasswordFileName(path) +
                                            " no longer opens the database. It may have been changed since."});
}

// A password change's new password file that the open cannot put in place (here a folder holds the name) still opens
// the file through the password file's way in: without administrator rights, and nothing asked or said.
TEST(Opening, ANewPasswordFileNotYetInPlaceOpensTheFile) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    // A folder, with something inside it, now sits at the password file's name, so a file cannot
    // be put there.
    ASSERT_TRUE(QDir().mkpath(TData::PasswordFileName(path) + QStringLiteral("/in the way")));
    data::WritePendingPasswordFile(path, QStringLiteral("Secret"));
    ScriptedDataWindows windows;
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_FALSE(data.AdministratorMode);
    EXPECT_TRUE(windows.Runs.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST(Opening, ExclusiveHolderLocksTheFile) {
    const QString path = NewDatabase();
    // The other instance holds the file exclusively, so this open fails and names the path in its
    // message.
    OtherInstance other(path, {}, true);
    TData data;
    EXPECT_FALSE(data.ConnectDatabase(path, {}));
    EXPECT_EQ(Shown(), std::vector<QString>{"File " + path + " is locked by another user. Try again later."});
}

TEST(Opening, AFileLockedWhileThePasswordIsAskedForGivesTheLockedMessage) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    std::unique_ptr<OtherInstance> other;
    ScriptedDataWindows windows;
    // The other instance takes the file only while the password window is shown. The lock thus
    // arrives between the check and the open with the password, and this message, unlike the one
    // above, carries no path.
    windows.OnShown = [&](const QString&) {
        other = std::make_unique<OtherInstance>(path, QStringLiteral("Secret"), true);
    };
    windows.TypePassword(QStringLiteral("Secret"));
    TData data;
    EXPECT_FALSE(data.ConnectDatabase(path, {}));
    EXPECT_EQ(Shown(), std::vector<QString>{"File is locked by another user. Try again later."});
}

// Files that are no database of ours are never taken for protected ones.
TEST(Opening, AFileThatIsNoDatabaseCanNotBeOpenedAndNoPasswordIsAsked) {
    // A 4 KB file of zeros that begins with a Jet database header.
    QByteArray jet(4096, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    QByteArray text;
    while (text.size() < 2048) text += "Client,Start,End\r\n";
    text.truncate(2048);
    // Four files that are no database of ours: an old Jet file, zeros, plain text and a PDF header
    // padded with spaces to 1024 bytes.
    const std::pair<const char*, QByteArray> files[] = {
        {"old.mdb", jet},
        {"zeros.tvd", QByteArray(2048, '\0')},
        {"notes.tvd", text},
        {"report.tvd", QByteArray("%PDF-1.4").leftJustified(1024, ' ')}};
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        testing_env::Messages().Clear();
        const QString path = DbPath(QLatin1String(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ScriptedDataWindows windows;
        TData data;
        EXPECT_FALSE(data.ConnectDatabase(path, {}));
        EXPECT_TRUE(windows.Runs.empty());
        // Each file gives two messages. Only the second, the open's own failure, is checked word
        // for word.
        ASSERT_EQ(Shown().size(), 2u);
        EXPECT_EQ(Shown()[1], "Could not open file \r\r" + path + ".");
    }
}

// A protected file cut short is damage, whether the password comes from the caller or the password file: the
// engine's damage text and the open's failure, never the password question. A wrong password is still one.
TEST(Opening, AProtectedFileCutShortIsReportedAsDamagedAndNoPasswordIsAsked) {
    const QString whole = NewDatabase(QStringLiteral("Secret"));
    const qint64 size = QFileInfo(whole).size();
    // With more than 64 KB, the cuts come in order: 4096 < size / 2 < size - 32 KB. For example,
    // at 100 KB they are 4 KB, 50 KB and 68 KB.
    ASSERT_GT(size, 64 * 1024);
    const std::pair<const char*, qint64> cuts[] = {
        {"at 4 KB", 4096}, {"at half", size / 2}, {"32 KB short of its end", size - 32 * 1024}};
    for (const auto& [name, length] : cuts) {
        for (const bool fromPasswordFile : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fromPasswordFile ? ", password file" : ", given password"));
            testing_env::Messages().Clear();
            const QString path = DbPath(QStringLiteral("cut%1%2.tvd").arg(length).arg(fromPasswordFile));
            ASSERT_TRUE(QFile::copy(whole, path));
            ASSERT_TRUE(QFile::resize(path, length));
            if (fromPasswordFile) TData::WritePasswordFile(TData::PasswordFileName(path), QStringLiteral("Secret"));
            ScriptedDataWindows windows;
            TData data;
            // The right password comes either from the caller or, with an empty argument, from the
            // password file just written.
            EXPECT_FALSE(data.ConnectDatabase(path, fromPasswordFile ? QString() : QStringLiteral("Secret")));
            EXPECT_TRUE(windows.Runs.empty());
            EXPECT_EQ(Shown(),
                      (std::vector<QString>{sql::DamagedFileText(path), "Could not open file \r\r" + path + "."}));
            // A failed open must leave the cut file at the length it was given.
            EXPECT_EQ(QFileInfo(path).size(), length);

            // Without the right password the damage cannot be seen: the question comes, as for a whole file.
            testing_env::Messages().Clear();
            // With the password file gone, the wrong password passed in is the only one tried.
            QFile::remove(TData::PasswordFileName(path));
            ScriptedDataWindows asked;
            asked.CancelPassword();
            EXPECT_FALSE(data.ConnectDatabase(path, QStringLiteral("Wrong")));
            EXPECT_EQ(asked.Runs, std::vector<QString>{kPrompt});
            EXPECT_TRUE(Shown().empty());
        }
    }
    QString wrong;
    try {
        sql::Connection connection(Plain(whole, QStringLiteral("Wrong")));
    } catch (const Exception& error) {
        wrong = error.Message();
    }
    // A direct connection to the whole file with a wrong password fails with the engine's
    // invalid-password text, so a wrong password is still reported as such.
    EXPECT_EQ(wrong, sql::kNotValidPassword);
}

TEST(Opening, MinimumProgramVersionRestrictsTheOpen) {
    const QString path = NewDatabase();
    const std::vector<std::pair<QString, bool>> cases = {
        {"6.0.0.250", true}, {"9.0.0.0", false}, {"", false}, {"6.0.zero.1", false}};
    for (const auto& [version, opens] : cases) {
        SCOPED_TRACE(version.toStdString());
        testing_env::Messages().Clear();
        // The version goes straight into the statement; every value in the table is free of
        // quotes.
        Execute(path, {}, "UPDATE RanvelGlobal SET MinProgramVersion = '" + version + "'");
        TData data;
        EXPECT_EQ(data.ConnectDatabase(path, {}), opens);
        EXPECT_EQ(data.ADOConnection.Connected(), opens);
        const std::vector<QString> refusal = {
            "The database administrator has restricted opening of this database to Tavorin version " + version +
            " or higher. To open the database on this computer install an updated version of Tavorin or contact "
            "the database administrator to have the restriction removed."};
        // An open that succeeds shows nothing, and a refusal shows only the restriction text with
        // the stored version in it.
        EXPECT_EQ(Shown(), opens ? std::vector<QString>{} : refusal);
    }
}

TEST(Opening, OwnerSpecifiedIdentityBecomesTheLoginName) {
    const QString path = NewDatabase();
    // Mode 3 is the owner-specified identity. The open switches it to mode 1 and says so once.
    Execute(path, {}, "UPDATE RanvelGlobal SET UseridMode = 3");
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_EQ(Shown(), std::vector<QString>{
                           "The database being upgraded was using an owner specified identity.\r\rThis setting is no "
                           "longer supported so it has been changed to the Windows logon username.\r\rSee File / "
                           "Database Properties... to change."});
    EXPECT_EQ(data.GlobalTable.FieldByName("UseridMode").AsInteger(), 1);
    EXPECT_EQ(data.CurrentUserId(), data::LoginUserName());
    // Writers cut the id to their column rather than fail on a long login name.
    EXPECT_EQ(data.CurrentUserId(2), data::LoginUserName().left(2));
}

TEST(Opening, ASystemErrorDuringTheOpenIsShownAndLeavesTheModuleClosedWithItsControlsOn) {
    const QString path = NewDatabase();
    struct Case {
        const char* step;
        std::function<void(TData&)> fail;
        QString shown;
    };
    // The text the system gives for a full disk, which the first case expects to see in its
    // message.
    const QString disk = QString::fromStdString(std::make_error_code(std::errc::no_space_on_device).message());
    const Case cases[] = {
        {"the schema check",
         [](TData& data) {
             // A throw from the settings table's AfterOpen fails the schema check. The message
             // names the file and carries the error's text.
             data.GlobalTable.AfterOpen = [](TDataSet&) {
                 throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
             };
         },
         "Could not open \r\r" + path + "\r\r" + disk},
        {"a table", [](TData& data) { data.HistoryTable.AfterOpen = [](TDataSet&) { throw std::bad_alloc(); }; },
         "Error opening table in database\r\r" + path + "\r\rstd::bad_alloc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        testing_env::Messages().Clear();
        TData data;
        // Each case sets its throwing hook on a fresh module, so one case's hook cannot reach the
        // next.
        c.fail(data);
        EXPECT_FALSE(data.ConnectDatabase(path, {}));
        EXPECT_FALSE(data.ADOConnection.Connected());
        EXPECT_EQ(data.AddressBook, nullptr);
        // After a failed open, every table listed here must have its controls enabled again.
        for (TADOTable* table : {&data.GlobalTable, &data.ResourceTable, &data.ResourceShadowTable, &data.BookingsTable,
                                 &data.BookingsShadowTable, &data.HistoryTable})
            EXPECT_FALSE(table->ControlsDisabled()) << table->TableName.toStdString();
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown().front(), c.shown);
    }
    // The module opens the file once the fault is gone.
    TData data;
    // A module without the throwing hooks opens the same file, so the failures left it as it was.
    EXPECT_TRUE(data.ConnectDatabase(path, {}));
}

TEST(Opening, EveryOpenStartsWithoutTheLastDatabasesRights) {
    const QString path = NewDatabase(QStringLiteral("Secret"));
    TData::WritePasswordFile(TData::PasswordFileName(path), QStringLiteral("Secret"));
    TData data;
    // Rights left over as if from an earlier database must not survive an open through the
    // password file, which grants neither.
    data.ReadOnlyAccess = true;
    data.AdministratorMode = true;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_FALSE(data.ReadOnlyAccess);
    EXPECT_FALSE(data.AdministratorMode);
}

TEST(Opening, ReclaimableSpaceIsReportedFromTheDatabasesThreshold) {
    const QString path = NewDatabase();
    {
        sql::Connection connection(Plain(path));
        connection.Execute("CREATE TABLE Filler (Body MEMO)");
        // The 300 inserts of 4000 characters, about 1.2 million bytes, go in one transaction.
        // Dropping the table afterwards leaves that space free in the file.
        connection.BeginTransaction();
        for (int i = 0; i < 300; ++i)
            connection.Execute("INSERT INTO Filler (Body) VALUES ('" + QString(4000, 'f') + "')");
        connection.CommitTransaction();
        connection.Execute("DROP TABLE Filler");
        // A threshold of 1, which the freed space reaches, so the open reports it.
        connection.Execute("UPDATE RanvelGlobal SET CheckReclaimSize = 1");
    }
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith("This database has 1 MB ("));
    EXPECT_TRUE(Shown()[0].endsWith("%) which can be reclaimed by compacting."));

    testing_env::Messages().Clear();
    // With the check switched off, connecting again on the same module shows no report.
    Execute(path, {}, "UPDATE RanvelGlobal SET CheckReclaim = False");
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    EXPECT_TRUE(Shown().empty());
}
