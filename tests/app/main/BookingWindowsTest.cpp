// The real program's booking windows behind the main window, over a real database file: a booking made from a
// double click on the day grid, a booking opened by its id, the booking window's delete and its repeat, a
// booking's group in the group list, and the search and settings windows.
#include "SmtpTestServer.h"
#include "app/main/BookingViewsFixture.h"
#include "app/main/BookingWindows.h"
#include "app/main/MainFormTasks.h"
#include "booking/BookingForm.h"
#include "booking/FindForm.h"
#include "booking/FindSearchDateForm.h"
#include "booking/GroupBooking.h"
#include "booking/RepeatBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/module/MailWindows.h"
#include "mail/AddressBookForm.h"
#include "mail/EmailComposeForm.h"
#include "mail/MailWindowsInstall.h"
#include "platform/db/Field.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/ToolBar.h"
#include "support/TempDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QTest>

namespace {

// Extends the views fixture with a main window whose services carry the program's booking windows,
// a reader of rows from the open file, and the "Booking Id..." command driven by a queued answer.
class BookingWindowsTest : public testing_env::BookingViewsTest {
protected:
    // Opens the day view over a fresh fixture file and selects the named resource, which then
    // fills grid column 1. The user id is set after opening, and the history rows checked later
    // expect it. Clearing the messages last means each test sees only the messages its own steps
    // raise.
    std::unique_ptr<TMainForm> OpenOn(const QString& resource) {
        TMainWindowServices services;
        InstallBookingWindows(services, Modules());
        auto form = Open(QStringLiteral("day"), std::move(services));
        Select(*form, form->ResourcesNode, resource);
        data.UserId = QStringLiteral("jsmith");
        testing_env::Messages().Clear();
        return form;
    }

    // The query's rows, the fields of each joined by blanks.
    QStringList Rows(const QString& sql) {
        // Reads through the main window's own connection, so it sees what the program wrote,
        // including changes not yet visible to a second connection.
        TADOQuery query;
        query.SetConnection(&data.ADOConnection);
        query.SQL.SetText(sql);
        query.Open();
        QStringList rows;
        // Each record becomes one string of its fields joined by single blanks. A row with
        // BookingId 10 and ResourceId 2 reads "10 2", which callers split with section(). The
        // split holds only while the fields themselves hold no blanks.
        for (; !query.Eof(); query.Next()) {
            QStringList fields;
            for (int i = 0; i < query.FieldCount(); ++i) fields << query.Fields()[i]->AsString();
            rows << fields.join(QLatin1Char(' '));
        }
        query.Close();
        return rows;
    }

    // "Booking Id..." with the id typed.
    static void OpenBookingId(TMainForm& form, int id) {
        // The answer has to be queued before the click, because the prompt for the id is modal and
        // takes the queued text (here the id) together with OK.
        testing_env::Messages().QueueAnswer(mrOk, QString::number(id));
        form.Item(QStringLiteral("BookingIdItem"))->Click();
    }
};

// A free cell double-clicked opens the booking window. A client typed there and OK store a booking
// in Room A with one history row, and the day grid then shows it.
TEST_F(BookingWindowsTest, ADoubleClickOnAFreeSlotBooksItThroughTheBookingWindowAndTheGridShowsIt) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // While the runner lives, modal windows are caught by name. Each one runs the handler set with
    // OnShown, and Runs() lists every window that showed, in order.
    ui::ScopedScriptedRunner runner;
    QString shownResource;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        shownResource = window.ResourceName;
        window.ClientDBEdit->SetFocus();
        QTest::keyClicks(window.ClientDBEdit, QStringLiteral("Ames"));
        // Leaving the edit writes its text into the row; the offscreen window never takes the focus itself.
        window.ClientDBEdit->UpdateFieldData();
        window.OkButton->Click();
    });
    // Row 1 is scrolled into view so that CellRect(1, 1) lies inside the viewport. Column 1 is
    // Room A, and its first row is free, since Room A is booked only from 9:00.
    form->DayGrid->SetTopRow(1);
    // The centre of the cell: its left, right, top and bottom edges averaged with integer
    // division.
    const TRect first = form->DayGrid->CellRect(1, 1);
    const QPoint centre((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
    // A plain click first makes the cell the current one, so the double click that follows acts on
    // that cell.
    QTest::mouseClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);

    // Exactly one window showed, so no message box or other window came in between.
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("BookingForm")});
    const QStringList made = Rows(QStringLiteral("SELECT BookingId, ResourceId FROM Bookings WHERE Client = 'Ames'"));
    ASSERT_EQ(made.size(), 1);
    // Section 0 is BookingId and section 1 onward is ResourceId, where "2" is Room A's id in the
    // fixture.
    const QString id = made[0].section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(made[0].section(QLatin1Char(' '), 1), QStringLiteral("2"));
    // The new booking has exactly one history row, with code 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT HistoryCode FROM History WHERE BookingId = ") + id),
              QStringList{QStringLiteral("1")});
    // The grid was loaded again after the window closed: the new booking lies in Room A's column.
    EXPECT_TRUE(ColumnIds(*form->DayGrid, 1).contains(id.toInt()));
    // Messages were cleared in OpenOn, so any text shown during the test counts as a failure.
    for (const QString& text : testing_env::Messages().Texts()) ADD_FAILURE() << text.toStdString();
}

