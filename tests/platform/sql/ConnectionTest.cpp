// Opening and creating database files: passwords, the provider's error texts, modes and properties.
#include "SqlFixture.h"

#include "platform/sql/EngineError.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QFile>

using namespace sql_test;

// CreateAndOpen leaves a database at DbPath(), so CreateDatabase on the same path must throw this
// text and leave the existing file in place.
TEST(Connection, CreateRefusesAnExistingFile) {
    CreateAndOpen();
    EXPECT_EQ(ErrorOf([] { sql::Connection::CreateDatabase({DbPath(), {}}); }), "Database already exists.");
}

TEST(Connection, ProtectedFileNeedsItsPassword) {
    CreateAndOpen(DbPath(), "Secret1")->Execute("CREATE TABLE T (A INTEGER)");
    // A wrong password and a missing password both produce the same text, so the message gives no
    // hint about which case occurred.
    EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath(), "wrong")); }), "Not a valid password");
    EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath())); }), "Not a valid password");
    // An empty ErrorOf text means nothing was thrown, so the right password opens the file.
    EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath(), "Secret1")); }), "");
    // The password really encrypts: the header is not SQLite's.
    QFile file(DbPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An unencrypted file would start with the plain SQLite header; reading 16 bytes is enough to
    // cover that text.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
}

TEST(Connection, UnprotectedFileOpensWithAnyPassword) {
    CreateAndOpen()->Execute("CREATE TABLE T (A INTEGER)");
    // The password is ignored when the file was created without one, so any value still opens it.
    sql::Connection connection(ConnectionString(DbPath(), "whatever"));
    // Execute returns the number of rows the statement changed, here the single inserted row.
    EXPECT_EQ(connection.Execute("INSERT INTO T (A) VALUES (1)"), 1);
}

