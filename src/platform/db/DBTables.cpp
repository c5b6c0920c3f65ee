// The desktop-database datasets: rows read through the engine cursor's filters; a table's index order, ranges,
// master fields and key searches phrased as conditions the store evaluates.
#include "platform/db/DBTables.h"

#include "platform/db/ADOConnection.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/DesktopCursor.h"
#include "platform/db/Field.h"
#include "platform/db/SqlCursor.h"
#include "platform/sql/Catalog.h"
#include "platform/sql/Connection.h"

namespace db::desktop {
namespace {

// Follows the master's current record and reads the detail table's rows again.
class TableMasterLink : public TDataLink {
public:
    explicit TableMasterLink(std::function<void()> changed) : changed_(std::move(changed)) {}

protected:
    // The detail reads its rows again only when the master opens; a master that closes leaves them
    // as they are.
    void ActiveChanged() override {
        if (Active()) changed_();
    }
    void DataSetChanged() override { changed_(); }
    void DataSetScrolled(int) override { changed_(); }
    // Edits inside the master's current record do not reread the detail; only a move or a change
    // to the whole dataset does.
    void RecordChanged(TField*) override {}

private:
    std::function<void()> changed_;
};

// Trims and brackets a field name for the store's SQL; for example, " Last Name " becomes [Last
// Name].
QString Bracketed(const QString& name) { return u'[' + name.trimmed() + u']'; }

}  // namespace
}  // namespace db::desktop

using namespace db::desktop;

// ---- TBDEDataSet

TBDEDataSet::TBDEDataSet() = default;
TBDEDataSet::~TBDEDataSet() = default;

// The engine cursor is made on the first call. While handle_ exists it is reused, and only the
// SELECT runs again.
std::shared_ptr<db::Cursor> TBDEDataSet::CreateCursor() {
    if (!Connection()) Error(QStringLiteral("Missing Connection or ConnectionString"));
    if (!Connection()->Connected()) Connection()->Open();
    // opening records whether this call made the handle, so a failure discards only a handle made
    // here and keeps one an open dataset already had.
    const bool opening = !handle_;
    try {
        if (opening) {
            handle_ = CreateHandle();
            PrepareCursor();
        }
        QVariantHash binds;
        const QString text = SelectText(binds);
        // Rows are read as not writable when LockType is ltReadOnly or CanModifyRows says no, as
        // for a ReadOnly TTable or a TQuery without RequestLive.
        auto rows = handle_->ReadThrough(
            db::OpenSelect(Connection()->Engine(), text, binds, LockType == ltReadOnly || !CanModifyRows()),
            [this] { RecordsRead(); });
        // An open dataset's fields are bound: the callbacks read the rows now, so that one that fails leaves
        // the rows the dataset had. At open they run once the fields are bound.
        if (Active()) rows->Count();
        return rows;
    } catch (...) {
        if (opening) handle_.reset();
        throw;
    }
}

// Dropping the handle makes the next open call CreateHandle and PrepareCursor again.
void TBDEDataSet::CursorClosed() { handle_.reset(); }

bool TBDEDataSet::CanModifyRows() const { return true; }

bool TTable::CanModifyRows() const { return !ReadOnly; }

bool TQuery::CanModifyRows() const { return RequestLive; }

// The cursor's base SELECT with its filter conditions joined by AND into one WHERE; the conditions
// add their values to binds.
QString TBDEDataSet::SelectText(QVariantHash& binds) const {
    QString text = handle_->SelectSql();
    const QStringList conditions = handle_->FilterConditions(binds);
    if (!conditions.isEmpty()) text += QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND "));
    return text;
}

// The binds are thrown away, and the text is empty while no cursor exists.
QString TBDEDataSet::SelectSql() const {
    QVariantHash binds;
    return handle_ ? SelectText(binds) : QString();
}

void TBDEDataSet::UpdateCursorPosAndResync() {
    if (Active()) Refresh();
}

// ---- index definitions

const TIndexDef* TIndexDefs::Find(const QString& name) const {
    // Of two definitions whose names differ only in case, the first one added is returned.
    for (const TIndexDef& def : items_)
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0) return &def;
    return nullptr;
}

// ---- TTable

