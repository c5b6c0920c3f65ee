// The text indexes' one-time rebuild in one transaction with the fold's version.
#include "platform/sql/TextIndexes.h"

#include "platform/rtl/KillPoints.h"
#include "platform/sql/Database.h"
#include "platform/sql/TextCompare.h"

#include <sqlite3.h>
#include <QString>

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

}  // namespace

void RebuildTextIndexes(const Database& database) {
    // Through the engine directly: a failure (another user writing, keys the new fold makes equal) leaves the file
    // as it was and the open goes on; it is no failure of the open.
    sqlite3* db = database.Handle();
    if (FoldVersion(db) >= kTextFoldVersion) return;
    const auto run = [db](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!run(QStringLiteral("BEGIN IMMEDIATE"))) return;
    // Another instance may have rebuilt them while this one waited.
    bool done = FoldVersion(db) >= kTextFoldVersion;
    if (!done && run(QStringLiteral("REINDEX ") + kTextCollation)) {
        rtl::KillPoint("text-indexes-rebuilt");
        done = run(QStringLiteral("PRAGMA user_version = %1").arg(kTextFoldVersion));
    }
    if (!done || !run(QStringLiteral("COMMIT"))) run(QStringLiteral("ROLLBACK"));
}

}  // namespace sql
