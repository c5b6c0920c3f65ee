// A file taking another's access: the model's permissions reach the file whether it has them already or not.
#include "platform/rtl/FileAccess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>

namespace {

mode_t PermissionsOf(const QString& path) {
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

void Make(const QString& path, mode_t mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

TEST(FileAccess, AFileTakesTheModelsAccessAgainAfterTheModelsChanges) {
    const QString model = testing_env::TempDir() + "/model.tvd";
    const QString file = testing_env::TempDir() + "/model.tvd.tlk";
    Make(model, 0640);
    Make(file, 0600);
    // The cases in turn: access to give, the same access again, and the model's changed access.
    const mode_t models[] = {0640, 0640, 0664, 0600};
    for (const mode_t mode : models) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(QFile::encodeName(model).constData(), mode), 0);
        EXPECT_TRUE(rtl::TakeAccessOf(file, model));
        EXPECT_EQ(PermissionsOf(file), mode | 0600);
    }
}

}  // namespace