TEST(Connection, ForeignFilesAreUnrecognized) {
    // The empty QByteArray case checks that a zero-length file is also refused, not treated as a
    // fresh database.
    for (const QByteArray& content : {QByteArray("just some text"), QByteArray()}) {
        QFile file(DbPath("other.tvd"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The message quotes the full path given as Data Source.
        EXPECT_EQ(ErrorOf([] { sql::Connection c(ConnectionString(DbPath("other.tvd"))); }),
                  "Unrecognized database format '" + DbPath("other.tvd") + "'.");
        // Removing the file after each pass means the next pass writes its content into a fresh
        // file.
        QFile::remove(DbPath("other.tvd"));
    }
}

TEST(Connection, ModeTellsNormalExclusiveAndReadOnly) {
    // reset() closes the creating connection before the mode checks, so no earlier handle on the
    // file is still open.
    CreateAndOpen().reset();
    EXPECT_EQ(sql::Connection(ConnectionString(DbPath())).Mode(), 16);
    // The third ConnectionString argument asks for the exclusive open that the test name pairs
    // with this value.
    EXPECT_EQ(sql::Connection(ConnectionString(DbPath(), {}, true)).Mode(), 12);
    // Appending a Mode key to the built string shows that it is read from the connection string
    // itself.
    sql::Connection readOnly(ConnectionString(DbPath()) + ";Mode=Read");
    EXPECT_EQ(readOnly.Mode(), 1);
    // A read-only connection opens fine but refuses writes with the Jet-style text.
    EXPECT_EQ(ErrorOf([&] { readOnly.Execute("CREATE TABLE T (A INTEGER)"); }),
              "Cannot update. Database or object is read-only.");
    // A file the user may not write opens read-only (root may write anything, so only others can see this).
    if (geteuid() == 0) return;
    // With only the owner's read bit set, a plain open falls back to read-only instead of failing.
    QFile::setPermissions(DbPath(), QFileDevice::ReadOwner);
    EXPECT_EQ(sql::Connection(ConnectionString(DbPath())).Mode(), 1);
    // Restoring write permission lets the file be written and removed again after the test.
    QFile::setPermissions(DbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(Connection, ConnectionStringKeysIgnoreCaseAndQuotes) {
    // The keys differ in case from their usual spelling. Data Source and the password use double
    // and single quotes so that their semicolons stay part of the value. The Unknown key is
    // ignored, and Provider and Engine Type are accepted without effect on these fields.
    const sql::ConnectOptions options = sql::ParseConnectionString(
        "provider=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=\"/tmp/a;b.tvd\";jet oledb:database password='p;w';"
        "Jet OLEDB:Engine Type=5;Unknown=1;Mode=Share Deny Read|Share Deny Write");
    EXPECT_EQ(options.dataSource, "/tmp/a;b.tvd");
    EXPECT_EQ(options.password, "p;w");
    // Denying others both read and write gives an exclusive open, which is not read-only.
    EXPECT_TRUE(options.exclusive);
    EXPECT_FALSE(options.readOnly);
    EXPECT_TRUE(sql::ParseConnectionString("Data Source=x;Mode=Read").readOnly);
}

TEST(Connection, PropertiesAndTablesSchema) {
    auto connection = CreateAndOpen();
    connection->Execute("CREATE TABLE Big (Payload MEMO)");
    // Fifty rows of 2000 characters hold about 100000 bytes. Deleting them all leaves free pages,
    // so the reclaimable amount must exceed 50 * 1024 = 51200 bytes.
    for (int i = 0; i < 50; ++i) connection->Execute("INSERT INTO Big (Payload) VALUES ('" + QString(2000, 'x') + "')");
    connection->Execute("DELETE FROM Big");
    QVariantMap properties;
    // Properties returns name/value pairs, which are copied into a map so each one can be looked
    // up by name.
    for (const auto& [name, value] : connection->Properties()) properties.insert(name, value);
    EXPECT_GT(properties.value("Jet OLEDB:Compact Reclaimed Space Amount").toLongLong(), 50 * 1024);
    EXPECT_TRUE(properties.value("DBMS Version").toString().startsWith("SQLCipher 3.4.1 / SQLite 3.15.2"));
    EXPECT_EQ(properties.value("Jet OLEDB:Database Locking Mode").toInt(), 1);

    // TablesSchema reports user tables as TABLE, while the engine's own tables and TvSysTables are
    // reported as SYSTEM TABLE.
    const sql::SchemaRowset tables = connection->TablesSchema();
    EXPECT_EQ(tables.columns, QStringList({"TABLE_NAME", "TABLE_TYPE"}));
    EXPECT_TRUE(tables.rows.contains(QVariantList({"Big", "TABLE"})));
    EXPECT_TRUE(tables.rows.contains(QVariantList({"TvSysTables", "SYSTEM TABLE"})));
    EXPECT_TRUE(tables.rows.contains(QVariantList({"sqlite_master", "SYSTEM TABLE"})));
}

TEST(Connection, ErrorsCarryJetTexts) {
    auto connection = CreateAndOpen();
    connection->Execute("CREATE TABLE T (Name TEXT(5) NOT NULL, Note TEXT)");
    const QString tooLong = ErrorOf([&] { connection->Execute("INSERT INTO T (Name) VALUES ('abcdef')"); });
    // Six characters into a TEXT(5) column are refused with the shared kFieldTooSmall text, not
    // truncated.
    EXPECT_EQ(tooLong, sql::kFieldTooSmall);
    // Leaving out a NOT NULL column names that column as Table.Column in the message.
    EXPECT_TRUE(ErrorOf([&] {
                    connection->Execute("INSERT INTO T (Note) VALUES ('x')");
                }).startsWith("The field 'T.Name' cannot contain a Null value"));
    // Memo columns keep digits as text.
    connection->Execute("INSERT INTO T (Name, Note) VALUES ('a', '0123')");
    // Note was declared as TEXT without a size, a memo column here, so '0123' comes back as a
    // string with its leading zero.
    EXPECT_EQ(Rows(*connection, "select Note from T").value(0).value(0), QVariant(QString("0123")));
}

TEST(Connection, CachedStatementsAreKeptLentOnceAtATimeAndDroppedByDdl) {
    const auto connection = CreateAndOpen();
    connection->Execute("CREATE TABLE T (A INTEGER, B TEXT(10))");
    connection->Execute("INSERT INTO T (A, B) VALUES (1, 'one')");
    connection->Execute("INSERT INTO T (A, B) VALUES (2, 'two')");
    const QString query = QStringLiteral("SELECT B FROM T WHERE A >= :A ORDER BY A");
    sql::Statement* kept = nullptr;
    {
        // Cached lends a prepared statement through a lease object; the statement goes back to the
        // connection when the lease is destroyed.
        const auto first = connection->Cached(query);
        first->Bind(0, 1);
        ASSERT_TRUE(first->Step());
        // The statement's address is kept so the later lease can be checked to be the very same
        // object.
        kept = &*first;
        // Asked again while lent: a statement of its own, which does not disturb the first.
        const auto nested = connection->Cached(query);
        EXPECT_NE(&*nested, kept);
        nested->Bind(0, 2);
        ASSERT_TRUE(nested->Step());
        EXPECT_EQ(nested->Value(0), "two");
        // The first cursor still advances from row 'one' to row 'two', unaffected by the nested
        // statement's bind and step.
        ASSERT_TRUE(first->Step());
        EXPECT_EQ(first->Value(0), "two");
    }
    {
        // Back from the lease reset and without its bindings: the file is not held between uses.
        const auto again = connection->Cached(query);
        EXPECT_EQ(&*again, kept);
        // The returned statement was reset and its bindings cleared, so :A is NULL. A >= NULL
        // matches no row, and Step returns false.
        EXPECT_FALSE(again->Step());
    }
    {
        sql::Connection other(ConnectionString(DbPath()));
        // Another connection can write while the first still caches statements, which shows the
        // cached statements hold no lock on the file.
        EXPECT_EQ(ErrorOf([&] { other.Execute("INSERT INTO T (A, B) VALUES (3, 'three')"); }), "");
    }
    EXPECT_EQ(ErrorOf([&] { connection->Execute("ALTER TABLE T ALTER COLUMN B TEXT(20)"); }), "");
    {
        // CachedNative takes native SQL. The count of 3 includes the row the other connection
        // wrote, read after the ALTER rebuilt the table.
        const auto afterDdl = connection->CachedNative(QStringLiteral("SELECT count(*) FROM T"));
        ASSERT_TRUE(afterDdl->Step());
        EXPECT_EQ(afterDdl->Value(0).toInt(), 3);
    }
    // TableSeen matches table names without regard to case, and DROP TABLE clears the entry.
    EXPECT_TRUE(connection->TableSeen(QStringLiteral("t")));
    connection->Execute("DROP TABLE T");
    EXPECT_FALSE(connection->TableSeen(QStringLiteral("T")));
}

// A derived value is worked out again after this connection or another one changed rows, never from inside a
// transaction that may roll back, and the data version read for it leaves the file free for writers.
TEST(Connection, DerivedValuesFollowEveryChangeToTheRows) {
    const auto connection = CreateAndOpen();
    connection->Execute("CREATE TABLE T (A INTEGER)");
    connection->Execute("INSERT INTO T (A) VALUES (1)");
    // worked counts how often the derived value was actually computed, as opposed to returned from
    // the kept result.
    int worked = 0;
    const auto largest = [&] {
        // Derived keeps the lambda's result under the name "largest" and runs the lambda again
        // only when the rows may have changed.
        return connection->Derived(QStringLiteral("largest"), [&] {
            ++worked;
            return connection->Native().QueryValue(QStringLiteral("SELECT max(A) FROM T"));
        });
    };
    EXPECT_EQ(largest().toInt(), 1);
    EXPECT_EQ(largest().toInt(), 1);
    // The second call at 1 reuses the kept value, so only one computation has happened.
    EXPECT_EQ(worked, 1);
    {
        sql::Connection other(ConnectionString(DbPath()));
        EXPECT_EQ(ErrorOf([&] { other.Execute("INSERT INTO T (A) VALUES (5)"); }), "");
    }
    EXPECT_EQ(largest().toInt(), 5);
    connection->Execute("UPDATE T SET A = 7 WHERE A = 5");
    EXPECT_EQ(largest().toInt(), 7);
    // The count reaches 3: the first computation, a second after the other connection's insert,
    // and a third after this connection's update.
    EXPECT_EQ(worked, 3);

    connection->BeginTransaction();
    connection->Execute("INSERT INTO T (A) VALUES (9)");
    // Inside the transaction the value is computed fresh (the fourth time) and sees the
    // uncommitted 9.
    EXPECT_EQ(largest().toInt(), 9);
    connection->RollbackTransaction();
    EXPECT_EQ(largest().toInt(), 7);
    EXPECT_EQ(largest().toInt(), 7);
    // After the rollback the value is computed once more (the fifth time). The next call reuses
    // that result, so the value from inside the transaction was never kept.
    EXPECT_EQ(worked, 5);
}
