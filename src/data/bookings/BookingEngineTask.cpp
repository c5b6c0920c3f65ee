// Saving the task shown with a booking: a new task with the booking's History row, a change, or a delete.
#include "data/bookings/BookingEngine.h"
#include "data/bookings/History.h"
#include "data/bookings/TaskRecord.h"
#include "data/bookings/WriteTransaction.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"

#include <utility>

namespace data {
namespace {

// The posted task's id and its History description: what it holds, or what differs from previous.
std::pair<int, QString> DescribePostedTask(TADOQuery& tasks, const TTaskRecord* previous) {
    TTaskRecord posted;
    posted.DataSet = &tasks;
    posted.Load();
    return {posted.TaskId, posted.DescribeChanges(previous)};
}

}  // namespace

void BookingEngine::SaveTask(TADOQuery& tasks, TaskState state, int bookingId, const TTaskRecord* snapshot) {
    const bool editing = tasks.State() == dsEdit || tasks.State() == dsInsert;
    switch (state) {
        case TaskState::New: {
            // The task, its History row and the booking's are one change on disk.
            WriteTransaction transaction(connection_);
            if (editing) tasks.Post();
            const auto [taskId, description] = DescribePostedTask(tasks, nullptr);
            if (!description.isEmpty())
                AddTaskHistoryRow(*tables_.TasksHistory, taskId, static_cast<int>(HistoryCode::TaskCreated), userId_,
                                  description);
            // A task of its own (no booking) has no booking to tell.
            if (bookingId > 0)
                AddHistory(bookingId, HistoryCode::TaskAttached, QStringLiteral("TaskId (%1)").arg(taskId));
            transaction.Commit();
            break;
        }
        case TaskState::Delete: {
            if (tasks.State() == dsInsert) {
                tasks.Cancel();
                break;
            }
            if (tasks.IsEmpty() || tasks.FieldByName(QStringLiteral("BookingId")).AsInteger() != bookingId) break;
            const int taskId = tasks.FieldByName(QStringLiteral("TaskId")).AsInteger();
            if (editing) tasks.Cancel();
            // The rights are the dataset's to check, as for a delete through it.
            if (tasks.BeforeDelete) tasks.BeforeDelete(tasks);
            DeleteTask(taskId);
            tasks.Requery();
            break;
        }
        case TaskState::Existing: {
            if (!editing) break;
            WriteTransaction transaction(connection_);
            tasks.Post();
            const auto [taskId, description] = DescribePostedTask(tasks, snapshot);
            if (!description.isEmpty())
                AddTaskHistoryRow(*tables_.TasksHistory, taskId, static_cast<int>(HistoryCode::TaskModified), userId_,
                                  description);
            transaction.Commit();
            break;
        }
        case TaskState::Unchanged: break;
    }
}

}  // namespace data
