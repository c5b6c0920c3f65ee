// Running the chosen report: the checks, the resources, and the kind's layout.
#include "reports/Reports.h"

#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/PrinterCopy.h"
#include "reports/RBLayout.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

namespace {

// Shows the text in an information box with only an OK button; the checks and refusals in
// RunReport use it.
void Inform(const QString& text) { MessageDlg(text, mtInformation, {mbOK}); }

// False, with the message, when the text is no integer or not above 0.
bool CheckForValue(const QString& text, const QString& what) {
    int value = 0;
    // Text that does not parse as an integer gets the first message. Text such as "0" or "-3"
    // parses and then gets the second message, so each failure shows one message.
    if (!TryStrToInt(text, value)) {
        Inform(QStringLiteral("The %1 is not valid.").arg(what));
        return false;
    }
    if (value <= 0) {
        Inform(QStringLiteral("There is nothing to print. The %1 is not valid.").arg(what));
        return false;
    }
    return true;
}

// Whether any slot of any resource's day holds a booking.
bool HoldsBookings(const TResourceBookings& bookings) {
    // Stops at the first non-null cell, so the whole walk is only paid when nothing is booked. A
    // resource whose day list is null is skipped rather than ending the search.
    for (int resource = 0; resource < bookings.ResourceCount; ++resource) {
        const TDayListBookings* days = bookings.GetResourceDays(resource);
        for (int day = 0; days && day < days->GetCount(); ++day)
            for (int slot = 0; slot < days->GetDay(day)->GetCount(); ++slot)
                if (days->GetDay(day)->GetCell(slot)) return true;
    }
    return false;
}

}  // namespace

// Both buttons share this handler. The flag is passed down to PrepareLayout, which picks the
// "Screen" or the "Printer" device from it.
void TReportsForm::PrintOrPreviewButtonClick(bool preview) { RunReport(preview); }

// The checks run in turn and each failure returns before any setup is written: the two "for"
// values, then the window, then the kind and its setup, then the resources.
void TReportsForm::RunReport(bool preview) {
    if (!CheckForValue(EndDateForValueEdit->Text(), QStringLiteral("end date")) ||
        !CheckForValue(EndTimeForValueEdit->Text(), QStringLiteral("end time")))
        return;
    // An empty window stops the run before any resources are collected.
    const TReportWindow window = ComputeReportRange();
    if (window.Empty()) {
        Inform(QStringLiteral("There is nothing to print. The start date time is the same as the end date time."));
        return;
    }
    const TReportKind kind = CheckedKind();
    // With no kind checked, or with a kind whose setup has not been loaded, the run ends without a
    // message.
    if (kind == TReportKind::None || !KindSetup(kind)) return;
    TResourceList resources;
    if (!CollectResources(resources)) {
        Inform(QStringLiteral("No resources were selected"));
        return;
    }
    // Held as a local, so it lasts until the method returns or throws.
    const rtl::HourGlass hourGlass;
    TReportSetup& setup = *KindSetup(kind);
    // The controls are copied into the kind's setup before the run, so the layout sees what is on
    // screen even when nothing was saved.
    ControlsToSetup(setup);
    // After the run, the printer's paper is copied back into CurrentSetup, not into setup, so a
    // paper change made during the run stays with the current kind. Nothing happens when
    // CurrentSetup is null. The month view is left out because its run prints through the Rv
    // printer device rather than reportPrinter_.
    const auto takePaperBack = [this, kind] {
        if (kind != TReportKind::MonthView && CurrentSetup)
            CurrentSetup->PaperSetup.AssignFromPrinterSetup(reportPrinter_->GetPrinterSetup());
    };
    // The paper is taken back on both paths: in the catch before the exception is rethrown
    // unchanged, and after a normal return.
    try {
        switch (kind) {
            case TReportKind::DailyList:
            case TReportKind::ReminderList:
                // The daily list and the reminder list share one layout, and the flag picks
                // reminders.
                RunDailyList(setup, resources, window, kind == TReportKind::ReminderList, preview);
                break;
            case TReportKind::MonthView: RunMonthView(setup, resources, window, preview); break;
            case TReportKind::DayView:
            case TReportKind::GroupDayView:
                // The day view and the group day view share one run, and the flag picks the group
                // layout.
                RunDayView(setup, resources, window, kind == TReportKind::GroupDayView, preview);
                break;
            case TReportKind::DurationList: RunDurationList(setup, resources, window, preview); break;
            case TReportKind::Utilization: RunUtilization(setup, resources, window, preview); break;
            case TReportKind::ClientUse: RunClientUse(setup, resources, window, preview); break;
            case TReportKind::WeekView: RunWeekView(setup, resources, window, preview); break;
            // None was refused above, so this case does nothing.
            case TReportKind::None: break;
        }
    } catch (...) {
        takePaperBack();
        throw;
    }
    takePaperBack();
}

