// The booking list dialog: its rows' texts, sorting by column clicks, what Edit and Delete leave in a row, and
// another user's saves, over a real database file with a recording booking window.
#include "app/main/BookingListForm.h"
#include "app/main/BookingViewsFixture.h"
#include "app/main/RecordingBookingWindow.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/OwnerDataListView.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

namespace {

using testing_env::At;
using testing_env::kViewsDay;
using testing_env::RecordingBookingWindow;

// Runs the booking list over the fixture's file with every service it calls replaced by a
// recorder, so each test can read back what the list asked for.
class BookingListFormTest : public testing_env::BookingViewsTest {
protected:
    std::unique_ptr<TMainForm> mainForm;
    // What the windows made for each edit were asked, in order.
    std::vector<int> editLocated;
    // The shows of all edit windows made so far, added when each window is freed, so it counts
    // only the windows the list has already let go of.
    int editShows = 0;
    // Handed to the list as its BookingWindow; DeleteBookings below reads the last id this window
    // located, so a delete counts only after the list located the row on it.
    std::unique_ptr<RecordingBookingWindow> programWindow;
    // Applied to each new edit window before the list gets it; set to script a change, and reset
    // to nullptr so later edits change nothing.
    std::function<void(RecordingBookingWindow&)> prepareEditWindow;
    // Ids removed by DeleteBookings, in the order asked.
    std::vector<int> deleted;
    // The printouts asked for: true a preview.
    std::vector<bool> printed;

    // The list over the open fixture file.
    std::unique_ptr<TBookingListForm> MakeList() {
        mainForm = Open();
        programWindow = std::make_unique<RecordingBookingWindow>(data);
        TBookingListServices services;
        // Each edit gets a new window; its OnFree hook copies the ids it was asked to locate and
        // its show count into the totals above.
        services.CreateBookingWindow = [this] {
            auto window = std::make_unique<RecordingBookingWindow>(data);
            window->OnFree = [this](const RecordingBookingWindow& freed) {
                editLocated.insert(editLocated.end(), freed.located.begin(), freed.located.end());
                editShows += freed.shows;
            };
            if (prepareEditWindow) prepareEditWindow(*window);
            return window;
        };
        services.BookingWindow = programWindow.get();
        services.Lookup = lookup.get();
        // Deletes the booking the program's window last located straight from the file and reports
        // success; with nothing located, back() on the empty list is not allowed, so only call it
        // after a locate.
        services.DeleteBookings = [this](TBookingWindow&) {
            const int id = programWindow->located.back();
            deleted.push_back(id);
            data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(id));
            return true;
        };
        // Every print in these tests is asked over three rows; the flag is stored so the test can
        // tell Preview from Print.
        services.PrintBookingList = [this](TBookingListForm& list, bool toScreen) {
            EXPECT_EQ(list.RowCount(), 3);
            printed.push_back(toScreen);
        };
        // The list has no owner window and takes over the services.
        return std::make_unique<TBookingListForm>(nullptr, data, std::move(services));
    }

    static QStringList Column(TBookingListForm& list, int subItem) {
        QStringList texts;
        for (int i = 0; i < list.RowCount(); ++i) texts << list.RowText(i, subItem + 1);
        return texts;
    }

    // Selects only the row whose id text matches; the id must be listed, or the index is -1.
    static void Select(TBookingListForm& list, int id) {
        list.BookingListView->SelectOnly(Column(list, 5).indexOf(QString::number(id)));
    }
};

