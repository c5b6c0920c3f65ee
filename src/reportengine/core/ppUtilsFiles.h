// Temporary files of the engine: its page cache files and archives.
#pragma once

#include <QByteArray>
#include <QString>

// The system's folder for temporary files, with its trailing "/".
QString GetTempDirectory();
// Creates a new, empty file with a unique name beginning with the prefix in the folder and answers its full
// name; raises EFCreateError when the system cannot create one there.
QString CreateTempFileName(const QString& folder, const QString& prefix);
// Writes the bytes to a new file beside fileName and renames it over fileName once they are on the disk:
// readers see the old file or the new one whole. False with the system's reason when that fails; the old file
// then stays.
bool WriteFileWhole(const QString& fileName, const QByteArray& bytes, QString& error);
