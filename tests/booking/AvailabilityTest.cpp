// The availability window: the resources no booking holds at any of the dates and times, searched through the
// engine's overlap check, and the repeat window's search that fills its resource list from it.
#include "GroupBookingListFixture.h"

#include "booking/Availability.h"
#include "booking/RepeatBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/MonthCalendar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

using namespace booking_test;
using bookings_test::At;

namespace {

QStringList Listed(const TAvailabilityForm& form) {
    QStringList names;
    for (int i = 0; i < form.AvailableListBox->Count(); ++i) {
        const auto* item = static_cast<const TResourceItem*>(form.AvailableListBox->Items().Objects(i));
        // Each name carries its own resource.
        EXPECT_EQ(item ? item->ResourceName : QString(), form.AvailableListBox->Items()[i]);
        names << form.AvailableListBox->Items()[i];
    }
    return names;
}

// Rooms 1 and 2 and the Boardroom come with the fixture (ids 1 to 3); Annex 4 and Studio 5 join them, and the
// group "East" holds Room 2, the Boardroom and the Studio. The series asks for Jan 5 and Jan 7 2026, each from
// 9:00 to 10:00 and from 14:00 to 15:00.
class AvailabilityTest : public BookingEditorTest {
protected:
    TDvDateTimeList dates, starts, ends;

    void SetUp() override {
        BookingEditorTest::SetUp();
        for (const char* name : {"Annex", "Studio"})
            db->connection.Execute(
                QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES (\"%1\", 0)")
                    .arg(QLatin1String(name)));
        db->connection.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"East\")"));
        for (const int id : {2, 3, 5})
            db->connection.Execute(
                QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES (\"East\", %1)").arg(id));
        // Room 1: one booking starts as the morning entry ends, one ends as the afternoon entry starts: touching
        // is no overlap.
        db->Book(1, At(5, 10), At(5, 11));
        db->Book(1, At(7, 13), At(7, 14));
        // Room 2 runs one minute into the afternoon entry's end.
        db->Book(2, At(7, 14, 59), At(7, 16));
        // The Boardroom: touching the morning entry's start, and a booking on a day not asked for.
        db->Book(3, At(5, 8), At(5, 9));
        db->Book(3, At(6, 9), At(6, 10));
        // The Annex lies inside an entry.
        db->Book(4, At(5, 9, 30), At(5, 9, 45));
        for (const TDateTime day : {At(5, 0), At(7, 0)}) dates.Add(day);
        starts.Add(At(1, 9) - At(1, 0));
        ends.Add(At(1, 10) - At(1, 0));
        starts.Add(At(1, 14) - At(1, 0));
        ends.Add(At(1, 15) - At(1, 0));
    }

    std::unique_ptr<TAvailabilityForm> MakeForm() {
        auto form = std::make_unique<TAvailabilityForm>(nullptr, data, *sqlData);
        form->SetDates(dates);
        form->SetStartTimes(starts);
        form->SetEndTimes(ends);
        form->Show();
        return form;
    }
};

TEST_F(AvailabilityTest, ListsExactlyTheResourcesFreeAtEveryDateAndTime) {
    Open();
    auto form = MakeForm();
    EXPECT_TRUE(form->AllResourcesRadioButton->Checked());
    EXPECT_TRUE(form->SearchButton->Enabled());
    form->SearchButton->Click();
    EXPECT_EQ(Listed(*form), (QStringList{"Boardroom", "Room 1", "Studio"}));

    // A booking staged by a save in progress holds its time as a committed one does; so does one over several days.
    data.ADOConnection.Execute(
        QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, Trans) "
                       "VALUES (5000, 5, #1/7/2026 08:00:00#, #1/7/2026 09:01:00#, \"Staged\", True)"));
    data.ADOConnection.Execute(
        QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client) "
                       "VALUES (5001, 3, #1/3/2026 12:00:00#, #1/9/2026 12:00:00#, \"Long\")"));
    form->SearchButton->Click();
    EXPECT_EQ(Listed(*form), QStringList{"Room 1"});
}