// A new booking whose entry cannot be started shows its error alone, never a refusal after it: the user may book.
TEST_F(BookingWindowsTest, ANewBookingThatCannotStartShowsOnlyItsError) {
    // Fault injection is swept across the double click to check that a failed start reports its
    // error and nothing else.
    auto form = OpenOn(QStringLiteral("Room A"));
    ui::ScopedScriptedRunner runner;
    // The booking window is cancelled whenever it does open, so a run without a fault leaves
    // nothing stored.
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"),
                                  [](TBookingForm& window) { window.CancelButton->Click(); });
    form->DayGrid->SetTopRow(1);
    const TRect first = form->DayGrid->CellRect(1, 1);
    const QPoint centre((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
    QTest::mouseClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
    int errors = 0;
    // Each pass arms a failure at the failAt-th injection point. Passes run from 1 up to 39, and
    // stop at the first count the double click never reaches.
    for (int failAt = 1; failAt < 40; ++failAt) {
        SCOPED_TRACE(failAt);
        testing_env::Messages().Clear();
        bool hit = false;
        {
            // The fault is armed only inside this block, so it is disarmed before the messages are
            // read.
            rtl::ScopedFault fault(failAt);
            QTest::mouseDClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
            hit = fault.Hit();
        }
        const std::vector<QString> texts = testing_env::Messages().Texts();
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("not allowed"))) << text.toStdString();
        // The error's heading is followed by a carriage return and then its details. When it comes
        // first, it must also be the only message.
        if (!texts.empty() && texts[0].startsWith(QStringLiteral("An error occurred creating a new booking.\r"))) {
            ++errors;
            EXPECT_EQ(texts.size(), 1u);
        }
        // If the count was not reached, the path ran clean, and every higher count would run the
        // same path.
        if (!hit) break;
    }
    // At least one injected failure led to the creation error, so the check on a lone message was
    // really exercised.
    EXPECT_GT(errors, 0);
}

// A booking changed from the Reminders tab is the one "Last Modified Booking" opens afterwards.
TEST_F(BookingWindowsTest, ABookingChangedFromItsReminderBecomesTheLastModifiedBooking) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // The reminder is written through the program's connection before the tab is switched to. The
    // Locate that follows asserts that booking 10 then appears in the reminders list.
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Reminder = 'Call' WHERE BookingId = 10"));
    form->DataPageControl->SetActivePage(form->RemindersTabSheet);
    // Locate makes booking 10 the current row of the list, and that row is the one the double
    // click opens.
    ASSERT_TRUE(form->RemindersQuery.Locate(QStringLiteral("BookingId"), 10));
    ui::ScopedScriptedRunner runner;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        window.ClientDBEdit->SetFocus();
        QTest::keyClicks(window.ClientDBEdit, QStringLiteral("Ames"));
        window.ClientDBEdit->UpdateFieldData();
        window.OkButton->Click();
    });
    TwwDBGrid& reminders = *form->TaskLists->ReminderDBGrid;
    // The grid's double-click handler is called directly instead of through a mouse event.
    reminders.OnDblClick(&reminders);
    ASSERT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("BookingForm")});

    // Saving from the reminder enables "Last Modified Booking".
    EXPECT_TRUE(form->Item(QStringLiteral("LastModifiedBookingItem"))->Enabled());
    qint64 shownId = 0;
    // This replaces the first handler, so the second showing only records the booking's id and
    // cancels.
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        shownId = window.BookingsTable.FieldByName(QStringLiteral("BookingId")).AsInteger();
        window.CancelButton->Click();
    });
    form->Item(QStringLiteral("LastModifiedBookingItem"))->Click();
    EXPECT_EQ(shownId, 10);
    for (const QString& text : testing_env::Messages().Texts()) ADD_FAILURE() << text.toStdString();
}

