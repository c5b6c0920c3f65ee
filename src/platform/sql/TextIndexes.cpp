// The text indexes' one-time rebuild in one transaction with the fold's version, and why keys refused it.
#include "platform/sql/TextIndexes.h"

#include "platform/rtl/KillPoints.h"
#include "platform/sql/Database.h"
#include "platform/sql/TextCompare.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace sql {
namespace {

// Read through the engine directly, as the rebuild runs: 0 when it cannot be read.
int FoldVersion(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

// The rows of a native query, every column as text.
QList<QStringList> Rows(sqlite3* db, const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    QList<QStringList> rows;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            rows << row;
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// Two rows that a unique index holds apart under the earlier fold and the fold of now makes one key.
struct KeyCollision {
    QString table;
    QStringList fields;
    QStringList first;
    QStringList second;
};

// The first pair of rows found whose keys in a unique index of the collation are equal under the fold of now; read
// past the indexes, which are still in the earlier order.
std::optional<KeyCollision> FindCollision(sqlite3* db) {
    for (const QStringList& table : Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        // PRAGMA index_list: seq, name, unique, origin, partial.
        for (const QStringList& index : Rows(db, QStringLiteral("PRAGMA index_list(%1)").arg(QuoteName(table[0])))) {
            if (index.value(2) != QLatin1String("1")) continue;
            // PRAGMA index_xinfo: seqno, cid, name, desc, coll, key.
            QStringList fields, grouped, present;
            bool folded = false;
            for (const QStringList& column :
                 Rows(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(QuoteName(index[1])))) {
                if (column.value(5) != QLatin1String("1")) continue;
                fields << column[2];
                grouped << QuoteName(column[2]) + QStringLiteral(" COLLATE ") + QuoteName(column[4]);
                present << QuoteName(column[2]) + QStringLiteral(" IS NOT NULL");
                folded = folded || column[4].compare(kTextCollation, Qt::CaseInsensitive) == 0;
            }
            if (!folded) continue;
            const QString name = QuoteName(table[0]);
            // A unique index holds any number of keys with a null in them.
            const QList<QStringList> pair =
                Rows(db, QStringLiteral("SELECT min(rowid), max(rowid) FROM %1 NOT INDEXED WHERE %2 GROUP BY %3 "
                                        "HAVING count(*) > 1 LIMIT 1")
                             .arg(name, present.join(QStringLiteral(" AND ")), grouped.join(QStringLiteral(", "))));
            if (pair.isEmpty()) continue;
            QStringList quoted;
            for (const QString& field : fields) quoted << QuoteName(field);
            const QString values = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ").arg(quoted.join(u','), name);
            const QList<QStringList> first = Rows(db, values + pair[0][0]);
            const QList<QStringList> second = Rows(db, values + pair[0][1]);
            if (first.isEmpty() || second.isEmpty()) continue;
            return KeyCollision{table[0], fields, first[0], second[0]};
        }
    }
    return std::nullopt;
}

QString Quoted(const QStringList& values) {
    QStringList quoted;
    for (const QString& value : values) quoted << u'"' + value + u'"';
    return quoted.join(QStringLiteral(" / "));
}

QString RefusalText(const std::optional<KeyCollision>& found, const QString& engineText) {
    const QString after = QStringLiteral(
        " The database has been left as it was. Until one of the two is changed, a search for them may not find them. "
        "After the change, the indexes are brought up to date the next time the program is started and opens the "
        "database.");
    // Not found again (another user changed the rows meanwhile): the engine's words name the fields.
    if (!found)
        return QStringLiteral(
                   "The text indexes of the database could not be brought up to date: two values that must "
                   "differ now count as the same (%1).")
                   .arg(engineText) +
               after;
    const bool one = found->fields.size() == 1;
    return QStringLiteral(
               "The text indexes of table %1 could not be brought up to date: %2 and %3 in %4 %5 now count "
               "as the same, and %6 must all differ.")
               .arg(found->table, Quoted(found->first), Quoted(found->second),
                    one ? QStringLiteral("field") : QStringLiteral("fields"), found->fields.join(QStringLiteral(" / ")),
                    one ? QStringLiteral("that field's values")
                        : QStringLiteral("those fields' values taken together")) +
           after;
}

// The files whose rebuild their keys refused in this run: the user is told once, and the rebuild, which would only
// fail again, is not tried again until the program's next start. A file is known by its name and its inode, so that
// another file put under the name is tried afresh.
QSet<QString>& RefusedFiles() {
    static QSet<QString> files;
    return files;
}

QString FileKey(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    struct stat facts {};
    if (!name || !*name || stat(name, &facts) != 0) return {};
    return QStringLiteral("%1:%2:%3").arg(facts.st_dev).arg(facts.st_ino).arg(QString::fromUtf8(name));
}

// The rebuild and the new version in one write transaction: the refusal's text when keys the new fold makes equal
// refused it, else empty (done, or another user is writing and it waits for a later open).
QString Rebuild(sqlite3* db) {
    const auto run = [db](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!run(QStringLiteral("BEGIN IMMEDIATE"))) return {};
    // Another instance may have rebuilt them while this one waited.
    bool done = FoldVersion(db) >= kTextFoldVersion;
    bool refused = false;
    QString engineText;
    if (!done) {
        if (run(QStringLiteral("REINDEX ") + kTextCollation)) {
            rtl::KillPoint("text-indexes-rebuilt");
            done = run(QStringLiteral("PRAGMA user_version = %1").arg(kTextFoldVersion));
        } else {
            refused = (sqlite3_extended_errcode(db) & 0xff) == SQLITE_CONSTRAINT;
            engineText = QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    if (!done || !run(QStringLiteral("COMMIT"))) run(QStringLiteral("ROLLBACK"));
    return refused ? RefusalText(FindCollision(db), engineText) : QString();
}

}  // namespace

QString RebuildTextIndexes(const Database& database) {
    // Through the engine directly: a failure (another user writing, keys the new fold makes equal) leaves the file
    // as it was and the open goes on; it is no failure of the open.
    sqlite3* db = database.Handle();
    if (FoldVersion(db) >= kTextFoldVersion) return {};
    const QString file = FileKey(db);
    if (!file.isEmpty() && RefusedFiles().contains(file)) return {};
    const QString refusal = Rebuild(db);
    if (!refusal.isEmpty()) RefusedFiles().insert(file);
    return refusal;
}

QString TextIndexesBroughtUpToDate(const Database& database) {
    sqlite3* db = database.Handle();
    return FoldVersion(db) >= kTextFoldVersion ? QString() : Rebuild(db);
}

int TextFoldVersion(const Database& database) { return FoldVersion(database.Handle()); }

}  // namespace sql
