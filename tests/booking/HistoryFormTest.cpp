// The booking history and deleted-bookings windows over a real database file: which History rows each choice
// lists, their captions and details, and the search windows that open them.
#include "FindFixture.h"

#include "booking/DeletedBookingsForm.h"
#include "booking/FindDeletedForm.h"
#include "booking/FindHistoryForm.h"
#include "booking/HistoryForm.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QTest>

using find_test::At;
using find_test::kDay;

namespace {

// Fixture over a real database file. Only booking 10 gets a Bookings row; bookings 11 and 12 exist
// only through their History rows, which is all the history and deleted lists read.
class HistoryFormTest : public find_test::FindTest {
protected:
    // Booking 10 belongs to group 5 with booking 11; booking 12 stands alone. Each has a creation row, 10 a change
    // and an e-mail row (code 6), 11 a deletion and an e-mail row; 12 was created and deleted the day before.
    void SetUp() override {
        // The lambda gets the connection and adds every row the tests below count. Nine History
        // rows in all: two of them have code 6, and the code 11 row has no booking and no group.
        Open([](TADOConnection& c) {
            booking_db::AddResource(c, 1, QStringLiteral("Room"));
            // Booking 10 is the one Bookings row, on resource 1, with group "5". The find window
            // reads that group when only the id 10 is typed.
            AddBooking(c, 10, 1, At(kDay, 9), At(kDay, 10), QStringLiteral("Smith"), QStringLiteral("5"));
            AddHistory(c, 1, QStringLiteral("10"), QStringLiteral("5"), At(kDay, 8), QStringLiteral("made 10"));
            AddHistory(c, 1, QStringLiteral("11"), QStringLiteral("5"), At(kDay, 8, 1), QStringLiteral("made 11"));
            // Booking 12 has no group and lives wholly on the day before kDay. That keeps it out
            // of every group-5 list and out of one-day ranges on kDay.
            AddHistory(c, 1, QStringLiteral("12"), QStringLiteral("NULL"), At(kDay - 1, 8), QStringLiteral("made 12"));
            AddHistory(c, 2, QStringLiteral("10"), QStringLiteral("5"), At(kDay, 9), QStringLiteral("moved 10"));
            AddHistory(c, 6, QStringLiteral("10"), QStringLiteral("5"), At(kDay, 9, 5), QStringLiteral("mailed 10"));
            AddHistory(c, 6, QStringLiteral("11"), QStringLiteral("5"), At(kDay, 9, 6), QStringLiteral("mailed 11"));
            AddHistory(c, 3, QStringLiteral("11"), QStringLiteral("5"), At(kDay, 10), QStringLiteral("gone 11"));
            AddHistory(c, 3, QStringLiteral("12"), QStringLiteral("NULL"), At(kDay - 1, 17), QStringLiteral("gone 12"));
            // The only row with code 11, and the only one without a booking id.
            // ShowMaintenanceHistory lists this row alone, and it shows as an empty first field in
            // Rows.
            AddHistory(c, 11, QStringLiteral("NULL"), QStringLiteral("NULL"), At(kDay, 7), QStringLiteral("checked"));
        });
    }

