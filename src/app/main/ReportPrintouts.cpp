// The report layouts joined to the windows that print them.
#include "app/main/ReportPrintouts.h"

#include "app/main/BookingListForm.h"
#include "app/main/MainForm.h"
#include "booking/BookingCommands.h"
#include "booking/BookingForm.h"
#include "booking/BookingInfoList.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/module/ReportPrinter.h"
#include "platform/db/DataSet.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppReportComponent.h"
#include "reports/PrintDialogFrame.h"
#include "reports/PrintSetupDialog.h"
#include "reports/PrintTasksDialog.h"
#include "reports/PrinterCopy.h"
#include "reports/RBBookingDetails.h"
#include "reports/RBBookingList.h"
#include "reports/RBFindList.h"
#include "reports/RBGroupBookings.h"
#include "reports/RBTaskList.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

#include <memory>

namespace {

// The subkey handed to VersionHistory's OpenReadKey and OpenWriteKey for the booking details'
// paper, so the paper written when a booking window closes is read back at the next window's first
// print.
const QString kBookingPaperKey = QStringLiteral("\\Reports\\BR\\Paper");

// The report's device type for every printout here that takes a bool: true previews on "Screen",
// false sends to "Printer".
QString DeviceName(bool toScreen) { return toScreen ? QStringLiteral("Screen") : QStringLiteral("Printer"); }

// The layout prints on the data module's printer setup and hands back what the print dialog changed, so that the
// next printout starts on the printer last chosen.
void PrintOnSharedSetup(TData& data, TRBLayoutForm& layout, const std::function<void()>& print) {
    // The setup is copied in before printing and back after, so a printer picked in the print
    // dialog becomes the shared one; if print throws, the copy back is skipped.
    TppPrinterSetup& shared = data.GetReportPrinter()->GetPrinterSetup();
    CopyPrinterSetup(shared, *layout.Report->PrinterSetup());
    print();
    CopyPrinterSetup(*layout.Report->PrinterSetup(), shared);
}

void PrintTaskList(TData& data, TDataSet& tasks) {
    // The dialog works on a fresh printer copied from the data module's, so a cancelled dialog
    // leaves the shared printer as it was.
    const auto printer = std::make_shared<TppPrinter>();
    TPrintTasksDialog dialog;
    TRBTaskListForm layout;
    TPaperSetup paper;
    {
        // The paper is read only when VersionHistory is set and the current version's key opens;
        // otherwise it keeps the values it was constructed with.
        TDvRegistry reg(KEY_READ);
        if (VersionHistory && VersionHistory->OpenReadKey(reg)) paper.ReadFromRegistry(reg);
    }
    dialog.Printer = printer.get();
    dialog.PaperSetup = &paper;
    CopyReportPrinter(*data.GetReportPrinter(), *printer);
    const int result = dialog.ShowModal();
    // Any result other than OK or the dialog's preview result counts as cancelled: nothing prints
    // and neither the registry nor the shared printer is written.
    if (result != mrOk && result != TPrintTasksDialog::kPreviewResult) return;

    TppPrinterSetup& chosen = printer->GetPrinterSetup();
    layout.Report->PrinterSetup()->SetDocumentName(
        FormatDocumentName(QStringLiteral("Tavorin Task List"), data.GetDatabaseTitle()));
    // The paper takes what the dialog left in the setup, so the registry write below keeps the
    // user's paper choice.
    paper.AssignFromPrinterSetup(chosen);
    CopyPrinterSetup(chosen, *layout.Report->PrinterSetup());
    layout.SetPrintChoices(chosen, dialog.PrintDialogFrame->PageRequest());
    // The dialog's preview result goes to the screen, and OK goes to the printer.
    layout.Report->SetDeviceType(DeviceName(result == TPrintTasksDialog::kPreviewResult));
    // The layout's query is cloned from the task data set handed in, so the printout shows exactly
    // those rows.
    layout.ADOQuery.Clone(tasks);
    layout.PrintReport();
    // Written where every setting is written: the key it was read from may be an earlier version's.
    {
        TDvRegistry reg;
        if (VersionHistory && VersionHistory->OpenWriteKey(reg)) paper.WriteToRegistry(reg);
    }
    // The chosen printer becomes the data module's, with its name also set on the shared setup, so
    // the next printout starts on it.
    TppPrinter& shared = *data.GetReportPrinter();
    CopyReportPrinter(*printer, shared);
    shared.GetPrinterSetup().SetPrinterName(printer->GetPrinterName());
}

// Unlike the task list there is no dialog and no paper here: only the printer name goes from the
// shared setup into the layout and back after printing.
void PrintBookingList(TData& data, TBookingListForm& list, bool toScreen) {
    TRBBookingListForm layout;
    layout.Report->PrinterSetup()->SetDocumentName(
        FormatDocumentName(QStringLiteral("Tavorin Bookings"), data.GetDatabaseTitle()));
    layout.SetDeviceName(DeviceName(toScreen));
    // The row callbacks hold the list by reference, so the list must stay alive until PrintReport
    // returns; the row and text indexes pass straight to RowText.
    layout.SetRows(
        {[&list] { return list.RowCount(); }, [&list](int row, int text) { return list.RowText(row, text); }});
    TppPrinterSetup& shared = data.GetReportPrinter()->GetPrinterSetup();
    layout.Report->PrinterSetup()->SetPrinterName(shared.PrinterName());
    layout.PrintReport();
    shared.SetPrinterName(layout.Report->PrinterSetup()->PrinterName());
}

// Earlier versions applied the paper's inch margins to the layout's setup as thousandths of a millimetre and
// stored what came back: all four margins 0. Such a setup gets the margins a missing one reads with.
void RepairZeroedMargins(TPaperSetup& paper) {
    // A single nonzero margin means the setup was stored correctly, so it is left alone; for
    // example, top 0 and bottom 0.5 come back unchanged.
    if (paper.MarginTop != 0 || paper.MarginBottom != 0 || paper.MarginLeft != 0 || paper.MarginRight != 0) return;
    paper.MarginTop = paper.MarginBottom = paper.MarginLeft = paper.MarginRight = kPaperMarginDefault;
}

// What one booking window keeps for its printouts, made at the first print.
struct BookingPrintState {
    // A booking window's hooks share this state through a shared_ptr, so printer and paper carry
    // over between prints of that window until it closes.
    std::shared_ptr<TppPrinter> Printer;
    std::unique_ptr<TPaperSetup> Paper;
};

void PrintBookingDetails(TData& data, BookingPrintState& state, const booking::BookingDetailsPrint& print) {
    // The printer is copied from the data module's only at the first print; later prints reuse
    // whatever the last print dialog chose.
    if (!state.Printer) {
        state.Printer = std::make_shared<TppPrinter>();
        CopyReportPrinter(*data.GetReportPrinter(), *state.Printer);
    }
    if (!state.Paper) {
        state.Paper = std::make_unique<TPaperSetup>();
        TDvRegistry reg(KEY_READ);
        // Margins are repaired only on a paper read from the registry; a paper whose key does not
        // open keeps its constructed values.
        if (VersionHistory && VersionHistory->OpenReadKey(reg, kBookingPaperKey)) {
            state.Paper->ReadFromRegistry(reg);
            RepairZeroedMargins(*state.Paper);
        }
    }
    TRBBookingDetailsForm layout(data.Udf1Field.get(), data.Udf2Field.get());
    layout.SetList(print.List);
    layout.Report->SetDeviceType(print.DeviceType);
    layout.GroupBookingId = print.GroupBookingId;
    layout.TimeFormat = data.GetTimeFormat();
    // Without options, the layout's own defaults hold for every section.
    if (const TPrintBookingOptions* o = print.Options) {
        layout.SetNewPagePerBooking(o->NewPage);
        layout.SetKeepTogether(o->KeepTogether);
        layout.SetShowPhone(o->InclPhone);
        layout.SetShowUDF1(o->InclUDF1);
        layout.SetShowUDF2(o->InclUDF2);
        layout.SetShowDescription(o->InclDescription);
        layout.SetShowNotes(o->InclNotes);
        layout.SetShowReminder(o->InclReminder);
        layout.SetShowResourceNotes(o->InclResourceNotes);
        layout.SetShowResourceFeatures(o->InclResourceFeatures);
    }
    TppPrinterSetup& setup = *layout.Report->PrinterSetup();
    setup.SetDocumentName(FormatDocumentName(print.DocumentTitle, print.DatabaseTitle));
    // The order matters: the printer setup is copied first and the paper is applied over it, so
    // what the paper sets overrides the copied values.
    CopyPrinterSetup(state.Printer->GetPrinterSetup(), setup);
    state.Paper->ApplyToPrinterSetup(setup);
    layout.PrintReport();
    // After printing, both the paper and the printer are read back from the setup, so changes made
    // in the print dialog hold for this window's next print.
    state.Paper->AssignFromPrinterSetup(setup);
    CopyPrinterSetup(setup, state.Printer->GetPrinterSetup());
}

void WriteBookingPaper(const BookingPrintState& state) {
    // Nothing is written when the window never printed, since no paper was made, or when
    // VersionHistory is not set.
    if (!state.Paper || !VersionHistory) return;
    TDvRegistry reg;
    if (VersionHistory->OpenWriteKey(reg, kBookingPaperKey)) state.Paper->WriteToRegistry(reg);
}

}  // namespace

