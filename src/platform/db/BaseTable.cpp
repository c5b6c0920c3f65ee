// Describing a result's columns and writing its rows back to their table with optimistic checks.
#include "platform/db/BaseTable.h"

#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/Statement.h"

namespace db {

const QString kRowNotLocated =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");

// Maps the engine's column type code to a dataset field type. Single and Double both become
// ftFloat, while Variant, or a code matching no case, falls through to ftUnknown.
TFieldType FieldTypeOfJet(int jetType) {
    switch (static_cast<sql::JetType>(jetType)) {
        case sql::JetType::Text: return ftWideString;
        case sql::JetType::Memo: return ftMemo;
        case sql::JetType::Long: return ftInteger;
        case sql::JetType::Short: return ftSmallint;
        case sql::JetType::Byte: return ftWord;
        case sql::JetType::Boolean: return ftBoolean;
        case sql::JetType::DateTime: return ftDateTime;
        case sql::JetType::Single:
        case sql::JetType::Double: return ftFloat;
        case sql::JetType::Currency: return ftBCD;
        case sql::JetType::Counter: return ftAutoInc;
        case sql::JetType::Binary: return ftBlob;
        case sql::JetType::Variant: break;
    }
    return ftUnknown;
}

QVariant ReadValue(const sql::Statement& statement, int column, TFieldType type) {
    // Not const: the value is moved out, not copied, on every field of every row read.
    QVariant value = statement.Value(column);
    // A boolean is read through its integer value, so 1 or -1 give true and 0 gives false; a null
    // stays null instead of being read as false.
    if (type == ftBoolean && !value.isNull()) return value.toLongLong() != 0;
    return value;
}

// Values are matched to parameters by name, ignoring case. A parameter with no matching key stays
// unbound, and a key with no parameter is ignored. If two keys differ only in case, both bind the
// same slot and whichever the hash reaches last wins.
void BindValues(sql::Statement& statement, const QVariantHash& values) {
    const QStringList names = statement.ParameterNames();
    for (int i = 0; i < names.size(); ++i)
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key().compare(names[i], Qt::CaseInsensitive) == 0) statement.Bind(i, it.value());
}

// Builds one ColumnDesc per result column from the statement's metadata, then looks for the single
// table that every column comes from. Update, Insert, Remove and ReadStored write to or read from
// that table.
BaseTable::BaseTable(sql::Connection& connection, const sql::Statement& statement) : connection_(connection) {
    QStringList tables, origins;
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        ColumnDesc column;
        int size = 0;
        column.name = statement.ColumnName(i);
        column.type = FieldTypeOfJet(static_cast<int>(statement.ColumnType(i, &size)));
        // Only text columns keep a size; every other type leaves size at its default.
        if (column.type == ftWideString) column.size = size;
        // Autoincrement values come from the store, so these columns are read-only, and Insert
        // skips them.
        column.readOnly = column.type == ftAutoInc;
        columns_.append(column);
        tables << statement.ColumnTable(i);
        origins << statement.ColumnOrigin(i);
    }
    FindTable(tables, origins);
}

void BaseTable::FindTable(const QStringList& tables, const QStringList& origins) {
    // A column with no table, or columns drawn from two tables, leave table_, origins_ and key_
    // empty.
    if (tables.isEmpty() || tables.contains(QString())) return;
    for (const QString& table : tables)
        if (table.compare(tables[0], Qt::CaseInsensitive) != 0) return;
    const auto def = connection_.GetCatalog().Find(tables[0]);
    if (!def) return;
    table_ = def->name;
    origins_ = origins;
    for (int i = 0; i < origins.size(); ++i) {
        const int column = def->ColumnIndex(origins[i]);
        // A NOT NULL column is required, except an autoincrement one, which the store fills.
        if (column >= 0) columns_[i].required = def->columns[column].notNull && columns_[i].type != ftAutoInc;
    }
    // key_ holds the result positions of the primary key's columns in key order; for example, key
    // (Id) over origins [Name, Id] gives key_ = [1].
    if (const sql::IndexDef* primary = def->PrimaryKey()) {
        for (const sql::IndexColumn& keyColumn : primary->columns) {
            int at = -1;
            for (int i = 0; i < origins.size() && at < 0; ++i)
                if (origins[i].compare(keyColumn.name, Qt::CaseInsensitive) == 0) at = i;
            // If any key column is missing from the result, the whole key is dropped, and
            // WhereOriginal falls back to every column that is not a blob or memo.
            if (at < 0) {
                key_.clear();
                break;
            }
            key_.append(at);
        }
    }
}

// Indexes origins_, so this needs a table found by FindTable. It quotes the table's own column
// name, not the result's column name.
QString BaseTable::ColumnName(int column) const { return sql::QuoteName(origins_[column]); }

QString BaseTable::SelectList() const {
    QStringList names;
    for (int i = 0; i < origins_.size(); ++i) names << ColumnName(i);
    return names.join(u',');
}

