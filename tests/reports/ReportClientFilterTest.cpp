// The client filter dialog over the layout database (the clients of the window, the moves between the lists,
// the buttons) and the report filter notice on fake timers; both windows whole at the two test fonts.
#include "LayoutDatabase.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TimerService.h"
#include "reports/ReportClientDatasetFilterForm.h"
#include "reports/ReportFilterSplashForm.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

using layout_test::At;

namespace {

// Copies a list box's items into a QStringList, so a whole list can be checked with one EXPECT_EQ.
QStringList ItemsOf(const TListBox& list) { return list.Items().ToStringList(); }

// Each test gets its own layout database. The dialog is held in an optional so that Shown can
// build a fresh one for every window a test tries.
class ReportClientFilterTest : public ::testing::Test {
protected:
    // The dialog shown over the rooms and the window.
    TReportClientDatasetFilterForm& Shown(std::initializer_list<int> rooms, TDateTime start, TDateTime end) {
        // Cleared first, so the rooms are exactly the ones passed in, even when Shown is called
        // again in the same test.
        resources.Clear();
        layout_test::LayoutDatabase::Rooms(resources, rooms);
        // emplace destroys any earlier dialog before building the new one. All the setters run
        // before Show, which is the point where these tests expect the client list to be filled.
        dialog.emplace(db.connection);
        dialog->SetResources(&resources);
        dialog->SetStartDateTime(start);
        dialog->SetEndDateTime(end);
        dialog->Show();
        return *dialog;
    }

