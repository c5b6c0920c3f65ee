// Saving a booking, or an edit into a group's members: staged, checked for overlaps, given History and committed.
#include "data/bookings/BookingConflicts.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/StagedRowOwners.h"
#include "data/bookings/Trans.h"
#include "data/bookings/WriteTransaction.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace data {

std::unique_ptr<WriteTransaction> BookingEngine::BeginSave() {
    auto transaction = std::make_unique<WriteTransaction>(connection_);
    if (!tables_.BookingsTrans->Active && !tables_.HistoryTrans->Active) RemoveOwnStagedRows(connection_);
    return transaction;
}

BookingSaveOutcome BookingEngine::SaveBookings(const BookingSave& request) {
    TTrans& bookings = *tables_.BookingsTrans;
    TTrans& history = *tables_.HistoryTrans;
    BookingSaveOutcome outcome;
    outcome.BookingId = request.BookingId;
    try {
        // The new booking's id, staging, checks, History and the commit reach the disk together, or nothing does.
        const std::unique_ptr<WriteTransaction> save = BeginSave();
        bookings.BeginTrans();
        history.BeginTrans();
        const bool commit = StageSave(request, outcome);
        const bool changedByOther = outcome.Result == SaveResult::ChangedByOther;
        if (commit) {
            // Checked under this write lock, every change applies; one that did not would leave a group split.
            if (!bookings.CommitTrans()) throw EDatabaseError(bookings.CommitError);
            history.CommitTrans();
            if (request.Also) request.Also(outcome.BookingId);
            save->Commit();
            outcome.Result = SaveResult::Saved;
        } else if (request.ReviewRefusals && !changedByOther) {
            // Others must see the staged rows while the user reviews them, and not wait for this file.
            save->Commit();
            outcome.Result = SaveResult::Review;
        } else {
            // What was staged goes with the write transaction.
            bookings.Discard();
            history.Discard();
            if (!changedByOther) outcome.Result = SaveResult::Refused;
        }
    } catch (...) {
        // Rolled back: the change sets end without touching the file and the tables read again what is stored.
        bookings.Discard();
        history.Discard();
        ReadTablesAgain();
        throw;
    }
    return outcome;
}

bool BookingEngine::StageSave(const BookingSave& request, BookingSaveOutcome& outcome) {
    TADOTable& table = *tables_.Bookings;
    TTrans& trans = *tables_.BookingsTrans;
    const QList<qint32>& ids = request.Ids;
    // The request's booking is a value to this engine: it is written through a record of the engine's own table,
    // never through the dataset the caller's record was read from.
    const std::unique_ptr<TBookingRecord> working = trans.MakeRecord();
    working->CopyValues(*request.Edited);
    working->CopyChangedFlags(*request.Edited);
    const int count = int(ids.size());
    const bool newBooking = request.Kind == BookingKind::New;
    QList<TBookingConflictResult>& results = outcome.Results;
    // A new booking always has a result of its own, also when the request lists no ids.
    results = QList<TBookingConflictResult>(newBooking ? std::max(count, 1) : count);
    std::vector<int> operations(size_t(count), -1);
    std::vector<qint32> workingIds(size_t(count), -1);
    std::vector<bool> posted(size_t(count), false);
    std::vector<std::unique_ptr<TBookingRecord>> previous;
    previous.resize(size_t(count));
    const HistoryCode historyCode = newBooking ? HistoryCode::BookingCreated : HistoryCode::BookingModified;
    bool result = true;
    bool accepted = false;
    int ownIndex = -1;
    // What is written comes from the request alone: the entry's pending values, if any, are the edited record's.
    table.Cancel();
    // A failure raises: the caller's write transaction takes every staged row and History row with it.
    if (newBooking) {
        const qint32 entryId = request.Edited->BookingId;
        ownIndex = int(ids.indexOf(entryId));
        // The id drawn when the entry was made stays the booking's through failed saves: a draw is never given
        // back. An entry without one draws it now, inside the save's write transaction.
        const int op = entryId > 0 ? trans.AddInsert(entryId) : trans.AddOperation(kOpInsert);
        working->BookingId = outcome.BookingId = trans.WorkingIds[op];
        working->SaveWithId();
        table.Post();
        // The new booking's result, or the first one when the request does not name its id.
        TBookingConflictResult& own = results[std::max(ownIndex, 0)];
        if (table.Locate(QStringLiteral("BookingId"), working->BookingId)) own = CheckEntryConflicts(*CurrentRow());
        else own.Status = BookingStatus::Error;
        if (own.Status == BookingStatus::Ok) {
            AddHistory(working->BookingId, HistoryCode::BookingCreated,
                       working->DescribeChanges(nullptr, *tables_.Resources));
            accepted = true;
        } else {
            trans.UndoOperation(op);
            RequeryBookings();
            result = false;
        }
    }
    // Read again inside the write transaction: what is compared and copied below is what is stored now, and
    // stays so until the commit.
    RequeryBookings();
    if (request.StillAsRead && !CheckAsRead(request, outcome, ownIndex)) return false;
    for (int i = 0; i < count; ++i) {
        if (i == ownIndex || results[i].Status != BookingStatus::NotChecked) continue;
        if (!table.Locate(QStringLiteral("BookingId"), ids[i])) {
            results[i].Status = BookingStatus::DeletedByOther;
            continue;
        }
        const int op = trans.AddOperation(kOpModify);
        operations[size_t(i)] = op;
        workingIds[size_t(i)] = trans.WorkingIds[op];
        previous[size_t(i)] = trans.MakeRecord();
        previous[size_t(i)]->Load();
        working->SaveChanged();
        // The edit was checked against the window's booking only: a member it would leave ending before it
        // starts, or beyond a limit, is refused as a single save of it would be.
        const ValidationCode code = ValidateCurrentRow();
        posted[size_t(i)] = code == ValidationCode::Valid && PostEntry() == PostResult::Posted;
        if (!posted[size_t(i)]) {
            results[i].Status = code == ValidationCode::Valid ? BookingStatus::Error : RefusalStatus(code);
            // A working row that was never stored is withdrawn without deleting anything: left staged, the
            // commit would apply it over the booking it stands for.
            table.Cancel();
            trans.WithdrawUnstored(op);
        }
    }
    RequeryBookings();
    for (int i = 0; i < count; ++i) {
        if (i == ownIndex) continue;
        TBookingConflictResult& r = results[i];
        if (!posted[size_t(i)]) {
            result = false;
            continue;
        }
        if (!table.Locate(QStringLiteral("BookingId"), workingIds[size_t(i)])) {
            outcome.Notices << QStringLiteral("Failed to locate transaction record");
            trans.UndoOperation(operations[size_t(i)]);
            RequeryBookings();
            r.Status = BookingStatus::Error;
            result = false;
            continue;
        }
        r = CheckEntryConflicts(*CurrentRow());
        bool keep = r.Status == BookingStatus::Ok;
        if (OverlapsOnly(r, ids[i])) {
            // The working copy overlaps only the row it replaces.
            keep = true;
            r.Status = ids[i] == outcome.BookingId ? BookingStatus::Original : BookingStatus::Ok;
        }
        if (keep) {
            AddHistory(ids[i], historyCode, working->DescribeChanges(previous[size_t(i)].get(), *tables_.Resources));
            accepted = true;
        } else {
            trans.UndoOperation(operations[size_t(i)]);
            RequeryBookings();
            result = false;
        }
    }
    // A new booking that was refused is not reported as created.
    if (accepted) outcome.Action = historyCode;
    return result;
}

