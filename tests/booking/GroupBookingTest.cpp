// The group booking list: result rows and counts, choosing members, refusals, column widths, Edit and Print.
#include "GroupBookingListFixture.h"

#include "booking/GroupBooking.h"
#include "core/util/DvRegistry.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/Trans.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace booking_test;
using bookings_test::At;

namespace {

// The caption and six subitems give seven texts: start, end, resource, client, status, id and
// reason.
QStringList RowTexts(const TListItem& row) {
    QStringList texts{row.Caption()};
    for (int i = 0; i < 6; ++i) texts << row.SubItem(i);
    return texts;
}

// Reads the id column of each selected row in list order. Index 4 among the subitems is index 5 of
// RowTexts.
QStringList SelectedIds(const TGroupBookingForm& form) {
    QStringList ids;
    for (int i = 0; i < form.BookingList->ItemCount(); ++i)
        if (form.BookingList->Item(i).Selected()) ids << form.BookingList->Item(i).SubItem(4);
    return ids;
}

class GroupBookingListTest : public BookingEditorTest {
protected:
    // Runs the window through the scripted runner, doing what while it is shown.
    int Show(TGroupBookingForm& form, std::function<void(TGroupBookingForm&)> what) {
        // The runner lives only for this call, so its script applies only to this ShowModal.
        ui::ScopedScriptedRunner runner;
        runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"), what);
        return form.ShowModal();
    }

