// TData's booking services: new ids, reads by id, validation, posting, the overlap check and History rows.
#include "data/module/DataModule.h"

#include "data/bookings/BookingRecord.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/History.h"
#include "data/bookings/NewBookingId.h"
#include "data/bookings/UserIdentity.h"
#include "data/module/LookupQueries.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"

#include <QScopedValueRollback>

// Gives a new row the counter's next id, except while StoreBookingEntry puts back an entry that
// must keep the id it has.
void TData::BookingsTableNewRecord(TDataSet& dataSet) {
    if (!insertingEntry_)
        dataSet.FieldByName(QStringLiteral("BookingId")).SetAsInteger(data::NewBookingId(ADOConnection));
}

bool TData::StoreBookingEntry(TBookingRecord& record, data::BookingKind kind) {
    // Raises the flag only for Store's duration. The earlier value comes back even when Store
    // throws, so a later new row still gets a fresh id.
    const QScopedValueRollback<bool> entry(insertingEntry_, true);
    return record.Store(kind);
}

// Each save gets an engine built fresh by Engine().
std::unique_ptr<data::WriteTransaction> TData::BeginBookingSave() { return Engine().BeginSave(); }

// Built anew at each call from the module's tables, the current user id and today's date. A
// changed identity mode or a new day therefore shows in the next engine.
data::BookingEngine TData::Engine() {
    data::BookingTables tables;
    tables.Bookings = &BookingsTable;
    tables.Shadow = &BookingsShadowTable;
    tables.History = &HistoryTable;
    tables.Resources = &ResourceShadowTable;
    tables.Global = &GlobalTable;
    tables.TasksHistory = &TasksHistoryQuery;
    tables.BookingsTrans = &BookingsTrans;
    tables.HistoryTrans = &HistoryTrans;
    tables.UserId = CurrentUserId();
    tables.Today = Date();
    tables.LastConflictId = &LastConflictId;
    // Fitted before the tables are handed over: the arguments may be made in any order.
    QString historyUser = data::FittedUserId(tables.UserId, HistoryTable.FieldByName(QStringLiteral("Userid")).Size());
    return data::BookingEngine(ADOConnection, std::move(historyUser), std::move(tables));
}

std::unique_ptr<data::BookingBatch> TData::BeginBookingBatch(std::optional<data::HistoryCode> stagedHistory) {
    data::BookingBatch::Settings settings;
    settings.Connection = &ADOConnection;
    settings.Resources = &ResourceShadowTable;
    // The batch gets GlobalLimit's value of the global table rather than the table itself.
    settings.Global = data::GlobalLimit(GlobalTable);
    settings.Today = Date();
    // The user id is cut to the size of History's Userid column, as Engine's history user is.
    settings.UserId = CurrentUserId(HistoryTable.FieldByName(QStringLiteral("Userid")).Size());
    settings.Udf1 = Udf1Field.get();
    settings.Udf2 = Udf2Field.get();
    settings.StagedHistory = stagedHistory;
    return std::make_unique<data::BookingBatch>(settings);
}

data::ValidationCode TData::ValidateBooking(const data::BookingValues& booking, int resourceId) {
    return Engine().ValidateEntry(booking, resourceId);
}

data::ValidationCode TData::ValidateBooking() {
    // Validates the unposted row's values on the resource its ResourceId column names, through the
    // same engine check a save uses.
    return ValidateBooking(data::RowBookingValues(BookingsTable),
                           static_cast<int>(BookingsTable.FieldByName(QStringLiteral("ResourceId")).AsInteger()));
}

data::PostResult TData::PostBooking() { return Engine().PostEntry(); }

// The loaded record is a temporary and lives until the check returns.
TBookingConflictResult TData::CheckBookingConflicts() { return Engine().CheckEntryConflicts(*CurrentBookingsRow()); }

std::unique_ptr<TBookingRecord> TData::CurrentBookingsRow() {
    // A record over BookingsTable's current row, loaded from it.
    std::unique_ptr<TBookingRecord> row = NewBookingRecord(BookingsTable);
    row->Load();
    return row;
}

void TData::AddHistory(int bookingId, int groupBookingId, int historyCode, const QString& userId,
                       const QString& description) {
    data::AddHistoryRow(HistoryTrans, bookingId, groupBookingId, historyCode, userId, description);
}

void TData::AddTaskHistory(int taskId, data::HistoryCode code, const QString& userId, const QString& description) {
    const int userColumn = HistoryTable.FieldByName(QStringLiteral("Userid")).Size();
    data::AddTaskHistoryRow(TasksHistoryQuery, taskId, static_cast<int>(code), data::FittedUserId(userId, userColumn),
                            description);
}

void TData::FindCustomFields() { data::FindCustomFields(BookingsTable, GlobalTable, Udf1Field, Udf2Field); }

std::unique_ptr<TBookingRecord> TData::NewBookingRecord(TDataSet& dataSet) const {
    return std::make_unique<TBookingRecord>(dataSet, Udf1Field.get(), Udf2Field.get());
}

// Uses a read-only query of its own, so BookingsTable and its shadow keep their current rows.
std::unique_ptr<TBookingRecord> TData::ReadBooking(qint32 bookingId) {
    TADOQuery query;
    query.SetConnection(&ADOConnection);
    query.LockType = ltReadOnly;
    query.SQL.SetText(QStringLiteral("select * from Bookings where BookingId = :BookingId"));
    const data::OpenedQuery opened(query, {{QStringLiteral("BookingId"), bookingId}});
    // Eof right after the open means no row has that id, so the booking is gone.
    if (query.Eof()) return nullptr;
    std::unique_ptr<TBookingRecord> booking = NewBookingRecord(query);
    booking->Load();
    // A value: the read it came from ends here.
    booking->DataSet = nullptr;
    return booking;
}

bool TData::BookingStaged(qint32 bookingId) {
    // A gone booking counts zero rows and so reads as not staged. A row with Trans 0 is stored and
    // not held by a save.
    return data::CountRows(ADOConnection,
                           QStringLiteral("select BookingId from Bookings where BookingId = :BookingId and Trans <> 0"),
                           {{QStringLiteral("BookingId"), bookingId}}) > 0;
}

void TData::RequeryBookingTables() {
    // Tables that are not open are skipped.
    for (TADOTable* table : {&BookingsTable, &BookingsShadowTable})
        if (table->Active()) table->Requery();
}
