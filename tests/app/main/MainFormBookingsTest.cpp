// The main window's booking commands over a real database file: new bookings from the grids' selections, the
// refusals, viewing and deleting a cell's booking, going to a booking by id, the month cells and the calendar's
// scroll bar, with a recording booking window in place of the real one.
#include "app/main/BookingListForm.h"
#include "app/main/BookingViewsFixture.h"
#include "app/main/RecordingBookingWindow.h"
#include "data/bookings/BookingValidation.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Containers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Timer.h"
#include "support/OrdinaryUser.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

using testing_env::At;
using testing_env::kViewsDay;
using testing_env::RecordingBookingWindow;

// Builds a one-column rectangle spanning rows top to bottom, the shape a vertical drag leaves in a
// grid. For example, Rows(1, 3, 5) has Left = Right = 1, Top = 3 and Bottom = 5.
TGridRect Rows(int col, int top, int bottom) {
    TGridRect rect;
    rect.Left = rect.Right = col;
    rect.Top = top;
    rect.Bottom = bottom;
    return rect;
}

// The group booking list: its mode and rows, one text a row.
class RecordingGroupList : public TGroupBookingWindow {
public:
    // Writes into the caller's list, so that list must outlive the window; the fixture passes its
    // own groupLists member.
    explicit RecordingGroupList(QStringList& shown) : shown_(shown) {}
    // Only recorded here; the mode appears in the entry ShowModal writes.
    void SetMode(int mode) override { mode_ = mode; }
    void AddResultRow(const QString& resourceName, const QString& client, int bookingId, int status, int reason,
                      TDateTime endTime, TDateTime startTime, TDateTime startDate) override {
        // The arguments arrive as end, start time and start date, but each row reads date, start,
        // then start-end. The expected strings in the tests are built in this same order with the
        // same arg formatting.
        rows_ << QStringLiteral("%1 %2 %3 %4 %5-%6")
                     .arg(resourceName, client)
                     .arg(bookingId)
                     .arg(startDate)
                     .arg(startTime)
                     .arg(endTime);
    }
    int ShowModal() override {
        // Writes one entry each time the list is shown, so a test can count showings and check
        // which mode each one used. Returning mrOk lets the form carry on as if the list had been
        // accepted.
        shown_ << QStringLiteral("mode %1: ").arg(mode_) + rows_.join(QStringLiteral(", "));
        return mrOk;
    }
    // Always reports no change, whatever the test did.
    bool Changed() const override { return false; }

private:
    // A reference, not a copy: entries land in the fixture's groupLists as each list is shown.
    QStringList& shown_;
    QStringList rows_;
    int mode_ = 0;
};

// Replaces the form's booking window, delete step and group list with recorders, so tests can
// check what the form asked for without any real dialogs.
class MainFormBookingsTest : public testing_env::BookingViewsTest {
protected:
    // Points at the most recently created booking window and is replaced each time the form makes
    // one. The unique_ptr handed to the form owns that window.
    RecordingBookingWindow* window = nullptr;
    // Ids handed to the delete step, in call order.
    std::vector<int> deleted;
    // One entry per group list shown, in the form "mode N: rows".
    QStringList groupLists;

    TMainWindowServices Services() {
        TMainWindowServices services;
        // Records the raw pointer before ownership passes to the form, so tests can reach the same
        // window afterwards.
        services.CreateBookingWindow = [this](TData& d) {
            auto made = std::make_unique<RecordingBookingWindow>(d);
            window = made.get();
            return made;
        };
        // The booking the window was last asked to find.
        services.DeleteBookings = [this](TBookingWindow&) {
            // Relies on the form having asked the window to find the booking before it deletes,
            // because back() needs at least one located id.
            deleted.push_back(window->located.back());
            // Reports the deletion as done.
            return true;
        };
        // Each call builds a fresh list, and every list writes into the same groupLists.
        services.CreateGroupBookingWindow = [this](TMainForm&) {
            return std::make_unique<RecordingGroupList>(groupLists);
        };
        return services;
    }

    // Clears the messages raised while opening and selecting, so each test's message checks cover
    // only its own commands.
    std::unique_ptr<TMainForm> OpenOn(const QString& resource, const QString& view = QStringLiteral("day")) {
        auto form = Open(view, Services());
        Select(*form, form->ResourcesNode, resource);
        testing_env::Messages().Clear();
        return form;
    }

    // The view over the group "Floor 1", the resource ids Resource Information is asked for kept in shown.
    std::unique_ptr<TMainForm> OpenShowingResourceInformation(const QString& view, std::vector<int>& shown) {
        TMainWindowServices services = Services();
        // Captures shown by reference. The tests declare shown before the form, so it outlives
        // every call the form can make.
        services.ResourceInformation = [&shown](TMainForm&, int id) { shown.push_back(id); };
        auto form = Open(view, std::move(services));
        Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
        return form;
    }

