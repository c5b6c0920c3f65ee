// The main window's reminders and tasks tabs over a real database file on a fixed day: which tasks are listed
// and in what order, how they are drawn, the task commands and the reminders of the calendar's date.
#include "app/main/MainForm.h"
#include "app/main/MainFormTasks.h"
#include "app/main/TabWalk.h"
#include "booking/TaskEditForm.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/MonthCalendar.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/BookingRecord.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "data/support/TaskDatabaseFixture.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Translator.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "support/FaultLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <functional>

namespace {

// Tuesday 10 March 2026.
const TDateTime kToday = EncodeDate(2026, 3, 10);

// Each test runs against its own task file, opened at 10:00 on kToday by the fake clock. The form
// and a second connection, fixture, share that file, so a test can change rows behind the form's
// back and read the History table directly.
class MainFormTasksTest : public ::testing::Test {
protected:
    // Every "today", "overdue" and completed date is judged against this fixed instant. Task 1000,
    // due yesterday and not complete, is therefore always overdue.
    std::shared_ptr<rtl::FakeClock> clock = std::make_shared<rtl::FakeClock>(kToday + EncodeTime(10, 0, 0, 0));
    // Members are initialised in declaration order, so clock must stay declared above this line;
    // otherwise the slot would be given a null pointer.
    const rtl::ScopedService<rtl::Clock> installedClock{rtl::ClockSlot(), clock};
    // The data module shared by the form and lookup; tests switch AdministratorMode and
    // CheckReminders on it to reach the permission and reminder paths.
    TData data;
    // Built in the constructor after the version history, and handed to each form as a raw pointer
    // through Services().
    std::unique_ptr<TSQLData> lookup;
    // Answers the windows the form shows modally: OnShown handlers fill in the task window, and
    // Runs() counts how many windows were shown.
    ui::ScopedScriptedRunner runner;
    // A separate connection to the same file, used to build it, to hold the write lock and to
    // change or delete rows without going through the form.
    TADOConnection fixture;
    // The booking ids the form asked LocateBooking to show, in call order.
    QList<int> located;
    // What LocateBooking reports back; set to NotFound to reach the form's missing-booking
    // message.
    TBookingShown locateAnswer = TBookingShown::Shown;

    // Version keys are created before TSQLData is built over data.
    MainFormTasksTest() {
        CreateVersionHistory();
        lookup = std::make_unique<TSQLData>(data);
    }

    // Booking 12 (a reminder today) and 13 (a transaction booking with a reminder today) of Room A; tasks:
    // 1000 of booking 13, due yesterday, in progress; 1001 completed yesterday; 1002 completed today, due
    // tomorrow; 1003 of booking 12 without a subject, due in five days.
    QString Fixture() {
        // The file lives in the test environment's temporary directory; each test that calls
        // Fixture gets a newly created file at this path.
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("tasks.tvd"));
        booking_db::Create(fixture, path);
        booking_db::AddResource(fixture, 1, QStringLiteral("Room A"));
        booking_db::BookingWriter writer(fixture);
        // Booking 12 runs 9:00 to 10:00 today and booking 13 runs 11:00 to 12:00; only 13 has the
        // flag that the reminders test shows as a transaction booking.
        writer.Add({12, 1, kToday + EncodeTime(9, 0, 0, 0), kToday + EncodeTime(10, 0, 0, 0), false,
                    QStringLiteral("Bring keys")});
        writer.Add(
            {13, 1, kToday + EncodeTime(11, 0, 0, 0), kToday + EncodeTime(12, 0, 0, 0), true, QStringLiteral("Call")});
        // Booking id 0 means the task belongs to no booking, as the withoutBooking count in the
        // fault test relies on.
        task_db::AddTask(fixture, {1000, 13, 1, 40, 2, QStringLiteral("Order chairs"), kToday - 1});
        // Completed yesterday, so it is the one task the list leaves out: the list holds 1000,
        // 1002 and 1003.
        task_db::AddTask(fixture, {1001, 0, 2, 100, 3, QStringLiteral("Old"), kToday - 3, kToday - 1});
        task_db::AddTask(fixture, {1002, 0, 2, 100, 4, QStringLiteral("Done today"), kToday + 1, kToday});
        // The null subject is shown as "no subject" in the delete prompt and sorts last under a
        // descending subject order.
        task_db::AddTask(fixture, {1003, 12, 0, 0, 3, QString(), kToday + 5, 0, kToday});
        return path;
    }