TEST_F(BookingListFormTest, RowsShowTheirTimesStatusAndIdAndTheWindowItsTextsWholeAtEachFont) {
    auto list = MakeList();
    list->ListBookings(QList<qint32>{10, 11, 12});
    list->Show();
    // By resource: Room A's two, then Room B's. The end shows its date only when it lies on a later date.
    EXPECT_EQ(Column(*list, 0), (QStringList{"Mar 03 2026  9:00 am", "Mar 04 2026  2:00 pm", "Mar 03 2026  8:00 am"}));
    EXPECT_EQ(Column(*list, 1), (QStringList{"10:30 am", "3:00 pm", "9:00 am"}));
    EXPECT_EQ(Column(*list, 2), (QStringList{"Room A", "Room A", "Room B"}));
    EXPECT_EQ(Column(*list, 3), (QStringList{"client 10", "client 11", "client 12"}));
    // The status column is empty until an edit or delete marks a row.
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "", ""}));
    EXPECT_EQ(Column(*list, 5), (QStringList{"10", "11", "12"}));
    EXPECT_EQ(Column(*list, 6), (QStringList{"", "", ""}));
    EXPECT_EQ(list->BookingListView->ItemCount(), 3);
    EXPECT_EQ(list->BookingListView->Text(2, 6), QStringLiteral("12"));
    // The texts are made as they are read, so a new format shows at once: row 3's end, "9:00 am",
    // reads "09:00".
    list->TimeFormat = QStringLiteral("hh:mm");
    EXPECT_EQ(Column(*list, 1).last(), QStringLiteral("09:00"));
    list->PreviewButton->Click();
    list->PrintButton->Click();
    EXPECT_EQ(printed, (std::vector<bool>{true, false}));
    // Show, check and hide again at each test font, so every font is checked with the list newly
    // laid out.
    testing_env::AtEachTestFont([&] {
        list->Show();
        testing_env::ExpectTextsWhole(*list);
        list->Hide();
    });
}

TEST_F(BookingListFormTest, ColumnClicksSortEveryColumnBothWaysTiesInTheFilesOrderTheSelectionKept) {
    auto list = MakeList();
    // Ties in every column: 14 starts and ends as 12 does, in Room B with 12's client; 15 as 13.
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Bell' WHERE BookingId IN (11, 12)"));
    AddAsAnotherUser({14, 1, At(kViewsDay, 8, 0), At(kViewsDay, 9, 0)});
    AddAsAnotherUser({15, 3, At(kViewsDay + 17, 8, 0), At(kViewsDay + 17, 9, 0)});
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Client = 'bell' WHERE BookingId = 14"));
    // 10 starts before 11 and ends after it.
    data.ADOConnection.Execute(
        QStringLiteral("UPDATE Bookings SET BookingEnd = %1 WHERE BookingId = 10").arg(At(kViewsDay + 2, 9, 0)));
    list->ListBookings(std::nullopt);
    list->Show();
    // The list opens sorted by resource, ascending, with image 0 on that column.
    EXPECT_EQ(list->SortColumn, 3);
    EXPECT_EQ(list->BookingListView->ColumnImage(3), 0);
    Select(*list, 13);
    struct Case {
        int column;
        bool descending;
        QStringList ids;
    };
    // A click on the sort column reverses it (ties too); on another column the direction stays.
    const Case cases[] = {
        {3, true, {"15", "13", "14", "12", "11", "10"}},  {1, true, {"15", "13", "11", "10", "14", "12"}},
        {1, false, {"12", "14", "10", "11", "13", "15"}}, {2, false, {"12", "14", "11", "10", "13", "15"}},
        {4, false, {"11", "12", "14", "10", "13", "15"}}, {4, true, {"15", "13", "10", "14", "12", "11"}},
        {6, true, {"15", "14", "13", "12", "11", "10"}},  {5, true, {"15", "14", "13", "12", "11", "10"}},
        {5, false, {"10", "11", "12", "13", "14", "15"}}, {6, false, {"10", "11", "12", "13", "14", "15"}},
    };
    // After each click, row 13 must be the one selected row, wherever the sort put it.
    for (const Case& c : cases) {
        list->BookingListViewColumnClick(c.column);
        SCOPED_TRACE(c.column);
        EXPECT_EQ(list->SortDescending, c.descending);
        EXPECT_EQ(Column(*list, 5), c.ids);
        EXPECT_EQ(list->BookingListView->ColumnImage(c.column), c.descending ? 1 : 0);
        EXPECT_EQ(list->BookingListView->SelCount(), 1);
        EXPECT_EQ(list->RowText(list->BookingListView->SelectedIndex(), 6), QStringLiteral("13"));
    }
    // Only the sort column carries an image; the others show -1.
    EXPECT_EQ(list->BookingListView->ColumnImage(5), -1);
}