    // A press on the cell that leaves the selection as given, as the grid keeps them.
    static void Press(TBookingGrid& grid, int col, int row, const TGridRect& selection) {
        // Clearing both fixed-area flags makes the press count as one on a data cell rather than
        // on a header.
        grid.ClickedCol = col;
        grid.ClickedRow = row;
        grid.ClickInFixedCols = grid.ClickInFixedRows = false;
        grid.SetSelection(selection);
    }
};

TEST_F(MainFormBookingsTest, ADaySelectionBooksItsRunAndADoubleClickOnAFreeFirstRowItsSlot) {
    auto form = OpenOn(QStringLiteral("Room B"));
    // Modal windows stop the refresh timer; it runs again afterwards, never with a zero interval.
    form->Preferences.RefreshEnabled = true;
    form->Preferences.RefreshMins = 0;
    std::vector<bool> timerWhileShown;
    // Records, at each showing, whether the refresh timer was running at that moment.
    window->OnShow = [&] { timerWhileShown.push_back(form->RefreshTimer->Enabled()); };

    // 30-minute rows from 8:00: rows 3 to 5 are 9:00 to 10:30.
    Press(*form->DayGrid, 1, 5, Rows(1, 3, 5));
    // A run of several rows opens the window focused on the client field, ready for typing.
    form->Item(QStringLiteral("NewBookingItem"))->Click();
    ASSERT_EQ(window->inserted.size(), 1u);
    // Room B's resource id in the fixture database is 1.
    EXPECT_EQ(window->inserted[0].resourceId, 1);
    EXPECT_EQ(window->inserted[0].start, At(kViewsDay, 9, 0));
    EXPECT_EQ(window->inserted[0].end, At(kViewsDay, 10, 30));
    EXPECT_EQ(window->inserted[0].focusField, QStringLiteral("Client"));

    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    // Scrolls the first data row to the top, so CellRect(1, 1) is a visible cell the mouse can
    // reach.
    form->DayGrid->SetTopRow(1);
    const TRect first = form->DayGrid->CellRect(1, 1);
    const QPoint centre((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
    // The first press of a double click selects the cell, the second one books it.
    QTest::mouseClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form->DayGrid->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(window->inserted.size(), 2u);
    EXPECT_EQ(window->inserted[1].resourceId, 2);
    EXPECT_EQ(window->inserted[1].start, At(kViewsDay, 8, 0));
    EXPECT_EQ(window->inserted[1].end, At(kViewsDay, 8, 30));
    // A single-slot booking focuses the end time instead of the client, unlike the run booked
    // above.
    EXPECT_EQ(window->inserted[1].focusField, QStringLiteral("EndTime"));

    // Two showings, and the timer was stopped during both.
    EXPECT_EQ(timerWhileShown, (std::vector<bool>{false, false}));
    EXPECT_TRUE(form->RefreshTimer->Enabled());
    // 60000 ms is one minute: a RefreshMins of 0 ends up as a one-minute interval.
    EXPECT_EQ(form->RefreshTimer->Interval(), 60000);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormBookingsTest, ASelectionOverABookingIsRefusedWithoutAWindowAndRefreshes) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // Counts loads, so the check below can show that a refused booking reloads the view exactly
    // once.
    const int loads = form->LoadCount;
    // Rows 2 to 4 reach into the 9:00 booking.
    Press(*form->DayGrid, 1, 4, Rows(1, 2, 4));
    form->Item(QStringLiteral("NewBookingItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Could not create new booking because the selected time slot "
                                                  "overlaps with an existing booking.")});
    EXPECT_TRUE(window->inserted.empty());
    EXPECT_EQ(window->shows, 0);
    // The refusal reloads the view once, so the grid reflects the bookings now stored.
    EXPECT_EQ(form->LoadCount, loads + 1);

    // A double click inside a run selected before books the whole run, and so is refused the same way.
    testing_env::Messages().Clear();
    Press(*form->DayGrid, 1, 3, Rows(1, 3, 3));
    // Rows 1 to 3 are 8:00 to 9:30. The press on row 3 falls inside that earlier run, so the whole
    // run is booked, and it reaches the 9:00 booking.
    form->DayGrid->PreviousSelection = Rows(1, 1, 3);
    form->DayGrid->OnDblClick(form->DayGrid);
    EXPECT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(window->inserted.empty());

    // The new-booking command on a booked cell opens an empty booking at its time, a double click views it.
    Press(*form->DayGrid, 1, 3, Rows(1, 3, 3));
    // With the earlier selection being the booked cell itself, the command opens an empty booking
    // at 9:00, start equal to end.
    form->DayGrid->PreviousSelection = Rows(1, 3, 3);
    form->Item(QStringLiteral("NewBookingItem"))->Click();
    ASSERT_EQ(window->inserted.size(), 1u);
    EXPECT_EQ(window->inserted[0].start, At(kViewsDay, 9, 0));
    EXPECT_EQ(window->inserted[0].end, At(kViewsDay, 9, 0));
    EXPECT_EQ(window->inserted[0].focusField, QStringLiteral("StartTime"));
    form->DayGrid->OnDblClick(form->DayGrid);
    // Booking 10 is the 9:00 booking in Room A. The count of 2 includes the empty new booking
    // shown just before.
    EXPECT_EQ(window->located, std::vector<int>{10});
    EXPECT_EQ(window->shows, 2);
}

