// The compaction of the open or another database file, and the password set through a compaction.
#include "admin/CompactCommands.h"

#include "admin/BackupRecommendation.h"
#include "admin/SetDatabasePasswordForm.h"
#include "data/forms/PasswordForms.h"
#include "data/module/DataModule.h"
#include "data/module/DatabaseFacts.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ProgressPanel.h"
#include "util/DvSystemInfo.h"

#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

const QString kReopening = QStringLiteral("Re-opening database in multi-user mode...");
const QString kCompacting = QStringLiteral("Compacting database...");
// Separates paragraphs in the messages below.
const QString kParagraph = QStringLiteral("\r\r");
// The lowest engine version that compaction accepts; the message below states the same number.
const TDvVersionInfo kRequiredEngine{4, 0, 2927, 5};

void Inform(const QString& text) { MessageDlg(text, mtInformation, {mbOK}); }

// Refuses exclusive work while another computer has the database open.
bool HaveTheDatabaseAlone(TData& data) {
    // The computer list includes this one, so a count of 1 means no one else has the file open and
    // 2 refuses.
    TStringList computers;
    data.GetConnectedComputers(computers);
    if (computers.Count() < 2) return true;
    Inform(data::ExclusiveRefusal(data.ADOConnection.Engine(),
                                  QStringLiteral("Could not get exclusive access to database")));
    return false;
}

// A failing reseed is shown and the command goes on, so that the database is opened again.
void ReseedShowingErrors(const QString& fileName, const QString& password) {
    // Only Exception is caught; its message is shown and the caller goes on to reopen the
    // database.
    try {
        TData::RepairNextBookingId(fileName, password);
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, {mbOK});
    }
}

// Whole kilobytes by integer division before formatting: 1535 bytes give "1", 1500000 give
// "1,464".
QString KiloBytes(qint64 bytes) { return FormatFloat(QStringLiteral("#,##0"), static_cast<double>(bytes / 1024)); }

}  // namespace

bool CheckJetVersion() {
    const TDvJetInfo engine;
    if (engine.IsVersionAtLeast(kRequiredEngine)) return true;
    Inform(QStringLiteral("Jet Engine ") + engine.GetVersionText() + QStringLiteral(" was detected.") + kParagraph +
           QStringLiteral("Version 4.0.2927.5 required to compact this database.") + kParagraph +
           QStringLiteral("Please download and install the most recent version of Microsoft Jet Engine 4.0 from "
                          "the engine maker's web site."));
    return false;
}