    // Forms built here look things up through the fixture's lookup and route booking lookups to
    // the recording lambda below.
    TMainWindowServices Services() {
        TMainWindowServices s;
        s.Lookup = lookup.get();
        // Captures the fixture, so the form must not outlive the test body, and it never does;
        // each call appends the id before answering.
        s.LocateBooking = [this](TMainForm&, int id) {
            located << id;
            return locateAnswer;
        };
        return s;
    }

    // The order matters: the view is chosen before Show, the file is opened, and only then are
    // administrator rights granted and the tab shown.
    std::unique_ptr<TMainForm> Open(const QString& view = QStringLiteral("tasks")) {
        auto form = std::make_unique<TMainForm>(data, Services());
        form->Preferences.BookingView = view;
        form->Show();
        form->OpenDatabase(Fixture(), QString(), QString());
        // Granted after opening so every task command is allowed; the permission tests later turn
        // it off to get a refusal.
        data.AdministratorMode = true;
        // Only "tasks" selects the tasks tab; any other view string selects the reminders tab.
        form->DataPageControl->SetActivePage(view == QLatin1String("tasks") ? form->TasksTabSheet
                                                                            : form->RemindersTabSheet);
        // The message list is cleared after this, so each test sees only the messages its own
        // actions cause.
        form->ShowActiveView();
        // Opening tells of today's reminders.
        testing_env::Messages().Clear();
        return form;
    }

    // Walks the whole query from First to Eof, which leaves the cursor past the last row; callers
    // Select a row again before acting on one.
    static QList<int> ListedIds(TMainForm& form) {
        QList<int> ids;
        TADOQuery& tasks = form.TaskLists->TasksQuery;
        for (tasks.First(); !tasks.Eof(); tasks.Next()) ids << tasks.FieldByName(QStringLiteral("TaskId")).AsInteger();
        return ids;
    }

    // A failed ASSERT here ends only this helper, not the test that called it.
    static void Select(TMainForm& form, int taskId) {
        ASSERT_TRUE(form.TaskLists->TasksQuery.Locate(QStringLiteral("TaskId"), taskId));
    }

    // Task 1003's subject typed as "Rearranged", then leave() run while another program holds the write lock.
    void EditWhileLocked(TMainForm& form, const std::function<void()>& leave) {
        // The typed subject stays pending in edit state. The fixture then starts a transaction and
        // updates task 1000, so it holds the write lock until the ROLLBACK.
        Select(form, 1003);
        TADOQuery& tasks = form.TaskLists->TasksQuery;
        tasks.Edit();
        tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Rearranged"));
        fixture.Execute(QStringLiteral("BEGIN TRANSACTION"));
        fixture.Execute(QStringLiteral("UPDATE Tasks SET Assignee = 'x' WHERE TaskId = 1000"));
        // Runs while the lock is held, so any post the form tries in leave() is refused.
        leave();
        // Releases the lock and undoes the Assignee change to 1000, so later counts and posts see
        // the file as it was.
        fixture.Execute(QStringLiteral("ROLLBACK"));
    }

    // Takes the last line of the built SQL, which the tests expect to be the order clause.
    static QString OrderLine(TMainForm& form) {
        return form.TaskLists->TasksQuery.SQL.Text().trimmed().split(u'\n').last();
    }

    // The font colour the grid gives the cells of a task.
    static TColor FontOf(TMainForm& form, int taskId, bool highlighted = false) {
        Select(form, taskId);
        TFont font;
        TBrush brush;
        TwwDBGrid& grid = *form.TaskLists->TasksGrid;
        // Calls the grid's colour handler directly, with no field and an empty state; only the
        // highlighted flag and the current record vary.
        grid.OnCalcCellColors(&grid, nullptr, {}, highlighted, font, brush);
        return font.Color();
    }
};

