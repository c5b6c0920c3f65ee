// Compacting a database file: backup and temporary files, the password change, and the answers 1 to 3.
#include "data/support/DataFixture.h"

#include "data/module/DatabaseCompaction.h"
#include "platform/sql/EngineError.h"
#include "support/FaultLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFileInfo>

using namespace data_test;

namespace {

// A protected database with a deleted bulk of rows (space to reclaim) and a counter that stood at 1003.
void Fill(const QString& password) {
    // Three counter draws and then the delete leave the counter table empty while its counter has
    // moved on, so the compacted file has to carry the counter value across rather than rebuild it
    // from the rows. NextCounterValue checks this.
    auto connection = CreateDatabase(DbPath(), password);
    for (int i = 0; i < 3; ++i) connection->Execute("INSERT INTO NextBookingId (DUMMY) VALUES (0)");
    connection->Execute("DELETE FROM NextBookingId");
    // Forty bookings with 4000-character notes, all but the first then deleted, leave freed pages
    // behind. That is why the compacted file must come out smaller than the original.
    for (int i = 1; i <= 40; ++i) connection->Execute(InsertBooking(i, QStringLiteral("NULL"), QString(4000, 'n')));
    connection->Execute("DELETE FROM Bookings WHERE BookingId > 1");
}

// Keeps a backup unless the backup is to be left out.
enum class Backup { Kept, LeftOut };

// Runs a compaction on the fixture's file and hands back only the result code. The name of the
// backup the compaction reports is written out only when a pointer is given.
data::CompactResult Compact(const QString& password, Backup backup, const QString& newPassword,
                            QString* backupFileName = nullptr) {
    const data::CompactOutcome outcome = data::CompactDatabaseFile(
        {.FileName = DbPath(), .Password = password, .NewPassword = newPassword, .KeepBackup = backup == Backup::Kept});
    if (backupFileName) *backupFileName = outcome.BackupFileName;
    return outcome.Result;
}

// Draws one id on a new connection opened with the password. Each call uses up a number, so
// calling it twice gives two different values.
qint64 NextCounterValue(const QString& password) {
    sql::Connection connection(Plain(DbPath(), password));
    connection.Execute("INSERT INTO NextBookingId (DUMMY) VALUES (0)");
    return connection.LastCounterValue("NextBookingId").toLongLong();
}

// Answers the engine's message when the file refuses to open with this password, and an empty
// string when it opens. The connection closes again at the end of the try block.
QString OpenError(const QString& password) {
    try {
        sql::Connection connection(Plain(DbPath(), password));
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

}  // namespace

// The original bytes are read before compacting, so the backup can be compared with them byte for
// byte.
TEST(Compaction, WithBackupKeepsTheOriginalAsBakAndLeavesNoTmp) {
    Fill(QStringLiteral("Secret"));
    const QByteArray original = FileBytes(DbPath());
    QString backup;
    ASSERT_EQ(Compact("Secret", Backup::Kept, "Secret", &backup), data::CompactResult::Compacted);
    EXPECT_EQ(backup, DbPath("test.bak"));
    EXPECT_EQ(FileBytes(backup), original);
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.tmp")));
    EXPECT_LT(QFileInfo(DbPath()).size(), original.size());
    // The next draw after compaction continues from where Fill left the counter.
    EXPECT_EQ(NextCounterValue("Secret"), 1003);
    // The one question asked: read-only rights go away.
    ASSERT_EQ(testing_env::Messages().Requests().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Requests()[0].text.startsWith("If you assigned read-only access rights"));
}

TEST(Compaction, NewPasswordReplacesTheOldOneWithoutBackup) {
    Fill({});
    // Changes the password without keeping a backup, and then the second compaction changes it
    // back.
    ASSERT_EQ(Compact({}, Backup::LeftOut, "Fresh", nullptr), data::CompactResult::Compacted);
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.bak")));
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.tmp")));
    // After the change the old password is refused with the engine's not-valid-password message,
    // and the new one opens the file.
    EXPECT_EQ(OpenError({}), sql::kNotValidPassword);
    EXPECT_EQ(OpenError("Fresh"), QString());
    ASSERT_EQ(Compact("Fresh", Backup::LeftOut, {}, nullptr), data::CompactResult::Compacted);
    EXPECT_EQ(OpenError({}), QString());
    // Neither compaction asked anything, unlike the run with a backup.
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

TEST(Compaction, AWrongPasswordIsAnsweredAndShowsNothing) {
    Fill(QStringLiteral("Secret"));
    const QByteArray original = FileBytes(DbPath());
    // Only the case of the first letter differs, so the check is case-sensitive. Nothing is asked
    // and the file keeps its exact bytes.
    EXPECT_EQ(Compact("secret", Backup::Kept, "x", nullptr), data::CompactResult::WrongPassword);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    EXPECT_EQ(FileBytes(DbPath()), original);
}

TEST(Compaction, CancelLeavesEveryFileAsItWas) {
    Fill({});
    const QByteArray original = FileBytes(DbPath());
    {
        QFile bak(DbPath("test.bak"));
        ASSERT_TRUE(bak.open(QIODevice::WriteOnly));
        bak.write("older backup");
    }
    // Cancel at the overwrite question, then at the read-only rights question.
    testing_env::Messages().QueueAnswer(mrOk);
    testing_env::Messages().QueueAnswer(mrCancel);
    EXPECT_EQ(Compact({}, Backup::Kept, {}, nullptr), data::CompactResult::Cancelled);
    EXPECT_EQ(testing_env::Messages().Requests().back().text,
              "The current operation will create a backup file.\r\rOverwrite existing backup file " +
                  DbPath("test.bak") + "?");
    testing_env::Messages().QueueAnswer(mrCancel);
    EXPECT_EQ(Compact({}, Backup::Kept, {}, nullptr), data::CompactResult::Cancelled);
    EXPECT_EQ(FileBytes(DbPath()), original);
    EXPECT_EQ(FileBytes(DbPath("test.bak")), "older backup");
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.tmp")));

    // OK overwrites the old backup.
    EXPECT_EQ(Compact({}, Backup::Kept, {}, nullptr), data::CompactResult::Compacted);
    // The run that went through replaced the older backup with the bytes from before the
    // compaction.
    EXPECT_EQ(FileBytes(DbPath("test.bak")), original);
}

TEST(Compaction, FailuresAreShownAndAnswered) {
    Fill({});
    {
        // While another instance holds the file, the compaction fails and shows only the
        // file-in-use text, as information.
        OtherInstance other(DbPath(), {}, true);
        EXPECT_EQ(Compact({}, Backup::LeftOut, {}, nullptr), data::CompactResult::Failed);
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{sql::FileInUseText(DbPath())});
        EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtInformation);
    }
    // Cleared, so the next check sees only the messages of the temporary-file failure.
    testing_env::Messages().Clear();
    // A temporary "file" that cannot be deleted.
    ASSERT_TRUE(QDir().mkpath(DbPath("test.tmp") + "/inside"));
    const QByteArray original = FileBytes(DbPath());
    EXPECT_EQ(Compact({}, Backup::LeftOut, {}, nullptr), data::CompactResult::Failed);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"A temporary file named \"" + DbPath("test.tmp") +
                                   "\" exists and could not be deleted. \r\rThis file must be deleted before the "
                                   "operation can be performed."});
    EXPECT_EQ(FileBytes(DbPath()), original);
}