// Reads columns first to first + count - 1 of the statement's current row, so a statement may
// carry other columns before them.
Row BaseTable::ReadRow(const sql::Statement& statement, int first) const {
    Row row(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) row[i] = ReadValue(statement, first + i, columns_[i].type);
    return row;
}

// Rows without a key may repeat: the write touches one of them, as the provider does.
QString BaseTable::OneRow(const QString& where) const {
    // For example, the condition "a IS ?" becomes rowid = (SELECT rowid FROM T WHERE a IS ? LIMIT
    // 1), with T quoted, so at most one row is changed even when several match.
    return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(sql::QuoteName(table_), where);
}

// The condition holds the identifying columns (the key columns, or without a key all non-blob,
// non-memo ones) plus every changed column. Each is written as "IS ?" so that null matches null,
// and the original values are appended after anything already in binds.
QString BaseTable::WhereOriginal(const Row& original, const QVector<bool>& changed, QVariantList& binds) const {
    QStringList terms;
    for (int i = 0; i < columns_.size(); ++i) {
        const bool identifies =
            key_.isEmpty() ? columns_[i].type != ftBlob && columns_[i].type != ftMemo : key_.contains(i);
        // changed.value(i) is false past the vector's end, so Remove's empty vector matches on
        // identifying columns only. For example, key_ = [0] with changed = [false, true] gives "id
        // IS ? AND name IS ?", bound to the two original values.
        if (!identifies && !changed.value(i)) continue;
        terms << ColumnName(i) + QStringLiteral(" IS ?");
        binds << original[i];
    }
    return terms.join(QLatin1String(" AND "));
}

// A write that changes no row means no row still holds the original values, so kRowNotLocated is
// raised.
void BaseTable::RunChecked(const QString& nativeSql, const QVariantList& binds) const {
    // The writes of a table repeat the same few texts: kept prepared on the connection.
    const sql::StatementLease statement = connection_.CachedNative(nativeSql);
    for (int i = 0; i < binds.size(); ++i) statement->Bind(i, binds[i]);
    statement->Step();
    if (connection_.Changes() == 0) sql::RaiseEngineError(kRowNotLocated);
}

// The binds hold the SET values first and then the WHERE originals, which is the order their marks
// appear in the UPDATE text.
void BaseTable::Update(const Row& original, const Row& values, const QVector<bool>& changed) const {
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!changed[i]) continue;
        sets << ColumnName(i) + QStringLiteral(" = ?");
        binds << values[i];
    }
    // When nothing changed, no statement runs, so there is no row-not-located check either.
    if (sets.isEmpty()) return;
    const QString where = WhereOriginal(original, changed, binds);
    RunChecked(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(sql::QuoteName(table_), sets.join(u','), OneRow(where)),
               binds);
}

// Returns the new row's rowid, or 0 when the rowid query yields no row. Unassigned and
// autoincrement columns get the store's defaults, and no changed-row check is made here.
qint64 BaseTable::Insert(const Row& values, const QVector<bool>& assigned) const {
    QStringList names, marks;
    QVariantList binds;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!assigned[i] || columns_[i].type == ftAutoInc) continue;
        names << ColumnName(i);
        marks << QStringLiteral("?");
        binds << values[i];
    }
    // With nothing to set, DEFAULT VALUES is used, since an empty column list is not valid SQL.
    const QString sqlText = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sql::QuoteName(table_))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(sql::QuoteName(table_), names.join(u','), marks.join(u','));
    {
        const sql::StatementLease statement = connection_.CachedNative(sqlText);
        for (int i = 0; i < binds.size(); ++i) statement->Bind(i, binds[i]);
        statement->Step();
    }
    // last_insert_rowid belongs to the connection, so it reports the insert just run as long as no
    // other insert on it comes between the two statements.
    const sql::StatementLease rowid = connection_.CachedNative(QStringLiteral("SELECT last_insert_rowid()"));
    return rowid->Step() ? rowid->Value(0).toLongLong() : 0;
}

void BaseTable::Remove(const Row& original) const {
    QVariantList binds;
    // The empty changed vector limits the condition to the identifying columns.
    const QString where = WhereOriginal(original, {}, binds);
    RunChecked(QStringLiteral("DELETE FROM %1 WHERE %2").arg(sql::QuoteName(table_), OneRow(where)), binds);
}

// The columns come in SelectList order, which matches columns_, so ReadRow starts at 0. A rowid
// with no row gives a row of nulls of the right width.
Row BaseTable::ReadStored(qint64 rowid) const {
    const sql::StatementLease statement = connection_.CachedNative(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(SelectList(), sql::QuoteName(table_)));
    statement->Bind(0, rowid);
    return statement->Step() ? ReadRow(*statement, 0) : Row(columns_.size());
}

}  // namespace db