    // Three members of one group on Room 1, the first the original; answers their ids.
    std::vector<int> BookGroup() {
        // Jan 5 and 12 from 9:00 to 10:00, and Jan 19 from 11:00 to 12:00, all on resource 1.
        std::vector<int> ids{db->Book(1, At(5, 9), At(5, 10)), db->Book(1, At(12, 9), At(12, 10)),
                             db->Book(1, At(19, 11), At(19, 12))};
        // The UPDATE has no WHERE, so every booking then in the file joins the group. Non-members
        // have to be booked after this call.
        db->connection.Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = %1").arg(ids[0]));
        return ids;
    }
};

TEST_F(GroupBookingListTest, StatusAndDenialTexts) {
    // Indexed by status code 0 to 11; codes 0, 4 and 11 have no text.
    const QStringList statuses = {"",       "Ok",     "Original", "Conflict", "",        "Try later",
                                  "Denied", "Denied", "Error",    "Changed",  "Deleted", ""};
    for (int status = 0; status < statuses.size(); ++status)
        EXPECT_EQ(BookingStatusText(status), statuses[status]) << status;
    const QStringList reasons = {"",
                                 "Exceeds global days ahead",
                                 "Exceeds global until date",
                                 "Exceeds resource max days ahead",
                                 "Exceeds resource until date",
                                 ""};
    // Reason codes start at 6, hence reasons[reason - 6]. Codes 6 and 11 have no text.
    for (int reason = 6; reason <= 11; ++reason) EXPECT_EQ(DenialReasonText(reason), reasons[reason - 6]) << reason;
}

TEST_F(GroupBookingListTest, RepeatResultsShowTheirRowsAndCountsAndOkNeedsNoSelection) {
    Open();
    TGroupBookingForm form(nullptr, data, *sqlData);
    form.Mode = gbmRepeatResults;
    const TDateTime nine = EncodeTime(9, 0, 0, 0), half10 = EncodeTime(10, 30, 0, 0);
    // The arguments are resource, client, id, reason, status, end time, start time and day. Status
    // 2 here shows as "Original".
    form.AddResultRow("Room 1", "Smith", 1001, 0, 2, half10, nine, At(5, 0));
    for (int i = 0; i < 5; ++i) form.AddResultRow("Room 2", "Smith", 1002 + i, 0, 1, half10, nine, At(6 + i, 0));
    form.AddResultRow("Room 1", "Smith", 1010, 0, 3, half10, nine, At(12, 0));
    form.AddResultRow("Room 2", "Smith", 1011, 0, 3, half10, nine, At(12, 0));
    // Status 8 is "Error", with reason 6, whose text is empty.
    form.AddResultRow("Room 9", "Smith", -1, 6, 8, half10, nine, At(13, 0));
    form.AddResultRow("Room 1", "Smith", -1, 7, 7, half10, nine, At(28, 0));
    // A span of 1.0 day starting at 0 shows as "All Day".
    form.AddResultRowSpan("Room 1", "Smith", 1020, 0, 1, 1.0, 0, At(29, 0));
    // 1.5 days from 12:00 on Jan 30 ends at 00:00 on Feb 1. Reason 11 is empty in
    // DenialReasonText, yet the row shows "Incorrect password".
    form.AddResultRowSpan("Room 1", "Smith", 0, 11, 6, 1.5, EncodeTime(12, 0, 0, 0), At(30, 0));

    EXPECT_EQ(RowTexts(form.BookingList->Item(0)),
              QStringList({"Jan 5 2026 9:00 am", "10:30 am", "Room 1", "Smith", "Original", "1001", ""}));
    EXPECT_EQ(RowTexts(form.BookingList->Item(9)), QStringList({"Jan 28 2026 9:00 am", "10:30 am", "Room 1", "Smith",
                                                                "Denied", "", "Exceeds global days ahead"}));
    EXPECT_EQ(RowTexts(form.BookingList->Item(10)),
              QStringList({"Jan 29 2026", "All Day", "Room 1", "Smith", "Ok", "1020", ""}));
    EXPECT_EQ(RowTexts(form.BookingList->Item(11)),
              QStringList({"Jan 30 2026 12:00 pm", "Feb 1 2026 12:00 am", "Room 1", "Smith", "Denied", "",
                           "Incorrect password"}));

    QString status;
    const int result = Show(form, [&](TGroupBookingForm& shown) {
        EXPECT_EQ(shown.Caption(), "Repeat booking results");
        EXPECT_EQ(shown.OkButton->Caption(), "&Ok");
        EXPECT_TRUE(shown.CancelButton->Visible());
        EXPECT_FALSE(shown.EditButton->Visible() || shown.SelectAllButton->Visible() || shown.HelpButton->Visible());
        EXPECT_TRUE(shown.PrintButton->Visible() && shown.PreviewButton->Visible());
        // This list has no report layout to print with.
        EXPECT_FALSE(shown.PrintButton->Enabled() || shown.PreviewButton->Enabled());
        status = shown.StatusBar->SimpleText();
        shown.OkButton->Click();
    });
    // Bookings counts the Ok and Original rows, 1 + 5 + 1 = 7. Conflicts are the two status-3
    // rows, Denied the status 7 and 6 rows, and Errors the one status-8 row.
    EXPECT_EQ(status, "Bookings: 7   Conflicts: 2   Denied: 2   Errors: 1");
    EXPECT_EQ(result, mrOk);
    // Ok in this mode accepts with no ids chosen.
    EXPECT_TRUE(form.SelectedIds.isEmpty());
}

TEST_F(GroupBookingListTest, TheMembersOfAGroupAreListedAndChosenByRule) {
    const std::vector<int> ids = BookGroup();
    db->Book(1, At(20, 9), At(20, 10));  // not a member
    Open();
    TGroupBookingForm form(nullptr, data, *sqlData);
    form.Mode = gbmSelectUpdate;
    const auto flags = data.NewBookingRecord(data.BookingsTable);
    // flags marks which fields changed, and reference holds the edited booking's earlier values.
    const auto reference = data.NewBookingRecord(data.BookingsTable);
    // The booking made after BookGroup is not in the group, so three rows load.
    ASSERT_EQ(form.LoadGroup(ids[0]), 3);
    // Original selects only the id passed, even though it is not the group's first booking.
    EXPECT_EQ(form.FillFromQuery(booking::GroupSelection::Original, ids[1], *flags, *reference), 3);
    form.CloseGroup();
    EXPECT_EQ(SelectedIds(form), QStringList{QString::number(ids[1])});
    // A member that is neither original nor chosen shows an empty status.
    EXPECT_EQ(RowTexts(form.BookingList->Item(2)),
              QStringList({"Jan 19 2026 11:00 am", "12:00 pm", "Room 1", "Smith", "", QString::number(ids[2]), ""}));

    // The members that hold the edited booking's earlier value in every changed field.
    flags->StartTimeChanged = true;
    // 9:00 is the start of the first two members; the third starts at 11:00.
    reference->StartTime = EncodeTime(9, 0, 0, 0);
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::SameAsOriginal, ids[0], *flags, *reference);
    EXPECT_EQ(SelectedIds(form), QStringList({QString::number(ids[0]), QString::number(ids[1])}));
    flags->ClientChanged = true;
    // The stored client is "Smith", so this reference matches no member.
    reference->Client = "smith";  // texts compare with case
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::SameAsOriginal, ids[0], *flags, *reference);
    EXPECT_TRUE(SelectedIds(form).isEmpty());
    form.LoadGroup(ids[0]);
    // All selects every member whatever the flags say.
    form.FillFromQuery(booking::GroupSelection::All, ids[0], *flags, *reference);
    EXPECT_EQ(SelectedIds(form).size(), 3);
    form.SelectOriginalButtonClick();
    EXPECT_EQ(SelectedIds(form), QStringList{QString::number(ids[0])});
    form.SelectAllButtonClick();
    EXPECT_EQ(SelectedIds(form).size(), 3);
}