// Opening by id works even though booking 12 is Room B's while Room A is selected.
TEST_F(BookingWindowsTest, BookingIdOpensTheBookingWindowOnThatBooking) {
    auto form = OpenOn(QStringLiteral("Room A"));
    ui::ScopedScriptedRunner runner;
    QString client;
    qint64 shownId = 0;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        shownId = window.BookingsTable.FieldByName(QStringLiteral("BookingId")).AsInteger();
        client = window.ClientDBEdit->Text();
        window.CancelButton->Click();
    });
    OpenBookingId(*form, 12);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("BookingForm")});
    EXPECT_EQ(shownId, 12);
    // value(0) gives an empty string when no row is returned, and the shown client would then have
    // to be empty too.
    EXPECT_EQ(client, Rows(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = 12")).value(0));
}

TEST_F(BookingWindowsTest, TheClientSearchPicksACardOfTheAddressBookIntoTheBooking) {
    auto form = OpenOn(QStringLiteral("Room A"));
    TAddressBookCard card;
    card.FirstName = QStringLiteral("Ann");
    card.LastName = QStringLiteral("Lee");
    card.DisplayName = QStringLiteral("Ann Lee");
    card.EmailAddress = QStringLiteral("ann@x.org");
    card.Phone = QStringLiteral("555 0100");
    card.Company = QStringLiteral("Acme");
    card.City = QStringLiteral("Leeds");
    // The card goes into the program's own address book, which the client search lists.
    data.AddressBook->AddCard(card);
    ui::ScopedScriptedRunner runner;
    bool pickerButtonsShown = false;
    // Handlers nest. The address book shows modally from inside this handler, and its handler
    // picks the card before the check on the client edit runs.
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [](TBookingForm& window) {
        window.ClientSearchButton->Click();
        EXPECT_EQ(window.ClientDBEdit->Text(), QStringLiteral("Ann Lee"));
        window.OkButton->Click();
    });
    runner->OnShown<TAddressBookForm>(QStringLiteral("AddressBookForm"), [&](TAddressBookForm& book) {
        // The address book is opened as a picker, so both Select and Cancel are visible.
        pickerButtonsShown = book.SelectButton->Visible() && book.CancelButton->Visible();
        book.SelectButton->Click();
    });
    OpenBookingId(*form, 12);
    EXPECT_TRUE(pickerButtonsShown);
    // The card's display name, e-mail and phone land in Client, Email and Phone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Client, Email, Phone FROM Bookings WHERE BookingId = 12")),
              QStringList{QStringLiteral("Ann Lee ann@x.org 555 0100")});
    // The address is built from the card's company and city joined by CR LF, and Rows returns it
    // as one field.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Address FROM Bookings WHERE BookingId = 12")),
              QStringList{QStringLiteral("Acme\r\nLeeds")});
}

TEST_F(BookingWindowsTest, TheBookingWindowsDeleteRemovesTheBookingAndClosesTheWindow) {
    auto form = OpenOn(QStringLiteral("Room A"));
    ui::ScopedScriptedRunner runner;
    bool deleteEnabled = false;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        // The item's state is read before the click, because the click closes the window.
        deleteEnabled = window.Item(QStringLiteral("DeleteItem"))->Enabled();
        // The delete question is answered with OK.
        window.Item(QStringLiteral("DeleteItem"))->Click();
    });
    OpenBookingId(*form, 10);
    EXPECT_TRUE(deleteEnabled);
    // The booking's row is gone from the file.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT BookingId FROM Bookings WHERE BookingId = 10")).isEmpty());
    // The booking's only history row left is code 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT HistoryCode FROM History WHERE BookingId = 10")),
              QStringList{QStringLiteral("3")});
    // The delete question is the last message shown. Its text starts with the booking id and two
    // carriage returns.
    const std::vector<QString> texts = testing_env::Messages().Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("Delete booking 10\r\r"))) << texts.back().toStdString();
    // The window closed by itself; the grid no longer shows the booking.
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("BookingForm")});
    // Column 1 is Room A, which held booking 10 before the delete.
    EXPECT_FALSE(ColumnIds(*form->DayGrid, 1).contains(10));
}

