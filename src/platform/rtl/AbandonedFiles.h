// Work files that their writer holds locked while it lives, and the removal of those a killed writer left behind.
#pragma once

#include <QDir>
#include <QRegularExpression>

namespace rtl {

// The descriptor with an exclusive lock (flock) that lasts until it is closed; -1, the descriptor closed, when
// another holds the file locked or fd is -1.
int LockedDescriptor(int fd);

// Removes the files of the folder whose whole names match and that no writer holds locked: a writer killed let go
// of its lock. Another user's file that does not open is left, and a link is not followed.
void RemoveAbandonedFiles(const QDir& folder, const QRegularExpression& name);

}  // namespace rtl