    // The listed rows as "booking id:code:description".
    static QStringList Rows(THistoryListForm& form) {
        // Each entry joins three fields with ':'. An empty BookingId gives a leading colon, as in
        // ":11:checked".
        QStringList rows;
        TADOQuery& query = form.HistoryQuery;
        // Opens the query only if the form has not, so Rows works right after a Show call.
        if (!query.Active()) form.OpenQuery();
        for (query.First(); !query.Eof(); query.Next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(query.FieldByName(QStringLiteral("BookingId")).AsString(),
                             query.FieldByName(QStringLiteral("HistoryCode")).AsString(),
                             query.FieldByName(QStringLiteral("Description")).AsString());
        // Puts the cursor back on the first listed row. The DisplayText and detail checks that
        // follow Rows then read that row, for example "made 10" at 8:00.
        query.First();
        return rows;
    }
};

TEST_F(HistoryFormTest, AGroupMembersHistoryListsItsOwnRowsAndItsGroupsButNeverCodeSix) {
    THistoryForm form(nullptr, data);
    form.SortOrder = QStringLiteral("bookingid");
    // Booking 10 in group 5 lists the rows of 10 and of 11. That is four of the six rows of the
    // pair: both code 6 e-mail rows are left out.
    form.ShowBookingHistory(10, 5);
    EXPECT_EQ(form.Caption(), QStringLiteral("History Records for Booking Id 10"));
    // Always in HistoryId order, whatever the sort asked for.
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("10:1:made 10"), QStringLiteral("11:1:made 11"),
                                       QStringLiteral("10:2:moved 10"), QStringLiteral("11:3:gone 11")}));
    // The label joins the first row's stamp, At(kDay, 8) shown as "Mar 3 2026, 8:00 am", with the
    // words for code 1 and the row's user.
    EXPECT_EQ(form.HistoryLabel->Caption(), QStringLiteral("Mar 3 2026, 8:00 am Created by ann"));
    EXPECT_EQ(form.HistoryMemo->Text(), QStringLiteral("made 10"));
    // The grid's columns in their order, the stamp and the action as the user reads them.
    QStringList columns;
    for (int i = 0; i < form.HistoryDBGrid->GetFieldCount(); ++i)
        columns << form.HistoryDBGrid->GetFields(i)->FieldName();
    EXPECT_EQ(columns,
              (QStringList{QStringLiteral("HistoryTimeStamp"), QStringLiteral("BookingId"), QStringLiteral("TaskId"),
                           QStringLiteral("HistoryCode"), QStringLiteral("Userid"), QStringLiteral("Description")}));
    // The grid's stamp drops the comma the label has: "Mar 3 2026 8:00 am".
    EXPECT_EQ(form.HistoryQuery.FieldByName(QStringLiteral("HistoryTimeStamp")).DisplayText(),
              QStringLiteral("Mar 3 2026 8:00 am"));
    // Code 1 reads as "Created" in the grid, as it does in the label.
    EXPECT_EQ(form.HistoryQuery.FieldByName(QStringLiteral("HistoryCode")).DisplayText(), QStringLiteral("Created"));
    form.Show();
    // Checked only after Show, so the texts are measured with the window laid out.
    testing_env::ExpectTextsWhole(form);

    // Without a group only the booking's own rows.
    form.ShowBookingHistory(10, -1);
    // A group of -1 means none, so booking 11's rows drop out and only 10's two rows remain.
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("10:1:made 10"), QStringLiteral("10:2:moved 10")}));
}

TEST_F(HistoryFormTest, TheOtherKindsOfHistory) {
    THistoryForm form(nullptr, data);
    form.ShowMaintenanceHistory();
    EXPECT_EQ(form.Caption(), QStringLiteral("Database History Records"));
    // Lists the code 11 row alone, even though nine rows exist.
    EXPECT_EQ(Rows(form), QStringList{QStringLiteral(":11:checked")});

    form.SortOrder = QStringLiteral("bookingid");
    // The range is one day, kDay - 1. It takes both of booking 12's rows, at 8:00 and at 17:00, so
    // the end of the range covers the whole day.
    form.ShowDateRangeHistory(kDay - 1, kDay - 1);
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("12:1:made 12"), QStringLiteral("12:3:gone 12")}));

    form.ShowAllHistory();
    EXPECT_EQ(form.Caption(), QStringLiteral("All History Records"));
    // Seven of the nine rows: the two code 6 rows are left out here too.
    EXPECT_EQ(Rows(form).size(), 7);
    // The booking-less row was added last, yet it comes first. This list follows the sort set at
    // SortOrder, unlike the booking list above.
    EXPECT_EQ(Rows(form).first(), QStringLiteral(":11:checked"));

    // An id nobody has: an empty list with empty details.
    form.ShowTaskHistory(1234);
    EXPECT_EQ(form.Caption(), QStringLiteral("History Records for Task Id 1234"));
    EXPECT_TRUE(Rows(form).isEmpty());
    // ShowDetails on an empty query clears the label and the memo, rather than keeping the last
    // row's text.
    form.ShowDetails();
    EXPECT_TRUE(form.HistoryLabel->Caption().isEmpty());
    EXPECT_TRUE(form.HistoryMemo->Text().isEmpty());
}