// Delete from the main window on a selected cell asks its question and deletes booking 12 without
// showing the booking window.
TEST_F(BookingWindowsTest, TheMainWindowsDeleteOfACellDeletesItsBookingThroughTheBookingWindow) {
    auto form = OpenOn(QStringLiteral("Room B"));
    ui::ScopedScriptedRunner runner;
    // Room B's 8:00 booking lies in the first row.
    TTimeIntervalBookingGrid& grid = *form->DayGrid;
    // These fields and the selection stand in for a click on data cell (1, 1), outside the fixed
    // rows and columns, without any mouse event.
    grid.ClickedCol = grid.ClickedRow = 1;
    grid.ClickInFixedCols = grid.ClickInFixedRows = false;
    TGridRect cell;
    cell.Left = cell.Right = cell.Top = cell.Bottom = 1;
    grid.SetSelection(cell);
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    // Only the question was asked; no window showed.
    EXPECT_TRUE(runner->Runs().empty());
    const std::vector<QString> texts = testing_env::Messages().Texts();
    // The question is the only message shown.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Delete booking 12\r\r"))) << texts[0].toStdString();
    EXPECT_TRUE(Rows(QStringLiteral("SELECT BookingId FROM Bookings WHERE BookingId = 12")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT HistoryCode FROM History WHERE BookingId = 12")),
              QStringList{QStringLiteral("3")});
    // Column 1 here is Room B, whose first row held booking 12.
    EXPECT_FALSE(ColumnIds(grid, 1).contains(12));
}

TEST_F(BookingWindowsTest, RepeatOpensTheRepeatWindowWithTheBookingsTimeAndResource) {
    auto form = OpenOn(QStringLiteral("Room A"));
    ui::ScopedScriptedRunner runner;
    QStringList times, resources;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        // The repeat window shows modally from this handler. The booking window is cancelled only
        // after it returns.
        window.Item(QStringLiteral("RepeatItem"))->Click();
        window.CancelButton->Click();
    });
    runner->OnShown<TRepeatBookingForm>(QStringLiteral("RepeatBookingForm"), [&](TRepeatBookingForm& repeat) {
        // The lists are copied while the repeat window is open, for checking after it has closed.
        for (int i = 0; i < repeat.TimeListBox->Items().Count(); ++i) times << repeat.TimeListBox->Items()[i];
        for (int i = 0; i < repeat.ResourceListBox->Items().Count(); ++i)
            resources << repeat.ResourceListBox->Items()[i];
        repeat.CancelButton->Click();
    });
    OpenBookingId(*form, 10);
    // Runs lists the windows in the order they showed: the booking window first, then the repeat
    // window it opened.
    EXPECT_EQ(runner->Runs(),
              (std::vector<QString>{QStringLiteral("BookingForm"), QStringLiteral("RepeatBookingForm")}));
    // Booking 10 gives a single time entry and only its own resource.
    EXPECT_EQ(times.size(), 1);
    EXPECT_EQ(resources, QStringList{QStringLiteral("Room A")});
    // Nothing was repeated.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Bookings")), QStringList{QStringLiteral("4")});
}

