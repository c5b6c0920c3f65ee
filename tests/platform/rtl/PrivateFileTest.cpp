// Owner-only files: never readable by others whatever the umask, replaced whole, nothing left on failure, and what a
// killed writer left taken away by the next write.
#include "platform/rtl/PrivateFile.h"
#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

mode_t ModeOf(const QString& fileName) {
    struct stat st {};
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The umask a test runs under, restored afterwards.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

TEST(PrivateFile, IsOwnerOnlyEvenUnderAnOpenUmaskAndReplacesAnOpenFile) {
    const ScopedUmask open(0);
    const QString name = QDir(testing_env::TempDir()).filePath(QStringLiteral("secret"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old and readable by everyone");
    }
    ASSERT_EQ(ModeOf(name), mode_t(0666));
    QString error;
    ASSERT_EQ(WritePrivateFile(name, "new", error), PrivateFileOutcome::Written);
    EXPECT_EQ(ModeOf(name), mode_t(0600));
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(testing_env::TempDir()).entryList(QDir::Files), QStringList{QStringLiteral("secret")});
}

TEST(PrivateFile, AFolderThatIsNotThereFailsWithTheSystemsReason) {
    QString error;
    EXPECT_EQ(WritePrivateFile(QDir(testing_env::TempDir()).filePath(QStringLiteral("no/such/x")), "x", error),
              PrivateFileOutcome::CannotCreate);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// The new files beside the file that no writer holds locked were left by killed writers and go at the next write;
// one a writer still holds, and names that only look alike, stay.
TEST(PrivateFile, TheNextWriteTakesAwayTheNewFilesOfKilledWritersOnly) {
    const QDir folder(testing_env::TempDir());
    const QString name = folder.filePath(QStringLiteral("club.pwd"));
    const auto make = [&](const QString& entry) {
        QFile file(folder.filePath(entry));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Secret7");
    };
    for (const char* entry : {"club.pwd.Ab12Cd", "club.pwd.zzzzzz", "club.pwd.Ab12C", "club.pwd.Ab12Cde",
                              "club.pwd.new", "club.pwd.Ab-2Cd", "xclub.pwd.Ab12Cd"})
        make(QLatin1String(entry));
    const int writing = ::open(QFile::encodeName(folder.filePath(QStringLiteral("club.pwd.Wr1tin"))).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    QString error;
    ASSERT_EQ(WritePrivateFile(name, "new", error), PrivateFileOutcome::Written);
    ::close(writing);
    QStringList left = folder.entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"club.pwd", "club.pwd.Ab-2Cd", "club.pwd.Ab12C", "club.pwd.Ab12Cde", "club.pwd.Wr1tin",
                                 "club.pwd.new", "xclub.pwd.Ab12Cd"}));

    // Once its writer is gone, it goes too; without a write, when asked.
    RemoveAbandonedPrivateFiles(name);
    EXPECT_FALSE(folder.exists(QStringLiteral("club.pwd.Wr1tin")));
    EXPECT_TRUE(folder.exists(QStringLiteral("club.pwd")));
}
