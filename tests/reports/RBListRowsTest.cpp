// The layouts over a window's list rows (the booking list and the group bookings), saved to their templates and
// loaded back.
#include "LayoutPrint.h"

#include "platform/ui/ListView.h"
#include "reports/RBBookingList.h"
#include "reports/RBGroupBookings.h"

#include <functional>
#include <memory>

namespace {

// Fixture with one list view of six columns and two rows, which every layout in the test prints
// from.
class RBListRowsTest : public layout_test::LayoutPrintTest {
protected:
    RBListRowsTest() {
        for (const char* heading : {"Start", "End", "Resource", "Client", "Status", "Id"}) rows.AddColumn(heading, 80);
        // Each row has six texts, one per heading: the first becomes the item's caption and the
        // other five its sub-items, in column order.
        const QStringList texts[] = {{"Dec 07 09:00", "Dec 07 10:30", "Room A", "Smith", "Booked", "1"},
                                     {"Dec 08 08:30", "Dec 08 09:00", "Room C", "Jones", "Conflict", "4"}};
        for (const QStringList& row : texts) {
            TListItem& item = rows.AddItem();
            item.SetCaption(row.first());
            for (const QString& text : row.mid(1)) item.AddSubItem(text);
        }
    }

    // It has no parent and is owned by the fixture, so it outlives each layout that is given a
    // pointer to it.
    TListView rows{nullptr};
};

TEST_F(RBListRowsTest, TheLayoutsLoadedFromTheirOwnTemplatesPrintTheSamePages) {
    // Each entry pairs a trace name with a maker, so every template round trip starts from a newly
    // made layout.
    const std::pair<const char*, std::function<std::unique_ptr<TRBListRowsForm>()>> layouts[] = {
        {"booking list", [] { return std::make_unique<TRBBookingListForm>(); }},
        {"group bookings",
         [] {
             auto layout = std::make_unique<TRBGroupBookingsForm>();
             // The group bookings are checked with the status setting on.
             layout->SetShowStatus(true);
             return layout;
         }},
    };
    for (const auto& [name, make] : layouts) {
        SCOPED_TRACE(name);
        const std::unique_ptr<TRBListRowsForm> layout = make();
        // The layout reads its rows through this pointer and does not own the list view.
        layout->SetListView(&rows);
        layout_test::ExpectSamePagesThroughTemplates(*layout->Report, output.path());
    }
}

}  // namespace