TEST_F(GroupBookingListTest, ASecondFillChoosesTheMembersByWhatAnotherUserStoredSinceTheFirst) {
    const std::vector<int> ids = BookGroup();
    Open();
    TGroupBookingForm form(nullptr, data, *sqlData);
    form.Mode = gbmSelectUpdate;
    const auto flags = data.NewBookingRecord(data.BookingsTable);
    const auto reference = data.NewBookingRecord(data.BookingsTable);
    flags->StartTimeChanged = true;
    reference->StartTime = EncodeTime(9, 0, 0, 0);
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::SameAsOriginal, ids[0], *flags, *reference);
    EXPECT_EQ(SelectedIds(form), QStringList({QString::number(ids[0]), QString::number(ids[1])}));

    // Another user, through a connection of their own, moves the second member off 9:00 and the third onto it.
    bookings_test::BookingTables other(bookings_test::DatabasePath());
    // After this the second member starts at 8:00 and the third at 9:00, so the refill should
    // choose the first and third.
    for (const auto& [id, start] : {std::pair{ids[1], At(12, 8)}, std::pair{ids[2], At(19, 9)}}) {
        ASSERT_TRUE(other.bookings.Locate(QStringLiteral("BookingId"), id));
        other.bookings.Edit();
        other.bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(start);
        other.bookings.Post();
    }
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::SameAsOriginal, ids[0], *flags, *reference);
    form.CloseGroup();
    EXPECT_EQ(SelectedIds(form), QStringList({QString::number(ids[0]), QString::number(ids[2])}));
}

TEST_F(GroupBookingListTest, OkRefusesStagedAndForbiddenMembersAndKeepsTheWindowOpen) {
    std::vector<int> ids = BookGroup();
    // Resource 3 is the fixture's managers-only Boardroom. The repeated UPDATE brings this booking
    // into the group as well.
    db->Book(3, At(26, 9), At(26, 10));
    db->connection.Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = %1").arg(ids[0]));
    Open();
    // Another save's staged row in the group.
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, GroupBookingId, Trans, "
                                              "Client, BookingStart, BookingEnd) VALUES (5000, 2, %1, True, "
                                              "\"Jones\", #1/7/2026 9:00#, #1/7/2026 10:00#)")
                                   .arg(ids[0]));
    TGroupBookingForm form(nullptr, data, *sqlData);
    form.Mode = gbmSelectDelete;
    const auto record = data.NewBookingRecord(data.BookingsTable);
    // The five rows in start order are Jan 5, the staged Jan 7 row, Jan 12, Jan 19 and the
    // Boardroom's Jan 26.
    ASSERT_EQ(form.LoadGroup(ids[0]), 5);
    form.FillFromQuery(booking::GroupSelection::All, ids[0], *record, *record);

    form.OkButtonClick();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"Transaction bookings can not be modified. These bookings have been "
                                                   "unselected."});
    EXPECT_NE(form.ModalResult(), mrOk);
    EXPECT_EQ(SelectedIds(form),
              QStringList({QString::number(ids[0]), QString::number(ids[1]), QString::number(ids[2])}));
    // Subitem 3 of row 4, the Boardroom booking, is its status.
    EXPECT_EQ(RowTexts(form.BookingList->Item(4))[4], "Not authorized");

    testing_env::Messages().Clear();
    form.SelectAllButtonClick();
    form.BookingList->Item(1).SetSelected(false);  // the staged one
    form.OkButtonClick();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{data::PermissionRefusal(
                                  "You are not authorized to modify some of the selected bookings. These "
                                  "bookings have been unselected.")});

    testing_env::Messages().Clear();
    // Only the three Room 1 members are selected now, so Ok passes and SelectedIds holds them in
    // list order.
    form.OkButtonClick();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.SelectedIds, QVector<qint32>({ids[0], ids[1], ids[2]}));

    // A caller that may not change its booking accepts nothing.
    form.SetModalResult(mrNone);
    form.ReadOnly = true;
    form.SelectAllButtonClick();
    form.OkButtonClick();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"You have not selected any bookings."});
    EXPECT_NE(form.ModalResult(), mrOk);
}