    layout_test::LayoutDatabase db;
    TResourceList resources;
    std::optional<TReportClientDatasetFilterForm> dialog;
};

TEST_F(ReportClientFilterTest, TheClientsOfTheWindowAreListedOnceEachSorted) {
    // The adams booking is in room 1 and falls inside the window. Zeta's booking is in room 3,
    // which this dialog is not shown over.
    db.Add({11, 1, At(0, 11), At(0, 12), QStringLiteral("adams"), {}});
    db.Add({12, 3, At(0, 11), At(0, 12), QStringLiteral("Zeta"), {}});
    // Monday and Tuesday, rooms A and B: "Smith" and "smith" are one client; Room C's and Wednesday's are not.
    TReportClientDatasetFilterForm& d = Shown({1, 2}, At(0, 0), At(2, 0));
    EXPECT_EQ(d.Caption(), QStringLiteral("Client Filter"));
    // The list is sorted without regard to case. A case-sensitive order would put the lower-case
    // "adams" after "Smith" rather than first.
    EXPECT_EQ(ItemsOf(*d.AvailableList), (QStringList{"adams", "O\"Neil", "Smith"}));
    // The include button is on because clients are available. The exclude button is off because
    // the selected list is still empty.
    EXPECT_TRUE(d.IncludeBtn->Enabled());
    EXPECT_FALSE(d.ExcludeBtn->Enabled());

    // These windows probe the edges. A booking that touches the window's start is listed, and one
    // that touches its end is not.
    const struct {
        const char* name;
        TDateTime start;
        TDateTime end;
        QStringList clients;
    } windows[] = {
        {"a booking covering the window", At(1, 10), At(1, 12), {"smith"}},
        {"a booking ending at the window's start", At(0, 10, 30), At(0, 10, 45), {"Smith"}},
        {"a booking starting at the window's end", At(0, 8), At(0, 9), {}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        Shown({1, 2}, w.start, w.end);
        EXPECT_EQ(ItemsOf(*dialog->AvailableList), w.clients);
        // Both include buttons follow whether the available list has anything in it.
        EXPECT_EQ(dialog->IncludeBtn->Enabled(), !w.clients.isEmpty());
        EXPECT_EQ(dialog->IncAllBtn->Enabled(), !w.clients.isEmpty());
    }
}

TEST_F(ReportClientFilterTest, SelectedClientsArriveInReverseListOrder) {
    db.Add({11, 1, At(0, 11), At(0, 12), QStringLiteral("Adams"), {}});
    db.Add({12, 1, At(0, 12), At(0, 13), QStringLiteral("Brown"), {}});
    TReportClientDatasetFilterForm& d = Shown({1}, At(0, 0), At(1, 0));
    ASSERT_EQ(ItemsOf(*d.AvailableList), (QStringList{"Adams", "Brown", "Smith"}));
    // Selecting indexes 0 and 1 picks Adams and Brown.
    d.AvailableList->SetSelected(0, true);
    d.AvailableList->SetSelected(1, true);
    d.IncludeBtn->Click();
    // The picks arrive in the reverse of their available-list order, Brown before Adams.
    EXPECT_EQ(ItemsOf(*d.SelectedList), (QStringList{"Brown", "Adams"}));
    // After the move, index 0 of the available list is still selected.
    EXPECT_TRUE(d.AvailableList->Selected(0));
    EXPECT_TRUE(d.ExcludeBtn->Enabled() && d.ExAllBtn->Enabled());

    // Include-all appends what remains after the earlier picks, keeping their order.
    d.IncAllBtn->Click();
    EXPECT_EQ(ItemsOf(*d.SelectedList), (QStringList{"Brown", "Adams", "Smith"}));
    EXPECT_FALSE(d.IncludeBtn->Enabled() || d.IncAllBtn->Enabled());
    d.SelectedList->SetSelected(0, true);
    d.ExcludeBtn->Click();
    EXPECT_EQ(ItemsOf(*d.AvailableList), QStringList{"Brown"});
    // The available list comes back sorted after exclude-all, even though Brown was already
    // sitting in it.
    d.ExAllBtn->Click();
    EXPECT_EQ(ItemsOf(*d.AvailableList), (QStringList{"Adams", "Brown", "Smith"}));
    EXPECT_FALSE(d.ExcludeBtn->Enabled() || d.ExAllBtn->Enabled());
}

TEST_F(ReportClientFilterTest, AQueryErrorIsShownAndLeavesTheListEmpty) {
    // For this scope the message service is replaced by a scripted one, so the error is recorded
    // in Requests rather than shown.
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    TReportClientDatasetFilterForm& d = Shown({1, 2}, At(0, 0), At(2, 0));
    ASSERT_EQ(d.AvailableList->Count(), 2);
    // Hiding and showing again makes the dialog query a second time, this time under the fault.
    d.Hide();
    {
        // A fault is injected only inside this block. Hit confirms that the query path reached it.
        rtl::ScopedFault fault(1);
        d.Show();
        EXPECT_TRUE(fault.Hit());
    }
    ASSERT_EQ(messages->Requests().size(), 1u);
    EXPECT_FALSE(messages->Requests()[0].text.isEmpty());
    // The failed query empties the list instead of keeping the two clients from the first showing.
    EXPECT_EQ(d.AvailableList->Count(), 0);
    EXPECT_FALSE(d.IncludeBtn->Enabled());
}

TEST_F(ReportClientFilterTest, ListsOfFifteenHundredResourcesRun) {
    resources.Clear();
    // 1500 rooms, named R1 to R1500 with matching ids. A list this long must still produce the
    // window's single client.
    for (int id = 1; id <= 1500; ++id) resources.Add(QStringLiteral("R%1").arg(id), id, {});
    TReportClientDatasetFilterForm d(db.connection);
    d.SetResources(&resources);
    d.SetStartDateTime(At(0, 0));
    d.SetEndDateTime(At(1, 0));
    d.Show();
    EXPECT_EQ(ItemsOf(*d.AvailableList), (QStringList{"Smith"}));
}

TEST(ReportFilterSplash, TheNoticeClosesItselfAfter800Milliseconds) {
    // With fake timers, time moves only through Advance. The scripted runner calls the callback
    // while ShowModal is running.
    ui::ScopedFakeTimers timers;
    ui::ScopedScriptedRunner runner;
    TReportFilterSplashForm notice;
    EXPECT_EQ(notice.Width(), 273);
    EXPECT_EQ(notice.Height(), 102);
    EXPECT_EQ(notice.Panel1->Caption(), QStringLiteral("Filtering report..."));
    // The timer stays off until the notice is shown.
    EXPECT_FALSE(notice.Timer1->Enabled());
    runner->OnShown<TReportFilterSplashForm>(QStringLiteral("ReportFilterSplashForm"), [&](TReportFilterSplashForm& f) {
        // At 799 ms the notice is still open. One more millisecond closes it with mrOk.
        timers.Advance(799);
        EXPECT_EQ(f.ModalResult(), mrNone);
        timers.Advance(1);
    });
    EXPECT_EQ(notice.ShowModal(), mrOk);
    EXPECT_FALSE(notice.Timer1->Enabled());
}

TEST(ReportClientFilterWindows, EveryTextIsWholeAtEachFont) {
    layout_test::LayoutDatabase db;
    TResourceList resources;
    layout_test::LayoutDatabase::Rooms(resources, {1, 2, 3});
    // The body runs once at each test font. One client is moved into the selected list first, so
    // both lists hold text when it is checked.
    testing_env::AtEachTestFont([&] {
        TReportClientDatasetFilterForm dialog(db.connection);
        dialog.SetResources(&resources);
        dialog.SetStartDateTime(At(0, 0));
        dialog.SetEndDateTime(At(3, 0));
        dialog.Show();
        dialog.AvailableList->SetSelected(1, true);
        dialog.IncludeBtn->Click();
        testing_env::ExpectTextsWhole(dialog);
        dialog.Hide();
        TReportFilterSplashForm notice;
        notice.Show();
        testing_env::ExpectTextsWhole(notice);
        notice.Hide();
    });
}

}  // namespace
