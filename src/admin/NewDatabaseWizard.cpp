// The new-database wizard's page loop, its checks of the file name and the creation step.
#include "admin/NewDatabaseWizard.h"

#include "admin/NewDatabasePages.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"

#include <QDir>
#include <QStringList>

namespace {

// Whether the folder exists or can be made; one made for the question is removed again, with every folder
// above it that the question made.
bool DirectoryCanBeMade(const QString& directory) {
    // Returns true at once when the directory already exists.
    if (DirectoryExists(directory)) return true;
    QStringList missing;
    // Collects the missing folders deepest first, stopping at the first one that exists or at a
    // root, whose parent is itself. Example: with C:/a existing and the directory C:/a/b/c,
    // missing is {C:/a/b/c, C:/a/b}.
    for (QString folder = QDir::cleanPath(directory); !folder.isEmpty() && !DirectoryExists(folder);) {
        missing << folder;
        const QString parent = ExtractFileDir(folder);
        if (parent == folder) break;
        folder = parent;
    }
    if (!ForceDirectories(directory)) return false;
    // Removes them in the same deepest-first order, so each folder is empty when its turn comes.
    for (const QString& folder : missing) QDir().rmdir(folder);
    return true;
}

}  // namespace

TNewDatabaseWizard::TNewDatabaseWizard(TData& data, admin::MainWindowServices mainWindow)
    : NamePage(std::make_unique<TNewNameWizardForm>()),
      PasswordPage(std::make_unique<TNewPasswordWizardForm>()),
      SecurityPage(std::make_unique<TNewSecurityWizardForm>()),
      UserAccessPage(std::make_unique<TNewUserAccessWizardForm>()),
      data_(data),
      mainWindow_(std::move(mainWindow)) {}

TNewDatabaseWizard::~TNewDatabaseWizard() = default;

// Every page is reset and the save dialog is shown before the first page. Cancelling that dialog
// ends the wizard with nothing changed.
void TNewDatabaseWizard::Execute() {
    overwrite_ = false;
    NamePage->Reset();
    PasswordPage->Reset();
    SecurityPage->Reset();
    UserAccessPage->Reset();
    if (!NamePage->BrowseForFile()) return;

    // A small state machine: each case shows one page and picks the next step. Any result other
    // than mrNext or mrBack, such as a cancel or a close, ends the loop without creating anything.
    int step = NameStep;
    while (step < DoneStep) {
        int result = mrNext;
        switch (step) {
            case NameStep:
                result = NamePage->ShowModal();
                // A refused name leaves step at NameStep, so the same page is shown again.
                if (result == mrNext && NameAccepted())
                    step = NamePage->NoPasswordRadioButton->Checked() ? CreateStep : PasswordStep;
                if (result == mrBack) result = mrNext;  // the first page shows again
                break;
            case PasswordStep:
                result = PasswordPage->ShowModal();
                step = result == mrNext ? SecurityStep : NameStep;
                break;
            case SecurityStep:
                // Skipped when no password was typed, since remembering applies only to a
                // password.
                if (PasswordPage->GetPassword().isEmpty()) {
                    step = UserAccessStep;
                    break;
                }
                result = SecurityPage->ShowModal();
                step = result == mrNext ? UserAccessStep : PasswordStep;
                break;
            case UserAccessStep:
                result = UserAccessPage->ShowModal();
                step = result == mrNext ? CreateStep : SecurityStep;
                break;
            case CreateStep:
                CreateAndOpen();
                step = DoneStep;
                break;
        }
        if (result != mrNext && result != mrBack) return;
    }
}