TEST_F(MainFormBookingsTest, AReadOnlyUserIsToldAndGetsNoWindow) {
    QDir().mkpath(QDir(testing_env::TempDir()).filePath(QStringLiteral("share")));
    // The copy lives under a share folder, so the read-only open below works on a separate file.
    const QString path = Fixture(QStringLiteral("share/shared.tvd"));
    // The file is opened writable once, so that it is of the current schema.
    Open(QStringLiteral("day"), Services(), path)->CloseDatabase();
    // The read-only flag makes the form fall back to read-only access, which is what the commands
    // below must report.
    testing_env::MakeReadOnly(path);
    // Everything runs inside the ordinary-user scope and comes back as one string: both messages,
    // then the number of windows shown.
    const QString seen = testing_env::AsAnOrdinaryUser([&]() -> QString {
        auto form = Open(QStringLiteral("day"), Services(), path);
        Select(*form, form->ResourcesNode, QStringLiteral("Room B"));
        testing_env::Messages().Clear();
        Press(*form->DayGrid, 1, 5, Rows(1, 3, 5));
        form->Item(QStringLiteral("NewBookingItem"))->Click();
        form->Item(QStringLiteral("DeleteBookingItem"))->Click();
        QStringList texts;
        for (const QString& text : testing_env::Messages().Texts()) texts << text;
        return texts.join(u'|') + QStringLiteral("|windows ") + QString::number(window->shows);
    });
    // Restored before the comparison, so the file is writable again whether or not the expectation
    // holds.
    testing_env::MakeWritable(path);
    EXPECT_EQ(seen, QStringLiteral("Can not create new booking. You have read only access.|Can not delete booking. "
                                   "You have read only access.|windows 0"));
}

