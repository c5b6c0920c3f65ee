// The scripted data windows.
#include "data/support/ScriptedDataWindows.h"

namespace data_test {

// The defaulted constructor leaves installation to the initialisers of windows_ and logWindow_,
// which build their services from Windows() and LogWindow().
ScriptedDataWindows::ScriptedDataWindows() = default;

data::DataWindows ScriptedDataWindows::Windows() {
    data::DataWindows windows;
    // The window is recorded and its line kept before the queue is checked. A password dialog with
    // no scripted answer therefore still shows up in Runs and PasswordLines, and is cancelled by
    // returning false.
    windows.AskPassword = [this](const QString& line, QString& password) {
        Show(QStringLiteral("DatabasePasswordForm"));
        PasswordLines << line;
        if (passwords_.empty()) return false;
        const std::optional<QString> answer = passwords_.front();
        passwords_.pop_front();
        // A nullopt entry, queued by CancelPassword, leaves password untouched and returns false.
        if (answer) password = *answer;
        return answer.has_value();
    };
    windows.ConfirmUpgrade = [this](const std::function<bool()>& checkAdministrator) {
        Show(QStringLiteral("UpgradeConfirmForm"));
        if (upgrades_.empty()) return false;
        const bool upgrade = upgrades_.front();
        upgrades_.pop_front();
        // checkAdministrator runs only when the scripted answer is Upgrade; a scripted Cancel
        // never calls it.
        return upgrade && checkAdministrator();
    };
    return windows;
}

data::ExceptionLogWindow ScriptedDataWindows::LogWindow() {
    return {[this](const data::ExceptionLogReport& report, const std::exception&) {
        Show(QStringLiteral("LogDialog"));
        ExceptionLogs.push_back(report);
    }};
}

// Runs gets the name before OnShown runs, so a callback already sees its own window in Runs.
void ScriptedDataWindows::Show(const QString& name) {
    Runs.push_back(name);
    if (OnShown) OnShown(name);
}

}  // namespace data_test