TEST_F(HistoryFormTest, DeletedBookingsOfOneDayListTheirWholeHistoryUnderTheOneDayCaption) {
    TDeletedBookingsForm form(nullptr, data);
    // Only booking 11 was deleted on kDay. The list takes all three of its rows, including the
    // code 6 row the history window leaves out.
    form.ShowDeletedBetween(kDay, kDay);
    EXPECT_EQ(form.Caption(), QStringLiteral("Bookings Deleted on Mar 3 2026"));
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("11:1:made 11"), QStringLiteral("11:6:mailed 11"),
                                       QStringLiteral("11:3:gone 11")}));

    form.ShowDeletedBetween(kDay - 1, kDay);
    EXPECT_EQ(form.Caption(), QStringLiteral("Bookings deleted between Mar 2 2026 and Mar 3 2026"));
    // Five rows: booking 11's three on kDay plus booking 12's two, from the day before.
    EXPECT_EQ(Rows(form).size(), 5);

    // Booking 10 itself was never deleted. The three rows are those of 11, the deleted member of
    // its group 5.
    form.ShowDeletedBooking(10, 5);
    EXPECT_EQ(form.Caption(), QStringLiteral("Deleted Booking Id 10"));
    EXPECT_EQ(Rows(form).size(), 3);

    form.ShowAllDeleted();
    EXPECT_EQ(form.Caption(), QStringLiteral("All Deleted Bookings"));
    // The same five rows as the two-day range, since no other booking was deleted.
    EXPECT_EQ(Rows(form).size(), 5);
}

// No date literal names the day after Dec 31 9999: a range up to that day bounds it by its number.
TEST_F(HistoryFormTest, RangesUpToTheLastDayADateCanHaveRun) {
    // The last day a TDateTime here can encode. Both rows below fall on it, the second at 23:59.
    const TDateTime last = EncodeDate(9999, 12, 31);
    AddHistory(data.ADOConnection, 1, QStringLiteral("13"), QStringLiteral("NULL"), last + EncodeTime(8, 0, 0, 0),
               QStringLiteral("made 13"));
    AddHistory(data.ADOConnection, 3, QStringLiteral("13"), QStringLiteral("NULL"), last + EncodeTime(23, 59, 0, 0),
               QStringLiteral("gone 13"));
    THistoryForm history(nullptr, data);
    history.SortOrder = QStringLiteral("bookingid");
    history.ShowDateRangeHistory(last, last);
    // The 23:59 row is listed too, so the range's end takes in the whole of that last day.
    EXPECT_EQ(Rows(history), (QStringList{QStringLiteral("13:1:made 13"), QStringLiteral("13:3:gone 13")}));
    history.ShowDateRangeHistory(last - 1, last - 1);
    EXPECT_TRUE(Rows(history).isEmpty());
    TDeletedBookingsForm deleted(nullptr, data);
    deleted.ShowDeletedBetween(kDay, last);
    // Five rows: booking 11's three plus booking 13's two. Booking 12 was deleted the day before
    // kDay, so it falls outside.
    EXPECT_EQ(Rows(deleted).size(), 5);
}