// Ascending by due date gives yesterday (1000), tomorrow (1002) and five days on (1003). The
// clause ends in DueDate, StartDate as fixed tie-breakers after the chosen field.
TEST_F(MainFormTasksTest, TheListHoldsOpenTasksAndThoseCompletedTodayInTheChosenOrder) {
    auto form = Open();
    EXPECT_EQ(ListedIds(*form), (QList<int>{1000, 1002, 1003}));
    EXPECT_EQ(OrderLine(*form), QStringLiteral("order by DueDate, DueDate, StartDate"));

    // "Due" again while ascending turns the order round; another title keeps the direction.
    form->TaskLists->TasksGridTitleButtonClick(QStringLiteral("DueDate"));
    // A second click on the column already sorted ascending turns the order to descending and
    // stores that in the preferences.
    EXPECT_FALSE(form->Preferences.TaskSortAscending);
    EXPECT_EQ(OrderLine(*form), QStringLiteral("order by DueDate DESC, DueDate, StartDate"));
    // Descending due dates reverse the list to 1003, 1002, 1000.
    EXPECT_EQ(ListedIds(*form), (QList<int>{1003, 1002, 1000}));
    // Changing the column keeps the descending direction.
    form->TaskLists->TasksGridTitleButtonClick(QStringLiteral("Subject"));
    EXPECT_EQ(form->Preferences.TaskSortField, QStringLiteral("Subject"));
    EXPECT_EQ(OrderLine(*form), QStringLiteral("order by Subject DESC, DueDate, StartDate"));
    // Descending subjects put "Order chairs" before "Done today", and the subject-less 1003 last.
    EXPECT_EQ(ListedIds(*form), (QList<int>{1000, 1002, 1003}));

    // A saved sort field that is no column of the list sorts by due date.
    form->TaskLists->BuildTaskQuery(QStringLiteral("Bogus; drop table Tasks"), true);
    // The unknown field is dropped entirely and only the fixed tie-breakers remain, so the text
    // never reaches the SQL.
    EXPECT_EQ(OrderLine(*form), QStringLiteral("order by DueDate, StartDate"));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// Expected colours: red for an open task past its due date, grey for a completed one, highlight
// text on the highlighted row, and window text otherwise.
TEST_F(MainFormTasksTest, CompletedTasksAreGreyAndStruckAndOverdueOnesRed) {
    auto form = Open();
    EXPECT_EQ(FontOf(*form, 1000), clRed);
    EXPECT_EQ(FontOf(*form, 1002), clGrayText);
    // The highlighted colour wins over the completed grey.
    EXPECT_EQ(FontOf(*form, 1002, true), clHighlightText);
    EXPECT_EQ(FontOf(*form, 1003), clWindowText);

    // The subject of the task completed today (second row) is struck through in grey; the others are not.
    TwwDBGrid& grid = *form->TaskLists->TasksGrid;
    // Gives the grid enough room to draw the subject column and the titles, and lets the pending
    // layout and paint events run before the grab.
    form->resize(900, 600);
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const QRgb grey = ui::ToQColor(clGrayText).rgb();
    // Column 5 is checked as the subject cell. A row counts as struck when, on one of three scan
    // lines, every pixel from 3 to 19 past the cell's left edge is the grey.
    const auto struck = [&](int row) {
        const TRect cell = grid.CellRect(5, row);
        // The middle of the cell as drawn, give or take the row line.
        for (int y = (cell.Top + cell.Bottom) / 2 - 1; y <= (cell.Top + cell.Bottom) / 2 + 1; ++y) {
            bool line = true;
            for (int x = cell.Left + 3; x < cell.Left + 20; ++x) line = line && shot.pixel(x, y) == grey;
            if (line) return true;
        }
        return false;
    };
    // Rows 1 to 3 hold 1000, 1002 and 1003 in list order, since row 0 holds the titles.
    EXPECT_FALSE(struck(1));
    EXPECT_TRUE(struck(2));
    EXPECT_FALSE(struck(3));

    // The sort column's title carries the small triangle at its right, in the dark shadow colour on one edge.
    const auto triangleShadow = [&](int col) {
        const TRect title = grid.CellRect(col, 0);
        const int b = QFontMetrics(grid.font()).horizontalAdvance(u' ');
        for (int y = title.Top + 2 * b; y <= title.Top + 5 * b; ++y)
            for (int x = title.Right - 5 * b; x <= title.Right - 3 * b; ++x)
                if (shot.pixel(x, y) == ui::ToQColor(cl3DDkShadow).rgb()) return true;
        return false;
    };
    // Under the default due-date sort only column 3's title has the triangle.
    EXPECT_TRUE(triangleShadow(3));
    EXPECT_FALSE(triangleShadow(5));
}

TEST_F(MainFormTasksTest, DeletingATaskAsksAndWritesItsHistoryRowWithTheDelete) {
    auto form = Open();
    Select(*form, 1003);
    // Cancel at the prompt deletes nothing. The prompt names the attached booking because 1003
    // belongs to booking 12.
    testing_env::Messages().QueueAnswer(mrCancel);
    form->Item(QStringLiteral("DeleteTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{
                  QStringLiteral("Delete TaskId 1003 which is attached to BookingId 12\r\rSubject: no subject")});
    EXPECT_EQ(ListedIds(*form), (QList<int>{1000, 1002, 1003}));
    EXPECT_TRUE(task_db::TaskHistory(fixture).isEmpty());

    Select(*form, 1002);
    // OK deletes 1002, which has no booking, so its prompt names no booking.
    testing_env::Messages().QueueAnswer(mrOk);
    form->Item(QStringLiteral("DeleteTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts().back(), QStringLiteral("Delete TaskId 1002\r\rSubject: Done today"));
    EXPECT_EQ(ListedIds(*form), (QList<int>{1000, 1003}));
    EXPECT_EQ(task_db::TaskHistory(fixture), QStringList{QStringLiteral("9:1002:")});

    // A task another user deleted meanwhile cannot be deleted again: no History row without a delete.
    Select(*form, 1003);
    // The row vanishes from the file while the form's query still shows it.
    fixture.Execute(QStringLiteral("DELETE FROM Tasks WHERE TaskId = 1003"));
    testing_env::Messages().QueueAnswer(mrOk);
    // The delete may raise once it finds the row gone, so any Exception is swallowed and only the
    // History table is checked.
    try {
        form->TaskLists->DeleteTaskItemClick();
    } catch (const Exception&) {
    }
    EXPECT_EQ(task_db::TaskHistory(fixture), QStringList{QStringLiteral("9:1002:")});

    // A user who may not change the task is told so and nothing goes.
    data.AdministratorMode = false;
    fixture.Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = False, TaskOwnerOnlyModify = True"));
    Select(*form, 1000);
    form->Item(QStringLiteral("DeleteTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts().back(),
              data::PermissionRefusal(QStringLiteral("You are not allowed delete this task")));
    EXPECT_TRUE(ListedIds(*form).contains(1000));

    // On another tab there is no task to delete.
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    form->Item(QStringLiteral("DeleteTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts().back(), QStringLiteral("There is no task selected to delete."));
    EXPECT_EQ(task_db::TaskHistory(fixture).size(), 1);
}

TEST_F(MainFormTasksTest, AnEditInTheListIsPostedOnLeavingAndDescribedInHistory) {
    auto form = Open();
    Select(*form, 1003);
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    tasks.Edit();
    tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Set up room"));
    // Posting the pending edit writes the task and one History row that names task 1003 and holds
    // the new subject.
    form->TaskLists->PostPendingTask();
    const QStringList history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("8:1003:"))) << history[0].toStdString();
    EXPECT_TRUE(history[0].contains(QStringLiteral("Set up room")));
    // Closing the database posts a pending edit too.
    Select(*form, 1000);
    tasks.Edit();
    tasks.FieldByName(QStringLiteral("Assignee")).SetAsString(QStringLiteral("Kim"));
    // Closing with an edit pending posts it first, which adds a second History row.
    form->CloseDatabase();
    EXPECT_EQ(task_db::TaskHistory(fixture).size(), 2);
}

TEST_F(MainFormTasksTest, AnEditThatCannotBePostedStillLetsTheDatabaseClose) {
    auto form = Open();
    // The close is attempted while the lock is held, so the pending post fails.
    EditWhileLocked(*form, [&] { form->CloseDatabase(); });
    EXPECT_FALSE(form->DatabaseOpen());
    // Exactly one message, the refused post, is shown, and the close still completes.
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(task_db::TaskHistory(fixture).isEmpty());
}

// A task changed or added in the list and its History row are one change: whatever fails stores both or neither,
// keeps the row pending as typed, and the next post stores it with one History row.
TEST_F(MainFormTasksTest, EveryFaultInPostingARowOfTheListStoresTheTaskWithItsHistoryRowOrNothing) {
    // Runs twice, once adding a task and once changing 1003. Each round must either store the task
    // with exactly one History row or store neither and keep the typed row pending.
    auto form = Open();
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    using task_db::CountRows;
    const QString stored = QStringLiteral("SELECT Count(*) FROM Tasks WHERE Subject = 'Book van'");
    const QString history = QStringLiteral("SELECT Count(*) FROM History");
    const QString withoutBooking = QStringLiteral(
        "SELECT Count(*) FROM Tasks WHERE BookingId > 0 AND BookingId NOT IN (SELECT BookingId FROM Bookings)");
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new task" : "changed task");
        // Resets the file and the query before each round: it drops any pending state, deletes
        // tasks added earlier and all History rows, clears 1003's subject, requeries, and types
        // the entry again.
        const auto typeEntry = [&] {
            if (tasks.State() != dsBrowse) tasks.Cancel();
            fixture.Execute(QStringLiteral("DELETE FROM Tasks WHERE TaskId > 1003"));
            fixture.Execute(QStringLiteral("DELETE FROM History"));
            fixture.Execute(QStringLiteral("UPDATE Tasks SET Subject = Null WHERE TaskId = 1003"));
            tasks.Requery();
            Select(*form, 1003);
            if (isNew) tasks.Insert();
            else tasks.Edit();
            tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Book van"));
        };
        const auto leaveRow = [&] { form->TaskLists->PostPendingTask(); };
        const auto storedOnce = [&] {
            EXPECT_EQ(CountRows(fixture, stored), 1);
            const QStringList rows = task_db::TaskHistory(fixture);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_TRUE(rows[0].startsWith(isNew ? QStringLiteral("7:") : QStringLiteral("8:1003:")))
                << rows[0].toStdString();
        };
        int failures = 0;
        testing_env::LoopOverFaults(typeEntry, leaveRow, [&](int n) {
            SCOPED_TRACE(testing::Message() << "fault at point " << n);
            // The task count is the fixture's 4, plus 1 only when a new task was stored; a changed
            // task never changes the count.
            EXPECT_EQ(CountRows(fixture, QStringLiteral("SELECT Count(*) FROM Tasks")),
                      4 + (isNew ? CountRows(fixture, stored) : 0));
            // No fault may leave a task that points at a booking missing from Bookings.
            EXPECT_EQ(CountRows(fixture, withoutBooking), 0);
            // A round that stored the task is checked for its single History row; any other round
            // must have stored nothing and still hold the typed row.
            if (CountRows(fixture, stored) == 1) return storedOnce();
            ++failures;
            EXPECT_EQ(CountRows(fixture, history), 0);
            ASSERT_EQ(tasks.State(), isNew ? dsInsert : dsEdit);
            EXPECT_EQ(tasks.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Book van"));
            // Posting again after the fault must store the row once, with one History row.
            leaveRow();
            storedOnce();
        });
        // At least two fault points had to leave nothing stored, so the faults really reached the
        // posting.
        EXPECT_GT(failures, 1);
    }
}

// Another program holding the write lock: leaving the edited row tells the user, stores nothing, and keeps the
// edit for a later try.
TEST_F(MainFormTasksTest, AnEditRefusedByTheLockIsToldAndKeptPending) {
    auto form = Open();
    // Down to the next row posts the edited one.
    EditWhileLocked(*form, [&] { QTest::keyClick(form->TaskLists->TasksGrid, Qt::Key_Down); });
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts()[0].contains(QStringLiteral("locked")))
        << testing_env::Messages().Texts()[0].toStdString();
    EXPECT_EQ(task_db::CountRows(fixture, QStringLiteral("SELECT Count(*) FROM Tasks WHERE Subject = 'Rearranged'")),
              0);
    EXPECT_TRUE(task_db::TaskHistory(fixture).isEmpty());
    // The refused edit stays pending on 1003 with the typed subject, and nothing was stored.
    ASSERT_EQ(tasks.State(), dsEdit);
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("TaskId")).AsInteger(), 1003);
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Rearranged"));

    // The lock was released by the ROLLBACK in EditWhileLocked, so this post succeeds.
    form->TaskLists->PostPendingTask();
    EXPECT_EQ(task_db::CountRows(fixture, QStringLiteral("SELECT Count(*) FROM Tasks WHERE Subject = 'Rearranged'")),
              1);
    ASSERT_EQ(task_db::TaskHistory(fixture).size(), 1);
    EXPECT_TRUE(task_db::TaskHistory(fixture)[0].startsWith(QStringLiteral("8:1003:")));
}

// An edit dropped in one row does not describe the change of the next row edited.
TEST_F(MainFormTasksTest, ACancelledEditLeavesNoRecordForTheNextRow) {
    auto form = Open();
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    Select(*form, 1000);
    tasks.Edit();
    tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Dropped"));
    // The cancelled subject change on 1000 must not show up in the History row written for 1003.
    tasks.Cancel();
    Select(*form, 1003);
    tasks.Edit();
    tasks.FieldByName(QStringLiteral("Assignee")).SetAsString(QStringLiteral("Kim"));
    form->TaskLists->PostPendingTask();
    const QStringList history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("8:1003:"))) << history[0].toStdString();
    EXPECT_FALSE(history[0].contains(QStringLiteral("Subject"))) << history[0].toStdString();
}