void TTable::SetTableName(const QString& name) {
    // Changing the table closes an open one and drops the old table's index definitions until
    // UpdateIndexDefs reads them again.
    if (Active()) Close();
    tableName_ = name;
    IndexDefs.Clear();
}

bool TTable::CanModify() const { return !ReadOnly && TDBDataSet::CanModify(); }

void TTable::SetIndexName(const QString& name) {
    indexName_ = name;
    indexFieldNames_.clear();
    Reread();
}

void TTable::SetIndexFieldNames(const QString& names) {
    indexFieldNames_ = names;
    indexName_.clear();
    Reread();
}

void TTable::Reread() {
    if (Active()) Refresh();
}

// Opens the connection if needed; with no connection or an unknown table, IndexDefs stays empty.
// For example, an index on (Last, First DESC) becomes Fields "Last;First" with ixDescending,
// because one descending column marks the whole index.
void TTable::UpdateIndexDefs() {
    IndexDefs.Clear();
    if (!Connection()) return;
    if (!Connection()->Connected()) Connection()->Open();
    const auto def = Connection()->Engine().GetCatalog().Find(tableName_);
    if (!def) return;
    for (const sql::IndexDef& index : def->indexes) {
        QStringList fields;
        bool descending = false;
        for (const sql::IndexColumn& column : index.columns) {
            fields << column.name;
            descending = descending || column.descending;
        }
        // The store compares every text without case.
        int options = ixCaseInsensitive;
        if (index.primary) options |= ixPrimary;
        if (index.unique) options |= ixUnique;
        if (descending) options |= ixDescending;
        IndexDefs.Add(index.name, fields.join(u';'), options);
    }
}

// Explicit field names win over an index name, and only they need no catalog. Otherwise the named
// index, or the primary key when none is named, gives the fields, and an unknown index name
// raises.
QStringList TTable::IndexFieldList() const {
    if (!indexFieldNames_.isEmpty()) {
        QStringList fields;
        // For example, "Last; First;" gives [Last, First], because empty parts are skipped and
        // names trimmed.
        for (const QString& name : indexFieldNames_.split(u';', Qt::SkipEmptyParts)) fields << name.trimmed();
        return fields;
    }
    // A closed connection gives no fields rather than being opened, unlike in UpdateIndexDefs.
    if (!Connection() || !Connection()->Connected()) return {};
    const auto def = Connection()->Engine().GetCatalog().Find(tableName_);
    if (!def) return {};
    const sql::IndexDef* index = nullptr;
    if (!indexName_.isEmpty()) {
        const int at = def->IndexIndex(indexName_);
        if (at < 0) Error(QStringLiteral("Index '%1' not found").arg(indexName_));
        index = &def->indexes[at];
    } else {
        index = def->PrimaryKey();
    }
    QStringList fields;
    if (index)
        for (const sql::IndexColumn& column : index->columns) fields << column.name;
    return fields;
}

// The dataset's own field is asked first. The catalog column, with its type converted through
// FieldTypeOfJet, is used only when no such field exists and a cursor is present.
std::optional<db::ColumnDesc> TTable::FieldDesc(const QString& name) const {
    if (const TField* field = FindField(name))
        return db::ColumnDesc{field->FieldName(), field->DataType(), field->Size()};
    if (!Handle()) return std::nullopt;
    const auto def = Connection()->Engine().GetCatalog().Find(tableName_);
    if (!def) return std::nullopt;
    const int at = def->ColumnIndex(name);
    if (at < 0) return std::nullopt;
    const sql::ColumnDef& column = def->columns[at];
    return EngineColumn({column.name, db::FieldTypeOfJet(int(column.type)), column.size});
}

// A closed table reports 0 even when IndexFieldList could name fields.
int TTable::IndexFieldCount() const { return Active() ? int(IndexFieldList().size()) : 0; }

// An index out of range, or an index field with no dataset field, gives null.
TField* TTable::IndexFields(int index) const {
    const QStringList fields = IndexFieldList();
    return index >= 0 && index < fields.size() ? FindField(fields[index]) : nullptr;
}

TTable::TTable() = default;
TTable::~TTable() = default;

