// The runs of the report kinds, each over its layout.
#include "reports/Reports.h"

#include "data/bookings/ResourceDateBookings.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "grids/MonthGrid.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/ui/Buttons.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/RBDailyList.h"
#include "reports/ReportSetup.h"
#include "reports/RvMonthView.h"

// The layout is given the window, loads its own bookings over the connection, prints, and then
// clears them before the printer is taken back.
void TReportsForm::RunDailyList(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                                bool reminders, bool preview) {
    TRBDailyListForm layout(data_.ADOConnection);
    // Here the kind only picks the document name.
    PrepareLayout(layout, setup, reminders ? TReportKind::ReminderList : TReportKind::DailyList, preview);
    layout.SetResources(&resources);
    layout.SetStartDate(window.StartDate);
    layout.SetStartTime(window.StartTime);
    layout.SetEndDate(window.EndDate);
    layout.SetEndTime(window.EndTime);
    layout.SetReminderList(reminders);
    layout.LoadBookings();
    layout.PrintReport();
    layout.ClearBookings();
    TakeBackPrinter(layout);
}

// Loads bookings for every date shown in the month grids, from the first date shown for the start
// month to the last date shown for the end month. The load goes through the Rv system instead of a
// layout.
void TReportsForm::RunMonthView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                                bool preview) {
    TMonthGridInfo first;
    TMonthGridInfo last;
    first.SetFirstDayOfWeek(MonthFirstDay());
    last.SetFirstDayOfWeek(MonthFirstDay());
    first.ComputeMonthLayout(window.StartDate);
    // The end date is stepped back one day before its month is found. Example: with an end date on
    // day 1 of a month, the last month shown is the month before it.
    last.ComputeMonthLayout(window.EndDate - 1);
    TResourceDateBookings bookings;
    bookings.SetConnection(&data_.ADOConnection);
    // A failed load returns without a message.
    if (!bookings.LoadBookings(resources, data::DateListMode::MonthCells, first.FirstShownDate, last.LastShownDate))
        return;
    TRvMonthView view;
    // The document title and the selected printer are set on the shared Rv system before printing.
    RvSystem.SystemPrinter.Title = DocumentName(TReportKind::MonthView);
    prn::RvPrinterDevice& printer = prn::CurrentRvPrinter();
    printer.SelectPrinter(reportPrinter_->GetPrinterName());
    view.System = &RvSystem;
    view.SetReportSetup(setup);
    view.SetFirstDayOfWeek(MonthFirstDay());
    view.FirstMonth = first.MonthStart;
    view.LastMonth = last.MonthStart;
    view.Bookings = &bookings;
    view.TimeFormat = PrintAs24HourCheckBox->Checked() ? QStringLiteral("hh:mm") : QStringLiteral("h:mm am/pm");
    view.SetDestination(preview ? rdPreview : rdPrinter);
    // A preview offers no output options.
    RvSystem.SystemSetups = preview ? TSystemSetups{} : TSystemSetups{ssAllowSetup};
    // The overrides route the preview and the setup dialogs through the form's own settings
    // objects.
    RvSystem.OverridePreview = [this](TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
        PreviewSettings.OverridePreview(system, mode, form);
    };
    RvSystem.OverrideSetup = [this](TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
        PrinterSetupOverride.OverrideSetup(system, mode, form);
    };
    view.Print();
    // A printer picked in the Rv dialogs is written back to reportPrinter_, so later runs of the
    // other kinds use it.
    if (printer.DeviceName() != reportPrinter_->GetPrinterName()) reportPrinter_->SetPrinterName(printer.DeviceName());
}
