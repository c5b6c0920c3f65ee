// A database in a folder a group shares, made by one user and used by a colleague of the same group, each under a
// user id of their own and the usual umask: the colleague opens it with the remembered password and books.
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateUtils.h"
#include "platform/sql/Connection.h"
#include "platform/sql/LockFile.h"
#include "platform/sql/Statement.h"
#include "support/TestEnvironment.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The colleague: nobody's user id, in a group of their own with the maker.
constexpr uid_t kColleague = 65534;
constexpr gid_t kGroup = 54321;
const QString kPassword = QStringLiteral("Secret77");

// What the colleague's program could not do, as its exit code.
enum : int { kBooked = 0, kNotDropped = 10, kNotOpened, kOpenedAsAdministrator, kOpenedReadOnly, kNotBooked };

// Runs in the child, as the colleague: opens the database as a user does (the remembered password) and saves a new
// booking as the booking window does.
int ColleagueBooks(const QString& path, const QString& configFolder) {
    if (setgroups(1, &kGroup) != 0 || setgid(kGroup) != 0 || setuid(kColleague) != 0) return kNotDropped;
    umask(022);
    // A prompt the program could not answer here must not hang the test.
    alarm(60);
    qputenv("TAVORIN_CONFIG_DIR", configFolder.toUtf8());
    TData data;
    if (!data.ConnectDatabase(path, {})) return kNotOpened;
    if (data.AdministratorMode) return kOpenedAsAdministrator;
    if (data.ReadOnlyAccess) return kOpenedReadOnly;
    try {
        TADOTable& bookings = data.BookingsTable;
        bookings.Insert();
        bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(1);
        bookings.FieldByName(QStringLiteral("Owner")).SetAsString(data.CurrentUserId());
        bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(EncodeDateTime(2030, 1, 7, 9, 0, 0, 0));
        bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(EncodeDateTime(2030, 1, 7, 10, 0, 0, 0));
        bookings.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Colleague"));
        const std::unique_ptr<TBookingRecord> edited = data.NewBookingRecord(bookings);
        edited->Load();
        data::BookingSave request;
        request.Kind = data::BookingKind::New;
        request.Ids = {edited->BookingId};
        request.BookingId = edited->BookingId;
        request.Edited = edited.get();
        return data.Engine().SaveBookings(request).Result == data::SaveResult::Saved ? kBooked : kNotBooked;
    } catch (const std::exception&) {
        return kNotBooked;
    }
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "another user id can be taken only by the superuser";
        // The colleague must pass through the test's own folders to reach the shared one.
        const QString test = testing_env::TempDir();
        for (const QString& folder : {QFileInfo(test).absolutePath(), test})
            chmod(QFile::encodeName(folder).constData(), 0711);
        oldUmask = umask(022);
    }
    void TearDown() override {
        if (geteuid() == 0) umask(oldUmask);
    }

    mode_t oldUmask = 022;
};

// The folder passes its group on to new files (setgid), or is only writable by its group: either way the maker's
// new database, its remembered password and its lock file serve the colleague. In a folder no group shares, the
// database stays its maker's to write, and the colleague, who may read it, opens it in Read-Only Mode.
TEST_F(SharedFolderTest, AColleagueOpensTheMakersDatabaseWithTheRememberedPasswordAndBooks) {
    const struct {
        mode_t folderMode;
        bool shared;
        int colleague;
    } cases[] = {{02770, true, kBooked}, {0770, true, kBooked}, {0755, false, kOpenedReadOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.folderMode, 8).toStdString());
        const QString folder =
            QDir(testing_env::TempDir()).filePath(QStringLiteral("shared%1").arg(c.folderMode, 0, 8));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 0, kGroup), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QString configFolder = QDir(testing_env::TempDir()).filePath(QStringLiteral("colleague-config"));
        QDir().mkpath(configFolder);
        ASSERT_EQ(chown(QFile::encodeName(configFolder).constData(), kColleague, kGroup), 0);

        const QString path = QDir(folder).filePath(QStringLiteral("site.tvd"));
        {
            TData maker;
            ASSERT_TRUE(maker.CreateDatabase(path, true, kPassword));
            TData::WritePasswordFile(TData::PasswordFileName(path), kPassword, path);
            ASSERT_TRUE(maker.ConnectDatabase(path, kPassword));
            maker.ADOConnection.Execute(
                QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays, "
                               "BookingRestrictMode, MaxBookDaysRestrict) VALUES "
                               "(\"Room A\", 0, 1, False)"));
        }
        EXPECT_EQ((ModeOf(path) & 0060) == 0060, c.shared);
        // Readable by whoever may read the database, and written by its maker alone.
        EXPECT_EQ(ModeOf(TData::PasswordFileName(path)) & 0066, ModeOf(path) & 0044);
        // The maker's program still has it open: the colleague joins the lock file the maker made.
        const std::shared_ptr<sql::LockFile> makerPlace = sql::LockFile::Join(path, false);
        EXPECT_EQ(ModeOf(sql::LockFile::PathFor(path)) & 0066, ModeOf(path) & 0066);

        const pid_t child = fork();
        if (child == 0) _exit(ColleagueBooks(path, configFolder));
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the colleague's program ended with signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.colleague);

        TData maker;
        ASSERT_TRUE(maker.ConnectDatabase(path, kPassword));
        const auto booked = maker.ADOConnection.Engine().Prepare(QStringLiteral("SELECT Client, Trans FROM Bookings"));
        ASSERT_EQ(booked->Step(), c.colleague == kBooked);
        if (c.colleague != kBooked) continue;
        EXPECT_EQ(booked->Value(0).toString(), QStringLiteral("Colleague"));
        EXPECT_FALSE(booked->Value(1).toBool());
    }
}

}  // namespace
