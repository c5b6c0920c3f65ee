#include "app/main/ProgramWindows.h"

#include "app/main/AddressBookCommands.h"
#include "app/main/AdminCommands.h"
#include "app/main/BookingWindows.h"
#include "app/main/MainWindowServices.h"
#include "app/main/ReportPrintouts.h"
#include "app/main/ReportWindows.h"

void InstallProgramWindows(TMainWindowServices& services) {
    InstallAdminCommands(services);
    InstallBookingWindows(services);
    InstallAddressBook(services);
    InstallReportPrintouts(services);
    InstallReportWindows(services);
}
