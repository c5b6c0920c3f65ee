// Writing a file that only its owner may read (a password, the settings), replaced in one step.
#pragma once

#include <QByteArray>
#include <QString>

enum class PrivateFileOutcome { Written, CannotCreate, CannotWrite };

// Writes the bytes to a new file beside fileName ("<name>.XXXXXX"), created readable and writable by its owner only,
// flushes it to disk and renames it over fileName: readers see the old or the new file whole, and nobody else can
// read the content at any moment. On failure nothing is left behind and error holds the system's reason; what a
// writer killed before the rename left goes at the next write (RemoveAbandonedPrivateFiles).
// With readableAs, the file is given before it takes its name the read access of that file (rtl::TakeReadAccessOf):
// whoever may read that file may read this one.
PrivateFileOutcome WritePrivateFile(const QString& fileName, const QByteArray& data, QString& error,
                                    const QString& readableAs = {});
// Removes the new files that writers of the file killed before the rename left beside it; those of a writer still
// writing stay.
void RemoveAbandonedPrivateFiles(const QString& fileName);
// As WritePrivateFile, but made new under its own name (one there is removed first) and written there: no copy under
// another name is ever left, for a file whose reader tells a whole one from a cut one by what it holds.
PrivateFileOutcome CreatePrivateFile(const QString& fileName, const QByteArray& data, QString& error,
                                     const QString& readableAs = {});
