// The program's run from the loaded per-user settings to the saved ones.
#include "app/main/ProgramRun.h"

#include "app/main/UserPreferences.h"
#include "data/module/DataModule.h"

// Settings load first because the startup choice is handed data.MRUDatabase and the main window
// shows only once they are in.
TStartupChoice RunProgram(TData& data, bool openMostRecent, const QStringList& arguments,
                          const TProgramWindow& window) {
    data.LoadUserSettings();
    if (window.ShowMainWindow) window.ShowMainWindow();
    const TStartupChoice choice = ChooseStartupDatabase(arguments, openMostRecent, data.MRUDatabase);
    OpenStartupDatabase(choice, window.OpenDatabase);
    if (window.CheckForUpdates) window.CheckForUpdates();
    window.RunLoop();
    // This runs only after the loop has returned, and the choice's SkipSettingsSave leaves the
    // settings unwritten.
    if (!choice.SkipSettingsSave) SaveSettingsOrSay([&data] { data.SaveUserSettings(); });
    return choice;
}