TEST_F(MainFormTasksTest, TickingDoneCompletesTheTaskToday) {
    auto form = Open();
    Select(*form, 1003);
    TwwDBGrid& grid = *form->TaskLists->TasksGrid;
    // Column 1 holds the done check box.
    grid.SetCol(1);
    grid.ToggleCheckBox(1, grid.Row());
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("PercentCompleted")).AsInteger(), 100);
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("Status")).AsInteger(), 2);
    // The completed date is the clock's date alone, kToday, not 10:00 on it.
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("CompletedDate")).AsDateTime(), kToday);
    // Unticking resets the status and clears the completed date.
    grid.ToggleCheckBox(1, grid.Row());
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("Status")).AsInteger(), 0);
    EXPECT_TRUE(tasks.FieldByName(QStringLiteral("CompletedDate")).IsNull());
}

TEST_F(MainFormTasksTest, ViewTaskOpensTheTaskWindowOrTheBookingOfTheTask) {
    auto form = Open();
    // 1002 has no booking, so viewing it opens the task window; the scripted handler renames it
    // and presses OK.
    Select(*form, 1002);
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [](TTaskEditForm& editor) {
        EXPECT_EQ(editor.TaskEditFrame->TaskId(), 1002);
        editor.TaskEditFrame->TasksQuery.Edit();
        editor.TaskEditFrame->TasksQuery.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Renamed"));
        editor.OkButton->Click();
    });
    form->Item(QStringLiteral("ViewTaskItem"))->Click();
    // After the window closes the list stays on 1002 and shows the new subject.
    EXPECT_EQ(form->TaskLists->TasksQuery.FieldByName(QStringLiteral("TaskId")).AsInteger(), 1002);
    EXPECT_EQ(form->TaskLists->TasksQuery.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Renamed"));

    Select(*form, 1000);
    // 1000 belongs to booking 13, so viewing it asks LocateBooking for that booking instead of
    // opening a window.
    form->Item(QStringLiteral("ViewTaskItem"))->Click();
    EXPECT_EQ(located, QList<int>{13});
    locateAnswer = TBookingShown::NotFound;
    // With NotFound the form reports the missing booking, and this is the only message shown.
    form->Item(QStringLiteral("ViewTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{
                  QStringLiteral("Booking Id 13 does not exist. It may have been recently deleted by another user.")});
}

