// The task editor over a real database file: the rules between status, percent and completed date, the overdue
// colours, and the stand-alone window's open, OK, Cancel and History rows.
#include "booking/TaskEditForm.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwDBSpinEdit.h"
#include "data/bookings/TaskRecord.h"
#include "data/module/DataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "data/support/TaskDatabaseFixture.h"
#include "platform/db/Field.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ModalRunner.h"
#include "support/FaultLoop.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// Tuesday 10 March 2026, mid-morning.
const TDateTime kToday = EncodeDate(2026, 3, 10);

// Each test gets a fresh database file holding two tasks, a fake clock fixed at 10:00 on kToday,
// and a scripted modal runner. Members are built in declaration order, so the clock is installed
// before the database is opened. They are destroyed in reverse, so the clock stays installed until
// the fixture's connection and data are gone.
class TaskEditTest : public ::testing::Test {
protected:
    // The clock reads 10:00, yet the tests expect CompletedDate to equal kToday exactly, so
    // completing a task stores the date without the time of day.
    std::shared_ptr<rtl::FakeClock> clock = std::make_shared<rtl::FakeClock>(kToday + EncodeTime(10, 0, 0, 0));
    // Declared after clock, so the fake exists when installed and is uninstalled before the shared
    // pointer releases it.
    const rtl::ScopedService<rtl::Clock> installedClock{rtl::ClockSlot(), clock};
    TADOConnection fixture;
    TData data;
    // Modal runs go through this runner: OnShown handlers act on the shown form, and Runs() lists
    // the windows that were shown.
    ui::ScopedScriptedRunner runner;

    // Task 1000 of booking 12, stored in progress at 40 %, due yesterday; task 1001 without a booking.
    TaskEditTest() {
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("tasks.tvd"));
        booking_db::Create(fixture, path);
        // Priority 2 is shown as "High" by the first test. "Urgent" maps to 1, so a higher number
        // is a lower priority.
        task_db::AddTask(fixture, {1000, 12, 1, 40, 2, QStringLiteral("Order chairs"), kToday - 1});
        // Booking 0 stands for no booking, as the save with booking 0 in the last test also relies
        // on.
        task_db::AddTask(fixture, {1001, 0, 0, 0, 3, QStringLiteral("Tidy up")});
        // gtest's fatal assertions cannot be used in a constructor, so a failed connection is only
        // reported here and surfaces in the tests that follow.
        EXPECT_TRUE(data.ConnectDatabase(path, QString()));
        // With administrator rights the owner rules do not apply; the delete test turns this off
        // to make a delete be refused.
        data.AdministratorMode = true;
    }
    // Disconnecting here closes the data's statements before the fixture's own connection is
    // destroyed.
    ~TaskEditTest() override { data.DisconnectDatabase(); }

    // Returns the live field of the frame's query, so writing it runs the frame's field-change
    // rules just as typing in a control does.
    static TField& Field(TTaskEditFrame& frame, const char* name) {
        return frame.TasksQuery.FieldByName(QString::fromLatin1(name));
    }
};

// Combo items are "Name\tValue" pairs; with MapList on, the control shows the name whose value
// matches the stored column.
TEST_F(TaskEditTest, TheCombosMapEachNameToItsStoredValue) {
    TTaskEditFrame frame(nullptr, data);
    ASSERT_EQ(frame.StatusComboBox->Items().Count(), 5);
    EXPECT_EQ(frame.StatusComboBox->Items()[2], QStringLiteral("Completed\t2"));
    EXPECT_EQ(frame.PriorityComboBox->Items()[0], QStringLiteral("Urgent\t1"));
    EXPECT_TRUE(frame.PriorityComboBox->MapList());
    // Task 1000 stores priority 2, so "High" shows that the mapping runs from stored value to
    // name.
    ASSERT_TRUE(frame.OpenTask(1000));
    EXPECT_EQ(frame.PriorityComboBox->Text(), QStringLiteral("High"));
    EXPECT_EQ(frame.StatusComboBox->Text(), QStringLiteral("In Progress"));
}

