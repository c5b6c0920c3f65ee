// File operations whose result is on the disk when they return, for changes that must survive a crash.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace rtl {

// Copies source to target (replaced when it exists) with the source's permissions and group, every byte written
// and flushed to the disk; on failure the partial target is removed and the answer is the reason (empty on success).
QString CopyFileDurably(const QString& source, const QString& target);
// Writes the bytes to a new file beside fileName and renames it over fileName once they are on the disk:
// readers see the old file or the new one whole, with the old one's permissions. False with the system's reason
// when that fails; the old file then stays.
bool WriteFileWhole(const QString& fileName, const QByteArray& bytes, QString& error);
// Makes the file's contents durable; false when the disk refuses.
bool FlushFileDurably(const QString& fileName);
// Gives the file the new name in one step, replacing what was there, and makes the rename durable.
bool ReplaceFileDurably(const QString& from, const QString& to);
// Gives the file the new name only when that name is free, in one step, and makes it durable; false when the
// name is taken (the file keeps its old name) or the disk refuses.
bool PublishFileDurably(const QString& from, const QString& to);
// Removes the file and makes the removal durable; true when it is gone.
bool RemoveFileDurably(const QString& fileName);
// Makes renames and removals in the file's folder durable.
void SyncFolderOf(const QString& fileName);

// Commits a save file over its target, its buffered bytes written first: a commit that meets a full disk while
// it writes them reports success over a file cut short. False, with the target as it was and the file's error naming
// why, when the disk refuses.
bool CommitWhole(QSaveFile& file);

}  // namespace rtl