TEST_F(GroupBookingListTest, ColumnWidthsAreKeptButNotTheHiddenOnes) {
    Open();
    {
        TGroupBookingForm form(nullptr, data, *sqlData);
        form.Mode = gbmViewGroup;
        Show(form, [](TGroupBookingForm& shown) {
            shown.BookingList->Column(3).SetWidth(140);
            shown.BookingList->Column(0).SetWidth(150);
            shown.OkButton->Click();
        });
    }
    {
        TGroupBookingForm form(nullptr, data, *sqlData);
        form.Mode = gbmChooseView;
        Show(form, [](TGroupBookingForm& shown) {
            // This mode shows columns 0 and 2 at zero width. The window that opens afterwards
            // still gets 150 and 100 for them, so those zero widths were not saved.
            EXPECT_EQ(shown.BookingList->Column(0).Width(), 0);
            EXPECT_EQ(shown.BookingList->Column(2).Width(), 0);
            EXPECT_FALSE(shown.BookingList->MultiSelect());
            EXPECT_EQ(shown.CancelButton->Caption(), "&Close");
            EXPECT_FALSE(shown.OkButton->Visible());
            shown.CancelButton->Click();
        });
    }
    TGroupBookingForm form(nullptr, data, *sqlData);
    EXPECT_EQ(form.BookingList->Column(0).Width(), 150);
    EXPECT_EQ(form.BookingList->Column(2).Width(), 100);
    EXPECT_EQ(form.BookingList->Column(3).Width(), 140);
    EXPECT_EQ(form.BookingList->Column(6).Width(), 100);
}

TEST_F(GroupBookingListTest, EditShowsWhatBecameOfTheBooking) {
    const std::vector<int> ids = BookGroup();
    Open();
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, GroupBookingId, Trans, "
                                              "Client, BookingStart, BookingEnd) VALUES (5000, 2, %1, True, "
                                              "\"Jones\", #1/7/2026 9:00#, #1/7/2026 10:00#)")
                                   .arg(ids[0]));
    std::vector<std::pair<qint32, bool>> edits;
    TGroupBookingHooks hooks;
    // Records the call, then changes the client and the resource in the file as a booking window
    // would. It returns true.
    hooks.BookingForm = [&](qint32 id, bool single) {
        edits.emplace_back(id, single);
        data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Client = \"Brown\", ResourceId = 2 WHERE "
                                                  "BookingId = %1")
                                       .arg(id));
        return true;
    };
    TGroupBookingForm form(nullptr, data, *sqlData, hooks);
    form.Mode = gbmViewGroup;
    const auto record = data.NewBookingRecord(data.BookingsTable);
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::None, ids[0], *record, *record);
    // Selects only the given row, clicks Edit, and returns that row's texts afterwards.
    const auto editRow = [&](int index) {
        form.BookingList->clearSelection();
        form.BookingList->Item(index).SetSelected(true);
        form.EditButtonClick();
        return RowTexts(form.BookingList->Item(index));
    };
    // The list reads its own table: the booking window's row, with what its user is typing, stays put.
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), ids[1]));
    data.BookingsTable.Edit();
    data.BookingsTable.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Typed"));
    // After the hook, the row shows Room 2, Brown and "Modified".
    EXPECT_EQ(editRow(0), QStringList({"Jan 5 2026 9:00 am", "10:00 am", "Room 2", "Brown", "Modified",
                                       QString::number(ids[0]), ""}));
    EXPECT_EQ(data.BookingsTable.State(), dsEdit);
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("BookingId")).AsInteger(), ids[1]);
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("Client")).AsString(), QStringLiteral("Typed"));
    data.BookingsTable.Cancel();
    EXPECT_TRUE(form.Changed);
    // The second value of the pair records the single flag the list passed.
    EXPECT_EQ(edits, (std::vector<std::pair<qint32, bool>>{{ids[0], true}}));

    // Row 1 is the staged booking, refused with a message and without calling the hook.
    editRow(1);  // the staged row
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"Transaction bookings can not be modified"});
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(ids[2]));
    // Row 3 is ids[2], just removed from the file. It becomes "Deleted" without a call to the
    // hook.
    EXPECT_EQ(editRow(3)[4], "Deleted");
    EXPECT_EQ(edits.size(), 1u);
    form.UpdateCounts();
    // The count of 4 matches the four rows in the list.
    EXPECT_EQ(form.StatusBar->SimpleText(), "Bookings: 4");
}

