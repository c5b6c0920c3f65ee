// The other subsystems' windows joined to the main window's hooks, as the program starts them.
#pragma once

#include "app/main/ProgramModules.h"

struct TMainWindowServices;

// Administration, booking, address book, printouts and report windows over the modules, which the main window
// also reads through.
void InstallProgramWindows(TMainWindowServices& services, const TProgramModules& modules);
