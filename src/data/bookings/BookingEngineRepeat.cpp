// Staging a repeat run: every slot posted, checked and given its History row, or withdrawn with why.
#include "data/bookings/BookingConflicts.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/Trans.h"
#include "data/bookings/UserIdentity.h"
#include "data/bookings/WriteTransaction.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"

#include <memory>

namespace data {

namespace {

// The working rows a change set has staged and not withdrawn.
QList<qint32> StagedWorkingIds(const TTrans& set) {
    QList<qint32> ids;
    for (int i = 0; i < set.OpKinds.size(); ++i)
        if (!set.Undone[i] && set.OpKinds[i] != kOpDelete) ids << set.WorkingIds[i];
    return ids;
}

// Deletes the staged rows of these ids from the table.
void DeleteStagedIds(TADOConnection& connection, const QString& table, const QString& idField,
                     const QList<qint32>& ids) {
    if (ids.isEmpty()) return;
    QStringList numbers;
    for (const qint32 id : ids) numbers << QString::number(id);
    connection.Execute(QStringLiteral("DELETE FROM [%1] WHERE Trans = True AND [%2] IN (%3)")
                           .arg(table, idField, numbers.join(QLatin1Char(','))));
}

}  // namespace

void BookingEngine::StageRepeatRun(RepeatRun& run) {
    TTrans& trans = *tables_.BookingsTrans;
    TTrans& history = *tables_.HistoryTrans;
    try {
        const std::unique_ptr<WriteTransaction> staging = BeginSave();
        trans.BeginTrans();
        history.BeginTrans();
        StageSlots(run);
        staging->Commit();
    } catch (...) {
        // Nothing of the run reached the file: the sets end without touching it and the tables read it again.
        trans.Discard();
        history.Discard();
        ReadTablesAgain();
        throw;
    }
}

StagedRows BookingEngine::StagedRowsOfSets() const {
    return {StagedWorkingIds(*tables_.BookingsTrans), StagedWorkingIds(*tables_.HistoryTrans)};
}

void BookingEngine::RemoveStagedRows(const StagedRows& rows) {
    // Their working rows are gone, or stay for the next save: the sets end without touching the tables.
    const auto endSets = [this] {
        tables_.BookingsTrans->Discard();
        tables_.HistoryTrans->Discard();
        ReadTablesAgain();
    };
    try {
        WriteTransaction discard(connection_);
        DeleteStagedIds(connection_, QStringLiteral("History"), QStringLiteral("HistoryId"), rows.History);
        DeleteStagedIds(connection_, QStringLiteral("Bookings"), QStringLiteral("BookingId"), rows.Bookings);
        discard.Commit();
    } catch (...) {
        endSets();
        throw;
    }
    endSets();
}

void BookingEngine::StageSlots(RepeatRun& run) {
    TADOTable& table = *tables_.Bookings;
    TTrans& trans = *tables_.BookingsTrans;
    // A new booking's series has no original of its own: a staged slot lends its id to the rows while they are
    // staged, and the first slot that is kept becomes the original once the checks are done.
    const bool originalFromRun = run.OriginalBookingId == -1;
    // The pattern is a value to this engine: it goes into each slot through a record of the engine's own table,
    // never through the dataset the caller's record was read from.
    const std::unique_ptr<TBookingRecord> pattern = trans.MakeRecord();
    pattern->CopyValues(*run.Pattern);
    QList<int> refused;
    std::vector<int> operations(run.Slots.size(), -1);
    for (size_t i = 0; i < run.Slots.size(); ++i) {
        RepeatSlot& slot = run.Slots[i];
        if (!refused.contains(slot.ResourceId) && !run.MayWrite(slot.ResourceId)) refused.append(slot.ResourceId);
        if (refused.contains(slot.ResourceId)) {
            slot.Status = BookingStatus::NoRight;
            slot.BookingId = 0;
            continue;
        }
        const int op = operations[i] = trans.AddOperation(kOpInsert);
        const qint32 newId = trans.WorkingIds[op];
        if (run.OriginalBookingId == -1) run.OriginalBookingId = run.GroupBookingId = newId;
        pattern->Save();
        table.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(slot.ResourceId);
        table.FieldByName(QStringLiteral("GroupBookingId")).SetAsInteger(run.GroupBookingId);
        TField& owner = table.FieldByName(QStringLiteral("Owner"));
        owner.SetAsString(FitToColumn(tables_.UserId, owner.Size()));
        table.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(slot.Start);
        table.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(slot.End);
        const ValidationCode code = ValidateCurrentRow();
        if (code != ValidationCode::Valid) {
            table.Cancel();
            trans.UndoOperation(op);
            slot.Refusal = code;
            slot.Status = RefusalStatus(code);
        } else if (PostEntry() == PostResult::Posted) {
            slot.BookingId = newId;
            slot.Status = BookingStatus::Ok;
        } else {
            table.Cancel();
            trans.UndoOperation(op);
            slot.Status = BookingStatus::Error;
        }
    }

    RequeryBookings();
    if (originalFromRun) run.OriginalBookingId = run.GroupBookingId = -1;
    for (size_t i = 0; i < run.Slots.size(); ++i) {
        RepeatSlot& slot = run.Slots[i];
        if (slot.Status != BookingStatus::Ok) continue;
        if (!table.Locate(QStringLiteral("BookingId"), slot.BookingId)) {
            trans.UndoOperation(operations[i]);
            slot.Status = BookingStatus::Error;
            continue;
        }
        slot.Result = CheckEntryConflicts(*CurrentRow());
        if (slot.Result.Status == BookingStatus::Ok) {
            if (run.OriginalBookingId == -1) run.OriginalBookingId = run.GroupBookingId = slot.BookingId;
            // The slot that lent the group its id may have been withdrawn since: no kept row names it.
            if (table.FieldByName(QStringLiteral("GroupBookingId")).AsInteger() != run.GroupBookingId) {
                table.Edit();
                table.FieldByName(QStringLiteral("GroupBookingId")).SetAsInteger(run.GroupBookingId);
                table.Post();
            }
            const std::unique_ptr<TBookingRecord> row = trans.MakeRecord();
            row->Load();
            AddHistory(slot.BookingId, HistoryCode::BookingCreated, row->DescribeChanges(nullptr, *tables_.Resources));
            continue;
        }
        slot.Status = slot.Result.Status;
        if (run.PatternKind == BookingKind::Existing && OverlapsOnly(slot.Result, run.Pattern->BookingId))
            slot.Status = BookingStatus::Original;
        trans.UndoOperation(operations[i]);
    }
}

}  // namespace data