TEST_F(GroupBookingListTest, AGroupUpdatesRowsFollowItsStagedChanges) {
    const std::vector<int> ids = BookGroup();
    Open();
    TGroupBookingForm form(nullptr, data, *sqlData);
    form.Mode = gbmUpdateResults;
    const auto record = data.NewBookingRecord(data.BookingsTable);
    form.LoadGroup(ids[0]);
    form.FillFromQuery(booking::GroupSelection::All, ids[0], *record, *record);
    form.CloseGroup();
    // The group edit stages a change of the second member and reports on it by its working row.
    data.BookingsTrans.BeginTrans();
    // Both staging sets are begun before the change and rolled back at the end, so the file is
    // left as it was.
    data.HistoryTrans.BeginTrans();
    ASSERT_TRUE(data.BookingsTable.Locate("BookingId", ids[1]));
    const int index = data.BookingsTrans.AddOperation(kOpModify);
    data.BookingsTable.FieldByName("Client").SetAsString("Brown");
    data.BookingsTable.Post();
    // The staged change has a working id of its own. SetRowStatus uses that id, and the list shows
    // the status on ids[1]'s row.
    const qint32 working = data.BookingsTrans.WorkingIds[index];
    form.SetRowStatus(working, data::BookingStatus::Conflict);
    form.RefreshRows();
    EXPECT_EQ(RowTexts(form.BookingList->Item(1)), QStringList({"Jan 12 2026 9:00 am", "10:00 am", "Room 1", "Brown",
                                                                "Conflict", QString::number(ids[1]), ""}));
    form.UpdateCounts();
    // Bookings counts the other two members; the one marked Conflict is counted apart.
    EXPECT_EQ(form.StatusBar->SimpleText(), "Bookings: 2   Conflicts: 1   Denied: 0   Errors: 0");
    data.BookingsTrans.RollbackTrans();
    data.HistoryTrans.RollbackTrans();
}

TEST_F(GroupBookingListTest, DeleteRunsTheBookingWindowsDeleteForABookingTheUserMayChange) {
    const int room = db->Book(1, At(5, 9), At(5, 10));
    const int boardroom = db->Book(3, At(5, 9), At(5, 10));
    Open();
    std::vector<qint32> deletes;
    TGroupBookingHooks hooks;
    hooks.BookingFormDelete = [&](qint32 id) {
        deletes.push_back(id);
        data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(id));
    };
    TGroupBookingForm form(nullptr, data, *sqlData, hooks);
    form.Mode = gbmChooseDelete;
    form.AddResultRow("Room 1", "Smith", room, 0, 0, EncodeTime(10, 0, 0, 0), EncodeTime(9, 0, 0, 0), At(5, 0));
    form.AddResultRow("Boardroom", "Smith", boardroom, 0, 0, EncodeTime(10, 0, 0, 0), EncodeTime(9, 0, 0, 0), At(5, 0));
    // The Boardroom row is tried first and is refused, since the user is not one of its managers.
    // The Room 1 row is tried next and goes to the hook.
    for (int row : {1, 0}) {
        form.BookingList->clearSelection();
        form.BookingList->Item(row).SetSelected(true);
        form.DeleteButtonClick();
    }
    EXPECT_EQ(deletes, std::vector<qint32>{room});
    EXPECT_EQ(form.BookingList->Item(0).SubItem(3), "Deleted");
    // The refused Boardroom row keeps an empty status.
    EXPECT_EQ(form.BookingList->Item(1).SubItem(3), "");
}