// Accepting a repeat of a new, unsaved booking stores it. The window then reads as a stored,
// unmodified booking, with an owner and a creation time.
TEST_F(BookingWindowsTest, ANewBookingRepeatedAndAcceptedReadsAsAStoredOne) {
    auto form = OpenOn(QStringLiteral("Room A"));
    ui::ScopedScriptedRunner runner;
    QString caption, status;
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
        window.ClientDBEdit->SetFocus();
        QTest::keyClicks(window.ClientDBEdit, QStringLiteral("Ames"));
        window.ClientDBEdit->UpdateFieldData();
        // OK in the repeat window and then in its results window runs before this call returns.
        // Caption and status are read after that, and Cancel comes last.
        window.Item(QStringLiteral("RepeatItem"))->Click();
        caption = window.Caption();
        status = window.StatusBar->SimpleText();
        window.CancelButton->Click();
    });
    runner->OnShown<TRepeatBookingForm>(QStringLiteral("RepeatBookingForm"),
                                        [](TRepeatBookingForm& repeat) { repeat.OkButton->Click(); });
    runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"),
                                       [](TGroupBookingForm& results) { results.OkButton->Click(); });
    form->DayGrid->SetTopRow(1);
    const TRect first = form->DayGrid->CellRect(1, 1);
    const QPoint centre((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
    QTest::mouseClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);

    // Exactly one "Ames" row remains despite the Cancel, so the repeat had already stored the
    // booking.
    const QStringList made = Rows(QStringLiteral("SELECT BookingId FROM Bookings WHERE Client = 'Ames'"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(caption.endsWith(QStringLiteral(" (unmodified)"))) << caption.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Owner: jsmith   Created: "))) << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("n/a"))) << status.toStdString();
}

TEST_F(BookingWindowsTest, GroupBookingsShowsTheBookingsGroupInTheGroupList) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // Bookings 10 and 12 share group id 12, written straight through the connection.
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = 12 WHERE BookingId IN (10, 12)"));
    // The requery makes the program's bookings table see the group ids written above.
    data.BookingsTable.Requery();
    ui::ScopedScriptedRunner runner;
    int mode = 0;
    QStringList rows;
    runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"), [&](TGroupBookingForm& list) {
        mode = list.Mode;
        for (int i = 0; i < list.BookingList->ItemCount(); ++i) {
            rows << list.BookingList->Item(i).SubItem(TGroupBookingForm::siBookingId);
        }
        list.OkButton->Click();
    });
    // Booking 10 is the id given to the prompt that Group Bookings asks.
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("10"));
    form->Item(QStringLiteral("GroupBookingsItem"))->Click();
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("GroupBookingForm")});
    EXPECT_EQ(mode, gbmViewGroup);
    // The group's bookings by start: Room B's at 8:00, then Room A's at 9:00.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("12"), QStringLiteral("10")}));
}

TEST_F(BookingWindowsTest, TheSearchAndSettingsCommandsOpenTheirWindows) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // Each case pairs a menu item's name with the name of the window it is expected to open.
    const struct {
        const char* item;
        const char* window;
    } cases[] = {{"SearchBookingsItem", "FindForm"},
                 {"DeletedBookingsItem", "FindDeletedForm"},
                 {"HistoryItem", "FindHistoryForm"},
                 {"GoToDateItem", "SearchDateForm"},
                 {"UserSettingsItem", "UserSettingsForm"}};
    // Each case has its own runner, destroyed at the end of the pass, so Runs() covers that one
    // item only. The named window is closed with Cancel as soon as it shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ui::ScopedScriptedRunner runner;
        runner->Answer(QString::fromLatin1(c.window), mrCancel);
        TMenuItem* item = form->Item(QString::fromLatin1(c.item));
        EXPECT_TRUE(item->Enabled());
        item->Click();
        EXPECT_EQ(runner->Runs(), std::vector<QString>{QString::fromLatin1(c.window)});
    }

    // The search starts on the calendar's date, and "Go to Date" moves the calendar to the date chosen.
    ui::ScopedScriptedRunner runner;
    // The find window is closed with Close() instead of one of its buttons.
    TDateTime from = 0, to = 0;
    runner->OnShown<TFindForm>(QStringLiteral("FindForm"), [&](TFindForm& find) {
        from = find.FromDatePicker->Date();
        to = find.ToDatePicker->Date();
        find.Close();
    });
    form->Item(QStringLiteral("SearchBookingsItem"))->Click();
    EXPECT_EQ(from, testing_env::kViewsDay);
    EXPECT_EQ(to, testing_env::kViewsDay);
    runner->OnShown<TSearchDateForm>(QStringLiteral("SearchDateForm"), [](TSearchDateForm& search) {
        // kViewsDay + 9 is Thursday 12 March 2026.
        search.DatePicker->SetDate(testing_env::kViewsDay + 9);
        search.OkButton->Click();
    });
    form->Item(QStringLiteral("GoToDateItem"))->Click();
    // DateOf drops any time of day the calendar's value carries.
    EXPECT_EQ(DateOf(form->Calendar->Date()), testing_env::kViewsDay + 9);
}

}  // namespace

