// Per-test set-up: a fresh scripted message service, a fresh temporary folder, the real clock, US English
// format settings and the window layer's services.
#include "support/TestEnvironment.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testing_env {
namespace {

std::shared_ptr<rtl::ScriptedMessageService>& Service() {
    static std::shared_ptr<rtl::ScriptedMessageService> service;
    return service;
}

// In memory where the system offers it: no test proves anything of the disk itself (a lost power is never
// simulated; a killed process leaves what the system had), and the syncs that make every commit durable cost
// seconds on a disk that other programs keep busy.
// A test program started by another (a crash test's child, which may be killed before it cleans up) keeps its
// folder inside its parent's, which goes when the parent ends.
QTemporaryDir& Root() {
    static QTemporaryDir dir = [] {
        constexpr char kParentFolder[] = "TAVORIN_TEST_PARENT_FOLDER";
        QString base = qEnvironmentVariable(kParentFolder);
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        if (base.isEmpty() && memory.isDir() && memory.isWritable()) base = memory.filePath();
        QTemporaryDir made =
            base.isEmpty() ? QTemporaryDir() : QTemporaryDir(base + QStringLiteral("/tavorin-test-XXXXXX"));
        qputenv(kParentFolder, made.path().toLocal8Bit());
        // Passable to all, as the system's temporary folder is, so that a test run as another user reaches its
        // files.
        QFile::setPermissions(made.path(),
                              QFile::permissions(made.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        return made;
    }();
    return dir;
}

// SQLCipher derives the key from the password at every open, in tens of thousands of rounds: in the test
// programs, which open databases by the thousand, that was most of their time. The files the tests make take
// a few rounds (nothing else in their format changes); the program's own files keep SQLCipher's count, which
// the program never sets. A process started by a test from this program's main takes the same count.
void UseQuickKeyDerivation() {
    sql::Database settings;
    settings.Open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    settings.Exec(QStringLiteral("PRAGMA cipher_default_kdf_iter = 64"));
}

class PerTestReset : public ::testing::EmptyTestEventListener {
public:
    explicit PerTestReset(std::function<void()> resetWindowServices)
        : resetWindowServices_(std::move(resetWindowServices)) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        Service() = std::make_shared<rtl::ScriptedMessageService>();
        rtl::MessageServiceSlot().Install(Service());
        rtl::ClockSlot().Install(nullptr);
        rtl::UseUsEnglishFormatSettings();
        resetWindowServices_();
        QDir dir(TempDir());
        dir.removeRecursively();
        QDir().mkpath(TempDir());
        qputenv("TAVORIN_CONFIG_DIR", QDir(TempDir()).filePath(QStringLiteral("config")).toUtf8());
    }

    std::function<void()> resetWindowServices_;
};

}  // namespace

rtl::ScriptedMessageService& Messages() { return *Service(); }

QString TempDir() { return QDir(Root().path()).filePath(QStringLiteral("test")); }

void InstallPerTestReset(std::function<void()> resetWindowServices) {
    UseQuickKeyDerivation();
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestReset(std::move(resetWindowServices)));
}

}  // namespace testing_env

QT_BEGIN_NAMESPACE
void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
QT_END_NAMESPACE