TEST_F(BookingListFormTest, EditAndDeleteMarkTheRowAndTheChangeDeletedRowsStayingInTheirPlaces) {
    auto list = MakeList();
    list->ListBookings(QList<qint32>{10, 12, 13});
    list->Show();
    TOwnerDataListView& view = *list->BookingListView;
    EXPECT_EQ(Column(*list, 5), (QStringList{"10", "12", "13"}));

    // Nothing selected: nothing asked.
    list->EditButtonClick();
    list->DeleteButtonClick();
    EXPECT_TRUE(editLocated.empty());

    // Not changed: the row stays as it was.
    view.SelectOnly(0);
    list->EditButtonClick();
    EXPECT_EQ(editLocated, std::vector<int>{10});
    EXPECT_EQ(editShows, 1);
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "", ""}));
    EXPECT_FALSE(list->Changed);

    // Modified: the row read again shows what is stored now, in its new place.
    prepareEditWindow = [this](RecordingBookingWindow& window) {
        window.modified = true;
        window.lastAction = data::HistoryCode::BookingModified;
        window.OnShow = [this] {
            data.ADOConnection.Execute(
                QStringLiteral("UPDATE Bookings SET Client = 'Zeta', ResourceId = 3 WHERE BookingId = 10"));
        };
    };
    // Row 10 is still selected from the previous edit.
    list->EditButtonClick();
    EXPECT_EQ(Column(*list, 5), (QStringList{"12", "10", "13"}));
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "Modified", ""}));
    EXPECT_EQ(Column(*list, 3)[1], QStringLiteral("Zeta"));
    // The selection follows the edited row to its new place.
    EXPECT_EQ(view.SelectedIndex(), 1);
    EXPECT_TRUE(list->Changed);

    // Deleted by someone else meanwhile: no window shows, and the row stays, marked.
    ChangeFile(data.DatabaseFileName, [](TADOConnection& other) {
        other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 12"));
    });
    prepareEditWindow = nullptr;
    Select(*list, 12);
    // The window still locates 12 but, finding it gone, is never shown: editShows stays 2.
    list->EditButtonClick();
    EXPECT_EQ(editLocated, (std::vector<int>{10, 10, 12}));
    EXPECT_EQ(editShows, 2);
    EXPECT_EQ(Column(*list, 5), (QStringList{"12", "10", "13"}));
    EXPECT_EQ(Column(*list, 4), (QStringList{"Deleted", "Modified", ""}));
    // The status column sorts by the marks.
    list->BookingListViewColumnClick(5);
    EXPECT_EQ(Column(*list, 5), (QStringList{"13", "12", "10"}));

    // Delete goes through the program's booking window, prepared for the row.
    Select(*list, 13);
    list->DeleteButtonClick();
    EXPECT_EQ(deleted, std::vector<int>{13});
    EXPECT_EQ(programWindow->inits, 1);
    // Row 13 is deleted and marked, and the status sort puts it after 12, the other "Deleted" row,
    // in the order of the file.
    EXPECT_EQ(Column(*list, 5), (QStringList{"12", "13", "10"}));
    EXPECT_EQ(Column(*list, 4), (QStringList{"Deleted", "Deleted", "Modified"}));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BookingListFormTest, EditAndDeleteRefuseABookingWhoseRowAnotherSaveHoldsStagedAndTakeTheOneBeside) {
    auto list = MakeList();
    list->ListBookings(QList<qint32>{10, 12, 13});
    list->Show();
    ChangeFile(data.DatabaseFileName, [](TADOConnection& other) {
        // Another connection marks booking 12 as staged after the list has read it.
        other.Execute(QStringLiteral("UPDATE Bookings SET Trans = True WHERE BookingId = 12"));
    });
    Select(*list, 12);
    list->EditButtonClick();
    list->DeleteButtonClick();
    const QString staged = QStringLiteral("Transaction bookings can not be modified");
    EXPECT_EQ(testing_env::Messages().Texts(), (std::vector<QString>{staged, staged}));
    EXPECT_EQ(editShows, 0);
    EXPECT_EQ(programWindow->inits, 0);
    EXPECT_TRUE(deleted.empty());
    // The refused row is left unmarked and the list unchanged.
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "", ""}));
    EXPECT_FALSE(list->Changed);

    // Cleared so the check below sees only messages from the second pair of clicks.
    testing_env::Messages().Clear();
    Select(*list, 13);
    list->EditButtonClick();
    list->DeleteButtonClick();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_EQ(editShows, 1);
    EXPECT_EQ(deleted, std::vector<int>{13});
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "", "Deleted"}));
}

