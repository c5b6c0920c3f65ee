// The password file beside a protected database: the password in the program's scrambled form.
#pragma once

#include <QString>
#include <optional>

namespace data {

// The length is written as two digits, so longer passwords cannot be kept in the file.
inline constexpr int kMaxPasswordFileLength = 99;

// The database's name with the extension ".pwd".
QString PasswordFileName(const QString& databaseFileName);

// Writes (replaces) the file: five random bytes, the length as two digits, the password, random filler up
// to 33 bytes, all scrambled. Whoever may read the database file may read it, nobody else (its owner alone
// without a database file). Raises
// EFCreateError/EWriteError when the file cannot be written and EWriteError for a password longer than 99 bytes.
void WritePasswordFile(const QString& fileName, const QString& password, const QString& databaseFileName = {});

// A password change's password file, made beside the database before the changed file takes its name and put in
// place after (PasswordChange.h): "<name>.pwd.new", empty when the change keeps no password file.
QString PendingPasswordFileName(const QString& databaseFileName);
// Writes it under its own name (never a copy under another), readable as the database is; raises as
// WritePasswordFile.
void WritePendingPasswordFile(const QString& databaseFileName, const QString& password);

// The password kept in the file; none when the file is missing or unreadable. Digits that are no number
// give an empty password.
std::optional<QString> ReadPasswordFile(const QString& fileName);

}  // namespace data
