// Compaction: rows and counters stay, space goes, and the copy takes the new password.
#include "SqlFixture.h"

#include "platform/sql/Compaction.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/TextIndexes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>

using namespace sql_test;

namespace {

// 40 large notes are inserted and all but the first deleted, which leaves free space for
// compaction to drop. Notes' counter stands at 40, and NextBookingId, counting from 1000 by 1, has
// used 1000 and is empty again. Later tests expect the next values 41 and 1001.
void Fill(const QString& password) {
    auto connection = CreateAndOpen(DbPath(), password);
    connection->Execute("CREATE TABLE NextBookingId (NextBookingId AUTOINCREMENT(1000,1), DUMMY INTEGER)");
    connection->Execute("CREATE TABLE Notes (Id AUTOINCREMENT PRIMARY KEY, Body MEMO)");
    connection->Execute("CREATE UNIQUE INDEX BodyIndex ON Notes (Id)");
    for (int i = 0; i < 40; ++i) connection->Execute("INSERT INTO Notes (Body) VALUES ('" + QString(3000, 'n') + "')");
    connection->Execute("DELETE FROM Notes WHERE Id > 1");
    connection->Execute("INSERT INTO NextBookingId (DUMMY) VALUES (0)");
    connection->Execute("DELETE FROM NextBookingId");
}

// Whether a plain SQLite reader (no key) can read the file.
bool ReadableWithoutKey(const QString& path) {
    // Opens with no key, so on an encrypted file the query on sqlite_master fails.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool readable =
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return readable;
}

// The file's user_version, read without opening it as a database of the program (which would rebuild its indexes).
int FoldVersionOf(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

}  // namespace

// While another user writes, the source's indexes of an earlier fold cannot be rebuilt: the copy is marked as of that
// fold, so that its next open rebuilds them; once the source is free the copy is of the fold of now.
TEST(Compaction, MarksTheCopyAsOfTheFoldItsSourceIsStillOfWhenItsRebuildFails) {
    // The writer first sets user_version to 0, so the source looks as of an earlier fold. It then
    // takes the write lock with BEGIN IMMEDIATE. With a busy timeout of 0 the source cannot
    // rebuild its indexes, but the copy is still made, and both files stay at 0.
    Fill({});
    sql::Connection source(ConnectionString(DbPath()));
    sql::Connection writer(ConnectionString(DbPath()));
    // Without waiting for the writer: the rebuild fails at once.
    sqlite3_busy_timeout(source.Native().Handle(), 0);
    writer.Native().Exec("PRAGMA user_version = 0");
    writer.Native().Exec("BEGIN IMMEDIATE");
    sql::CompactInto(source, ConnectionString(DbPath("busy.tvd")));
    writer.Native().Exec("ROLLBACK");
    EXPECT_EQ(FoldVersionOf(DbPath()), 0);
    EXPECT_EQ(FoldVersionOf(DbPath("busy.tvd")), 0);
    EXPECT_EQ(Column(sql::Connection(ConnectionString(DbPath("busy.tvd"))), "select Id from Notes"), QStringList{"1"});

    sql::CompactInto(source, ConnectionString(DbPath("free.tvd")));
    EXPECT_EQ(FoldVersionOf(DbPath()), sql::kTextFoldVersion);
    EXPECT_EQ(FoldVersionOf(DbPath("free.tvd")), sql::kTextFoldVersion);
}

TEST(Compaction, KeepsRowsAndCountersAndReclaimsSpace) {
    Fill({});
    const QString copy = DbPath("test.tmp");
    sql::CompactDatabase(ConnectionString(DbPath()), ConnectionString(copy));
    // The copy is smaller because the deleted notes' space is not carried over.
    EXPECT_LT(QFileInfo(copy).size(), QFileInfo(DbPath()).size());
    sql::Connection compacted(ConnectionString(copy));
    EXPECT_EQ(Column(compacted, "select Id from Notes"), QStringList{"1"});
    compacted.Execute("INSERT INTO Notes (Body) VALUES ('x')");
    // Counters carry over from the source, so the next values are 41 and 1001 even though no rows
    // held 2 to 40 or 1000.
    EXPECT_EQ(compacted.LastCounterValue("Notes"), QVariant(qint64(41)));
    compacted.Execute("INSERT INTO NextBookingId (DUMMY) VALUES (0)");
    EXPECT_EQ(compacted.LastCounterValue("NextBookingId"), QVariant(qint64(1001)));
    // Compacting onto a file that already exists raises kDatabaseExists.
    EXPECT_EQ(ErrorOf([&] { sql::CompactDatabase(ConnectionString(DbPath()), ConnectionString(copy)); }),
              sql::kDatabaseExists);
}

TEST(Compaction, RenewsThePlannersStatisticsSoASearchOnAnIndexsSecondColumnUsesTheIndex) {
    {
        auto connection = CreateAndOpen(DbPath(), {});
        connection->Execute("CREATE TABLE Slots (Owner INTEGER NOT NULL, Start FLOAT NOT NULL)");
        connection->Execute("CREATE INDEX OwnerStart ON Slots (Owner, Start)");
        // 2000 rows with Owner i % 10 and Start i: ten owners, each over a spread of Starts.
        connection->Native().Exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
            "INSERT INTO Slots SELECT i % 10, i FROM n");
    }
    // The planner's detail for the search of one Start range over every Owner.
    const auto plan = [](const QString& path) {
        sql::Connection connection(ConnectionString(path));
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection.Native().Handle(),
                           "EXPLAIN QUERY PLAN SELECT * FROM Slots WHERE Start >= 5 AND Start < 6", -1, &statement,
                           nullptr);
        std::string detail;
        while (sqlite3_step(statement) == SQLITE_ROW)
            detail += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
        sqlite3_finalize(statement);
        return detail;
    };
    // With no statistics, the planner scans the table. After compaction it expects to use the
    // index on its second column, with ANY(Owner).
    EXPECT_NE(plan(DbPath()).find("SCAN TABLE Slots"), std::string::npos) << plan(DbPath());
    sql::CompactDatabase(ConnectionString(DbPath()), ConnectionString(DbPath("compacted.tvd")));
    EXPECT_NE(plan(DbPath("compacted.tvd")).find("INDEX Slots.OwnerStart (ANY(Owner) AND Start>? AND Start<?)"),
              std::string::npos)
        << plan(DbPath("compacted.tvd"));
}