booking::ReportPrinterHooks ReportPrinters() {
    booking::ReportPrinterHooks hooks;
    hooks.CreatePrinter = [] { return std::make_shared<TppPrinter>(); };
    hooks.GetPrinterNames = [](TppPrinter& printer) { return printer.GetPrinterSetup().PrinterNames(); };
    hooks.GetPrinterName = [](TppPrinter& printer) { return printer.GetPrinterSetup().PrinterName(); };
    hooks.SetPrinterName = [](TppPrinter& printer, const QString& name) { printer.SetPrinterName(name); };
    hooks.CopyReportPrinter = [](TppPrinter& source, TppPrinter& target) { CopyReportPrinter(source, target); };
    // This answers true only when the setup dialog closes with OK; the dialog edits the printer it
    // is handed directly.
    hooks.PrintSetupDialog = [](TppPrinter& printer) {
        TPrintSetupDialog dialog;
        dialog.Printer = &printer;
        return dialog.ShowModal() == mrOk;
    };
    return hooks;
}

void ConnectBookingPrintouts(TBookingForm& form, TBookingCommands& commands, TData& data) {
    commands.Printers = ReportPrinters();
    // One state is made per booking window and captured by both the print hook and the Closed
    // hook, so the paper built at the first print is the one written on close.
    const auto state = std::make_shared<BookingPrintState>();
    commands.Hooks.PrintBookingDetails = [state, &data](const booking::BookingDetailsPrint& print) {
        PrintBookingDetails(data, *state, print);
    };
    // The commands are captured by reference and must outlive the form's hooks; the form's
    // BookingId is copied in first so PrintItemClick acts on the booking shown, with false
    // printing and true previewing.
    form.Hooks.Commands[QStringLiteral("PrintItem")] = [&commands](TBookingForm& f) {
        commands.BookingId = f.BookingId;
        commands.PrintItemClick(false);
    };
    form.Hooks.Commands[QStringLiteral("PreviewItem")] = [&commands](TBookingForm& f) {
        commands.BookingId = f.BookingId;
        commands.PrintItemClick(true);
    };
    form.Hooks.Commands[QStringLiteral("PrintOptionsItem")] = [&commands](TBookingForm&) {
        commands.PrintOptionsItemClick();
    };
    // On close, the print and email options are saved when they exist, and the window's paper is
    // written.
    form.Hooks.Closed = [state, &commands] {
        if (commands.PrintOptions) commands.PrintOptions->Save();
        if (commands.EmailOptions) commands.EmailOptions->Save();
        WriteBookingPaper(*state);
    };
}