// Checks the directory, then whether it can be made, then the file part, then asks before
// overwriting. overwrite_ is set only after the user confirms the overwrite.
bool TNewDatabaseWizard::NameAccepted() {
    fileName_ = NamePage->GetFileName();
    const QString directory = ExtractFileDir(fileName_);
    if (directory.isEmpty()) {
        ShowInformation(QStringLiteral("You have not specified a directory for the file."));
        return false;
    }
    if (!DirectoryCanBeMade(directory)) {
        ShowInformation(QStringLiteral("Can not create directory ") + directory);
        return false;
    }
    if (ExtractFileName(fileName_).isEmpty()) {
        ShowInformation(QStringLiteral("You have not specified a filename."));
        return false;
    }
    if (FileExists(fileName_)) {
        if (MessageDlg(QStringLiteral("The filename you have specified already exists. Overwite existing file?"),
                       mtInformation, {mbOK, mbCancel}) != mrOk)
            return false;
        overwrite_ = true;
    }
    return true;
}

// The caption is updated whether creation succeeds, fails or throws. An exception is passed on
// after the update.
void TNewDatabaseWizard::CreateAndOpen() {
    rtl::HourGlass hourGlass;
    try {
        if (Create()) data_.AdministratorMode = true;
    } catch (...) {
        admin::Call(mainWindow_.UpdateCaption);
        throw;
    }
    admin::Call(mainWindow_.UpdateCaption);
}

// The open database is closed first, so a failure from here on leaves none open.
bool TNewDatabaseWizard::Create() {
    admin::Call(mainWindow_.CloseDatabase);
    const QString directory = ExtractFileDir(fileName_);
    if (!DirectoryExists(directory) && !ForceDirectories(directory)) {
        ShowInformation(QStringLiteral("Could not create directory ") + directory);
        return false;
    }
    // Only the password protection option leads to a password. Remembering applies only when a
    // password is set.
    const bool protect = !NamePage->NoPasswordRadioButton->Checked();
    const QString password = protect ? PasswordPage->GetPassword() : QString();
    // The file is made with its password, its remembered password's file and its permissions in one step, so
    // that it never exists under its name unprotected, unopenable as chosen or open to more than was chosen,
    // whenever the program stops.
    if (!data_.CreateDatabase(
            fileName_, overwrite_, password, [this](TADOConnection& connection) { WritePermissions(connection); },
            !password.isEmpty() && SecurityPage->RememberPassword())) {
        // Closes whatever the failed creation may have left open.
        admin::Call(mainWindow_.CloseDatabase);
        return false;
    }
    const QString passwordFile = TData::PasswordFileName(fileName_);
    // With no password, removes any password file left beside the name, for example by an
    // overwritten protected database, so that it is not used at the next open.
    if (password.isEmpty() && FileExists(passwordFile)) DeleteFile(passwordFile);
    admin::Call(mainWindow_.OpenDatabase, fileName_, password, QString());
    // The open has shown why it failed.
    return data_.ADOConnection.Connected() && data_.GlobalTable.Active();
}

// One UPDATE without a WHERE clause, so the four flags are set on every row of RanvelGlobal in the
// new file.
void TNewDatabaseWizard::WritePermissions(TADOConnection& connection) {
    data::ExecuteWith(connection,
                      QStringLiteral("UPDATE RanvelGlobal SET BookingAllowUserCreate = :BookingAllowUserCreate, "
                                     "BookingOwnerOnlyModify = :BookingOwnerOnlyModify, TaskAllowUserCreate = "
                                     ":TaskAllowUserCreate, TaskOwnerOnlyModify = :TaskOwnerOnlyModify"),
                      {{QStringLiteral("BookingAllowUserCreate"), UserAccessPage->BookingAllowUserCreate->Checked()},
                       {QStringLiteral("BookingOwnerOnlyModify"), UserAccessPage->BookingOwnerOnlyModify->Checked()},
                       {QStringLiteral("TaskAllowUserCreate"), UserAccessPage->TaskAllowUserCreate->Checked()},
                       {QStringLiteral("TaskOwnerOnlyModify"), UserAccessPage->TaskOwnerOnlyModify->Checked()}});
}
