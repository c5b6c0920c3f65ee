// The report chooser as the main window reaches it: "Reports...", "&Print..." and the saved reports of its
// Reports menu.
#pragma once

#include "app/main/MainWindowServices.h"

// Fills the services' Reports and RunSavedReport, and makes the data module's report printer available.
void InstallReportWindows(TMainWindowServices& services);