TEST_F(MainFormBookingsTest, TheLastSlotsOfADayEndingAt2359BookWithinTheDay) {
    auto form = OpenOn(QStringLiteral("Room A"));
    struct Case {
        int slotMinutes;
        int lastRowHour, lastRowMinute;
    };
    // Each case is the slot length and the expected start of the last row when the day starts at
    // 8:00. For 45-minute slots, 8:00 plus 21 × 45 minutes gives 23:45. The last row's nominal end
    // would pass 23:59 in every case.
    for (const Case c : {Case{30, 23, 30}, Case{45, 23, 45}, Case{15, 23, 45}}) {
        SCOPED_TRACE(c.slotMinutes);
        window->inserted.clear();
        // The day ends at 23:59, so the last row is shorter than a full slot.
        form->DayGrid->EndTime = EncodeTime(23, 59, 0, 0);
        form->DayGrid->SetSlotMinutes(c.slotMinutes);
        // Rebuilds the rows for the new slot length before the last row is read.
        form->RefreshView();
        const int last = form->DayGrid->RowCount() - 1;
        // The last row alone, and a run that ends with it.
        Press(*form->DayGrid, 1, last, Rows(1, last, last));
        form->Item(QStringLiteral("NewBookingItem"))->Click();
        // A two-row run ending at the last row. Only its end is checked, since its start depends
        // on the slot length.
        Press(*form->DayGrid, 1, last, Rows(1, last - 1, last));
        form->Item(QStringLiteral("NewBookingItem"))->Click();
        ASSERT_EQ(window->inserted.size(), 2u);
        EXPECT_EQ(window->inserted[0].start, At(kViewsDay, c.lastRowHour, c.lastRowMinute));
        for (const auto& booking : window->inserted) {
            // Both bookings are cut at 23:59 instead of running into the next day, and both must
            // pass the booking validation with empty limits.
            EXPECT_EQ(booking.end, At(kViewsDay, 23, 59));
            const data::BookingValues values{QStringLiteral("Client"), booking.start, booking.end};
            EXPECT_EQ(data::ValidateBookingValues(values, data::ResourceLimits{}, data::RestrictLimit{}, kViewsDay),
                      data::ValidationCode::Valid);
        }
    }
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormBookingsTest, TheCalendarsScrollBarPagesByTheViewsSpan) {
    struct Case {
        const char* view;
        TDateTime from;
        QAbstractSlider::SliderAction step;
        TDateTime to;
    };
    // January 31 plus 31 days gives March 3 in 2027, because February has 28 days. Paging back
    // from March 3 subtracts February's 28 days and gives February 3.
    const Case cases[] = {
        // A month page is the days of the month (a non-leap year), back the days of the month before.
        {"month", EncodeDate(2027, 1, 31), QAbstractSlider::SliderPageStepAdd, EncodeDate(2027, 3, 3)},
        {"month", EncodeDate(2027, 3, 3), QAbstractSlider::SliderPageStepSub, EncodeDate(2027, 2, 3)},
        // 0 days before and 13 after: 14 days.
        {"multiday", kViewsDay, QAbstractSlider::SliderPageStepSub, kViewsDay - 14},
        {"multiday", kViewsDay, QAbstractSlider::SliderPageStepAdd, kViewsDay + 14},
        {"day", kViewsDay, QAbstractSlider::SliderPageStepAdd, kViewsDay + 7},
        {"day", kViewsDay, QAbstractSlider::SliderSingleStepSub, kViewsDay - 1},
        {"day", kViewsDay, QAbstractSlider::SliderMove, kViewsDay},
    };
    auto form = OpenOn(QStringLiteral("Van"));
    // Fixes the multi-day span at 0 + 13 + 1 = 14 days for the multi-day cases.
    form->MultiDayGrid->DaysBefore = 0;
    form->MultiDayGrid->DaysAfter = 13;
    TScrollBar& bar = *form->CalendarScrollBar;
    // The bar shows while a booking view page is active.
    EXPECT_TRUE(bar.isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // Switches the view through the preference only, without reopening the form, so all cases
        // share one form.
        form->Preferences.BookingView = QString::fromLatin1(c.view);
        form->Calendar->SetDate(c.from);
        // Paging is a week in the day view, a single step is one day, and a plain slider move
        // leaves the date where it was.
        bar.triggerAction(c.step);
        EXPECT_EQ(DateOf(form->Calendar->Date()), c.to);
        // The bar keeps to its middle, so that it never runs out of steps.
        EXPECT_EQ(bar.Position(), 50);
    }
    // On the reminders page the calendar bar is hidden.
    form->DataPageControl->SetActivePage(form->RemindersTabSheet);
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(MainFormBookingsTest, BookingIdTakesATrimmedNumberAndRefusesAnyOtherText) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // Added through another connection, so the form learns of booking 42 only from the database.
    AddAsAnotherUser({42, 3, At(kViewsDay, 11, 0), At(kViewsDay, 12, 0)});
    form->Preferences.RefreshEnabled = true;
    bool timerWhileShown = true;
    window->OnShow = [&] { timerWhileShown = form->RefreshTimer->Enabled(); };
    // The spaces around 42 are trimmed before the text is read as a number.
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral(" 42 "));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    EXPECT_EQ(window->located, std::vector<int>{42});
    EXPECT_EQ(window->shows, 1);
    // The timer was stopped while the found booking was shown, and it runs again once the window
    // closes.
    EXPECT_FALSE(timerWhileShown);
    EXPECT_TRUE(form->RefreshTimer->Enabled());

    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("4x2"));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("77"));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    const std::vector<QString> texts = testing_env::Messages().Texts();
    // Texts also hold the two input prompts, at indexes 0 and 2; the replies to them are at 1 and
    // 3.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], QStringLiteral("4x2 is not an integer."));
    EXPECT_EQ(texts[3], QStringLiteral("Booking Id 77 does not exist."));
    // Neither refusal opens a window.
    EXPECT_EQ(window->shows, 1);

    // A change through the window makes the last modified booking reachable.
    EXPECT_FALSE(form->Item(QStringLiteral("LastModifiedBookingItem"))->Enabled());
    // The window reports a change and names booking 42 as the one last modified; the form reads
    // this once the window closes.
    window->modified = true;
    window->lastModified = 42;
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("42"));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    EXPECT_TRUE(form->Item(QStringLiteral("LastModifiedBookingItem"))->Enabled());
    form->Item(QStringLiteral("LastModifiedBookingItem"))->Click();
    EXPECT_EQ(window->located.back(), 42);
    // Three showings: the first look-up of 42, the one just made, and the last-modified command.
    EXPECT_EQ(window->shows, 3);
}