TEST(Compaction, AFailureAtAnyPointKeepsTheOlderBackupTheUserAgreedToReplace) {
    Fill({});
    const QByteArray original = FileBytes(DbPath());
    // The first callback resets the backup before each run. The second compacts with a fault at
    // point n, and the third checks what that run left.
    testing_env::LoopOverFaults(
        [&] {
            // Removed first: a backup made as a second link of the database must not be written through.
            QFile::remove(DbPath("test.bak"));
            QFile bak(DbPath("test.bak"));
            ASSERT_TRUE(bak.open(QIODevice::WriteOnly));
            bak.write("older backup");
        },
        [&] { Compact({}, Backup::Kept, {}); },
        [&](int n) {
            // The older backup, or the original once the failure came after the new backup was made.
            const QByteArray bak = FileBytes(DbPath("test.bak"));
            EXPECT_TRUE(bak == "older backup" || bak == original) << "a fault at point " << n;
            EXPECT_EQ(FileBytes(DbPath()), original) << "a fault at point " << n;
        });
    // Once the loop has ended, the backup holds the original, so the last run went through.
    EXPECT_EQ(FileBytes(DbPath("test.bak")), original);
}

// Pages damaged in the middle of the file are met only by the copy: said as damage, the file left as it was.
TEST(Compaction, AFileDamagedInsideIsSaidToBeDamagedAndKeptAsItWas) {
    Fill({});
    QByteArray bytes = FileBytes(DbPath());
    // Overwrites up to 8192 bytes from the middle of the file with an index-derived pattern. The
    // bound on the size keeps a small file from being overrun.
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 8192 && i < bytes.size(); ++i) bytes[i] = char(i * 31);
    {
        QFile file(DbPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The damage is found only during the copy. It is reported with the damaged-file text, and no
    // temporary file or backup is left beside the untouched file.
    EXPECT_EQ(Compact({}, Backup::Kept, {}), data::CompactResult::Failed);
    EXPECT_EQ(testing_env::Messages().Texts().back(), sql::DamagedFileText(DbPath()));
    EXPECT_EQ(FileBytes(DbPath()), bytes);
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.tmp")));
    EXPECT_FALSE(QFileInfo::exists(DbPath("test.bak")));
}
