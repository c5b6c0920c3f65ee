// The runs of the day, group day and week views over bookings laid out in time slots.
#include "reports/Reports.h"

#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceList.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Lists.h"
#include "reports/DayViewDates.h"
#include "reports/RBDayView.h"
#include "reports/RBGroupDayView.h"
#include "reports/RBWeekView.h"
#include "reports/ReportSetup.h"

namespace {

// A window without bookings makes no page: say so, as the list layouts do.
void SayNothingToPrint() { MessageDlg(QStringLiteral("There is nothing to print"), mtInformation, {mbOK}); }

}  // namespace

void TReportsForm::RunDayView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                              bool group, bool preview) {
    TResourceBookings bookings;
    if (!LoadTimeBookings(bookings, resources, window.StartDate, window.EndDate, window)) {
        SayNothingToPrint();
        return;
    }
    std::vector<TDateTime> dates = DayViewDates(bookings, setup);
    if (group) {
        TRBGroupDayViewForm layout;
        PrepareLayout(layout, setup, TReportKind::GroupDayView, preview);
        layout.SetDates(std::move(dates));
        layout.SetBookings(&bookings);
        layout.SetGroupName(ResourceGroupsComboBox->Text());
        layout.PrintReport();
        TakeBackPrinter(layout);
        return;
    }
    TRBDayViewForm layout;
    PrepareLayout(layout, setup, TReportKind::DayView, preview);
    layout.SetDates(std::move(dates));
    layout.SetBookings(&bookings);
    layout.PrintReport();
    TakeBackPrinter(layout);
}

void TReportsForm::RunWeekView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                               bool preview) {
    TDateTime firstDate = 0;
    TDateTime lastDate = 0;
    WeekViewDates(window, WeekFirstDay(), firstDate, lastDate);
    // The loader ends a window that ends at 0:00 a day early.
    if (SameTime(window.EndTime, 0)) lastDate += 1;
    TResourceBookings bookings;
    if (!LoadTimeBookings(bookings, resources, firstDate, lastDate, window)) {
        SayNothingToPrint();
        return;
    }
    TRBWeekViewForm layout;
    PrepareLayout(layout, setup, TReportKind::WeekView, preview);
    layout.SetFirstDayOfWeek(WeekFirstDay());
    layout.SetBookings(&bookings);
    layout.PrintReport();
    TakeBackPrinter(layout);
}