namespace admin {

// A missing file counts as 0 bytes.
qint64 GetFileSize(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : 0;
}

// Compacts with the password unchanged and a backup kept. Results other than Compacted go back
// unannounced for the caller to handle; a success is announced with sizes and the backup name; an
// Exception is shown and turned into Failed.
data::CompactResult CompactDatabaseFile(TData& data, TForm* form, const QString& fileName, const QString& password) {
    auto panel = std::make_unique<ui::ProgressPanel>(form, kCompacting);
    try {
        const qint64 before = GetFileSize(fileName);
        const data::CompactOutcome outcome = data.CompactDatabase(
            {.FileName = fileName, .Password = password, .NewPassword = password, .KeepBackup = true});
        if (outcome.Result != data::CompactResult::Compacted) return outcome.Result;
        const qint64 after = GetFileSize(fileName);
        // The panel is closed before the message so that it does not stay over it.
        panel.reset();
        // 2000000 bytes before and 1500000 after give 100 − 75 = 25%; the cast truncates, and an
        // empty original gives 0 instead of dividing by zero.
        const int reduction =
            before == 0 ? 0 : 100 - static_cast<int>(static_cast<double>(after) / static_cast<double>(before) * 100);
        Inform(QStringLiteral("Database successfully compacted.") + kParagraph + QStringLiteral("Original size ") +
               KiloBytes(before) + QStringLiteral(" KB\rCompacted size ") + KiloBytes(after) + QStringLiteral(" KB") +
               kParagraph + QStringLiteral("Reduction %1%").arg(reduction) + kParagraph +
               QStringLiteral("Original file backed up as ") + outcome.BackupFileName);
        return outcome.Result;
    } catch (const Exception& error) {
        // Said, rather than swallowed, so that a failure never passes for nothing done.
        panel.reset();
        MessageDlg(error.Message(), mtError, {mbOK});
        return data::CompactResult::Failed;
    }
}

// Needs this computer alone on the file, administrator rights and the backup prompt passed. The
// refresh timer is stopped around the work, and the database is closed, compacted, reseeded and
// reopened in that order.
void CompactCurrentDatabase(TData& data, const MainWindowServices& mainWindow) {
    if (!HaveTheDatabaseAlone(data) || !data.CheckAdministrator()) return;
    Call(mainWindow.ShowAdministratorMode);
    if (!RecommendBackup(mainWindow, BackupOperation::CompactAndRepair)) return;
    ui::HourGlass hourGlass;
    Call(mainWindow.StopRefreshTimer);
    // Read before CloseDatabase and used after it for the compaction, the reseed, the reopen and
    // the administrator mode.
    const QString fileName = data.DatabaseFileName;
    const QString password = data.DatabasePassword;
    const bool administrator = data.AdministratorMode;
    // When the engine is too old nothing is closed, and only the timer is restarted.
    if (CheckJetVersion()) {
        Call(mainWindow.CloseDatabase);
        CompactDatabaseFile(data, mainWindow.Form, fileName, password);
        ReseedShowingErrors(fileName, password);
        Call(mainWindow.OpenDatabase, fileName, password, kReopening);
        // The administrator mode is restored only when the reopen connected.
        if (data.ADOConnection.Connected()) data.AdministratorMode = administrator;
    }
    Call(mainWindow.RestartRefreshTimer);
}

namespace {

// Another file: compacted with no password first, then with each one typed until it is right. The password the
// file has after its compaction, or nothing when it was not compacted: the user gave up asking, or the failure
// (another program has the file, a full disk) has been said, and a reseed would only say more.
std::optional<QString> CompactAskingForPassword(TData& data, TForm* form, const QString& fileName) {
    const auto compacted = [](data::CompactResult result, const QString& password) -> std::optional<QString> {
        if (result == data::CompactResult::Compacted) return password;
        return std::nullopt;
    };
    // A first try with no password; any result other than WrongPassword ends the asking.
    const data::CompactResult first = CompactDatabaseFile(data, form, fileName, QString());
    if (first != data::CompactResult::WrongPassword) return compacted(first, QString());
    TDatabasePasswordForm dialog;
    dialog.InfoMemo->Lines().SetStrings({QStringLiteral("The database"), QString(), fileName, QString(),
                                         QStringLiteral("is password protected. Please enter the password.")});
    dialog.FitMessage();
    // Asks until a password gives a result other than WrongPassword, or the dialog is cancelled.
    for (;;) {
        if (dialog.ShowModal() != mrOk) return std::nullopt;
        const QString password = dialog.GetPassword();
        const data::CompactResult result = CompactDatabaseFile(data, form, fileName, password);
        if (result != data::CompactResult::WrongPassword) return compacted(result, password);
        Inform(QStringLiteral("Incorrect password. Please re-enter."));
    }
}

}  // namespace

void CompactDatabase(TData& data, const MainWindowServices& mainWindow) {
    if (!CheckJetVersion() || !RecommendBackup(mainWindow, BackupOperation::CompactAndRepair)) return;
    ui::HourGlass hourGlass;
    Call(mainWindow.StopRefreshTimer);
    // Without a chooser, or with nothing chosen, only the timer is stopped and restarted.
    const QString fileName = mainWindow.ChooseDatabaseFile ? mainWindow.ChooseDatabaseFile() : QString();
    // The open database goes through CompactCurrentDatabase, which closes and reopens it.
    if (!fileName.isEmpty() && fileName == data.DatabaseFileName) {
        CompactCurrentDatabase(data, mainWindow);
    } else if (!fileName.isEmpty()) {
        // Not compacted: no reseed, which a protected file would refuse without its password.
        if (const std::optional<QString> password = CompactAskingForPassword(data, mainWindow.Form, fileName))
            ReseedShowingErrors(fileName, *password);
    }
    Call(mainWindow.RestartRefreshTimer);
}

namespace {

// The message after a successful password change: what became of the password file, and of the original (copied
// under the new password, so that it is no more readable than the file).
QString PasswordChanged(const data::CompactOutcome& outcome, const QString& newPassword, bool savePasswordFile) {
    // Three cases: cleared, with or without the password file removed; changed without a saved
    // file; changed with one saved.
    QString said;
    if (newPassword.isEmpty())
        said = outcome.PasswordFileReplaced
                   ? QStringLiteral("Password has been cleared and encrypted password file deleted")
                   : QStringLiteral("Password has been cleared");
    else if (!savePasswordFile) said = QStringLiteral("Password has been changed");
    else said = QStringLiteral("Password has been changed and encrypted password file saved");
    said += kParagraph + QStringLiteral("Original file backed up as ") + outcome.BackupFileName;
    if (!newPassword.isEmpty()) said += QStringLiteral(", protected by the new password");
    return said;
}

}  // namespace

// The database is closed, compacted under the new password and reopened. Unless the compaction
// succeeded, the old password stays the one used for the reseed and the reopen.
void SetDatabasePassword(TData& data, const MainWindowServices& mainWindow) {
    if (!HaveTheDatabaseAlone(data) || !data.CheckAdministrator()) return;
    Call(mainWindow.ShowAdministratorMode);
    // The dialog is told whether the database has a password now.
    TSetDatabasePasswordForm dialog(!data.DatabasePassword.isEmpty());
    if (dialog.ShowModal() != mrOk) return;
    auto panel = std::make_unique<ui::ProgressPanel>(mainWindow.Form, kCompacting);
    const QString fileName = data.DatabaseFileName;
    const QString oldPassword = data.DatabasePassword;
    const QString newPassword = dialog.NewPassword();
    Call(mainWindow.CloseDatabase);
    // A password file is saved only for a non-empty new password.
    const bool savePasswordFile = dialog.SavePasswordFile() && !newPassword.isEmpty();
    const data::CompactOutcome outcome =
        data.CompactDatabase({.FileName = fileName,
                              .Password = oldPassword,
                              .NewPassword = newPassword,
                              .KeepBackup = true,
                              .RememberedPassword = savePasswordFile ? newPassword : QString()});
    QString message = QStringLiteral("Password could not be changed");
    QString validPassword = oldPassword;
    if (outcome.Result == data::CompactResult::Compacted) {
        validPassword = newPassword;
        message = PasswordChanged(outcome, newPassword, savePasswordFile);
    }
    panel.reset();
    ReseedShowingErrors(fileName, validPassword);
    // A cancelled compaction shows no message; any other failure shows the default text.
    if (outcome.Result != data::CompactResult::Cancelled) Inform(message);
    Call(mainWindow.OpenDatabase, fileName, validPassword, kReopening);
    // Set straight to true, since CheckAdministrator passed before the close.
    if (data.ADOConnection.Connected()) data.AdministratorMode = true;
    Call(mainWindow.UpdateCaption);
}

}  // namespace admin
