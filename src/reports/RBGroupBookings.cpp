// The group bookings layout.
#include "reports/RBGroupBookings.h"

#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppBandsKinds.h"

TRBGroupBookingsForm::TRBGroupBookingsForm()
    : TRBListRowsForm(QStringLiteral("Group Bookings"),
                      {{"Start", "StartDateTime", 0, 1.6f},
                       {"End", "EndDateTime", 1, 1.6f},
                       {"Resource", "ResourceName", 2, 1.3f},
                       {"Client", "Client", 3, 1.5f},
                       {"BookingId", "BookingId", 5, 0.8f}},
                      {{"Status", 4}}) {
    reportengine::LoadingScope scope;
    // Replaces the frame's blank-report setting with an empty set of no-data behaviours.
    Report->SetNoDataBehaviors(TppNoDataBehaviors{});
    StatusLabel = AddLabel(HeaderBand, QStringLiteral("StatusLabel"), QStringLiteral("Status"));
    // 6.8 is the sum of the five column widths (1.6 + 1.6 + 1.3 + 1.5 + 0.8), so Status sits right
    // of BookingId, level with the first heading.
    StatusLabel->SetBoundsInUnits(6.8f, headings_.front()->Top(), 1.2f, headings_.front()->Height());
    // Added to the headings so the underline loop below covers it too.
    headings_.push_back(StatusLabel);
    // Reads the hidden "Status" field, which gives list text 4; the memo stretches to long
    // statuses.
    StatusMemo = AddDBMemo(DetailBand, QStringLiteral("StatusMemo"), QStringLiteral("Status"));
    StatusMemo->SetBoundsInUnits(6.8f, texts_.front()->Top(), 1.2f, texts_.front()->Height());
    for (TppLabel* heading : headings_) heading->Font()->SetStyle(quint8(reportengine::fontstyle::fsUnderline));
}

// Only the two components are hidden; the Status field stays defined and is still answered.
void TRBGroupBookingsForm::SetShowStatus(bool show) {
    StatusLabel->SetVisible(show);
    StatusMemo->SetVisible(show);
}
