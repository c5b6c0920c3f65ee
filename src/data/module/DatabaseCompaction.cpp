// The compaction procedure: exclusive check, questions, temporary and backup files, the engine's copy.
#include "data/module/DatabaseCompaction.h"

#include "data/module/ConnectionStrings.h"
#include "data/module/PasswordChange.h"
#include "data/module/PasswordFile.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/KillPoints.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/sql/Compaction.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace data {
namespace {

const QString kParagraphBreak = QStringLiteral("\r\r");

CompactResult Failed(const QString& message, TMsgDlgType type = mtError) {
    MessageDlg(message, type, {mbOK});
    return CompactResult::Failed;
}

bool Confirmed(const QString& question, TMsgDlgType type) {
    return MessageDlg(question, type, {mbOK, mbCancel}) == mrOk;
}

// The original under the backup's name as a second link to the same file (a copy where links are not
// possible), so that the original never leaves its own name before the compacted copy takes it. When the password
// changes, a copy of the compacted file instead (it has the original's access), so that no copy stays readable by
// the old password, or by anyone, once the file is protected.
bool KeepBackup(const QString& fileName, const QString& compactedFileName, bool passwordChanges,
                const QString& backupFileName) {
    if (passwordChanges) return rtl::CopyFileDurably(compactedFileName, backupFileName).isEmpty();
    if (link(QFile::encodeName(fileName).constData(), QFile::encodeName(backupFileName).constData()) == 0) {
        rtl::SyncFolderOf(backupFileName);
        return true;
    }
    return rtl::CopyFileDurably(fileName, backupFileName).isEmpty();
}

// Steps after the checks: the copy, then the files swapped into place.
CompactResult CompactAndSwap(std::unique_ptr<sql::Connection>& check, const CompactRequest& request,
                             CompactOutcome& outcome) {
    QString& backupFileName = outcome.BackupFileName;
    const QString& fileName = request.FileName;
    const bool makeBackup = request.KeepBackup;
    const QString tempFileName = ChangeFileExt(fileName, QStringLiteral(".tmp"));
    // Anything under that name is in the way, a folder too.
    if (QFileInfo::exists(tempFileName) && !DeleteFile(tempFileName))
        return Failed(QStringLiteral("A temporary file named \"") + tempFileName +
                      QStringLiteral("\" exists and could not be deleted. ") + kParagraphBreak +
                      QStringLiteral("This file must be deleted before the operation can be performed."));
    if (makeBackup) {
        backupFileName = ChangeFileExt(fileName, QStringLiteral(".bak"));
        if (FileExists(backupFileName) &&
            !Confirmed(QStringLiteral("The current operation will create a backup file.") + kParagraphBreak +
                           QStringLiteral("Overwrite existing backup file ") + backupFileName + u'?',
                       mtConfirmation))
            return CompactResult::Cancelled;
    }
    rtl::CurrentScreenService().RepaintMainForm();

    // The exclusive connection stays open until the copy has replaced the file, so nobody commits into the
    // file about to be replaced; at every moment the file's name holds the original or the compacted copy.
    sql::CompactInto(*check, NormalConnectionString(tempFileName, request.NewPassword));
    const auto dropCopy = [&] {
        DeleteFile(tempFileName);
        if (request.RememberedPassword) DeleteFile(PendingPasswordFileName(fileName));
    };
    // A step that fails from here on takes the copy away with it: a full disk gets its space back, and no copy
    // is left that no message names.
    try {
        rtl::KillPoint("compact-copied");
        // The new password file stands beside before the changed file takes its name.
        if (request.RememberedPassword) {
            outcome.PasswordFileReplaced = FileExists(PasswordFileName(fileName));
            try {
                WritePendingPasswordFile(fileName, *request.RememberedPassword);
            } catch (const Exception& error) {
                dropCopy();
                return Failed(error.Message());
            }
            rtl::KillPoint("compact-password-file-written");
        }
        // The older backup goes only now, when the copy (the step a full disk stops) is made: a compaction that
        // fails before keeps it.
        if (makeBackup && FileExists(backupFileName) && !DeleteFile(backupFileName)) {
            dropCopy();
            return Failed(QStringLiteral("Could not delete existing backup file ") + backupFileName + u'.');
        }
        const bool passwordChanges = request.NewPassword != request.Password;
        if (makeBackup && !KeepBackup(fileName, tempFileName, passwordChanges, backupFileName)) {
            dropCopy();
            return Failed(QStringLiteral("Could not create backup file ") + backupFileName + u'.');
        }
        rtl::KillPoint("compact-backup-made");
        const std::shared_ptr<sql::LockFile> keepOut = check->Place();
        check.reset();
        if (!rtl::ReplaceFileDurably(tempFileName, fileName)) {
            if (request.RememberedPassword) DeleteFile(PendingPasswordFileName(fileName));
            return Failed(QStringLiteral("Could not rename compacted file ") + tempFileName +
                          QStringLiteral(" to the original filename ") + fileName);
        }
    } catch (...) {
        dropCopy();
        throw;
    }
    rtl::KillPoint("compact-swapped");
    // Left undone (the disk refused), the next open finishes it.
    if (request.RememberedPassword) CompletePasswordChange(fileName);
    return CompactResult::Compacted;
}

}  // namespace

CompactOutcome CompactDatabaseFile(const CompactRequest& request) {
    CompactOutcome outcome;
    // Before the file is held alone: telling what a stopped change left needs an open of its own.
    SettlePasswordChange(request.FileName);
    try {
        // Opening it exclusively proves the password and that nobody else has the file open.
        auto check = std::make_unique<sql::Connection>(ExclusiveConnectionString(request.FileName, request.Password));
        if (request.KeepBackup &&
            !Confirmed(QStringLiteral("If you assigned read-only access rights using your network operation system "
                                      "(eg. Novell, NT Server) these rights will be removed during this operation. "
                                      "You must re-assign these rights after this operation."),
                       mtInformation))
            outcome.Result = CompactResult::Cancelled;
        else outcome.Result = CompactAndSwap(check, request, outcome);
    } catch (const Exception& error) {
        // A wrong current password is the caller's to handle (it asks again), so it is not shown.
        outcome.Result = error.Message() == sql::kNotValidPassword ? CompactResult::WrongPassword
                                                                   : Failed(error.Message(), mtInformation);
    }
    return outcome;
}

}  // namespace data
