// Errors the database engine raises: the provider's texts and the OLE result codes callers compare.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QtGlobal>

// A provider error with its result code; callers that react to a specific failure compare ErrorCode().
class EOleException : public EDatabaseError {
public:
    EOleException(QString message, quint32 errorCode) : EDatabaseError(std::move(message)), errorCode_(errorCode) {}
    quint32 ErrorCode() const { return errorCode_; }

private:
    quint32 errorCode_;
};

// The file itself failed (a disk error, a full disk, a read-only, moved or damaged file, a lock held elsewhere):
// no write can succeed until that changes, so a save that meets one is given up whole, never in part.
class EFileError : public EOleException {
public:
    explicit EFileError(QString message);
};

namespace sql {

inline constexpr quint32 kErrorFailed = 0x80004005;         // any failure without a more precise code
inline constexpr quint32 kErrorCannotConvert = 0x80040E07;  // a value does not convert to the column's type
inline constexpr quint32 kErrorInCommand = 0x80040E14;      // syntax errors and unknown names
inline constexpr quint32 kErrorDataOverflow = 0x80040E57;   // a value is too big for the column

// The provider texts that other code compares word for word.
inline const QString kNotValidPassword = QStringLiteral("Not a valid password");
// "Could not use '<file>'; file already in use": the file another instance holds exclusively, or keeps busy.
QString FileInUseText(const QString& fileName);
// Whether an error's text is that refusal, whichever file it names.
bool IsFileInUse(const QString& message);
inline const QString kDatabaseExists = QStringLiteral("Database already exists.");
inline const QString kDiskFull = QStringLiteral("The disk is full: the database file could not be written.");
// The disk failed a read or a write (a disk error, a network drive gone).
inline const QString kDiskError = QStringLiteral(
    "The disk reported an error while the database file was read or written. Check that the disk, or the network "
    "drive that holds the file, is available.");
// Another connection holds the lock past the busy timeout: Jet's words, and what the user can do.
inline const QString kFileLocked = QStringLiteral(
    "Could not update; currently locked. Another user or program is writing to the database file: try again in a "
    "moment.");
// A write refused: the file, or the connection (opened for reading), is read-only.
inline const QString kReadOnly = QStringLiteral("Cannot update. Database or object is read-only.");
// The folder holding the file may not be written, so the engine cannot make the journal a write needs.
inline const QString kFolderReadOnly =
    QStringLiteral("The folder of the database file is read-only: the database file could not be written.");
// The file's name leaves no room for the names of the files the engine keeps beside it (its journal).
inline const QString kNameTooLong = QStringLiteral(
    "The name of the database file is too long: the database file could not be written. Choose a shorter name.");
// The file open was deleted, renamed or replaced by another: what is written would be lost with it.
inline const QString kFileMoved = QStringLiteral(
    "The database file has been deleted, moved or replaced since it was opened: it could not be written.");
// A file whose pages do not read back as written: damage, never a wrong password.
QString DamagedFileText(const QString& fileName);
inline const QString kFieldTooSmall = QStringLiteral(
    "The field is too small to accept the amount of data you attempted to add. "
    "Try inserting or pasting less data.");
// The lead of the refusal of a typed statement that would change the file or the connection (RefuseFileStatements);
// the reason follows it.
inline const QString kStatementRefused = QStringLiteral("This statement is not permitted here.");
inline const QString kCannotConvert = QStringLiteral("Data type conversion error.");
inline const QString kTooBig = QStringLiteral("Overflow.");

[[noreturn]] void RaiseEngineError(const QString& message, quint32 code = kErrorFailed);
[[noreturn]] void RaiseSyntaxError(const QString& message);
[[noreturn]] void RaiseFileError(const QString& message);
[[noreturn]] void RaiseFileInUse(const QString& fileName);

}  // namespace sql
