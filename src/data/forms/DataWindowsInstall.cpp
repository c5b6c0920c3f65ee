// The data layer's windows, installed into its hooks.
#include "data/forms/DataWindowsInstall.h"

#include "data/bookings/ExceptionLogWindow.h"
#include "data/forms/PasswordForms.h"
#include "data/forms/UpgradeConfirmForm.h"
#include "data/module/DataWindows.h"
#include "util/DvLog.h"

namespace data {

// Each window is a lambda that makes a fresh form per call, so no form stays open between asks;
// both bundles are installed as shared objects in their slots.
void InstallDataWindows() {
    DataWindows windows;
    // The prompt becomes the memo's only line before FitMessage wraps it and sizes the dialog; on
    // Cancel the answer is false and password is left as it was.
    windows.AskPassword = [](const QString& line, QString& password) {
        TDatabasePasswordForm form;
        form.InfoMemo->Lines().SetStrings({line});
        form.FitMessage();
        if (form.ShowModal() != mrOk) return false;
        password = form.GetPassword();
        return true;
    };
    // Upgrade sets mrOk only when checkAdministrator answers true, so true here means the user
    // chose Upgrade and the check passed.
    windows.ConfirmUpgrade = [](const std::function<bool()>& checkAdministrator) {
        TUpgradeConfirmForm form(nullptr, checkAdministrator);
        return form.ShowModal() == mrOk;
    };
    DataWindowsSlot().Install(std::make_shared<DataWindows>(std::move(windows)));
    // The report's three line lists are copied into the dialog before Execute shows it with the
    // caption, the caught error and the registry key.
    ExceptionLogWindowSlot().Install(std::make_shared<ExceptionLogWindow>(
        ExceptionLogWindow{[](const ExceptionLogReport& report, const std::exception& error) {
            TDvLogExceptionDialog dialog;
            dialog.MsgLines.SetStrings(report.MessageLines);
            dialog.LogLines.SetStrings(report.LogLines);
            dialog.FExceptionInfoLines.SetStrings(report.ExceptionInfoLines);
            dialog.Execute(report.Caption, error, report.RegistryKey);
        }}));
}

}  // namespace data