TEST(Compaction, SetsChangesAndClearsThePassword) {
    Fill({});
    ASSERT_TRUE(ReadableWithoutKey(DbPath()));
    // A password in the target's connection string encrypts the copy, so a reader without the key
    // cannot read it, and opening without the password gives kNotValidPassword.
    sql::CompactDatabase(ConnectionString(DbPath()), ConnectionString(DbPath("protected.tvd"), "Secret1"));
    EXPECT_FALSE(ReadableWithoutKey(DbPath("protected.tvd")));
    EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath("protected.tvd"))); }), sql::kNotValidPassword);

    EXPECT_EQ(ErrorOf([] {
                  sql::CompactDatabase(ConnectionString(DbPath("protected.tvd"), "wrong"),
                                       ConnectionString(DbPath("changed.tvd"), "Secret2"));
              }),
              sql::kNotValidPassword);
    // A wrong source password fails before any target file is created.
    EXPECT_FALSE(QFile::exists(DbPath("changed.tvd")));
    sql::CompactDatabase(ConnectionString(DbPath("protected.tvd"), "Secret1"),
                         ConnectionString(DbPath("changed.tvd"), "Secret2"));
    EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath("changed.tvd"), "Secret1")); }),
              sql::kNotValidPassword);
    EXPECT_EQ(Column(sql::Connection(ConnectionString(DbPath("changed.tvd"), "Secret2")), "select Id from Notes"),
              QStringList{"1"});

    // An empty target password makes a plain copy again.
    sql::CompactDatabase(ConnectionString(DbPath("changed.tvd"), "Secret2"), ConnectionString(DbPath("plain.tvd")));
    EXPECT_TRUE(ReadableWithoutKey(DbPath("plain.tvd")));
}