TEST_F(MainFormBookingsTest, ViewAndDeleteTakeTheBookingOfThePressedCell) {
    auto form = OpenOn(QStringLiteral("Room A"));
    // Row 4 is 9:30, inside the 9:00 booking 10, so view and delete both reach that booking.
    Press(*form->DayGrid, 1, 4, Rows(1, 4, 4));
    form->Item(QStringLiteral("ViewBookingItem"))->Click();
    EXPECT_EQ(window->located, std::vector<int>{10});
    EXPECT_EQ(window->shows, 1);
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    EXPECT_EQ(deleted, std::vector<int>{10});

    // A two-row selection is refused by both view and delete.
    Press(*form->DayGrid, 1, 4, Rows(1, 3, 4));
    form->Item(QStringLiteral("ViewBookingItem"))->Click();
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    // Row 1 is 8:00 in Room A, which has no booking.
    Press(*form->DayGrid, 1, 1, Rows(1, 1, 1));
    form->Item(QStringLiteral("ViewBookingItem"))->Click();
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{QStringLiteral("Select a single cell to view a booking."),
                                    QStringLiteral("Select a single cell to delete a booking."),
                                    QStringLiteral("There is no booking selected to view."),
                                    QStringLiteral("There is no booking selected to delete.")}));
    // Only the first delete reached the delete step.
    EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(MainFormBookingsTest, AMultiDayRunBooksWholeDaysAndAMonthDayOfAGroupNoResource) {
    auto form = OpenOn(QStringLiteral("Van"), QStringLiteral("multiday"));
    TMultiDayGrid& grid = *form->MultiDayGrid;
    // With two days before, column 3 holds the calendar's day, so columns 3 to 5 cover the day and
    // the two after it.
    grid.DaysBefore = 2;
    form->RefreshView();
    // Columns 3 to 5 selected before, then a double click on column 4: the calendar's date and two after.
    Press(grid, 4, 1, Rows(4, 1, 1));
    grid.PreviousSelection = TGridRect{3, 1, 5, 1};
    grid.OnDblClick(&grid);
    // On the run's last column: that day alone.
    Press(grid, 5, 1, Rows(5, 1, 1));
    grid.OnDblClick(&grid);
    ASSERT_EQ(window->inserted.size(), 2u);
    EXPECT_EQ(window->inserted[0].resourceId, 3);
    EXPECT_EQ(window->inserted[0].start, kViewsDay);
    // Whole-day bookings end at the midnight after their last day, so three days from kViewsDay
    // end at kViewsDay + 3.
    EXPECT_EQ(window->inserted[0].end, kViewsDay + 3);
    EXPECT_EQ(window->inserted[0].focusField, QStringLiteral("Client"));
    EXPECT_EQ(window->inserted[1].start, kViewsDay + 2);
    EXPECT_EQ(window->inserted[1].end, kViewsDay + 3);
    EXPECT_EQ(window->inserted[1].focusField, QStringLiteral("EndTime"));

    // The month view over a group: no resource preset; one day runs to 11:59 unless all-day bookings are
    // preferred, and the window's all-day box becomes the preference.
    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    form->DataPageControl->SetActivePage(form->MonthViewTabSheet);
    window->inserted.clear();
    form->Preferences.MonthNewBookingAllDay = false;
    // The window reports a change with its all-day box ticked; the form copies that box into the
    // preference once the window closes.
    window->modified = true;
    window->allDay = true;
    TTavorinMonthGrid& month = *form->MonthGrid;
    month.ClickedCol = 2;
    month.ClickedRow = 1;
    month.ClickedLine = 0;
    // A single cell selected before the double click, so only that one day is booked.
    month.PreviousSelection = TGridRect{2, 1, 2, 1};
    month.OnDblClick(&month);
    ASSERT_EQ(window->inserted.size(), 1u);
    // Column 2 of the first week row is two days after the first shown date.
    const TDateTime day = month.Info.FirstShownDate + 2;
    // No resource is preset for a group, shown here as -1.
    EXPECT_EQ(window->inserted[0].resourceId, -1);
    EXPECT_EQ(window->inserted[0].start, day);
    EXPECT_EQ(window->inserted[0].end, At(day, 11, 59));
    EXPECT_TRUE(form->Preferences.MonthNewBookingAllDay);
}

