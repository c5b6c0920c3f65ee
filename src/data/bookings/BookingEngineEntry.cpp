// The booking engine's checks of a booking value, its validation and overlap check, and the post of its own row.
#include "data/bookings/BookingConflicts.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/History.h"
#include "data/bookings/Trans.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"
#include "platform/sql/EngineError.h"

namespace data {

ValidationCode BookingEngine::ValidateEntry(const BookingValues& booking, int resourceId) const {
    return ValidateBookingValues(booking, FindResourceLimits(*tables_.Resources, resourceId),
                                 GlobalLimit(*tables_.Global), tables_.Today);
}

PostResult BookingEngine::PostEntry() const {
    const bool inTransaction = connection_.InTransaction();
    try {
        tables_.Bookings->Post();
        return PostResult::Posted;
    } catch (const std::exception& e) {
        // A failure of the file itself, or one that ended the caller's write transaction (the engine may roll it
        // all back on a disk error or a full disk), ends the save: it is not this row's alone, and whatever
        // followed would reach the file in part or on its own.
        const bool fileFailed = dynamic_cast<const EFileError*>(&e) != nullptr;
        if (inTransaction && (fileFailed || !connection_.InTransaction())) throw;
        // The row stays in its edit state for the caller to cancel.
        return PostResult::Failed;
    }
}

TBookingConflictResult BookingEngine::CheckEntryConflicts(const TBookingRecord& booking) const {
    TBookingConflictResult result = FindBookingConflicts(connection_, booking.ResourceId, booking.BookingId,
                                                         booking.BookingStart(), booking.BookingEnd());
    if (result.Status == BookingStatus::Conflict && tables_.LastConflictId) *tables_.LastConflictId = result.Ids.last();
    return result;
}

TBookingConflictResult BookingEngine::CheckPeriodConflicts(int resourceId, TDateTime start, TDateTime end) const {
    return FindPeriodConflicts(connection_, resourceId, start, end);
}

void BookingEngine::AddHistory(int bookingId, HistoryCode code, const QString& description) const {
    AddHistoryRow(*tables_.HistoryTrans, bookingId, -1, static_cast<int>(code), tables_.UserId, description);
}

std::unique_ptr<TBookingRecord> BookingEngine::CurrentRow() const {
    std::unique_ptr<TBookingRecord> row = tables_.BookingsTrans->MakeRecord();
    row->Load();
    return row;
}

ValidationCode BookingEngine::ValidateCurrentRow() const {
    const TADOTable& row = *tables_.Bookings;
    return ValidateEntry(RowBookingValues(row),
                         static_cast<int>(row.FieldByName(QStringLiteral("ResourceId")).AsInteger()));
}

void BookingEngine::RequeryBookings() const {
    tables_.Bookings->Requery();
    tables_.Shadow->Requery();
}

}  // namespace data
