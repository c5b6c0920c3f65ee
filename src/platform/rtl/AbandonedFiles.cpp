// Locked work files and the removal of abandoned ones.
#include "platform/rtl/AbandonedFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QFile>

namespace rtl {

// Gives back a descriptor only while it holds the lock, so a caller that sees -1 owns nothing to
// close; a negative fd passes through untouched without any flock call.
int LockedDescriptor(int fd) {
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveAbandonedFiles(const QDir& folder, const QRegularExpression& name) {
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.match(entry).hasMatch()) continue;
        const QString path = folder.filePath(entry);
        // O_NOFOLLOW makes the open fail on a symbolic link, and a file this user cannot read
        // fails to open too; either way it is skipped.
        const int fd = LockedDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd < 0) continue;
        // Removed while this process still holds the lock.
        QFile::remove(path);
        ::close(fd);
    }
}

}  // namespace rtl