TEST_F(TaskEditTest, EachRuleControlKeepsStatusPercentAndCompletedDateAgreeing) {
    TTaskEditFrame frame(nullptr, data);
    ASSERT_TRUE(frame.OpenForBooking(12));
    // EnableControls attaches the rule handlers; without it the edits below would change only
    // their own column, as the end of this test shows.
    frame.EnableControls();

    // A typed 150 stores 100 and completes the task today; -5 stores 0 and makes it not started.
    frame.PercentCompletedSpinEdit->SetText(QStringLiteral("150"));
    // The typed 150 is clamped to the 100 to 100 range, and reaching 100 sets Status 2
    // ("Completed") and stamps today's date.
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 100);
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 2);
    EXPECT_EQ(Field(frame, "CompletedDate").AsDateTime(), kToday);
    frame.PercentCompletedSpinEdit->SetText(QStringLiteral("-5"));
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 0);
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 0);
    EXPECT_TRUE(Field(frame, "CompletedDate").IsNull());
    // A text that is no number leaves the rest alone.
    frame.PercentCompletedSpinEdit->SetText(QStringLiteral("abc"));
    // Status stays 0 from the -5 step, so an unparsable text neither clamps nor resets anything.
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 0);

    // Completed sets 100 % and today; Waiting goes back to the stored 40 %.
    frame.StatusComboBox->SetItemIndex(2);
    // Choosing Completed (index 2) drives percent and date from the status side.
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 100);
    EXPECT_EQ(Field(frame, "CompletedDate").AsDateTime(), kToday);
    frame.StatusComboBox->SetItemIndex(3);
    // Percent had been set to 0 and then to 100, yet it returns to 40, the value the row was
    // loaded with, not the last one typed.
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 40);
    EXPECT_TRUE(Field(frame, "CompletedDate").IsNull());

    // A completed date completes the task; clearing it at 100 % resets it to not started.
    Field(frame, "CompletedDate").SetAsDateTime(kToday - 2);
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 2);
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 100);
    Field(frame, "CompletedDate").Clear();
    // Clearing the date at 100 % resets percent to 0 as well, not to the loaded 40.
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 0);
    EXPECT_EQ(Field(frame, "PercentCompleted").AsInteger(), 0);
    // The rule-driven writes count as edits, so the frame reports unsaved changes.
    EXPECT_TRUE(frame.Modified);

    // Detached, the controls change only their own column.
    frame.DisableControls();
    frame.PercentCompletedSpinEdit->SetText(QStringLiteral("100"));
    // Status keeps the 0 from before, proving the handlers are detached.
    EXPECT_EQ(Field(frame, "Status").AsInteger(), 0);
}

TEST_F(TaskEditTest, AnOverdueTaskShowsSubjectAndDueDateInRedUntilItHasACompletedDate) {
    TTaskEditFrame frame(nullptr, data);
    // Task 1000 was due yesterday and has no completed date, so both the subject and the due date
    // start red.
    ASSERT_TRUE(frame.OpenTask(1000));
    frame.EnableControls();
    EXPECT_EQ(frame.SubjectDBEdit->Font().Color(), clRed);
    EXPECT_EQ(frame.DueDatePicker->Font().Color(), clRed);
    // The query is put in edit state before its field is written.
    frame.TasksQuery.Edit();
    // The colours follow the field change at once, without reopening the task.
    Field(frame, "CompletedDate").SetAsDateTime(kToday);
    EXPECT_EQ(frame.SubjectDBEdit->Font().Color(), clWindowText);
    EXPECT_EQ(frame.DueDatePicker->Font().Color(), clWindowText);
    // Due today is not overdue yet.
    ASSERT_TRUE(frame.OpenTask(1001));
    // Opening another task recomputes the colours from that task's own row.
    EXPECT_EQ(frame.SubjectDBEdit->Font().Color(), clWindowText);
}

TEST_F(TaskEditTest, TheWindowReportsAMissingTaskAndWritesHistoryOnlyForAChange) {
    TTaskEditForm form(nullptr, data);
    // An unknown id shows one message and returns false without ever showing the window.
    EXPECT_FALSE(form.Execute(77));
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{QStringLiteral("TaskId 77 not found")});
    EXPECT_TRUE(runner->Runs().empty());

    // OK without a change: true and no History row.
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [](TTaskEditForm& f) {
        // A task with no History rows shows n/a for owner, created and modified.
        EXPECT_EQ(f.StatusBar->SimpleText(),
                  QStringLiteral("Owner: n/a   Created: n/a   Modified: n/a   TaskId: 1001"));
        f.OkButton->Click();
    });
    EXPECT_TRUE(form.Execute(1001));
    // OK with nothing changed returns true but posts nothing, so History stays empty.
    EXPECT_TRUE(task_db::TaskHistory(fixture).isEmpty());

    // A change is posted and described as modified; Cancel drops another one.
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [](TTaskEditForm& f) {
        f.TaskEditFrame->TasksQuery.Edit();
        // Completing the task also sets 100 % and today's date, which the stored value checked
        // below relies on.
        f.TaskEditFrame->StatusComboBox->SetItemIndex(2);
        f.OkButton->Click();
    });
    EXPECT_TRUE(form.Execute(1001));
    EXPECT_EQ(form.TaskId, 1001);
    const QStringList history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 1);
    // History rows read as "code:TaskId:description"; 8 marks a change, 7 a creation and 9 a
    // deletion in these tests.
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("8:1001:"))) << history[0].toStdString();
    EXPECT_TRUE(history[0].contains(QStringLiteral("Completed"))) << history[0].toStdString();
    // Captured by value, because the handler runs later, inside Execute.
    const QString owner = data.CurrentUserId();
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [owner](TTaskEditForm& f) {
        // The post made the user the owner; the first History row is no "created" one; the last "modified"
        // one gives the date.
        EXPECT_EQ(f.StatusBar->SimpleText(),
                  QStringLiteral("Owner: ") + owner +
                      QStringLiteral("   Created: unknown   Modified: Mar 10 2026   TaskId: 1001"));
        f.TaskEditFrame->TasksQuery.Edit();
        f.TaskEditFrame->PercentCompletedSpinEdit->SetText(QStringLiteral("25"));
        // Cancel discards the 25 %, so Execute returns false.
        f.CancelButton->Click();
    });
    EXPECT_FALSE(form.Execute(1001));
    const auto stored =
        fixture.Engine().Prepare(QStringLiteral("SELECT PercentCompleted FROM Tasks WHERE TaskId = 1001"));
    ASSERT_TRUE(stored->Step());
    // Read straight from the file, bypassing the frame: 100 is still the value posted by the
    // previous OK.
    EXPECT_EQ(stored->Value(0).toInt(), 100);
    EXPECT_EQ(task_db::TaskHistory(fixture).size(), 1);
}