TEST_F(HistoryFormTest, TheFindWindowLooksUpTheGroupAndRefusesAnIdThatIsNoNumber) {
    TFindHistoryForm find(nullptr, data);
    EXPECT_TRUE(find.AllRadioButton->Checked());
    // Typing into the booking id box checks its radio button, so OK acts on the id without a
    // separate click.
    QTest::keyClicks(find.BookingIdEdit, QStringLiteral("10"));
    EXPECT_TRUE(find.BookingIdRadioButton->Checked());
    QStringList listed;
    QString caption;
    // The runner stands in for the modal run of the history window. It records what the window
    // shows and closes it, so OkButton->Click returns.
    runner->OnShown<THistoryForm>(QStringLiteral("HistoryForm"), [&](THistoryForm& history) {
        caption = history.Caption();
        listed = Rows(history);
        history.CloseButton->Click();
    });
    find.OkButton->Click();
    EXPECT_EQ(caption, QStringLiteral("History Records for Booking Id 10"));
    // Four rows is the group-5 list. The find window took group 5 from booking 10's Bookings row,
    // since only the id was typed.
    EXPECT_EQ(listed.size(), 4);

    find.BookingIdEdit->SetText(QStringLiteral("ten"));
    find.OkButton->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("You have not entered a valid Booking Id")});
    // Still one run: the bad id stopped OK before any history window was opened.
    EXPECT_EQ(runner->Runs().size(), 1u);

    // Moving either date past the other moves the other with it.
    find.ToDatePicker->SetDate(kDay);
    EXPECT_TRUE(find.DatesRadioButton->Checked());
    EXPECT_EQ(DateOf(find.FromDatePicker->Date()), kDay);
    find.FromDatePicker->SetDate(kDay + 3);
    EXPECT_EQ(DateOf(find.ToDatePicker->Date()), kDay + 3);
    find.ToDatePicker->SetDate(kDay);
    EXPECT_EQ(DateOf(find.FromDatePicker->Date()), kDay);
}

TEST_F(HistoryFormTest, TheFindDeletedWindowOpensTheListOfItsChoice) {
    TFindDeletedForm find(nullptr, data);
    find.FromDatePicker->SetDate(kDay);
    find.ToDatePicker->SetDate(kDay);
    QString caption;
    // The caption alone shows which list the dates opened. With From and To both on kDay it is the
    // one-day form.
    runner->OnShown<TDeletedBookingsForm>(QStringLiteral("DeletedBookingsForm"), [&](TDeletedBookingsForm& deleted) {
        caption = deleted.Caption();
        deleted.CloseButton->Click();
    });
    find.OkButton->Click();
    EXPECT_EQ(caption, QStringLiteral("Bookings Deleted on Mar 3 2026"));
}

TEST_F(HistoryFormTest, EnterInTheFindWindowsDoesWhatOkDoesThoughCancelHasTheFocus) {
    TFindDeletedForm deleted(nullptr, data);
    TFindHistoryForm history(nullptr, data);
    QStringList opened;
    runner->OnShown<TDeletedBookingsForm>(QStringLiteral("DeletedBookingsForm"), [&](TDeletedBookingsForm& list) {
        opened << list.Caption();
        list.CloseButton->Click();
    });
    runner->OnShown<THistoryForm>(QStringLiteral("HistoryForm"), [&](THistoryForm& list) {
        opened << list.Caption();
        list.CloseButton->Click();
    });
    for (TForm* find : std::initializer_list<TForm*>{&deleted, &history}) {
        find->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(find));
        // Each find window opens with its Cancel button focused.
        ASSERT_EQ(find->focusWidget(), find == &deleted ? static_cast<QWidget*>(deleted.CancelButton)
                                                        : static_cast<QWidget*>(history.CancelButton));
        // Return on the focused Cancel still runs OK. With no choice made it opens the "All" list
        // of that window.
        QTest::keyClick(find->focusWidget(), Qt::Key_Return);
        // After the list closes, the find window is still shown. It is hidden here so that the
        // next window in the loop takes the focus.
        EXPECT_TRUE(find->isVisible());
        find->Hide();
    }
    EXPECT_EQ(opened, (QStringList{"All Deleted Bookings", "All History Records"}));
}

TEST(HistoryWindowTexts, EveryTextIsWholeAtEachFont) {
    // A fresh TData and fresh windows are made for each font, so no earlier layout carries over
    // between fonts.
    testing_env::AtEachTestFont([] {
        TData data;
        TFindHistoryForm findHistory(nullptr, data);
        testing_env::ExpectTextsWhole(findHistory);
        TFindDeletedForm findDeleted(nullptr, data);
        testing_env::ExpectTextsWhole(findDeleted);
        THistoryForm history(nullptr, data);
        // A long caption of the kind the label can show, so the width check covers a full line and
        // not an empty label.
        history.HistoryLabel->SetCaption(QStringLiteral("Sep 30 2026, 12:59 pm Database Compacted by administrator"));
        testing_env::ExpectTextsWhole(history);
    });
}

}  // namespace