TEST_F(MainFormBookingsTest, NewBookingOnTheMonthViewBeforeAnyPressBooksTheCalendarsDay) {
    auto form = OpenOn(QStringLiteral("Van"));
    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    form->DataPageControl->SetActivePage(form->MonthViewTabSheet);
    // Builds the month view's content before the command runs, with no cell pressed yet.
    form->ShowActiveView();
    // With all-day preferred, the calendar's day is booked from midnight to the next midnight.
    form->Preferences.MonthNewBookingAllDay = true;
    form->Item(QStringLiteral("NewBookingItem"))->Click();
    ASSERT_EQ(window->inserted.size(), 1u);
    EXPECT_EQ(window->inserted[0].resourceId, -1);
    EXPECT_EQ(window->inserted[0].start, kViewsDay);
    EXPECT_EQ(window->inserted[0].end, kViewsDay + 1);

    // A press on the header row afterwards still does nothing.
    window->inserted.clear();
    // Row 0 is the weekday header; the command does nothing there and says nothing.
    form->MonthGrid->ClickedRow = 0;
    form->Item(QStringLiteral("NewBookingItem"))->Click();
    EXPECT_TRUE(window->inserted.empty());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormBookingsTest, AMonthCellsBookingsAreListedWithTheirStartsAndEnds) {
    auto form = OpenOn(QStringLiteral("Van"), QStringLiteral("month"));
    TTavorinMonthGrid& month = *form->MonthGrid;
    // The calendar's month, not the one of today the window opened on.
    month.ClearMonth();
    form->RefreshView();
    // Days from the grid's first shown date to March 20. Row 0 is the header, so a day offset of
    // 18, for example, falls in column 4 of row 3.
    const int offset = static_cast<int>(EncodeDate(2026, 3, 20) - month.Info.FirstShownDate);
    const int col = offset % 7;
    const int row = offset / 7 + 1;
    month.ClickedCol = col;
    month.ClickedRow = row;
    QStringList rows;
    ui::ScopedScriptedRunner runner;
    // Handles the booking list when it is shown modally: it copies columns 1, 2, 3 and 6 of every
    // row, then closes the list with mrCancel.
    runner->OnShown<TBookingListForm>(QStringLiteral("BookingListForm"), [&](TBookingListForm& list) {
        for (int i = 0; i < list.RowCount(); ++i)
            rows << QStringList{list.RowText(i, 1), list.RowText(i, 2), list.RowText(i, 3), list.RowText(i, 6)}.join(
                u'|');
        list.SetModalResult(mrCancel);
    });
    const TMonthGridCellInfo* info = month.GetCellInfo(col, row);
    ASSERT_NE(info, nullptr);
    // The cell holds exactly one booking, so the list must show exactly one row.
    EXPECT_EQ(info->MonthCellCount(), 1);
    form->ShowMonthCellBookings(col, row);
    EXPECT_EQ(rows, QStringList{QStringLiteral("Mar 20 2026  8:00 am|9:00 am|Van|13")});
}

TEST_F(MainFormBookingsTest, ACellOfOverlappingBookingsListsThemToViewOrDelete) {
    auto form = OpenOn(QStringLiteral("Room B"));
    // Two bookings in one 30-minute slot, from 11:00 (row 7).
    AddAsAnotherUser({21, 1, At(kViewsDay, 11, 0), At(kViewsDay, 11, 30)});
    AddAsAnotherUser({22, 1, At(kViewsDay, 11, 0), At(kViewsDay, 11, 30)});
    form->RefreshView();
    testing_env::Messages().Clear();
    Press(*form->DayGrid, 1, 7, Rows(1, 7, 7));
    form->Item(QStringLiteral("ViewBookingItem"))->Click();
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    const QString rows = QStringLiteral("Room B client 21 21 %1 %2-%3, Room B client 22 22 %1 %2-%3")
                             .arg(kViewsDay)
                             .arg(EncodeTime(11, 0, 0, 0))
                             .arg(EncodeTime(11, 30, 0, 0));
    // With more than one booking in the cell, view opens the group list in mode 6 and delete opens
    // it in mode 7, each time listing both bookings.
    EXPECT_EQ(groupLists, (QStringList{QStringLiteral("mode 6: ") + rows, QStringLiteral("mode 7: ") + rows}));
    // The recorded list always answers mrOk without a choice, so no booking is found and none is
    // deleted.
    EXPECT_TRUE(window->located.empty());
    EXPECT_TRUE(deleted.empty());
    // The view's reloads report the overlap, and nothing else is said.
    for (const QString& text : testing_env::Messages().Texts())
        EXPECT_EQ(text, QStringLiteral("There are overlapping bookings on this date. Please run the Check and Fix "
                                       "utility."));
}

