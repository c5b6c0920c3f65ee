// Who may read and write a file that belongs with another, for databases shared by several users.
#pragma once

#include <QString>

namespace rtl {

// Gives the file the read and write permissions of the model file for its group and others (the owner keeps
// reading and writing it) and, where this process may, the model's group: whoever may use the model may use the
// file. False when the model cannot be read or the permissions cannot be set.
bool TakeAccessOf(const QString& fileName, const QString& model);
// As TakeAccessOf, but only the model's read permissions reach the group and others: a file whoever may read the
// model may read, and only its owner write.
bool TakeReadAccessOf(const QString& fileName, const QString& model);
// A new file in a folder a group shares (the folder is writable by its group, or passes its group on to new files)
// becomes readable and writable by that group and belongs to it, whatever the creator's umask; elsewhere it is left
// as it is.
void ShareWithFolderGroup(const QString& fileName);

}  // namespace rtl
