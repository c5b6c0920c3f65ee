// The other subsystems' windows joined to the main window's hooks, as the program starts them.
#pragma once

struct TMainWindowServices;

// Administration, booking, address book, printouts and report windows.
void InstallProgramWindows(TMainWindowServices& services);
