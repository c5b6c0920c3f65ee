// The booking list layout.
#include "reports/RBBookingList.h"

#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppPrintrSetup.h"

namespace {

// Margin value that the constructor passes to each of the printer setup's four margin setters.
constexpr qint32 kHalfInch = 12700;

}  // namespace

// Each column spec gives a heading, the pipeline field it prints, a number and a width; the Status
// entry is passed in a separate list with its own number.
TRBBookingListForm::TRBBookingListForm()
    : TRBListRowsForm(QStringLiteral("Booking List"),
                      {{"Start", "StartDateTime", 1, 1.9f},
                       {"End", "EndDateTime", 2, 1.9f},
                       {"Resource", "ResourceName", 3, 1.3f},
                       {"Client", "Client", 4, 1.6f},
                       {"BookingId", "BookingId", 6, 0.8f}},
                      {{"Status", 5}}) {
    // The scope lives until the constructor returns, so it covers every layout change below.
    reportengine::LoadingScope scope;
    // Style 0 sets no style bits, so the page title prints plain.
    PageTitleLabel->Font()->SetStyle(0);
    for (TppLabel* heading : headings_) heading->Font()->SetSize(10);
    // Calls each margin setter through a member pointer, so left, top, right and bottom all get
    // the same half-inch value.
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                        &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
        (Report->PrinterSetup()->*margin)(kHalfInch);
}
