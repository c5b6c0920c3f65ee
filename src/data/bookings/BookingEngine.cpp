// Deleting bookings and tasks with their History, and moving bookings between groups.
#include "data/bookings/BookingEngine.h"

#include "data/bookings/History.h"
#include "data/bookings/WriteTransaction.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"

#include <optional>
#include <utility>

namespace data {
namespace {

// Runs a cached statement with its parameters bound in order and answers the rows it changed.
int RunChange(sql::Connection& engine, const QString& jetSql, const QVariantList& values) {
    // The parameters are bound by position in the order of values; Changes then answers how many
    // rows the step changed, which the callers compare with 1.
    const sql::StatementLease statement = engine.Cached(jetSql);
    for (int i = 0; i < values.size(); ++i) statement->Bind(i, values[i]);
    statement->Step();
    return engine.Changes();
}

// The first row's first columns of a cached query, none when it finds no row.
std::optional<QVariantList> FirstRow(sql::Connection& engine, const QString& jetSql, const QVariant& value,
                                     int columns) {
    // Only the first parameter is bound, so the query must take exactly one; only the first row is
    // read and any later rows are ignored.
    const sql::StatementLease query = engine.Cached(jetSql);
    query->Bind(0, value);
    if (!query->Step()) return std::nullopt;
    QVariantList row;
    for (int i = 0; i < columns; ++i) row << query->Value(i);
    return row;
}

}  // namespace

BookingEngine::BookingEngine(TADOConnection& connection, QString userId, BookingTables tables)
    : connection_(connection), userId_(std::move(userId)), tables_(std::move(tables)) {}

DeleteOutcome BookingEngine::DeleteBooking(int bookingId,
                                           const std::function<bool(const QString& taskOwner)>& mayDeleteTask,
                                           const std::function<bool(const TBookingRecord& stored)>& stillAsRead) {
    sql::Connection& engine = connection_.Engine();
    WriteTransaction transaction(connection_);
    DeleteOutcome outcome;
    if (stillAsRead) {
        // Read again under the write lock: what is compared is what is stored now, and stays so until the commit.
        RequeryBookings();
        // DeletedByOther returns with Result left at Gone, and ChangedByOther is reported as such;
        // in both cases nothing is committed.
        const std::optional<BookingStatus> stale = StaleStatus(bookingId, stillAsRead);
        if (stale == BookingStatus::DeletedByOther) return outcome;
        if (stale == BookingStatus::ChangedByOther) {
            outcome.Result = DeleteResult::ChangedByOther;
            return outcome;
        }
    }
    // The task is read under the write lock, so mayDeleteTask is asked about the same task that is
    // then deleted.
    const std::optional<QVariantList> task =
        FirstRow(engine, QStringLiteral("SELECT TaskId, Owner FROM Tasks WHERE BookingId = :Id"), bookingId, 2);
    if (task) {
        outcome.TaskId = task->at(0).toInt();
        // A refusal returns TaskRefused with TaskId already set, before anything is written.
        if (!mayDeleteTask(task->at(1).toString())) {
            outcome.Result = DeleteResult::TaskRefused;
            return outcome;
        }
    }
    // Any count other than exactly one deleted row leaves the outcome at Gone and returns without
    // committing the transaction.
    if (RunChange(engine, QStringLiteral("DELETE FROM Bookings WHERE BookingId = :Id"), {bookingId}) != 1)
        return outcome;
    HistoryEntry history;
    history.BookingId = bookingId;
    history.Code = HistoryCode::BookingDeleted;
    history.UserId = userId_;
    WriteHistoryRow(connection_, history);
    // The task delete is keyed by both the booking id and the task id; its result is not checked,
    // so the booking's delete commits either way.
    if (task)
        RemoveTask(QStringLiteral("DELETE FROM Tasks WHERE BookingId = :BookingId AND TaskId = :TaskId"),
                   {bookingId, outcome.TaskId}, outcome.TaskId);
    transaction.Commit();
    outcome.Result = DeleteResult::Deleted;
    return outcome;
}

DeleteResult BookingEngine::DeleteTask(int taskId) {
    WriteTransaction transaction(connection_);
    // When no row is removed the answer is Gone and the transaction is left uncommitted.
    if (!RemoveTask(QStringLiteral("DELETE FROM Tasks WHERE TaskId = :TaskId"), {taskId}, taskId))
        return DeleteResult::Gone;
    transaction.Commit();
    return DeleteResult::Deleted;
}

bool BookingEngine::RemoveTask(const QString& jetSql, const QVariantList& keys, int taskId) {
    // The History row is written only when exactly one row was removed.
    if (RunChange(connection_.Engine(), jetSql, keys) != 1) return false;
    HistoryEntry history;
    history.TaskId = taskId;
    history.Code = HistoryCode::TaskDeleted;
    history.UserId = userId_;
    WriteHistoryRow(connection_, history);
    return true;
}

AttachResult BookingEngine::AttachToGroup(int bookingId, int enteredId) {
    sql::Connection& engine = connection_.Engine();
    // The group is looked up under the write lock, so that it cannot go before the booking joins it.
    WriteTransaction transaction(connection_);
    int group = 0;
    bool enteredBecomesHead = false;
    // The entered id is tried first as a booking id; a NULL or 0 group reads as 0, and that
    // booking then heads a new group under its own id. For example, booking 42 with no group gives
    // group 42, and 42 becomes its head.
    if (const auto booking =
            FirstRow(engine, QStringLiteral("SELECT BookingId, GroupBookingId FROM Bookings WHERE BookingId = :Id"),
                     enteredId, 2)) {
        group = booking->at(1).toInt();
        if (group == 0) {
            group = booking->at(0).toInt();
            enteredBecomesHead = true;
        }
    } else if (const auto member =
                   FirstRow(engine, QStringLiteral("SELECT GroupBookingId FROM Bookings WHERE GroupBookingId = :Id"),
                            enteredId, 1)) {
        group = member->at(0).toInt();
    }
    // An entered 0 also ends here, because a group found as 0 counts as none; the transaction is
    // not committed.
    if (group == 0) return AttachResult::GroupNotFound;
    // The booking and the head it makes join the group together.
    RunChange(engine, QStringLiteral("UPDATE Bookings SET GroupBookingId = :Group WHERE BookingId = :Id"),
              {group, bookingId});
    if (enteredBecomesHead) HeadOwnGroup(group);
    transaction.Commit();
    return AttachResult::Attached;
}

void BookingEngine::HeadOwnGroup(int bookingId) {
    // The condition keeps a booking that already has a group from being moved; both parameters are
    // the booking's own id.
    RunChange(connection_.Engine(),
              QStringLiteral("UPDATE Bookings SET GroupBookingId = :Group WHERE BookingId = :Id AND "
                             "(GroupBookingId IS NULL OR GroupBookingId = 0)"),
              {bookingId, bookingId});
}

void BookingEngine::DetachFromGroup(int bookingId) {
    WriteTransaction transaction(connection_);
    // The count of changed rows is not checked, so a booking that is gone still commits a change
    // that touched nothing.
    RunChange(connection_.Engine(), QStringLiteral("UPDATE Bookings SET GroupBookingId = NULL WHERE BookingId = :Id"),
              {bookingId});
    transaction.Commit();
}

}  // namespace data
