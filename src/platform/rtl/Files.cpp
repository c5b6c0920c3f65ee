// File names, paths and whole-file operations over Qt's file system classes.
#include "platform/rtl/Files.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FaultInjection.h"

#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Index of the first character of the name part.
qsizetype NameStart(const QString& fileName) { return fileName.lastIndexOf(PathDelim) + 1; }

// Index of the extension's dot, or the end when the name part has none.
qsizetype ExtensionStart(const QString& fileName) {
    // lastIndexOf gives -1 when there is no dot, which is below every name start, so the answer is
    // then the end of the name.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the name start belongs to a folder: "dir.v1/readme" has its dot at 3 and its
    // name start at 7, so it has no extension. A name such as ".profile" is all extension.
    return dot >= NameStart(fileName) ? dot : fileName.size();
}

}  // namespace

QString ChangeFileExt(const QString& fileName, const QString& extension) {
    // The extension is expected with its dot: "a/b.txt" with ".bak" gives "a/b.bak", and "a/b"
    // gains ".bak" at its end.
    return fileName.left(ExtensionStart(fileName)) + extension;
}

QString ExtractFilePath(const QString& fileName) { return fileName.left(NameStart(fileName)); }

QString ExtractFileDir(const QString& fileName) {
    const qsizetype start = NameStart(fileName);
    // "/usr/x" has its name start at 5 and gives "/usr"; "/etc" has it at 1 and gives "/"; a bare
    // "x" has it at 0 and gives "".
    return fileName.left(start > 1 ? start - 1 : start);  // the root keeps its delimiter
}

QString ExtractFileName(const QString& fileName) { return fileName.mid(NameStart(fileName)); }

QString ExtractFileExt(const QString& fileName) { return fileName.mid(ExtensionStart(fileName)); }

QString IncludeTrailingPathDelimiter(const QString& path) { return path.endsWith(PathDelim) ? path : path + PathDelim; }

QString ExcludeTrailingPathDelimiter(const QString& path) {
    // "/" alone keeps its delimiter, so the root never becomes an empty path.
    return path.size() > 1 && path.endsWith(PathDelim) ? path.chopped(1) : path;
}

// Absolute names pass through absoluteFilePath unchanged; cleanPath then removes "." and ".."
// segments and doubled delimiters.
QString ExpandFileName(const QString& fileName) { return QDir::cleanPath(QDir::current().absoluteFilePath(fileName)); }

bool NameFitsWith(const QString& fileName, const QString& suffix) {
    const QFileInfo file(fileName);
    // pathconf gives the longest name the folder's file system allows, in bytes, or -1 when it has
    // no fixed limit or cannot say.
    const long most = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    // With no known limit the name is taken to fit. Otherwise the encoded bytes are measured,
    // because the limit counts bytes and not characters.
    return most <= 0 || QFile::encodeName(file.fileName() + suffix).size() <= most;
}

bool FileExists(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& directory) { return QFileInfo(directory).isDir(); }

bool DeleteFile(const QString& fileName) {
    // Missing files and folders give false without any removal being tried.
    return !rtl::FaultInjection::Fails() && FileExists(fileName) && QFile::remove(fileName);
}

bool RenameFile(const QString& oldName, const QString& newName) {
    // QFile::rename alone does not promise to keep an existing file, so an existing new name is
    // refused before any rename is attempted.
    return !rtl::FaultInjection::Fails() && !QFileInfo::exists(newName) && QFile::rename(oldName, newName);
}

bool CopyFile(const QString& source, const QString& target, bool failIfExists) {
    if (rtl::FaultInjection::Fails() || !FileExists(source)) return false;
    // QFile::copy does not overwrite an existing file, so the target is removed first. If that
    // removal fails, the copy fails as well.
    if (QFileInfo::exists(target)) {
        if (failIfExists || !QFile::remove(target)) return false;
    }
    return QFile::copy(source, target);
}

// An empty name is refused instead of being passed to mkpath.
bool ForceDirectories(const QString& directory) { return !directory.isEmpty() && QDir().mkpath(directory); }

qint64 GetFileSize64(const QString& fileName) {
    const QFileInfo info(fileName);
    // A folder gives -1, just as a missing file does.
    return info.exists() && !info.isDir() ? info.size() : -1;
}

TDateTime FileAge(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return -1;
    const QDateTime written = info.lastModified();
    // lastModified is in local time, so the result is the local time of the last write.
    return QDateToDateTime(written.date()) + QTimeToDateTime(written.time());
}