TEST_F(MainFormBookingsTest, GroupBookingsListsTheGroupOfABookingThatHasOne) {
    auto form = OpenOn(QStringLiteral("Room A"));
    {
        // A second connection writes the group id straight to the file; leaving the block closes
        // it before the commands run.
        TADOConnection other;
        other.ConnectionString =
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(data.DatabaseFileName);
        other.LoginPrompt = false;
        other.Open();
        other.Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = 10 WHERE BookingId IN (10, 11)"));
    }
    // In order: a non-number, a missing id, booking 12 with no group, and " 11 " with spaces,
    // which trims to a grouped booking.
    for (const char* typed : {"4x2", "55", "12", " 11 "}) {
        testing_env::Messages().QueueAnswer(mrOk, QString::fromLatin1(typed));
        form->Item(QStringLiteral("GroupBookingsItem"))->Click();
    }
    std::vector<QString> shown;
    // Drops the input prompts, keeping only what the form told the user.
    for (const rtl::MessageRequest& request : testing_env::Messages().Requests())
        if (request.kind != rtl::MessageRequest::Kind::Input) shown.push_back(request.text);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("4x2 is not an integer."),
                                           QStringLiteral("Booking Id 55 does not exist."),
                                           QStringLiteral("Booking Id 12 is not part of a group booking")}));
    // Request 0 is the prompt, so request 1 is the reply to "4x2", shown as an error.
    EXPECT_EQ(testing_env::Messages().Requests()[1].type, mtError);
    // Only booking 11 reaches the window's check, once, for viewing.
    EXPECT_EQ(window->checked, (std::vector<RecordingBookingWindow::Check>{
                                   {booking::BookingAction::View, 11, booking::GroupSelection::None, false, true}}));
}

TEST_F(MainFormBookingsTest, BookingIdRefusesABookingWhoseRowAnotherSaveHoldsStagedAndShowsItOnceItIsNot) {
    auto form = OpenOn(QStringLiteral("Room A"));
    AddAsAnotherUser({42, 3, At(kViewsDay, 11, 0), At(kViewsDay, 12, 0)});
    AddAsAnotherUser({43, 3, At(kViewsDay, 13, 0), At(kViewsDay, 14, 0)});
    // Sets or clears the Trans flag of one booking's row through another connection.
    const auto stage = [&](int id, bool staged) {
        ChangeFile(data.DatabaseFileName, [&](TADOConnection& other) {
            other.Execute(QStringLiteral("UPDATE Bookings SET Trans = %1 WHERE BookingId = %2")
                              .arg(staged ? QStringLiteral("True") : QStringLiteral("False"))
                              .arg(id));
        });
    };
    // 43 stays staged beside it: only the booking's own row counts.
    stage(42, true);
    stage(43, true);
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("42"));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    // While 42 is staged, nothing is shown.
    EXPECT_EQ(window->shows, 0);
    stage(42, false);
    testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("42"));
    form->Item(QStringLiteral("BookingIdItem"))->Click();
    EXPECT_EQ(window->shows, 1);
    // The window was asked to find 42 both times, so the staged check comes after the look-up and
    // blocks only the showing.
    EXPECT_EQ(window->located, (std::vector<int>{42, 42}));
    std::vector<rtl::MessageRequest> told;
    for (const rtl::MessageRequest& request : testing_env::Messages().Requests())
        if (request.kind != rtl::MessageRequest::Kind::Input) told.push_back(request);
    ASSERT_EQ(told.size(), 1u);
    // The refusal is given once, as information.
    EXPECT_EQ(told[0].text, QStringLiteral("Transaction bookings can not be modified"));
    EXPECT_EQ(told[0].type, mtInformation);
}

TEST_F(MainFormBookingsTest, DeletingACellOfOverlappingBookingsListsThemAsStoredNowLeavingOutOneDeletedSince) {
    auto form = OpenOn(QStringLiteral("Room B"));
    AddAsAnotherUser({21, 1, At(kViewsDay, 11, 0), At(kViewsDay, 11, 30)});
    // 22 overlaps the 11:00 row from 11:15, and 23 sits inside it.
    AddAsAnotherUser({22, 1, At(kViewsDay, 11, 15), At(kViewsDay, 11, 45)});
    AddAsAnotherUser({23, 1, At(kViewsDay, 11, 0), At(kViewsDay, 11, 20)});
    form->RefreshView();
    // After the view read them, another user deletes the first and renames the last.
    ChangeFile(data.DatabaseFileName, [](TADOConnection& other) {
        other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 21"));
        other.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Brown' WHERE BookingId = 23"));
    });
    Press(*form->DayGrid, 1, 7, Rows(1, 7, 7));
    // The delete list is built from the rows as stored now: 21 is gone and 23 carries its new
    // client.
    form->Item(QStringLiteral("DeleteBookingItem"))->Click();
    const auto row = [](const QString& client, int id, int startMinute, int endMinute) {
        return QStringLiteral("Room B %1 %2 %3 %4-%5")
            .arg(client)
            .arg(id)
            .arg(kViewsDay)
            .arg(EncodeTime(11, startMinute, 0, 0))
            .arg(EncodeTime(11, endMinute, 0, 0));
    };
    // In the cell's order.
    EXPECT_EQ(groupLists, QStringList{QStringLiteral("mode 7: ") + row(QStringLiteral("Brown"), 23, 0, 20) +
                                      QStringLiteral(", ") + row(QStringLiteral("client 22"), 22, 15, 45)});
    // The recorded list chooses nothing, so nothing is deleted.
    EXPECT_TRUE(deleted.empty());
}