// The link is made once and reused for later sources, and a null source drops it so the detail
// stops following. A master change requeries an open detail only while IsEditState does not hold
// for the detail's state.
void TTable::SetMasterSource(TDataSource* source) {
    masterSource_ = source;
    if (!source) {
        masterLink_.reset();
        return;
    }
    if (!masterLink_)
        masterLink_ = std::make_unique<TableMasterLink>([this] {
            if (Active() && !IsEditState(State())) Requery();
        });
    masterLink_->SetDataSource(source);
}

// The name and the catalog are checked before the cursor is made, so a missing table raises here
// at open, naming the table.
std::unique_ptr<EngineCursor> TTable::CreateHandle() {
    if (tableName_.isEmpty()) Error(QStringLiteral("Missing TableName property"));
    if (!Connection()->Engine().GetCatalog().Find(tableName_))
        Error(QStringLiteral("Table does not exist: %1").arg(tableName_));
    return std::make_unique<EngineCursor>(Connection()->Engine(), tableName_);
}

// (f1, f2, ...) >= (v1, v2, ...) for a lower bound, <= for an upper one, in the index's order.
QString TTable::KeyCondition(const QVariantList& key, bool lower, QVariantHash& binds, const QString& prefix) const {
    const QStringList fields = IndexFieldList();
    const int count = std::min<int>(key.size(), fields.size());
    QString condition;
    // The condition is built from the last field backward, so each earlier field wraps the later
    // condition; for example, key (a, b) as a lower bound gives ([a] > :p0 OR ([a] = :p0 AND [b]
    // >= :p1)). A null value clears what was built after it, so only the fields before the first
    // null are bounded: (null, y) bounds nothing. Key values beyond the index fields are ignored.
    for (int i = count - 1; i >= 0; --i) {
        if (key[i].isNull()) {
            condition.clear();
            continue;
        }
        const QString name = prefix + QString::number(i);
        binds.insert(name, key[i]);
        const QString field = Bracketed(fields[i]);
        const QString strict = field + (lower ? QStringLiteral(" > :") : QStringLiteral(" < :")) + name;
        const QString equal = field + QStringLiteral(" = :") + name;
        if (condition.isEmpty()) condition = field + (lower ? QStringLiteral(" >= :") : QStringLiteral(" <= :")) + name;
        else
            condition = u'(' + strict + QStringLiteral(" OR (") + equal + QStringLiteral(" AND ") + condition +
                        QStringLiteral("))");
    }
    return condition;
}

// The conditions are joined in this order: filters, range low, range high, master fields. The
// range and master values bind under their own name prefixes.
QString TTable::SelectText(QVariantHash& binds) const {
    QStringList conditions = Handle()->FilterConditions(binds);
    if (rangeApplied_) {
        const QString low = KeyCondition(appliedStart_, true, binds, QStringLiteral("desktopRangeLow"));
        const QString high = KeyCondition(appliedEnd_, false, binds, QStringLiteral("desktopRangeHigh"));
        if (!low.isEmpty()) conditions << low;
        if (!high.isEmpty()) conditions << high;
    }
    TDataSet* master = masterSource_ ? masterSource_->DataSet() : nullptr;
    // Master fields pair with index fields by position, and extras on either side are ignored; for
    // example, MasterFields "CustNo" over index (CustNo, OrderNo) adds [CustNo] = :desktopMaster0.
    if (master && master->Active() && !MasterFields.isEmpty()) {
        const QStringList fields = IndexFieldList();
        const QStringList masterFields = MasterFields.split(u';', Qt::SkipEmptyParts);
        for (int i = 0; i < masterFields.size() && i < fields.size(); ++i) {
            const QString name = QStringLiteral("desktopMaster%1").arg(i);
            binds.insert(name, master->FieldByName(masterFields[i].trimmed()).Value());
            conditions << Bracketed(fields[i]) + QStringLiteral(" = :") + name;
        }
    }
    QString text = Handle()->SelectSql();
    if (!conditions.isEmpty()) text += QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND "));
    QStringList order;
    // The rows are ordered by the current index's fields, each with no direction given, so
    // ascending.
    for (const QString& field : IndexFieldList()) order << Bracketed(field);
    if (!order.isEmpty()) text += QStringLiteral(" ORDER BY ") + order.join(QLatin1String(", "));
    return text;
}

