// The data module's services on the database as a whole: compaction, administrator rights, the booking id
// counter, the roster, reclaimable space, the report printer, the time format and the database's title.
#include "data/layout/BookingTimeText.h"
#include "data/module/BookingIdCounter.h"
#include "data/module/DataModule.h"
#include "data/module/DatabaseCompaction.h"
#include "data/module/DatabaseFacts.h"
#include "data/module/PasswordPrompts.h"

data::CompactOutcome TData::CompactDatabase(const data::CompactRequest& request) {
    return data::CompactDatabaseFile(request);
}

// Once granted, the rights are kept for the rest of the run and no prompt is shown again.
// Read-only access refuses without asking. Otherwise the user is asked for the database password,
// and a refused prompt leaves AdministratorMode false, so the next call asks again.
bool TData::CheckAdministrator() {
    if (AdministratorMode) return true;
    if (ReadOnlyAccess) return false;
    AdministratorMode = data::AskAdministratorPassword(DatabasePassword);
    return AdministratorMode;
}

bool TData::CheckNextBookingId(TADOConnection& connection, int& nextId, int& highestId) {
    return data::CheckNextBookingId(connection.Engine(), nextId, highestId);
}

void TData::ReseedNextBookingId(TADOConnection& connection, int firstValue) {
    data::ReseedNextBookingId(connection.Engine(), firstValue);
}

void TData::RepairNextBookingId(const QString& fileName, const QString& password) {
    data::RepairNextBookingId(fileName, password);
}

void TData::GetConnectedComputers(TStringList& list) {
    // Cleared first, so a caller without a connection gets an empty list rather than what the list
    // held before.
    list.Clear();
    if (!ADOConnection.Connected()) return;
    for (const QString& computer : data::ConnectedComputers(ADOConnection.Engine())) list.Add(computer);
}

void TData::GetReclaimableSpace(const QString& fileName, qint64& fileSize, qint64& reclaimable) {
    // Without a connection the helper gets a null engine and only the file name.
    data::GetReclaimableSpace(ADOConnection.Connected() ? &ADOConnection.Engine() : nullptr, fileName, fileSize,
                              reclaimable);
}

// Read from DisplayAs24Hour at each call, so a changed setting shows in the next format asked for.
QString TData::GetTimeFormat() const { return TimeFormatFor(DisplayAs24Hour); }

QString TData::GetDatabaseTitle() {
    // Empty rather than reading a table that is closed or has no connection under it.
    if (!ADOConnection.Connected() || !GlobalTable.Active()) return {};
    return GlobalTable.FieldByName(QStringLiteral("Title")).AsString();
}