namespace {

// With a default mail program found, Compose passes the booking to xdg-email and records history
// code 42. Without one, the item is greyed and its hint says what to install.
TEST_F(BookingWindowsTest, ComposeHandsTheBookingToTheDefaultMailProgramAndRecordsIt) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // The desktop's xdg-email records the arguments it was run with, and XdgEmailArguments reads
    // them back.
    testing_env::TempDesktop desktop;
    desktop.InstallXdgEmail(0);
    TDvMapiConnection& mapi = data.DvMapiConnection;
    mapi.SimpleMapiInstalled = true;
    data.InternetConnected = [] { return true; };
    // Sender, BCC-to-sender and subject are expected to show as the --bcc and --subject arguments
    // below.
    data.EMailSettings.SenderAddress = QStringLiteral("desk@x.org");
    data.EMailSettings.BCCSender = true;
    data.EMailSettings.Subject = QStringLiteral("S");
    // The booking's e-mail address becomes the last argument passed to xdg-email.
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Email = 'b@x.org' WHERE BookingId = 12"));
    ui::ScopedScriptedRunner runner;
    std::vector<bool> enabled;
    QStringList hints;
    // The stored e-mail options show before sending; they are taken as they are.
    runner->Answer(QStringLiteral("BookingInfoEmailOptionsForm"), mrOk);
    // The first pass has no default client, so Compose is greyed and not clicked. The second pass
    // has one, so Compose is clicked.
    for (const bool found : {false, true}) {
        mapi.DefaultClientFound = found;
        // The handler is set again on each pass and records the item's state and hint for that
        // pass.
        runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [&](TBookingForm& window) {
            TMenuItem* compose = window.Item(QStringLiteral("ComposeItem"));
            enabled.push_back(compose->Enabled());
            hints << compose->Action()->toolTip();
            // The tool button shows the same hint, greyed or not.
            EXPECT_EQ(window.Find<TToolButton>(QStringLiteral("ComposeToolButton"))->HintAt({}), hints.last());
            if (compose->Enabled()) compose->Click();
            window.CancelButton->Click();
        });
        OpenBookingId(*form, 12);
    }
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    // Greyed, it says why and what to install.
    EXPECT_EQ(hints,
              (QStringList{"Compose Email: No default e-mail program is set up on this computer. Install a mail "
                           "program such as Thunderbird or Evolution and make it the desktop's default for e-mail.",
                           "Compose Email"}));
    const QStringList arguments = desktop.XdgEmailArguments();
    // The eight arguments are six flags and values, then the body, then the recipient's address.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.mid(0, 6), (QStringList{"--utf8", "--bcc", "desk@x.org", "--subject", "S", "--body"}));
    EXPECT_TRUE(arguments[6].contains(QStringLiteral("\nDetails for Booking Id: 12\n")));
    EXPECT_EQ(arguments[7], QStringLiteral("b@x.org"));
    // Only the second pass sent anything, so booking 12 has exactly one history row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT HistoryCode, Userid, Description FROM History WHERE BookingId = 12")),
              QStringList{QStringLiteral("42 jsmith Mapi email compose")});
}