TEST_F(TaskEditTest, ANewTaskIsOwnedByTheUserAndWrittenAsCreated) {
    TTaskEditForm form(nullptr, data);
    runner->OnShown<TTaskEditForm>(QStringLiteral("TaskEditForm"), [](TTaskEditForm& f) {
        EXPECT_TRUE(f.StatusBar->SimpleText().endsWith(QStringLiteral("TaskId: n/a")));
        f.TaskEditFrame->TasksQuery.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Book van"));
        f.OkButton->Click();
    });
    // An id of -1 opens a new, unsaved task, which is why the status bar showed "TaskId: n/a".
    ASSERT_TRUE(form.Execute(-1));
    // The new id lies above the two fixture tasks.
    EXPECT_GT(form.TaskId, 1001);
    const QStringList history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("7:%1:").arg(form.TaskId))) << history[0].toStdString();
    EXPECT_TRUE(history[0].contains(QStringLiteral("Book van")));
    const auto owner =
        fixture.Engine().Prepare(QStringLiteral("SELECT Owner FROM Tasks WHERE TaskId = %1").arg(form.TaskId));
    ASSERT_TRUE(owner->Step());
    // The creating user is written as the owner.
    EXPECT_EQ(owner->Value(0).toString(), data.CurrentUserId());
}

// Runs without the fixture: the form is built on an unconnected TData, and only its texts are
// checked at each test font.
TEST(TaskEditTexts, EveryTextOfTheTaskWindowShowsWholeAtEachFont) {
    testing_env::AtEachTestFont([] {
        TData data;
        TTaskEditForm form(nullptr, data);
        form.Show();
        testing_env::ExpectTextsWhole(form);
    });
}

}  // namespace

namespace {

TEST_F(TaskEditTest, TheBookingWindowsTaskIsSavedWithItsHistoryAndDeletedBeforeItsDeletedRow) {
    TTaskEditFrame frame(nullptr, data);
    // Booking 12 has a task already: "Add" shows it; booking 14 gets a new one.
    EXPECT_EQ(frame.AddTask(12), data::TaskState::Existing);
    ASSERT_EQ(frame.AddTask(14), data::TaskState::New);
    Field(frame, "Subject").SetAsString(QStringLiteral("Flowers"));
    // A new task has no loaded snapshot to compare against, hence the null.
    frame.SaveTaskChanges(data::TaskState::New, 14, nullptr);
    const int newId = frame.TaskId();
    QStringList history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("7:%1:").arg(newId))) << history[0].toStdString();
    {
        // Scoped: a statement left open would hold its read lock.
        const auto attached = fixture.Engine().Prepare(
            QStringLiteral("SELECT BookingId, HistoryCode, Description FROM History WHERE TaskId IS NULL"));
        ASSERT_TRUE(attached->Step());
        EXPECT_EQ(attached->Value(0).toInt(), 14);
        // Code 30 with "TaskId (n)" records, on booking 14, that the task was attached to it.
        EXPECT_EQ(attached->Value(1).toInt(), 30);
        EXPECT_EQ(attached->Value(2).toString(), QStringLiteral("TaskId (%1)").arg(newId));
    }

    // An edited task is described against the snapshot taken when it was loaded.
    ASSERT_TRUE(frame.OpenForBooking(12));
    TTaskRecord snapshot;
    snapshot.DataSet = &frame.TasksQuery;
    // The snapshot is taken before any edit; the save describes the change against it.
    snapshot.Load();
    frame.TasksQuery.Edit();
    Field(frame, "Assignee").SetAsString(QStringLiteral("Kim"));
    frame.SaveTaskChanges(data::TaskState::Existing, 12, &snapshot);
    history = task_db::TaskHistory(fixture);
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history[1].startsWith(QStringLiteral("8:1000:"))) << history[1].toStdString();

    // A delete the rights refuse leaves the task and writes nothing; an allowed one removes it, then notes it.
    data.AdministratorMode = false;
    // Users may create tasks, but only the owner may modify them; with the owner changed below,
    // the current user is refused.
    fixture.Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = True, TaskOwnerOnlyModify = True"));
    fixture.Execute(QStringLiteral("UPDATE Tasks SET Owner = 'someone else' WHERE TaskId = 1000"));
    ASSERT_TRUE(frame.OpenForBooking(12));
    // The refusal throws before anything is written, so the count stays 2.
    EXPECT_THROW(frame.SaveTaskChanges(data::TaskState::Delete, 12, nullptr), Exception);
    EXPECT_EQ(task_db::TaskHistory(fixture).size(), 2);
    data.AdministratorMode = true;
    // The task is reopened before the allowed delete is attempted.
    ASSERT_TRUE(frame.OpenForBooking(12));
    frame.SaveTaskChanges(data::TaskState::Delete, 12, nullptr);
    EXPECT_FALSE(frame.OpenForBooking(12));
    // The task is removed first and only then noted, with an empty description.
    EXPECT_EQ(task_db::TaskHistory(fixture).last(), QStringLiteral("9:1000:"));
}

}  // namespace