// The checked radio button picks the source. With none checked, the list stays as passed in. The
// result is true only when the list ends up non-empty, so a resource with no item object and an
// empty group both count as nothing selected.
bool TReportsForm::CollectResources(TResourceList& resources) {
    if (AllResourcesRadioButton->Checked()) {
        data_.AddAllResources(resources);
    } else if (ResourceRadioButton->Checked()) {
        const int index = ResourceComboBox->ItemIndex();
        if (index >= 0) {
            // Each combo item carries an object that holds the name, id and description; a null
            // object adds nothing.
            const auto* item = static_cast<const TResourceItem*>(ResourceComboBox->Items().Objects(index));
            if (item) resources.Add(item->ResourceName, item->ResourceId, item->Description);
        }
    } else if (ResourceGroupRadioButton->Checked()) {
        sqlData_.FillGroupResources(ResourceGroupsComboBox->Text(), resources);
    }
    return resources.GetCount() > 0;
}

QString TReportsForm::DocumentName(TReportKind kind) {
    return FormatDocumentName(QLatin1String(ReportKindInfo(kind).title), data_.GetDatabaseTitle());
}

// Used by each layout-based run before its data is set. It names the document, hands over the
// setup, copies the shared printer setup into the layout's own, and sets the device from the
// preview flag.
void TReportsForm::PrepareLayout(TRBLayoutForm& layout, TReportSetup& setup, TReportKind kind, bool preview) {
    layout.Report->PrinterSetup()->SetDocumentName(DocumentName(kind));
    layout.SetReportSetup(&setup);
    CopyPrinterSetup(reportPrinter_->GetPrinterSetup(), *layout.Report->PrinterSetup());
    layout.SetDeviceName(preview ? QStringLiteral("Screen") : QStringLiteral("Printer"));
    layout.SetPreviewSettings(&PreviewSettings);
}

// The setup is copied back only when the printer name differs, so a printer chosen for the layout
// becomes the shared printer for later runs. A run on the same printer leaves the shared setup
// untouched.
void TReportsForm::TakeBackPrinter(TRBLayoutForm& layout) {
    const TppPrinterSetup& used = *layout.Report->PrinterSetup();
    if (used.PrinterName() != reportPrinter_->GetPrinterSetup().PrinterName())
        CopyPrinterSetup(used, reportPrinter_->GetPrinterSetup());
}

// Returns false both when the load fails and when it succeeds with no booked cell, so the callers
// treat both cases as nothing to print.
bool TReportsForm::LoadTimeBookings(TResourceBookings& bookings, const TResourceList& resources, TDateTime firstDate,
                                    TDateTime lastDate, const TReportWindow& window) {
    int slotMinutes = 0;
    // Text that does not parse falls back to 30-minute slots; a parsed 0 or a negative value is
    // passed on as it is.
    if (!TryStrToInt(MinsPerRowEdit->Text(), slotMinutes)) slotMinutes = 30;
    bookings.SetConnection(&data_.ADOConnection);
    return bookings.LoadDays(resources, slotMinutes, firstDate, lastDate, window.StartTime, window.EndTime) &&
           HoldsBookings(bookings);
}

// When the grid exists, its first weekday wins; otherwise the form's FirstDayOfWeek is used, which
// RunSavedReport sets.
int TReportsForm::WeekFirstDay() const { return WeekGrid ? WeekGrid->FirstDayOfWeek : FirstDayOfWeek; }

int TReportsForm::MonthFirstDay() const { return MonthGrid ? MonthGrid->FirstDayOfWeek : FirstDayOfWeek; }