// Setting values only stores them; ApplyRange copies them into the applied range, so they take
// effect only then.
void TTable::SetRangeStartValues(const QVariantList& values) { rangeStart_ = values; }

void TTable::SetRangeEndValues(const QVariantList& values) {
    rangeEnd_ = values;
    rangeEndEdited_ = true;
}

void TTable::ClearRangeEnd() {
    rangeEnd_.clear();
    rangeEndEdited_ = false;
}

// Needs an open table. The applied copies stay fixed while start and end are edited for the next
// range.
void TTable::ApplyRange() {
    CheckActive();
    appliedStart_ = rangeStart_;
    appliedEnd_ = rangeEnd_;
    rangeApplied_ = true;
    Requery();
}

void TTable::SetRange(const QVariantList& start, const QVariantList& end) {
    SetRangeStartValues(start);
    SetRangeEndValues(end);
    ApplyRange();
}

void TTable::CancelRange() {
    rangeApplied_ = false;
    appliedStart_.clear();
    appliedEnd_.clear();
    if (Active()) Requery();
}

// A range belongs to the cursor.
void TTable::CursorClosed() {
    // Only the applied range is cleared; the start and end values kept for the next ApplyRange
    // remain.
    rangeApplied_ = false;
    appliedStart_.clear();
    appliedEnd_.clear();
    TDBDataSet::CursorClosed();
}

// Raises with no current index, with no values, or with more values than index fields. Then Locate
// searches the leading fields ignoring case, with a single value passed bare and several as a
// list; for example, [Smith] over (Last, First) looks for Last = Smith.
bool TTable::FindKey(const QVariantList& values) {
    CheckActive();
    const QStringList fields = IndexFieldList();
    if (fields.isEmpty()) Error(QStringLiteral("No index currently active"));
    if (values.isEmpty() || values.size() > fields.size()) Error(QStringLiteral("Field index out of range"));
    CheckBrowseMode();
    const QStringList keyFields = fields.mid(0, values.size());
    // The store's indexes compare texts without case.
    return Locate(keyFields.join(u';'), values.size() == 1 ? values.first() : QVariant(values), {loCaseInsensitive});
}

// ---- TQuery

TQuery::TQuery() {
    // Changing the SQL closes the query and reads its parameters again from the new text.
    SQL.OnChange = [this] {
        Close();
        Params.ParseSQL(SQL.Text());
    };
}

bool TQuery::CanModify() const { return RequestLive && TDBDataSet::CanModify(); }

// Each engine step's result goes through Check, and a statement that gives no cursor raises,
// because a dataset needs rows.
std::unique_ptr<EngineCursor> TQuery::CreateHandle() {
    std::unique_ptr<Statement> statement;
    Check(AllocStatement(Connection()->Engine(), kLanguageSql, statement));
    Check(PrepareStatement(statement.get(), ToNative(SQL.Text())));
    std::unique_ptr<EngineCursor> cursor;
    Check(ExecuteStatement(statement.get(), cursor));
    if (!cursor) Error(QStringLiteral("Query returns no result set"));
    return cursor;
}

// Every parameter's current value is added by name before the base class adds the cursor's filter
// conditions.
QString TQuery::SelectText(QVariantHash& binds) const {
    for (int i = 0; i < Params.Count(); ++i) binds.insert(Params[i]->Name, Params[i]->Value());
    return TDBDataSet::SelectText(binds);
}

// Runs the text as a command with no cursor and no dataset rows, binding the parameters by name as
// SelectText does.
void TQuery::ExecSQL() {
    if (!Connection()) Error(QStringLiteral("Missing Connection or ConnectionString"));
    if (!Connection()->Connected()) Connection()->Open();
    QVariantHash values;
    for (int i = 0; i < Params.Count(); ++i) values.insert(Params[i]->Name, Params[i]->Value());
    db::RunCommand(Connection()->Engine(), SQL.Text(), values);
}

// ---- TStoredProc

std::unique_ptr<EngineCursor> TStoredProc::CreateHandle() {
    Error(QStringLiteral("Stored procedure \"%1\" cannot run: this database engine has no stored procedures.")
              .arg(StoredProcName));
}
