// File permissions and groups through POSIX calls.
#include "platform/rtl/FileAccess.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>

namespace rtl {
namespace {

bool Stat(const QString& fileName, struct stat& info) {
    return stat(QFile::encodeName(fileName).constData(), &info) == 0;
}

// The group first: giving a file to another group may clear permission bits on some systems.
bool GiveAccess(const QString& fileName, mode_t mode, gid_t group) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    if (stat(name.constData(), &info) != 0) return false;
    // Mostly it has them already (a lock file is given its database's access at every open): nothing to write.
    if (info.st_gid == group && (info.st_mode & 07777) == mode) return true;
    // Only a member of the group (or the superuser) may give the file to it; otherwise it keeps its own.
    if (info.st_gid != group) (void)chown(name.constData(), static_cast<uid_t>(-1), group);
    return chmod(name.constData(), mode) == 0;
}

}  // namespace

bool TakeAccessOf(const QString& fileName, const QString& model) {
    struct stat info {};
    if (!Stat(model, info)) return false;
    return GiveAccess(fileName, (info.st_mode & 0666) | 0600, info.st_gid);
}

bool TakeReadAccessOf(const QString& fileName, const QString& model) {
    struct stat info {};
    if (!Stat(model, info)) return false;
    return GiveAccess(fileName, (info.st_mode & 0444) | 0600, info.st_gid);
}

void ShareWithFolderGroup(const QString& fileName) {
    struct stat folder {
    }, file{};
    if (!Stat(QFileInfo(fileName).absolutePath(), folder) || !Stat(fileName, file)) return;
    const bool shared = (folder.st_mode & S_ISGID) != 0 || (folder.st_mode & S_IWGRP) != 0;
    if (!shared) return;
    GiveAccess(fileName, (file.st_mode & 07777) | S_IRGRP | S_IWGRP, folder.st_gid);
}

}  // namespace rtl