TEST_F(AvailabilityTest, AGroupSearchListsOnlyItsFreeMembers) {
    Open();
    auto form = MakeForm();
    ASSERT_EQ(form->GroupComboBox->ItemIndex(), 0);
    EXPECT_EQ(form->GroupComboBox->Text(), "East");
    // Choosing a group from the list checks "Resource Group".
    form->GroupComboBox->activated(0);
    EXPECT_TRUE(form->ResourceGroupRadioButton->Checked());
    form->SearchButton->Click();
    EXPECT_EQ(Listed(*form), (QStringList{"Boardroom", "Studio"}));
}

TEST_F(AvailabilityTest, TheRepeatWindowsSearchAddsTheChosenResourcesOnce) {
    Open();
    TRepeatBookingForm repeat(nullptr, data, *sqlData, data.BookingsTable);
    repeat.Show();
    repeat.SetStartDate(At(5, 0));
    repeat.MonthCalendar->SetDate(At(7, 0));
    repeat.AddDateButtonClick();
    repeat.StartTimePicker->SetTime(At(1, 9) - At(1, 0));
    repeat.EndTimePicker->SetTime(At(1, 10) - At(1, 0));
    repeat.TimeListBox->Clear();
    repeat.AddTimeButtonClick();
    repeat.StartTimePicker->SetTime(At(1, 14) - At(1, 0));
    repeat.EndTimePicker->SetTime(At(1, 15) - At(1, 0));
    repeat.AddTimeButtonClick();
    repeat.ResourceListBox->Items().Add("Room 1");
    // The button stays hidden, as the window is described.
    EXPECT_FALSE(repeat.SearchButton->isVisibleTo(&repeat));

    ui::ScopedScriptedRunner runner;
    runner->OnShown<TAvailabilityForm>(QStringLiteral("AvailabilityForm"), [](TAvailabilityForm& search) {
        search.SearchButton->Click();
        EXPECT_EQ(Listed(search), (QStringList{"Boardroom", "Room 1", "Studio"}));
        for (int i = 0; i < search.AvailableListBox->Count(); ++i) search.AvailableListBox->SetSelected(i, true);
        search.OkButton->Click();
    });
    repeat.SearchButton->Click();
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"AvailabilityForm"});
    EXPECT_EQ(repeat.ResourceListBox->Items().Text().split("\r\n", Qt::SkipEmptyParts),
              (QStringList{"Boardroom", "Room 1", "Studio"}));

    // Cancel adds nothing; without times or dates there is nothing to search.
    runner->Answer(QStringLiteral("AvailabilityForm"), mrCancel);
    repeat.ClearResourceButton->Click();
    repeat.SearchButton->Click();
    EXPECT_EQ(repeat.ResourceListBox->Count(), 0);
    repeat.TimeListBox->Clear();
    repeat.SearchButton->Click();
    repeat.DateListBox->Clear();
    repeat.SearchButton->Click();
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"No times were specified.", "No dates were specified."}));
    EXPECT_EQ(runner->Runs().size(), 2u);
}

TEST_F(AvailabilityTest, ABookingOverSeveralDaysIsSearchedOverItsWholeLength) {
    Open();
    TRepeatBookingForm repeat(nullptr, data, *sqlData, data.BookingsTable);
    repeat.Show();
    repeat.SetStartDate(At(4, 0));
    // From Jan 4 16:00 for two days: the bookings of Room 1, the Boardroom and the Annex lie inside, Room 2's
    // comes after the end.
    repeat.SameDay = false;
    repeat.StartTimes.Clear();
    repeat.StartTimes.Add(At(1, 16) - At(1, 0));
    repeat.Duration = 2;
    QStringList listed;
    ui::ScopedScriptedRunner runner;
    runner->OnShown<TAvailabilityForm>(QStringLiteral("AvailabilityForm"), [&](TAvailabilityForm& search) {
        search.SearchButton->Click();
        listed = Listed(search);
    });
    repeat.SearchButton->Click();
    EXPECT_EQ(listed, (QStringList{"Room 2", "Studio"}));
}

TEST_F(AvailabilityTest, TheWindowShowsItsTextsWholeAtEachFont) {
    Open();
    testing_env::AtEachTestFont([&] {
        auto form = MakeForm();
        form->SearchButton->Click();
        testing_env::ExpectTextsWhole(*form);
    });
}

}  // namespace