TEST_F(MainFormBookingsTest, GroupBookingsAsksAboutTheBookingAsStoredWhenItsIdIsEntered) {
    auto form = OpenOn(QStringLiteral("Room A"));
    const auto change = [&](const QString& statement) {
        ChangeFile(data.DatabaseFileName, [&](TADOConnection& other) { other.Execute(statement); });
    };
    // Each call types 11 and runs the group bookings command again on the current file.
    const auto ask = [&] {
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("11"));
        form->Item(QStringLiteral("GroupBookingsItem"))->Click();
    };
    change(QStringLiteral("UPDATE Bookings SET GroupBookingId = 10 WHERE BookingId IN (10, 11)"));
    // Grouped, so this first ask reaches the window's check.
    ask();
    // Another user takes it out of its group, then deletes it.
    change(QStringLiteral("UPDATE Bookings SET GroupBookingId = 0 WHERE BookingId = 11"));
    ask();
    change(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 11"));
    ask();
    std::vector<QString> told;
    for (const rtl::MessageRequest& request : testing_env::Messages().Requests())
        if (request.kind != rtl::MessageRequest::Kind::Input) told.push_back(request.text);
    // The second and third asks reflect each change made by the other user since the ask before.
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("Booking Id 11 is not part of a group booking"),
                                          QStringLiteral("Booking Id 11 does not exist.")}));
    EXPECT_EQ(window->checked, (std::vector<RecordingBookingWindow::Check>{
                                   {booking::BookingAction::View, 11, booking::GroupSelection::None, false, true}}));
}

TEST_F(MainFormBookingsTest, ResourceInformationNamesTheResourceOfThePressedColumnOrRow) {
    std::vector<int> shown;
    auto form = OpenShowingResourceInformation(QStringLiteral("day"), shown);
    // A drag from the second resource's column back over the first: the press decides.
    TDayGrid& day = *form->DayGrid;
    // The selection spans columns 1 and 2, but the press on column 2 decides which resource is
    // named.
    Press(day, 2, 3, TGridRect{1, 3, 2, 3});
    form->Item(QStringLiteral("ResourceInformationItem"))->Click();
    const int second = day.GetResource(2, 0)->ResourceId;
    // Makes sure the two columns hold different resources, so the check below tells them apart.
    ASSERT_NE(second, day.GetResource(1, 0)->ResourceId);
    form->DataPageControl->SetActivePage(form->MultiDayViewTabSheet);
    form->ShowActiveView();
    TMultiDayGrid& multiDay = *form->MultiDayGrid;
    // In the multi-day view resources run down the rows, so the pressed row 2 names the resource.
    Press(multiDay, 3, 2, TGridRect{3, 1, 3, 2});
    form->Item(QStringLiteral("ResourceInformationItem"))->Click();
    EXPECT_EQ(shown, (std::vector<int>{second, multiDay.GetResource(0, 2)->ResourceId}));
}

TEST_F(MainFormBookingsTest, ResourceInformationOnTheMonthViewNamesTheResourceOfTheClickedBookingLine) {
    std::vector<int> shown;
    auto form = OpenShowingResourceInformation(QStringLiteral("month"), shown);
    TTavorinMonthGrid& month = *form->MonthGrid;
    month.ClearMonth();
    form->RefreshView();
    const int offset = static_cast<int>(kViewsDay - month.Info.FirstShownDate);
    month.ClickedCol = offset % 7;
    month.ClickedRow = offset / 7 + 1;
    const TMonthGridCellInfo* info = month.GetCellInfo(month.ClickedCol, month.ClickedRow);
    ASSERT_NE(info, nullptr);
    // The day's lines hold Room B's booking at 8:00 and Room A's at 9:00: each line names its own resource.
    std::vector<int> expected;
    for (int line = 1; line < info->LineCount(); ++line)
        if (const TMonthDateBookingCellRow* row = info->GetLine(line)) {
            month.ClickedLine = line;
            form->Item(QStringLiteral("ResourceInformationItem"))->Click();
            expected.push_back(row->ResourceId);
        }
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_NE(expected[0], expected[1]);
    // On the day number the first selected resource.
    month.ClickedLine = 0;
    form->Item(QStringLiteral("ResourceInformationItem"))->Click();
    expected.push_back(form->SelectedResources.GetItem(0)->ResourceId);
    EXPECT_EQ(shown, expected);
}

}  // namespace
