// The report chooser as the main window reaches it: "Reports...", "&Print..." and the saved reports of its
// Reports menu.
#pragma once

#include "app/main/MainWindowServices.h"
#include "app/main/ProgramModules.h"

// Fills the services' Reports and RunSavedReport (the chooser copies the data module's report printer, which
// InstallReportPrintouts makes available).
void InstallReportWindows(TMainWindowServices& services, const TProgramModules& modules);
