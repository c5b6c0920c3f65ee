// Owner-only files written under a temporary name, locked while written, and renamed into place.
#include "platform/rtl/PrivateFile.h"

#include "platform/rtl/AbandonedFiles.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/KillPoints.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

// Writes the bytes to the file open at fd, created owner-only, and gives it the read access of readableAs; closes it.
// False with errno set when a step fails.
bool FillPrivateFile(int fd, const QByteArray& path, const QByteArray& data, const QString& readableAs) {
    const bool written = !rtl::FaultInjection::Fails() && WriteAll(fd, data);
    const int writeErrno = errno;
    // A model that cannot be read leaves the file its owner's alone.
    if (written && !readableAs.isEmpty()) rtl::TakeReadAccessOf(QFile::decodeName(path), readableAs);
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeErrno;
    return written && closed;
}

}  // namespace

void RemoveAbandonedPrivateFiles(const QString& fileName) {
    const QFileInfo file(fileName);
    rtl::RemoveAbandonedFiles(file.dir(),
                              QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(file.fileName()) +
                                                 QStringLiteral("\\.[A-Za-z0-9]{6}$")));
}

PrivateFileOutcome WritePrivateFile(const QString& fileName, const QByteArray& data, QString& error,
                                    const QString& readableAs) {
    RemoveAbandonedPrivateFiles(fileName);
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray temporary = target + ".XXXXXX";
    // mkstemp creates the file with mode 0600, whatever the umask: it is never readable by others.
    const int fd = rtl::FaultInjection::Fails() ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError();
        return PrivateFileOutcome::CannotCreate;
    }
    // Locked until it has its name or is gone, so that another writer takes away only what killed writers left.
    const int lock = rtl::LockedDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    const auto unlock = qScopeGuard([lock] {
        if (lock >= 0) ::close(lock);
    });
    const bool filled = FillPrivateFile(fd, temporary, data, readableAs);
    if (filled) rtl::KillPoint("private-file-written");
    if (filled && !rtl::FaultInjection::Fails() && ::rename(temporary.constData(), target.constData()) == 0)
        return PrivateFileOutcome::Written;
    error = SystemError();
    ::unlink(temporary.constData());
    return PrivateFileOutcome::CannotWrite;
}

PrivateFileOutcome CreatePrivateFile(const QString& fileName, const QByteArray& data, QString& error,
                                     const QString& readableAs) {
    const QByteArray target = QFile::encodeName(fileName);
    ::unlink(target.constData());
    const int fd = rtl::FaultInjection::Fails()
                       ? -1
                       : ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = SystemError();
        return PrivateFileOutcome::CannotCreate;
    }
    if (FillPrivateFile(fd, target, data, readableAs)) return PrivateFileOutcome::Written;
    error = SystemError();
    ::unlink(target.constData());
    return PrivateFileOutcome::CannotWrite;
}