TEST_F(GroupBookingListTest, PrintAndPreviewGoToTheReportWithTheDatabaseTitle) {
    Open();
    std::vector<TGroupBookingHooks::PrintJob> jobs;
    TGroupBookingHooks hooks;
    hooks.RBGroupBookingsForm = [&](TGroupBookingForm&, const TGroupBookingHooks::PrintJob& job) {
        jobs.push_back(job);
    };
    TGroupBookingForm form(nullptr, data, *sqlData, hooks);
    form.Mode = gbmRepeatResults;
    Show(form, [](TGroupBookingForm& shown) {
        // With a print hook given, Print and Preview are enabled in the same mode that disabled
        // them without one.
        EXPECT_TRUE(shown.PrintButton->Enabled() && shown.PreviewButton->Enabled());
        shown.CancelButton->Click();
    });
    form.PreviewButton->Click();
    form.Mode = gbmSelectUpdate;
    form.PrintButton->Click();
    ASSERT_EQ(jobs.size(), 2u);
    const QString title = data.GetDatabaseTitle();
    EXPECT_EQ(jobs[0].DocumentName, title.isEmpty() ? QStringLiteral("Tavorin Group Bookings")
                                                    : QStringLiteral("Tavorin Group Bookings - ") + title);
    EXPECT_TRUE(jobs[0].Preview && jobs[0].ShowStatus);
    // The first job came from Preview in repeat-results mode, and the second from Print in
    // select-update mode.
    EXPECT_FALSE(jobs[1].Preview || jobs[1].ShowStatus);
}

TEST_F(GroupBookingListTest, EachModeHasItsCaptionAndButtonsRightAlignedInOrderAtEachFont) {
    Open();
    // The visible buttons from the right edge leftwards.
    const std::vector<std::pair<QString, QStringList>> modes = {
        {"Select group bookings to update",
         {"&Cancel", "&Update", "Select &All", "Select &Original", "&Print", "Pre&view"}},
        {"Select group bookings to delete",
         {"&Cancel", "&Delete", "Select &All", "Select &Original", "&Print", "Pre&view"}},
        {"Repeat booking results", {"&Cancel", "&Ok", "&Print", "Pre&view"}},
        {"Group Bookings", {"&Close", "&Edit", "Select &Original", "&Print", "Pre&view"}},
        {"Group booking update results", {"&Cancel", "&Accept", "&Edit", "Select &All", "&Print", "Pre&view"}},
        {"Choose Booking to View", {"&Close", "&Edit", "&Print", "Pre&view"}},
        {"Choose Booking to Delete", {"&Cancel", "&Delete", "&Print", "Pre&view"}},
    };
    testing_env::AtEachTestFont([&] {
        // Each font is a first open: the columns take no widths saved at the font before.
        TDvRegistry reg;
        // The saved column widths are removed before each font's windows, so each one lays out
        // from its defaults.
        if (VersionHistory->OpenWriteKey(reg, QStringLiteral("\\Forms\\GB")))
            reg.DeleteKey(QStringLiteral("ColWidths"));
        // Entries are read as modes[mode - 1], so the loop's first mode reads the first entry of
        // the table.
        for (int mode = gbmSelectUpdate; mode <= gbmChooseDelete; ++mode) {
            SCOPED_TRACE(mode);
            TGroupBookingForm form(nullptr, data, *sqlData);
            form.Mode = mode;
            // One row with reason 7 and status 7, so the list is not empty when the texts are
            // checked.
            form.AddResultRow("Room 1", "Smith", 1001, 7, 7, EncodeTime(10, 0, 0, 0), EncodeTime(9, 0, 0, 0), At(5, 0));
            Show(form, [&](TGroupBookingForm& shown) {
                EXPECT_EQ(shown.Caption(), modes[size_t(mode - 1)].first);
                std::vector<TButton*> buttons;
                for (TButton* b : shown.findChildren<TButton*>())
                    if (b->Visible()) buttons.push_back(b);
                // Sorting by Left, largest first, orders the buttons from the right edge
                // leftwards.
                std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() > b->Left(); });
                QStringList captions;
                for (TButton* b : buttons) captions << b->Caption();
                EXPECT_EQ(captions, modes[size_t(mode - 1)].second);
                // The rightmost button ends 12 pixels short of the client width.
                EXPECT_EQ(buttons.front()->Left() + buttons.front()->Width(), shown.ClientWidth() - 12);
                testing_env::ExpectTextsWhole(shown);
                // Closing ends the modal run so the next mode's window can open.
                shown.Close();
            });
        }
    });
}

}  // namespace
