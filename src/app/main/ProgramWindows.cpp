// The other subsystems' windows joined to the main window's hooks at start-up.
#include "app/main/ProgramWindows.h"

#include "app/main/AddressBookCommands.h"
#include "app/main/AdminCommands.h"
#include "app/main/BookingWindows.h"
#include "app/main/MainWindowServices.h"
#include "app/main/ReportPrintouts.h"
#include "app/main/ReportWindows.h"

// Lookup is set before any Install call runs, and a hook that none of them fills stays empty,
// which keeps its menu command visible but disabled.
void InstallProgramWindows(TMainWindowServices& services, const TProgramModules& modules) {
    services.Lookup = &modules.lookup;
    InstallAdminCommands(services, modules);
    InstallBookingWindows(services, modules);
    InstallAddressBook(services, modules.data);
    InstallReportPrintouts(services, modules.data);
    InstallReportWindows(services, modules);
}