namespace {

using task_db::CountRows;

// A task of its own, new or changed, and its History row are one change: whatever fails stores both or neither,
// and the editor keeps the values as typed for another OK.
TEST_F(TaskEditTest, EveryFaultInTheSaveOfATaskWithoutABookingStoresItWithItsHistoryRowOrNothing) {
    // Runs the same fault loop once for a new task and once for a changed one.
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new task" : "changed task");
        TTaskEditFrame frame(nullptr, data);
        std::unique_ptr<TTaskRecord> loaded;
        // Restores the file to the fixture's two tasks with no History, cancels any pending insert
        // or edit, and types the same entry again.
        const auto typeEntry = [&] {
            fixture.Execute(QStringLiteral("DELETE FROM Tasks WHERE TaskId > 1001"));
            fixture.Execute(QStringLiteral("DELETE FROM History"));
            fixture.Execute(QStringLiteral("UPDATE Tasks SET Subject = 'Tidy up' WHERE TaskId = 1001"));
            if (frame.TasksQuery.State() != dsBrowse) frame.TasksQuery.Cancel();
            if (isNew) {
                frame.NewTask();
            } else {
                ASSERT_TRUE(frame.OpenTask(1001));
                loaded = std::make_unique<TTaskRecord>();
                loaded->DataSet = &frame.TasksQuery;
                loaded->Load();
                frame.TasksQuery.Edit();
            }
            Field(frame, "Subject").SetAsString(QStringLiteral("Book van"));
        };
        const auto save = [&] {
            // Booking 0 means the task has no booking; only a changed task passes its snapshot.
            frame.SaveTaskChanges(isNew ? data::TaskState::New : data::TaskState::Existing, 0, loaded.get());
        };
        const QString stored = QStringLiteral("SELECT Count(*) FROM Tasks WHERE Subject = 'Book van'");
        const QString history = QStringLiteral("SELECT Count(*) FROM History");
        int failures = 0;
        testing_env::LoopOverFaults(typeEntry, save, [&](int n) {
            SCOPED_TRACE(testing::Message() << "fault at point " << n);
            EXPECT_EQ(CountRows(fixture, QStringLiteral("SELECT Count(*) FROM Tasks")),
                      isNew ? 2 + CountRows(fixture, stored) : 2);
            // Stored means its History row must be stored too.
            if (CountRows(fixture, stored) == 1) {
                EXPECT_EQ(CountRows(fixture, history), 1);
                return;
            }
            // A save that stored nothing must have written no History row and left the typed
            // values in the editor.
            ++failures;
            EXPECT_EQ(CountRows(fixture, history), 0);
            ASSERT_EQ(frame.TasksQuery.State(), isNew ? dsInsert : dsEdit);
            EXPECT_EQ(Field(frame, "Subject").AsString(), QStringLiteral("Book van"));
            // Pressing OK again without retyping must now store both the task and its row.
            save();
            EXPECT_EQ(CountRows(fixture, stored), 1);
            EXPECT_EQ(CountRows(fixture, history), 1);
        });
        // More than one fault point must have left nothing stored, so the all-or-nothing path is
        // really exercised.
        EXPECT_GT(failures, 1);
    }
}

}  // namespace