TEST_F(MainFormTasksTest, ANewTaskIsAddedToTheListOrRefusedWithoutTheRight) {
    auto form = Open();
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [](TTaskEditForm& editor) {
        editor.TaskEditFrame->TasksQuery.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("New one"));
        editor.OkButton->Click();
    });
    // The new task becomes the current row of the list, which grows from 3 to 4 tasks.
    form->Item(QStringLiteral("NewTaskItem"))->Click();
    EXPECT_EQ(form->TaskLists->TasksQuery.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("New one"));
    EXPECT_EQ(ListedIds(*form).size(), 4);
    EXPECT_TRUE(task_db::TaskHistory(fixture).first().startsWith(QStringLiteral("7:")));

    data.AdministratorMode = false;
    fixture.Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = False"));
    form->Item(QStringLiteral("NewTaskItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{data::PermissionRefusal(QStringLiteral("You are not allowed to add tasks"))});
    // The refused second click shows no window, so the runner still counts one.
    EXPECT_EQ(runner->Runs().size(), 1u);
}

// The day's reminders are looked up by their start, not by reading every booking, on a file from before the
// start index too (a writable open adds it).
TEST_F(MainFormTasksTest, TabReachesEachListAndCrossesATaskRowOnToTheTreeWithoutAddingARow) {
    using testing_env::FocusedControl;
    using testing_env::TabWalk;
    // Starting on the reminders tab, four Tab presses from the tree pass the calendar, the tabs
    // and the reminder grid, and come back to the tree.
    auto form = Open(QStringLiteral("reminders"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ResourceTreeView->SetFocus();
    EXPECT_EQ(TabWalk(*form, 4), (QStringList{"Calendar", "DataPageControl", "ReminderDBGrid", "ResourceTreeView"}));

    form->DataPageControl->SetActivePage(form->TasksTabSheet);
    form->ShowActiveView();
    TwwDBGrid& grid = *form->TaskLists->TasksGrid;
    TADOQuery& tasks = form->TaskLists->TasksQuery;
    // Kept so the walk can be shown to neither add nor drop a row.
    const int rows = tasks.RecordCount();
    form->ResourceTreeView->SetFocus();
    EXPECT_EQ(TabWalk(*form, 3), (QStringList{"Calendar", "DataPageControl", "TasksGrid"}));
    // Cell by cell along the row (the read-only Owner column is passed over), then on to the next control.
    QList<int> cells;
    // Bounded at 20 presses so a grid that kept focus cannot loop forever; each step records the
    // current column.
    for (int i = 0; i < 20 && FocusedControl() == QLatin1String("TasksGrid"); ++i) {
        cells << grid.Col();
        TabWalk(*form, 1);
    }
    // Tab from the last cell, 8, leaves the grid for the tree instead of moving to the next row or
    // appending a new one.
    EXPECT_EQ(cells, (QList<int>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(FocusedControl(), QStringLiteral("ResourceTreeView"));
    EXPECT_EQ(tasks.RecordCount(), rows);
    // The query is still browsing, so no insert was started.
    EXPECT_EQ(tasks.State(), dsBrowse);

    // Backwards the row is crossed from its last cell to the tabs.
    EXPECT_EQ(TabWalk(*form, 1, true), QStringList{"TasksGrid"});
    cells.clear();
    for (int i = 0; i < 20 && FocusedControl() == QLatin1String("TasksGrid"); ++i) {
        cells << grid.Col();
        TabWalk(*form, 1, true);
    }
    // Shift+Tab visits the same cells in reverse and leaves the grid for the tabs.
    EXPECT_EQ(cells, (QList<int>{8, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(FocusedControl(), QStringLiteral("DataPageControl"));
    EXPECT_EQ(tasks.RecordCount(), rows);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormTasksTest, TheDaysRemindersAreReadThroughAnIndexOfTheirStart) {
    const QString path = Fixture();
    // Drops the start index to make a file without it; the plan below shows that opening the file
    // puts it back.
    fixture.Engine().Native().Exec(QStringLiteral("DROP INDEX tavorin_BookingStart"));
    TMainForm form(data, Services());
    form.Show();
    form.OpenDatabase(path, QString(), QString());
    ASSERT_TRUE(form.DatabaseOpen());
    const auto plan = data.ADOConnection.Engine().Native().Prepare(
        QStringLiteral("EXPLAIN QUERY PLAN ") + sql::TranslateStatement(form.RemindersQuery.SQL.Text()).sql);
    QStringList steps;
    while (plan->Step()) steps << plan->Value(3).toString();
    // One search, already in the order asked: no scan and no sort.
    ASSERT_EQ(steps.size(), 1) << steps.join(u';').toStdString();
    EXPECT_TRUE(
        steps[0].endsWith(QLatin1String("USING INDEX tavorin_BookingStart (BookingStart>? AND BookingStart<?)")))
        << steps[0].toStdString();

    form.Calendar->SetDate(kToday);
    form.DataPageControl->SetActivePage(form.RemindersTabSheet);
    form.ShowActiveView();
    QList<int> ids;
    for (form.RemindersQuery.First(); !form.RemindersQuery.Eof(); form.RemindersQuery.Next())
        ids << form.RemindersQuery.FieldByName(QStringLiteral("BookingId")).AsInteger();
    // Both of today's reminders are listed in start order: 12 at 9:00, then 13 at 11:00.
    EXPECT_EQ(ids, (QList<int>{12, 13}));
}

TEST_F(MainFormTasksTest, TheRemindersTabListsTheDaysRemindersAndOpensTheirBookings) {
    auto form = Open(QStringLiteral("reminders"));
    form->Calendar->SetDate(kToday);
    form->ShowActiveView();
    TwwDBGrid& grid = *form->TaskLists->ReminderDBGrid;
    EXPECT_TRUE(grid.isVisible());
    EXPECT_EQ(form->RemindersQuery.RecordCount(), 2);

    // Double-clicking the reminder of booking 12 hands its id to LocateBooking.
    form->RemindersQuery.Locate(QStringLiteral("BookingId"), 12);
    grid.OnDblClick(&grid);
    EXPECT_EQ(located, QList<int>{12});
    form->RemindersQuery.Locate(QStringLiteral("BookingId"), 13);
    // Booking 13 is a transaction booking, so the double-click is refused with a message and
    // located stays {12}.
    grid.OnDblClick(&grid);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Transaction bookings can not be modified.")});

    // A day without reminders shows the panel beneath the grid.
    form->Calendar->SetDate(kToday + 1);
    form->ShowActiveView();
    EXPECT_FALSE(grid.isVisible());
    EXPECT_TRUE(form->NoRemindersPanel->isVisible());
    EXPECT_EQ(form->NoRemindersPanel->Caption(), QStringLiteral("There are no reminders on this date"));
}

TEST_F(MainFormTasksTest, ABookingSavedWithAnEmptyReminderIsNoReminder) {
    const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("no-reminder.tvd"));
    booking_db::Create(fixture, path);
    booking_db::AddResource(fixture, 1, QStringLiteral("Room A"));
    {
        // The booking is written through TBookingRecord, with no reminder set, rather than through
        // the fixture writer.
        TADOTable bookings;
        bookings.SetConnection(&fixture);
        bookings.TableName = QStringLiteral("Bookings");
        bookings.Open();
        TBookingRecord booking(bookings, nullptr, nullptr);
        booking.BookingId = 20;
        booking.ResourceId = 1;
        booking.StartDate = booking.EndDate = kToday;
        booking.StartTime = EncodeTime(9, 0, 0, 0);
        booking.EndTime = EncodeTime(10, 0, 0, 0);
        booking.Client = QStringLiteral("Smith");
        // Store fills the table's current row as a new booking, and Post writes it.
        booking.Store(data::BookingKind::New);
        bookings.Post();
    }
    // With reminder checking on, opening would report any reminder due; none may be reported.
    data.CheckReminders = true;
    auto form = std::make_unique<TMainForm>(data, Services());
    form->Preferences.BookingView = QStringLiteral("reminders");
    form->Show();
    form->OpenDatabase(path, QString(), QString());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    form->Calendar->SetDate(kToday);
    form->ShowActiveView();
    // The booking with no reminder is not counted as a reminder, so the day shows the no-reminders
    // panel.
    EXPECT_EQ(form->RemindersQuery.RecordCount(), 0);
    EXPECT_TRUE(form->NoRemindersPanel->isVisible());
}

}  // namespace
