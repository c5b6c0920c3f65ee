// The runs of the duration list, the utilization and the client use report.
#include "reports/Reports.h"

#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "reports/RBClientUse.h"
#include "reports/RBDurationList.h"
#include "reports/RBUtilization.h"
#include "reports/ReportClientDatasetFilterForm.h"
#include "reports/ReportFilterSplashForm.h"
#include "reports/ReportSetup.h"

#include <QRegularExpression>

// Unlike the daily list and utilization runs, no load or clear call is made here; the layout gets
// the window and prints.
void TReportsForm::RunDurationList(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                                   bool preview) {
    TRBDurationListForm layout(data_.ADOConnection);
    PrepareLayout(layout, setup, TReportKind::DurationList, preview);
    layout.SetResources(&resources);
    layout.SetStartDate(window.StartDate);
    layout.SetStartTime(window.StartTime);
    layout.SetEndDate(window.EndDate);
    layout.SetEndTime(window.EndTime);
    layout.PrintReport();
    TakeBackPrinter(layout);
}

void TReportsForm::RunUtilization(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                                  bool preview) {
    // This layout also takes the database settings. Statistics are loaded before printing and
    // cleared afterwards, before the printer is taken back.
    TRBUtilizationForm layout(data_.ADOConnection, data_.DatabaseSettings.get());
    PrepareLayout(layout, setup, TReportKind::Utilization, preview);
    layout.SetResources(&resources);
    layout.SetStartDate(window.StartDate);
    layout.SetStartTime(window.StartTime);
    layout.SetEndDate(window.EndDate);
    layout.SetEndTime(window.EndTime);
    layout.LoadStatistics();
    layout.PrintReport();
    layout.ClearStatistics();
    TakeBackPrinter(layout);
}

// When the setup asks for the client dataset filter, a modal list of the clients for these
// resources and this window comes first. Cancelling it, or choosing no client, ends the run with
// nothing printed. Without that filter, chosenClients stays empty and is passed on empty.
void TReportsForm::RunClientUse(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                                bool preview) {
    QStringList chosenClients;
    if (setup.ClientDatasetFilter) {
        TReportClientDatasetFilterForm filter(data_.ADOConnection);
        filter.SetResources(&resources);
        filter.SetStartDateTime(window.Start());
        filter.SetEndDateTime(window.End());
        if (filter.ShowModal() != mrOk) return;
        // Copies the chosen clients in the order the selected list shows them.
        for (int i = 0; i < filter.SelectedList->Items().Count(); ++i) chosenClients << filter.SelectedList->Items()[i];
        if (chosenClients.isEmpty()) {
            MessageDlg(QStringLiteral("The report is empty. You did not selected any clients from the available list."),
                       mtInformation, {mbOK});
            return;
        }
    }
    QStringList filterLines;
    // The memo is split on CRLF, LF or CR alike; each line is trimmed and blank lines are dropped.
    // Example: "  ab\r\n\r\ncd " gives "ab" and "cd".
    for (const QString& line : ClientFilterMemo->Text().split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty()) filterLines << line.trimmed();
    TRBClientUseForm layout(data_.ADOConnection, data_.DatabaseSettings.get());
    PrepareLayout(layout, setup, TReportKind::ClientUse, preview);
    layout.SetResources(&resources);
    layout.SetStartDateTime(window.Start());
    layout.SetEndDateTime(window.End());
    layout.SetSelectedClients(chosenClients);
    // The splash form is shown modally, and only when there are filter lines; it blocks until it
    // is closed, before the lines reach the layout.
    if (!filterLines.isEmpty()) TReportFilterSplashForm().ShowModal();
    layout.SetClientFilterLines(filterLines);
    // The data is loaded after the clients and the filter lines are set, and it is cleared after
    // printing.
    layout.LoadData();
    layout.PrintReport();
    layout.ClearData();
    TakeBackPrinter(layout);
}