TEST_F(BookingListFormTest, DeleteWeighsTheRightsByTheBookingAsStoredNowAndMarksOneDeletedSinceTheListRead) {
    auto list = MakeList();
    // Rights count only outside administrator mode.
    data.AdministratorMode = false;
    const QString me = data.CurrentUserId();
    ASSERT_FALSE(me.isEmpty());
    // Only a booking's owner may change it; none of them is the user's when the list reads them.
    ChangeFile(data.DatabaseFileName, [](TADOConnection& other) {
        other.Execute(
            QStringLiteral("UPDATE RanvelGlobal SET BookingAllowUserCreate = True, BookingOwnerOnlyModify = True"));
        other.Execute(QStringLiteral("UPDATE Bookings SET Owner = 'someone'"));
    });
    list->ListBookings(QList<qint32>{10, 12, 13});
    list->Show();
    EXPECT_EQ(Column(*list, 5), (QStringList{"10", "12", "13"}));
    // After the list read its rows, booking 12 goes away and 13 becomes the user's.
    ChangeFile(data.DatabaseFileName, [&](TADOConnection& other) {
        other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 12"));
        other.Execute(QStringLiteral("UPDATE Bookings SET Owner = '%1' WHERE BookingId = 13").arg(me));
    });
    // 10 is someone else's and is refused without a message; 12, already gone, is only marked; 13
    // is the user's and is deleted.
    for (const int id : {10, 12, 13}) {
        Select(*list, id);
        list->DeleteButtonClick();
    }
    EXPECT_EQ(deleted, std::vector<int>{13});
    EXPECT_EQ(programWindow->inits, 1);
    // No row moves: the sort column is resource, and no resource changed.
    EXPECT_EQ(Column(*list, 5), (QStringList{"10", "12", "13"}));
    EXPECT_EQ(Column(*list, 4), (QStringList{"", "Deleted", "Deleted"}));
    EXPECT_TRUE(list->Changed);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(BookingListFormTest, AnotherUsersInsertAndDeleteShowAtTheNextSortWithTheSelectedBookingKept) {
    auto list = MakeList();
    list->ListBookings(std::nullopt);
    list->Show();
    Select(*list, 12);
    // The insert and the delete happen after the list has read its rows; they show only once the
    // list reads again at the next sort.
    AddAsAnotherUser({16, 2, At(kViewsDay, 7, 0), At(kViewsDay, 8, 0)});
    ChangeFile(data.DatabaseFileName, [](TADOConnection& other) {
        other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 11"));
    });
    // Sorted by start, ascending: 16 at 7:00 comes first, 11 is gone, and 12 stays selected at
    // index 1.
    list->BookingListViewColumnClick(1);
    EXPECT_EQ(Column(*list, 5), (QStringList{"16", "12", "10", "13"}));
    EXPECT_EQ(list->BookingListView->ItemCount(), 4);
    EXPECT_EQ(list->BookingListView->SelectedIndex(), 1);
}

}  // namespace
