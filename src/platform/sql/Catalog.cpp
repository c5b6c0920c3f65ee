// Reading and writing the catalog's tables.
#include "platform/sql/Catalog.h"

#include "platform/sql/Database.h"
#include "platform/sql/SchemaSql.h"
#include "platform/sql/Statement.h"

#include <sqlite3.h>

namespace sql {

void Catalog::CreateStorage(const Database& database) {
    database.Exec(QStringLiteral("CREATE TABLE %1 (TableName TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, "
                                 "Definition TEXT NOT NULL)")
                      .arg(kTablesCatalog));
    database.Exec(QStringLiteral("CREATE TABLE %1 (TableName TEXT NOT NULL COLLATE NOCASE, ColumnName TEXT NOT NULL "
                                 "COLLATE NOCASE, NextValue INTEGER NOT NULL, Step INTEGER NOT NULL, "
                                 "PRIMARY KEY (TableName, ColumnName))")
                      .arg(kCountersCatalog));
}

// Counts how many of the two catalog tables appear in sqlite_master, so a file holding only one of
// them counts as lacking storage.
bool Catalog::HasStorage(const Database& database) {
    return database
               .QueryValue(
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (%1, %2)")
                       .arg(QuoteText(kTablesCatalog), QuoteText(kCountersCatalog)))
               .toInt() == 2;
}

QStringList Catalog::TableNames() const {
    QStringList names;
    const auto statement =
        database_.Prepare(QStringLiteral("SELECT TableName FROM %1 ORDER BY TableName").arg(kTablesCatalog));
    while (statement->Step()) names << statement->Value(0).toString();
    return names;
}

std::optional<TableDef> Catalog::Find(const QString& table) const {
    // The catalog compares names without case in ASCII only, and so does the key.
    QString key = table;
    for (QChar& c : key)
        if (c.unicode() < 0x80) c = c.toLower();
    // The data version moves only when another connection commits, so this catalog's own writes
    // must call Forget to drop what it kept.
    const qint64 version = database_.DataVersion();
    // Within a transaction a definition read may yet be rolled back: none is kept then. One kept from before
    // still holds while this catalog has stored or removed none (which forgets them all) and no other connection
    // has committed; a save reads its tables' definitions several times within its transaction.
    if (!sqlite3_get_autocommit(database_.Handle())) {
        // Inside a transaction a kept entry is used only under the same version, and a fresh Read
        // is returned without being kept; for example, Find("ORDERS") after an earlier
        // Find("Orders") under an unchanged version skips the query and the parse.
        const auto known = version == foundVersion_ ? found_.constFind(key) : found_.constEnd();
        return known != found_.constEnd() ? *known : Read(table);
    }
    if (version != foundVersion_) {
        found_.clear();
        foundVersion_ = version;
    }
    const auto known = found_.constFind(key);
    if (known != found_.constEnd()) return *known;
    // A missing table is kept too, as std::nullopt, so repeated misses cost no query until the
    // version changes or Forget runs.
    return *found_.insert(key, Read(table));
}

// Setting the version to -1 makes the next Find outside a transaction clear and refill the map,
// whatever the engine's version is.
void Catalog::Forget() const {
    found_.clear();
    foundVersion_ = -1;
}

// The name is bound, not quoted; the TableName column's NOCASE collation matches it without regard
// to ASCII case. Definition is NOT NULL, so a null value means no row.
std::optional<TableDef> Catalog::Read(const QString& table) const {
    const QVariant json = database_.QueryValue(
        QStringLiteral("SELECT Definition FROM %1 WHERE TableName = ?").arg(kTablesCatalog), table);
    if (json.isNull()) return std::nullopt;
    return TableDef::FromJson(json.toString().toUtf8());
}

void Catalog::Store(const TableDef& table) const {
    // Forgetting comes first, because a commit by this connection leaves the data version as it
    // was and the kept definition would outlive the change.
    Forget();
    const auto statement = database_.Prepare(
        QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, Definition) VALUES (?, ?)").arg(kTablesCatalog));
    statement->Bind(0, table.name);
    statement->Bind(1, QString::fromUtf8(table.ToJson()));
    statement->Step();
}

void Catalog::Remove(const QString& table) const {
    Forget();
    database_.Exec(QStringLiteral("DELETE FROM %1 WHERE TableName = %2").arg(kTablesCatalog, QuoteText(table)));
    database_.Exec(QStringLiteral("DELETE FROM %1 WHERE TableName = %2").arg(kCountersCatalog, QuoteText(table)));
}

// A column with no counter row reads as a null value, which toLongLong turns into 0.
qint64 Catalog::NextCounterValue(const QString& table, const QString& column) const {
    return database_
        .QueryValue(QStringLiteral("SELECT NextValue FROM %1 WHERE TableName = %2 AND ColumnName = %3")
                        .arg(kCountersCatalog, QuoteText(table), QuoteText(column)))
        .toLongLong();
}

// The key is (TableName, ColumnName), so setting an existing counter replaces both its next value
// and its step.
void Catalog::SetCounter(const QString& table, const QString& column, qint64 next, qint64 step) const {
    database_.Exec(QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, ColumnName, NextValue, Step) "
                                  "VALUES (%2, %3, %4, %5)")
                       .arg(kCountersCatalog, QuoteText(table), QuoteText(column))
                       .arg(next)
                       .arg(step));
}

void Catalog::RemoveCounter(const QString& table, const QString& column) const {
    database_.Exec(QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND ColumnName = %3")
                       .arg(kCountersCatalog, QuoteText(table), QuoteText(column)));
}

}  // namespace sql