std::function<void(TGroupBookingForm& rows, const TGroupBookingHooks::PrintJob& job)> GroupBookingsPrintout(
    TData& data) {
    // The returned hook holds the data module by reference, so the module must outlive it; each
    // call builds a fresh layout.
    return [&data](TGroupBookingForm& rows, const TGroupBookingHooks::PrintJob& job) {
        TRBGroupBookingsForm layout;
        layout.Report->PrinterSetup()->SetDocumentName(job.DocumentName);
        layout.Report->SetDeviceType(DeviceName(job.Preview));
        layout.SetListView(rows.BookingList);
        layout.SetShowStatus(job.ShowStatus);
        // Printing on the shared setup lets the group list and the find list start on the printer
        // last chosen and hand a new choice back.
        PrintOnSharedSetup(data, layout, [&layout] { layout.Report->Print(); });
    };
}

decltype(TFindFormHooks::RBFindListForm) FindListPrintout(TData& data) {
    return [&data](const TDvIntegerList& bookingIds, const QString& documentName, const QString& deviceType) {
        // The layout keeps the id list's address, which is read only while this call prints, since
        // the layout is destroyed when the hook returns.
        TRBFindListForm layout(data.ADOConnection);
        layout.SetBookingIds(&bookingIds);
        layout.Report->PrinterSetup()->SetDocumentName(documentName);
        layout.SetDeviceType(deviceType);
        PrintOnSharedSetup(data, layout, [&layout] { layout.PrintReport(); });
    };
}

void InstallReportPrintouts(TMainWindowServices& services, TData& data) {
    // Makes TppPrinter the printer the data module's report printer slot creates; the report
    // chooser's copy of the report printer depends on this.
    data::ReportPrinterFactorySlot().Install(
        std::make_shared<data::ReportPrinterFactory>([] { return std::make_shared<TppPrinter>(); }));
    // Both hooks hold the data module by reference; the task printout ignores the main form it is
    // passed.
    services.PrintTasks = [&data](TMainForm&, TDataSet& tasks) { PrintTaskList(data, tasks); };
    services.PrintBookingList = [&data](TBookingListForm& list, bool toScreen) {
        PrintBookingList(data, list, toScreen);
    };
}
