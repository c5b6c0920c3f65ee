// The data module's components and the state it keeps for the whole run.
#include "data/module/DataModule.h"

#include "core/util/VersionHistory.h"
#include "data/bookings/BookingRecord.h"

namespace {

// The subkey of a version key that holds the LDAP directories.
const QString kLdapSubKey = QStringLiteral("\\LDAP");

}  // namespace

// Bases are built in declaration order, so TUserSettings exists before TMailSending is given a
// reference to it.
TData::TData()
    : TMailSending(static_cast<TUserSettings&>(*this)),
      Restrictions(std::make_unique<TAppRestrictions>()),
      DatabaseSettings(std::make_unique<TDatabaseSettings>()) {
    ADOConnection.LoginPrompt = false;
    ADOCommand.Connection = &ADOConnection;
    GlobalTable.SetConnection(&ADOConnection);
    GlobalTable.TableName = QStringLiteral("RanvelGlobal");
    GlobalTable.TableDirect = true;
    // Each table gets the same connection and direct table access. The name and index differ per
    // table, and an empty index keeps the table's own row order.
    const auto table = [this](TADOTable& table, const QString& name, const QString& index) {
        table.SetConnection(&ADOConnection);
        table.TableName = name;
        table.IndexName = index;
        table.TableDirect = true;
    };
    table(ResourceTable, QStringLiteral("Resources"), QStringLiteral("ResourceNameIndex"));
    table(ResourceShadowTable, QStringLiteral("Resources"), QString());
    table(BookingsTable, QStringLiteral("Bookings"), QStringLiteral("StartDateTime"));
    // A second cursor over Bookings, so that its scans do not move BookingsTable's current row.
    table(BookingsShadowTable, QStringLiteral("Bookings"), QStringLiteral("StartDateTime"));
    BookingsShadowTable.CursorLocation = clUseServer;
    table(HistoryTable, QStringLiteral("History"), QStringLiteral("BookingIdIndex"));
    // These three tables can grow large, so they hold only the rows in hand.
    for (TADOTable* big : {&BookingsTable, &BookingsShadowTable, &HistoryTable}) big->RowsInHand = true;
    table(NextBookingIdTable, QStringLiteral("NextBookingId"), QString());
    TasksHistoryQuery.SetConnection(&ADOConnection);
    ResourceDataSource.SetDataSet(&ResourceTable);
    GlobalDataSource.SetDataSet(&GlobalTable);
    // The handlers capture this. The tables are members and die with the module, so no handler
    // outlives it.
    BookingsTable.OnNewRecord = [this](TDataSet& dataSet) { BookingsTableNewRecord(dataSet); };
    ResourceTable.AfterInsert = [this](TDataSet& dataSet) { ResourceTableAfterInsert(dataSet); };
    ResourceTable.OnNewRecord = [this](TDataSet& dataSet) { ResourceTableNewRecord(dataSet); };
    ResourceTable.BeforePost = [this](TDataSet& dataSet) { ResourceTableBeforePost(dataSet); };
    ResourceTable.BeforeDelete = [this](TDataSet& dataSet) { ResourceTableBeforeDelete(dataSet); };
    BookingsTrans.Table = &BookingsTable;
    BookingsTrans.ShadowTable = &BookingsShadowTable;
    BookingsTrans.HistorySet = &HistoryTrans;
    // Records made through NewBookingRecord carry the custom columns Udf1Field and Udf2Field.
    BookingsTrans.NewRecord = [this](TDataSet& dataSet) { return NewBookingRecord(dataSet); };
    // Both change sets wait the same 2500 ms before retrying.
    BookingsTrans.RetryDelay = RetryDelay;
    HistoryTrans.Table = &HistoryTable;
    HistoryTrans.RetryDelay = RetryDelay;
}

// Closes the database while the tables and connection still exist, before the members are
// destroyed.
TData::~TData() { DisconnectDatabase(); }

// The text runs on ADOCommand, which the constructor bound to ADOConnection.
void TData::Execute(const QString& jetSql) {
    ADOCommand.SetCommandText(jetSql);
    ADOCommand.Execute();
}

void TData::OpenGlobalTable(bool readOnly) {
    // Set before Open, so it governs this open.
    GlobalTable.ReadOnly = readOnly;
    GlobalTable.Open();
}

void TData::LoadUserSettings() {
    const QString readKey = VersionHistory->ReadKey();
    // Without a read key the LDAP list is left as it is. The settings still load.
    if (!readKey.isEmpty()) LDAPServerList.LoadFromRegistry(readKey + kLdapSubKey);
    TUserSettings::LoadUserSettings(*VersionHistory);
}

void TData::SaveUserSettings() const {
    TUserSettings::SaveUserSettings(*VersionHistory, DatabaseFileName);
    const QString currentKey = VersionHistory->GetCurrentKey();
    // The LDAP list is saved after the settings, under the current key, and only when that key is
    // non-empty.
    if (!currentKey.isEmpty()) LDAPServerList.SaveToRegistry(currentKey + kLdapSubKey);
}
