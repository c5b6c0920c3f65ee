// The windows that write bookings while another user's write holds the file: each waits, says the database is
// busy, and stores nothing.
#include "BookingFormFixture.h"

#include "booking/BookingCommands.h"
#include "booking/GroupBooking.h"
#include "booking/RepeatBooking.h"
#include "booking/TaskEditForm.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/VersionHistory.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"

#include <functional>

using namespace booking_form_test;

namespace {

// The exact text each case's last shown message must equal, so a message shown later than the busy
// one, or in its place, fails the case.
const QString kBusy = QStringLiteral("The database is busy with another user's work; try again.");

class BusyDatabaseTest : public BookingFormTest {
protected:
    void SetUp() override {
        BookingFormTest::SetUp();
        // The repeat window's result list places itself from it.
        CreateVersionHistory();
    }
    // Appends the Tasks rows, read through the fixture's other connection and ordered by TaskId,
    // to the base fixture's stored rows. The fixed order lets a read before and a read after a
    // case compare equal line for line when nothing was written.
    QStringList StoredWithTasks() {
        return Stored() + other->Rows(QStringLiteral("SELECT TaskId, BookingId, Subject FROM Tasks ORDER BY TaskId"));
    }
};

struct BusyCase {
    // The case's label, handed to SCOPED_TRACE so a failed expectation names the window it came
    // from.
    const char* window;
    // Runs the window's write as a click does, an escaping error shown as the event loop shows it.
    std::function<void(TData&, TSQLData&)> write;
};

}  // namespace

TEST_F(BusyDatabaseTest, EachWindowThatWritesBookingsSaysTheDatabaseIsBusyAndStoresNothing) {
    // Booking 1001 is written before the data module opens the file. The Delete case removes it
    // and the repeat case locates it as the booking to repeat.
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    const std::vector<BusyCase> cases = {
        {"booking window's Delete",
         [](TData& data, TSQLData& sqlData) {
             TBookingCommands commands(data, sqlData);
             commands.BookingId = 1001;
             // The queued mrOk answers the message the delete puts up, so the run goes on to the
             // write rather than stopping at the prompt.
             testing_env::Messages().QueueAnswer(mrOk);
             // Starts true, so the check passes only when DeleteBookings itself returns false. If
             // an error escapes before the assignment, the value stays true and the case fails.
             bool deleted = true;
             ui::Dispatch(nullptr, [&] { deleted = commands.DeleteBookings(); });
             EXPECT_FALSE(deleted);
         }},
        {"task window's save",
         [](TData& data, TSQLData&) {
             TTaskEditForm window(nullptr, data);
             TTaskEditFrame& frame = *window.TaskEditFrame;
             frame.NewTask();
             frame.TasksQuery.FieldByName(QStringLiteral("Owner")).SetAsString(data.CurrentUserId());
             frame.TasksQuery.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Book van"));
             frame.EnableControls();
             ui::Dispatch(&window, [&] { window.OkButton->Click(); });
             // The window stays open with the task as typed.
             EXPECT_EQ(window.ModalResult(), 0);
             // The typed Subject is still in the query field, so the failed save kept the user's
             // input.
             EXPECT_EQ(frame.TasksQuery.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Book van"));
         }},
        {"repeat-booking window's run",
         [](TData& data, TSQLData& sqlData) {
             // Puts BookingsTable on 1001, the table and row the repeat window is built from.
             ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), 1001));
             TRepeatBookingForm window(nullptr, data, sqlData, data.BookingsTable);
             window.Show();
             window.SetStartDate(Jan(5, 9));
             window.StartTimePicker->SetTime(TimeOf(Jan(5, 9)));
             window.EndTimePicker->SetTime(TimeOf(Jan(5, 10)));
             // Empties the time list so the one added next is the only time in the series.
             window.TimeListBox->Clear();
             window.SameDay = true;
             window.AddTimeButtonClick();
             window.MonthCalendar->SetDate(Jan(12));
             // Adds 12 January as a date for the series, alongside the start day set above.
             window.AddDateButtonClick();
             window.ResourceListBox->Items().Add(QStringLiteral("Room B"));
             // Should the run get as far as its list, the series is kept.
             ui::ScopedScriptedRunner runner;
             runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"),
                                                [](TGroupBookingForm& list) { list.OkButton->Click(); });
             ui::Dispatch(&window, [&] { window.OkButton->Click(); });
             // A ModalResult of 0 means the window did not close.
             EXPECT_EQ(window.ModalResult(), 0);
         }},
    };
    Open();
    // SQLite waits up to 300 ms on a held lock before it reports busy. Each case therefore
    // exercises the wait but fails quickly.
    data->ADOConnection.Engine().Native().Exec(QStringLiteral("PRAGMA busy_timeout = 300"));
    for (const BusyCase& busy : cases) {
        SCOPED_TRACE(busy.window);
        const QStringList before = StoredWithTasks();
        // Clearing here leaves only this case's messages in Shown() and Requests().
        testing_env::Messages().Clear();
        {
            // A second connection to the same file. BEGIN IMMEDIATE takes the write lock at once,
            // so every write the window attempts waits and then gets busy, while reads still work.
            sql::Connection holder(sql::ConnectOptions{DatabasePath(), {}});
            holder.Native().Exec(QStringLiteral("BEGIN IMMEDIATE"));
            busy.write(*data, *sqlData);
            // Rolling back releases the lock before the checks, and the holder closes at the end
            // of the block, so StoredWithTasks reads freely.
            holder.Native().Exec(QStringLiteral("ROLLBACK"));
        }
        // Asserting first keeps back() off an empty list.
        ASSERT_FALSE(Shown().empty());
        // Waited for, then told as what it is: no unknown error, no engine text.
        EXPECT_EQ(Shown().back(), kBusy);
        // Any request of error type fails, and its text goes to the failure output so the stray
        // message can be seen.
        for (const rtl::MessageRequest& request : testing_env::Messages().Requests())
            EXPECT_NE(request.type, mtError) << request.text.toStdString();
        EXPECT_EQ(StoredWithTasks(), before);
    }
}