// Without the mail program, Compose opens the program's compose window. A Cc is added from the
// address book, two files are attached, and the message is sent to a local SMTP server.
TEST_F(BookingWindowsTest, WithoutTheMailProgramComposeSendsThroughTheComposeWindowAndRecordsIt) {
    auto form = OpenOn(QStringLiteral("Room A"));
    testing_smtp::SmtpTestServer server;
    // For the test's scope the mail-windows slot is emptied, and it is restored when the scope
    // ends. The windows are then installed with a callback that always returns false.
    const rtl::ScopedService<data::MailWindows> mailWindows(data::MailWindowsSlot(), nullptr);
    mail::InstallMailWindows([](const QString&, QString&) { return false; });
    // UseMAPI is turned off, so the compose window is used even though a default client is found.
    data.UseMAPI = false;
    data.DvMapiConnection.DefaultClientFound = true;
    data.InternetConnected = [] { return true; };
    TEMailSettings& settings = data.EMailSettings;
    // The sender is pointed at the local server's port, with no authentication and with BCC to a
    // fixed archive address.
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = server.Port();
    settings.AuthType = false;
    settings.SenderAddress = QStringLiteral("desk@x.org");
    settings.BCCOther = true;
    settings.BCCOtherAddress = QStringLiteral("archive@x.org");
    settings.Subject = QStringLiteral("Your booking");
    data.ADOConnection.Execute(QStringLiteral("UPDATE Bookings SET Email = 'b@x.org' WHERE BookingId = 12"));
    TAddressBookCard card;
    card.FirstName = QStringLiteral("Ann");
    card.LastName = QStringLiteral("Lee");
    card.DisplayName = QStringLiteral("Ann Lee");
    card.EmailAddress = QStringLiteral("ann@x.org");
    data.AddressBook->AddCard(card);
    QStringList files;
    // Each file's content is its own name, which lets the received attachment data be checked
    // against it.
    for (const char* name : {"plan.pdf", "menu.txt"}) {
        files << testing_env::TempDir() + u'/' + QLatin1String(name);
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }

    ui::ScopedScriptedRunner runner;
    runner->Answer(QStringLiteral("BookingInfoEmailOptionsForm"), mrOk);
    runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [](TBookingForm& window) {
        window.Item(QStringLiteral("ComposeItem"))->Click();
        window.CancelButton->Click();
    });
    runner->OnShown<TEmailComposeForm>(QStringLiteral("EmailComposeForm"), [&](TEmailComposeForm& w) {
        // The grid starts with four rows, and its first row is the booking's To address.
        EXPECT_EQ(w.EMailGrid->RowCount(), 4);
        EXPECT_EQ(w.EMailGrid->Cells(0, 0), QStringLiteral("To:"));
        EXPECT_EQ(w.EMailGrid->Cells(1, 0), QStringLiteral("b@x.org"));
        EXPECT_TRUE(w.MessageBody->Text().contains(QStringLiteral("Details for Booking Id: 12")));
        EXPECT_EQ(w.SubjectEdit->Text(), QStringLiteral("Your booking"));
        ASSERT_EQ(w.CardListView->ItemCount(), 1);
        // Selecting the one card and Add Cc fills the second row with the card's name and address.
        w.CardListView->Item(0).SetSelected(true);
        w.AddCcButton->Click();
        EXPECT_EQ(w.EMailGrid->Cells(0, 1), QStringLiteral("Cc:"));
        EXPECT_EQ(w.EMailGrid->Cells(1, 1), QStringLiteral("Ann Lee <ann@x.org>"));
        // A fresh OK answer for the open dialog is queued before each attach click, and the file
        // name is set just before it.
        for (const QString& file : files) {
            w.OpenDialog->SetFileName(file);
            runner->Answer(QStringLiteral("OpenDialog"), mrOk);
            w.AttachToolButton->Click();
        }
        // The status window is expected to close itself with OK within 10 seconds, once the send
        // is done. Its handler is set before Send, so it is in place when the window shows.
        runner->OnShown<TForm>(QStringLiteral("EmailStatusForm"), [](TForm& status) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return status.ModalResult() == mrOk; }, 10000));
        });
        w.SendToolButton->Click();
    });
    OpenBookingId(*form, 12);

    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    // Envelope recipients are To, then Cc, then the BCC archive.
    EXPECT_EQ(received[0].rcptTos, (QStringList{"b@x.org", "ann@x.org", "archive@x.org"}));
    EXPECT_EQ(received[0].Header(QStringLiteral("To")), QStringLiteral("b@x.org"));
    EXPECT_EQ(received[0].Header(QStringLiteral("Cc")), QStringLiteral("Ann Lee <ann@x.org>"));
    // The BCC address gets the mail without any Bcc header.
    EXPECT_FALSE(received[0].HasHeader(QStringLiteral("Bcc")));
    ASSERT_EQ(received[0].attachments.size(), 2u);
    EXPECT_EQ(received[0].attachments[0].fileName, QStringLiteral("plan.pdf"));
    EXPECT_EQ(received[0].attachments[1].data, QByteArray("menu.txt"));
    // Sending records history code 41 for booking 12, under the user set in OpenOn.
    EXPECT_EQ(Rows(QStringLiteral("SELECT HistoryCode, Userid, Description FROM History WHERE BookingId = 12")),
              QStringList{QStringLiteral("41 jsmith Tavorin email sent")});
    // The named recipient becomes a card of its own; the bare address none.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT FirstName, LastName, DisplayName, EmailAddress FROM AddressBook ORDER BY Id")),
        (QStringList{"Ann Lee Ann Lee ann@x.org", "Ann Lee Ann Lee ann@x.org"}));
}

}  // namespace