bool BookingEngine::CheckAsRead(const BookingSave& request, BookingSaveOutcome& outcome, int skipIndex) {
    for (int i = 0; i < request.Ids.size(); ++i) {
        if (i == skipIndex) continue;
        const std::optional<BookingStatus> stale = StaleStatus(request.Ids[i], request.StillAsRead);
        if (!stale) continue;
        outcome.Results[i].Status = *stale;
        // The window's own booking: the user decides before anything of the save is written.
        if (request.Ids[i] == request.BookingId) {
            outcome.Result = SaveResult::ChangedByOther;
            return false;
        }
    }
    return true;
}

std::optional<BookingStatus> BookingEngine::StaleStatus(
    qint32 bookingId, const std::function<bool(const TBookingRecord& stored)>& stillAsRead) {
    TADOTable& table = *tables_.Bookings;
    if (!table.Locate(QStringLiteral("BookingId"), bookingId)) return BookingStatus::DeletedByOther;
    const std::unique_ptr<TBookingRecord> stored = tables_.BookingsTrans->MakeRecord();
    stored->Load();
    if (!stillAsRead(*stored)) return BookingStatus::ChangedByOther;
    return std::nullopt;
}

StagedCommit BookingEngine::CommitStaged(const std::function<void()>& also) {
    TTrans& bookings = *tables_.BookingsTrans;
    TTrans& history = *tables_.HistoryTrans;
    // A commit that fails half-way has emptied a set whose rows the rollback keeps staged.
    const TTrans bookingsBefore = bookings;
    const TTrans historyBefore = history;
    try {
        WriteTransaction transaction(connection_);
        StagedCommit outcome;
        if (!bookings.CommitTrans()) outcome = {SaveResult::PartlySaved, bookings.CommitError};
        history.CommitTrans();
        if (also) also();
        transaction.Commit();
        return outcome;
    } catch (...) {
        bookings = bookingsBefore;
        history = historyBefore;
        ReadTablesAgain();
        throw;
    }
}

void BookingEngine::RollbackStaged() {
    try {
        WriteTransaction transaction(connection_);
        tables_.BookingsTrans->RollbackTrans();
        tables_.HistoryTrans->RollbackTrans();
        transaction.Commit();
    } catch (const std::exception&) {
        tables_.BookingsTrans->Discard();
        tables_.HistoryTrans->Discard();
        ReadTablesAgain();
    }
}

void BookingEngine::ReadTablesAgain() {
    for (TADOTable* table : {tables_.Bookings, tables_.Shadow, tables_.History}) {
        if (!table->Active()) continue;
        try {
            // A row left pending is dropped: the requery would post it, outside any write transaction.
            table->Cancel();
            table->Requery();
        } catch (const std::exception&) {
            // Unreadable now: the next Locate reads the row from the file anyway.
        }
    }
}

}  // namespace data
