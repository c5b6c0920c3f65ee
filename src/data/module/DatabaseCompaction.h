// Compacting a closed database file, with an optional backup; also how its password is set or changed.
#pragma once

#include <QString>
#include <optional>

namespace data {

// What became of a compaction.
enum class CompactResult : int { Compacted = 0, Failed = 1, WrongPassword = 2, Cancelled = 3 };

// A compaction of a closed file.
struct CompactRequest {
    QString FileName;
    // The file's password now, and the one the compacted file gets (the same to keep it); empty for none.
    QString Password;
    QString NewPassword;
    // The original kept as "<name>.bak", after the question on read-only rights, which the user may cancel. When
    // the password changes, the backup is a copy of the compacted file: it is never readable by the old password or
    // without one when the file is not.
    bool KeepBackup = true;
    // For a password change, the password the file beside the database remembers after it (empty: none), put in
    // place with the changed file as one step (PasswordChange.h). Unset, the password file stays as it is.
    std::optional<QString> RememberedPassword;
};

struct CompactOutcome {
    CompactResult Result = CompactResult::Failed;
    // Where the original was kept (KeepBackup).
    QString BackupFileName;
    // A remembered password file was there before the change, which RememberedPassword replaced or removed.
    bool PasswordFileReplaced = false;
};

// Compacts the file into "<name>.tmp" with the new password, keeps the original when asked, and renames the copy
// over the original, all while others are kept out: after a crash the file's name holds the original or the
// compacted copy, and the password file the password that opens it (once the next open has settled the change).
// Failures are shown, except a wrong current password, which the caller handles by asking again.
CompactOutcome CompactDatabaseFile(const CompactRequest& request);

}  // namespace data
