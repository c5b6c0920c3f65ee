// A whole INI section replaced in one step.
#pragma once

#include <QString>
#include <QStringList>

namespace ini {

// Empties the section and writes the Name=Value entries into a copy of the file that then replaces it, so that a
// failure or a crash part-way leaves the file's earlier section whole. An empty file name goes to TIniFile as it
// is. Raises EIniFileException "Unable to write to %s" when the file cannot be written.
void ReplaceIniSection(const QString& fileName, const QString& section, const QStringList& names,
                       const QStringList& values);

}  // namespace ini
