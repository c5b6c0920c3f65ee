// Password prompt loops over the Enter Password dialog.
#include "data/module/PasswordPrompts.h"

#include "data/module/DataWindows.h"
#include "platform/rtl/Messages.h"

namespace data {
namespace {

// Shows the dialog with the line until accepted says the typed text will do (true) or the user cancels.
bool AskUntilAccepted(const QString& line, const std::function<bool(const QString&)>& accepted) {
    // With no AskPassword installed there is nothing to show, so the call answers as a cancel.
    // Each accepted dialog passes the text to accepted, and a false answer shows the dialog again
    // with the same line. Only the dialog itself returning false ends the loop without acceptance.
    const auto askPassword = CurrentDataWindows().AskPassword;
    if (!askPassword) return false;
    QString password;
    while (askPassword(line, password))
        if (accepted(password)) return true;
    return false;
}

}  // namespace

int PromptDatabasePassword(const QString& fileName, const std::function<int(const QString&)>& connect) {
    // result keeps the last connect outcome. A wrong password followed by Cancel leaves
    // kWrongPassword here, which the return maps to kPromptCancelled, so callers see only
    // kConnected, kFileInUse or kPromptCancelled. Outcomes other than kWrongPassword that are not
    // accepted re-ask without a message.
    int result = kPromptCancelled;
    AskUntilAccepted(QStringLiteral("The database ") + fileName +
                         QStringLiteral(" is password protected. Please enter the password."),
                     [&](const QString& password) {
                         result = connect(password);
                         if (result == kWrongPassword)
                             MessageDlg(QStringLiteral("Incorrect password. Please re-enter."), mtInformation, {mbOK});
                         return result == kConnected || result == kFileInUse;
                     });
    return result == kConnected || result == kFileInUse ? result : kPromptCancelled;
}

bool AskAdministratorPassword(const QString& databasePassword) {
    return AskUntilAccepted(
        QStringLiteral("The database is password protected. Please enter the password to perform the action you "
                       "have requested."),
        [&](const QString& password) {
            // The comparison is exact and letter case counts, as the message tells the user.
            if (password == databasePassword) return true;
            MessageDlg(QStringLiteral("The password entered is incorrect. Please try again and make sure you use "
                                      "the correct upper and lower case."),
                       mtError, {mbOK});
            return false;
        });
}

}  // namespace data
