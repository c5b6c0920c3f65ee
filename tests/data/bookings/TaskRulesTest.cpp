// Task vocabulary, the status/percent/completed-date rules and the task record's history texts.
#include "data/support/LookupFixture.h"

#include "data/bookings/TaskEditRules.h"
#include "data/bookings/TaskEntry.h"
#include "data/bookings/TaskRecord.h"
#include "data/bookings/TaskVocabulary.h"
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>

namespace data_test {
namespace {

// Statuses 0 to 4 have names, and any other number, below or above that range, reads as Unknown.
// Priority 0 has no name and gives an empty string rather than Unknown. Each combo item is a
// label, a tab and the stored code, so the status list starts at 0 and the priority list at 1. The
// text after each tab has to match the code the column holds.
TEST(TaskVocabularyTest, NamesAndComboItems) {
    EXPECT_EQ(TaskStatusName(0), QStringLiteral("Not started"));
    EXPECT_EQ(TaskStatusName(1), QStringLiteral("In Progress"));
    EXPECT_EQ(TaskStatusName(4), QStringLiteral("Deferred"));
    EXPECT_EQ(TaskStatusName(7), QStringLiteral("Unknown"));
    EXPECT_EQ(TaskStatusName(-1), QStringLiteral("Unknown"));
    EXPECT_EQ(TaskPriorityName(1), QStringLiteral("Urgent"));
    EXPECT_EQ(TaskPriorityName(4), QStringLiteral("Low"));
    EXPECT_EQ(TaskPriorityName(0), QString());
    EXPECT_EQ(
        data::TaskStatusComboItems(),
        (QStringList{QStringLiteral("Not Started\t0"), QStringLiteral("In Progress\t1"), QStringLiteral("Completed\t2"),
                     QStringLiteral("Waiting\t3"), QStringLiteral("Deferred\t4")}));
    EXPECT_EQ(data::TaskPriorityComboItems(), (QStringList{QStringLiteral("Urgent\t1"), QStringLiteral("High\t2"),
                                                           QStringLiteral("Normal\t3"), QStringLiteral("Low\t4")}));
}

// A stored task row in edit state; the clock's today is 5 January 2026.
class TaskRowTest : public LookupTest {
protected:
    TADOTable tasks;
    const TDateTime today = EncodeDate(2026, 1, 5);
    const TDateTime earlier = EncodeDate(2025, 12, 20);

    void SetUp() override {
        LookupTest::SetUp();
        // The clock stands at 15:45 on the 5th, but Row() compares the completed date with today
        // at midnight. So a row that reads "today" also shows that the rules store the bare date:
        // a stamp that included the time would read "kept".
        rtl::ClockSlot().Install(std::make_shared<rtl::FakeClock>(today + EncodeTime(15, 45, 0, 0)));
        tasks.SetConnection(&connection);
        tasks.TableName = QStringLiteral("Tasks");
        // Ordering by TaskId lets Last() in EditStored land on the row just inserted, which has
        // the highest id.
        tasks.IndexFieldNames = QStringLiteral("TaskId");
    }

    // Stores a task and puts it into edit state.
    void EditStored(int status, int percent, bool completed) {
        // Each call inserts a fresh row and then opens the table. The table must be closed
        // beforehand so that Open reads it again with the new row; the rules test closes it before
        // each case. A completed row gets 20 December 2025, which Row() shows as "kept".
        Execute(QStringLiteral("INSERT INTO Tasks (Status, PercentCompleted, CompletedDate) VALUES (%1, %2, %3)")
                    .arg(status)
                    .arg(percent)
                    .arg(completed ? QStringLiteral("#12/20/2025#") : QStringLiteral("Null")));
        tasks.Open();
        tasks.Last();
        tasks.Edit();
    }

