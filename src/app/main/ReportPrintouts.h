// The printouts that windows of the booking editor and the main window make through the report layouts: the
// task list, the booking details, the group list, the search results and the booking list dialog's rows, all on
// the data module's report printer.
#pragma once

#include "app/main/MainWindowServices.h"
#include "booking/BookingOptionsForms.h"
#include "booking/FindForm.h"
#include "booking/GroupBooking.h"

class TBookingCommands;
class TData;
class TBookingForm;

// Installs the data module's report printer and fills the task list's and the booking list dialog's printouts.
void InstallReportPrintouts(TMainWindowServices& services, TData& data);

// The report engine's printers as the booking window's print options choose them.
booking::ReportPrinterHooks ReportPrinters();
// The booking window's Print, Print Preview and Print Options, with a printer and a paper of the window's own,
// the paper written when the window closes.
void ConnectBookingPrintouts(TBookingForm& form, TBookingCommands& commands, TData& data);
// The group booking list's Print and Preview.
std::function<void(TGroupBookingForm& rows, const TGroupBookingHooks::PrintJob& job)> GroupBookingsPrintout(
    TData& data);
// The find window's "Print All" and "Print Selected".
decltype(TFindFormHooks::RBFindListForm) FindListPrintout(TData& data);