    // Encodes the row as status/percent/date, with the date shown as null, today (written by the
    // rules from the clock) or kept (any other value, here the stored 20 December).
    QString Row() {
        const TField& date = tasks.FieldByName(QStringLiteral("CompletedDate"));
        return QStringLiteral("%1/%2/%3")
            .arg(tasks.FieldByName(QStringLiteral("Status")).AsInteger())
            .arg(tasks.FieldByName(QStringLiteral("PercentCompleted")).AsInteger())
            .arg(date.IsNull()                ? QStringLiteral("null")
                 : date.AsDateTime() == today ? QStringLiteral("today")
                                              : QStringLiteral("kept"));
    }
};

// Which column the case edits before its rule runs.
enum class Change { Percent, CompletedDate, Status };

struct RuleCase {
    const char* what;
    // The row as stored, before the edit.
    int status, percent;
    bool completed;  // stored with a completed date
    Change change;
    int value;             // the new percent or status
    const char* dateText;  // the new completed-date text
    const char* expected;  // status/percent/completed date
};

// Percent and status cases write the typed value into their column first and only then call the
// rule. A completed-date case passes only the text, so the date column keeps its stored value and
// the rule changes status and percent alone. For example, "150 % is 100 %" writes 150; the rule
// brings it down to 100 and sets status 2 and today's date, giving "2/100/today". "Clearing the
// date at 100 %" gives 0/0, but the date still reads "kept".
TEST_F(TaskRowTest, StatusPercentAndCompletedDateAgree) {
    const RuleCase cases[] = {
        {"100 % completes today", 1, 40, false, Change::Percent, 100, "", "2/100/today"},
        {"150 % is 100 %", 1, 40, false, Change::Percent, 150, "", "2/100/today"},
        {"back to 50 % is in progress", 2, 100, true, Change::Percent, 50, "", "1/50/null"},
        {"0 % is not started", 1, 40, false, Change::Percent, 0, "", "0/0/null"},
        {"below 0 % is 0 %", 1, 40, false, Change::Percent, -5, "", "0/0/null"},
        {"a completed date completes", 1, 40, false, Change::CompletedDate, 0, "1/3/2026", "2/100/null"},
        {"clearing the date at 100 %", 2, 100, true, Change::CompletedDate, 0, "", "0/0/kept"},
        {"clearing the date at 60 %", 1, 60, true, Change::CompletedDate, 0, "", "1/60/kept"},
        {"status completed", 1, 40, false, Change::Status, 2, "", "2/100/today"},
        {"waiting restores the stored percent", 1, 40, false, Change::Status, 3, "", "3/40/null"},
        {"in progress restores the stored percent", 2, 100, true, Change::Status, 1, "", "1/100/null"},
        {"not started is 0 %", 1, 40, true, Change::Status, 0, "", "0/0/null"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case stores its own row, and closing here lets EditStored's Open read the table
        // again with that row in it.
        tasks.Close();
        EditStored(c.status, c.percent, c.completed);
        switch (c.change) {
            case Change::Percent:
                tasks.FieldByName(QStringLiteral("PercentCompleted")).SetAsInteger(c.value);
                // The rule gets the same raw value that was written to the column, out-of-range
                // values included, and clamps it: -5 ends as 0 and 150 as 100.
                ApplyTaskPercentCompleted(tasks, c.value);
                break;
            // Non-empty text completes the task (status 2, 100 %) without the rule writing a date.
            // Empty text sends a 100 % task back to not started at 0 %, and leaves a lower percent
            // and its status alone.
            case Change::CompletedDate: ApplyTaskCompletedDate(tasks, QLatin1String(c.dateText)); break;
            case Change::Status:
                tasks.FieldByName(QStringLiteral("Status")).SetAsInteger(c.value);
                // Leaving status 2 takes the percent back to the value in the stored row, not to a
                // value from before completion. The row stored as 2/100 goes to in progress still
                // at 100, and loses its date.
                ApplyTaskStatus(tasks, c.value);
                break;
        }
        // The rules' effect only: the status column is the editor's own, so Status keeps the value it set.
        EXPECT_EQ(Row(), QLatin1String(c.expected));
    }
}

// Completes and then leaves completed within one edit. Status 2 sets 100 % and today; status 3
// afterwards brings back the stored 40 and clears the date, so the intermediate 100 is not what
// gets restored.
TEST_F(TaskRowTest, LeavingCompletedRestoresTheStoredPercent) {
    EditStored(1, 40, false);
    ApplyTaskStatus(tasks, 2);
    tasks.FieldByName(QStringLiteral("Status")).SetAsInteger(3);
    ApplyTaskStatus(tasks, 3);
    EXPECT_EQ(Row(), QStringLiteral("3/40/null"));
}

// An appended row has no stored percent, so leaving completed for Deferred (4) starts it from 0 %
// with no date.
TEST_F(TaskRowTest, ANewTaskLeavingCompletedStartsFromZero) {
    tasks.Open();
    tasks.Append();
    ApplyTaskStatus(tasks, 2);
    ApplyTaskStatus(tasks, 4);
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("PercentCompleted")).AsInteger(), 0);
    EXPECT_TRUE(tasks.FieldByName(QStringLiteral("CompletedDate")).IsNull());
}

// The first inserted row gets TaskId 1000. With no earlier record, DescribeChanges lists each
// field as Name(value) followed by a space. Status appears by its name, priority by its number,
// and dates as month, day and year without a time; the empty completed date is left out.
TEST_F(TaskRowTest, RecordLoadsAndDescribesItsChanges) {
    Execute(QStringLiteral(
        "INSERT INTO Tasks (BookingId, Status, PercentCompleted, Priority, StartDate, DueDate, Subject, Owner) "
        "VALUES (1001, 1, 40, 2, #1/5/2026 9:00#, #1/9/2026#, \"Clean up\", \"jsmith\")"));
    Execute(QStringLiteral("INSERT INTO Tasks (Subject) VALUES (Null)"));
    tasks.Open();
    TTaskRecord task;
    task.DataSet = &tasks;
    task.Load();
    EXPECT_EQ(task.TaskId, 1000);
    EXPECT_EQ(task.DescribeChanges(nullptr),
              QStringLiteral("BookingId(1001) Status(In Progress) PercentCompleted(40) Priority(2) "
                             "StartDate(Jan 05 2026) DueDate(Jan 09 2026) Subject(Clean up) "
                             "Owner(jsmith) "));

    // Compared with task, only the fields that differ appear. A start moved within the same day is
    // not a change, because dates are compared by day, but case differences in Subject and Owner
    // are changes. Status 7 shows as Unknown.
    TTaskRecord changed = task;
    changed.Status = 7;
    changed.StartDate = EncodeDateTime(2026, 1, 5, 17, 0, 0, 0);  // same day, other time
    changed.DueDate = 0;                                          // a cleared date reads as the calendar's day 0
    changed.CompletedDate = today;
    changed.Subject = QStringLiteral("Clean Up");
    changed.Owner = QStringLiteral("JSmith");
    EXPECT_EQ(changed.DescribeChanges(&task), QStringLiteral("Status(Unknown) DueDate(Dec 30 1899) "
                                                             "CompletedDate(Jan 05 2026) Subject(Clean Up) "
                                                             "Owner(JSmith) "));
    // A record compared with itself describes nothing and gives an empty string.
    EXPECT_EQ(task.DescribeChanges(&task), QString());

    // The second row, inserted with nothing but a null Subject.
    tasks.Next();
    TTaskRecord empty;
    empty.DataSet = &tasks;
    empty.Load();
    // Status, percent, priority and owner are listed even when zero or empty, while BookingId, the
    // dates and Subject are left out when empty.
    EXPECT_EQ(empty.DescribeChanges(nullptr),
              QStringLiteral("Status(Not started) PercentCompleted(0) Priority(0) Owner() "));
}

// The typed values of a task kept across a failed save come back into the row as they were typed: an edit stays an
// edit of the task while it is there, a new task stays new.
TEST_F(TaskRowTest, ATaskTakenAndPutBackHoldsWhatWasTyped) {
    EditStored(1, 40, false);
    tasks.FieldByName(QStringLiteral("PercentCompleted")).SetAsInteger(60);
    const int stored = tasks.FieldByName(QStringLiteral("TaskId")).AsInteger();
    // Take keeps the typed 60 and whether the row was being inserted; for an edit it also keeps
    // the id of the stored row.
    const data::TaskEntry edit = data::TaskEntry::Take(tasks);
    EXPECT_FALSE(edit.Inserting);
    EXPECT_EQ(edit.TaskId(tasks), stored);
    // Cancelling drops the typed values from the row, so what Row() shows after PutBack comes from
    // the entry alone.
    tasks.Cancel();
    // True means the stored task is still there, so the row goes back into edit of it with status
    // 1 and 60 % as typed.
    edit.PutBack(tasks, true);
    EXPECT_EQ(tasks.State(), dsEdit);
    EXPECT_EQ(Row(), QStringLiteral("1/60/null"));
    tasks.Cancel();
    edit.PutBack(tasks, false);  // deleted meanwhile
    // With the task gone, PutBack(false) starts an insert holding the same typed values.
    EXPECT_EQ(tasks.State(), dsInsert);
    EXPECT_EQ(Row(), QStringLiteral("1/60/null"));
    tasks.Cancel();

    tasks.Insert();
    tasks.FieldByName(QStringLiteral("Status")).SetAsInteger(2);
    const data::TaskEntry fresh = data::TaskEntry::Take(tasks);
    EXPECT_TRUE(fresh.Inserting);
    tasks.Cancel();
    // A new task goes back as an insert even when told its row exists, and keeps status 2.
    fresh.PutBack(tasks, true);
    EXPECT_EQ(tasks.State(), dsInsert);
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("Status")).AsInteger(), 2);
}

}  // namespace
}  // namespace data_test
