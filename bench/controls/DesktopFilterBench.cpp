// The library's table over 100,000 rows: a wwFilter evaluated by the engine, an OnFilter handler run for every
// record, and key searches on an index, each beside the raw SQL that answers the same question.
#include "controls/dialogs/WwTable.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 100000;

// Builds the shared database on the first call and returns the same open connection afterwards.
// The file lives in a static temporary folder, and the connection is static too, so every
// benchmark in the process sees the same table and only the first one pays for creating it.
TADOConnection& Fixture() {
    static QTemporaryDir dir;
    static TADOConnection connection;
    if (connection.Connected()) return connection;
    const QString path = QDir(dir.path()).filePath("filter.tvd");
    sql::Connection::CreateDatabase({path, {}});
    connection.ConnectionString = "Data Source=" + path;
    connection.Open();
    connection.Execute(
        "CREATE TABLE Orders (OrderId INTEGER NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY, State TEXT(2), "
        "Amount CURRENCY, Client TEXT(30))");
    connection.Execute("CREATE INDEX ByClient ON Orders (Client)");
    sql::Connection& engine = connection.Engine();
    // All 100,000 inserts run in one transaction and reuse one prepared statement, with Reset
    // before each new row is bound.
    engine.BeginTransaction();
    const auto insert = engine.Prepare("INSERT INTO Orders VALUES (:Id, :State, :Amount, :Client)");
    const char* states[] = {"CA", "NY", "TX", "WA"};
    for (int i = 0; i < kRows; ++i) {
        insert->Reset();
        insert->Bind(0, i);
        // State cycles through the four codes by i % 4, so a quarter of the rows have each code.
        insert->Bind(1, QString::fromLatin1(states[i % 4]));
        // Amount is (i * 37) % 1000, which always stays between 0 and 999.
        insert->Bind(2, (i * 37) % 1000);
        // Client is zero-padded to six digits, so row 42 becomes "Client 000042". The key searches
        // below rebuild names in this same format.
        insert->Bind(3, QStringLiteral("Client %1").arg(i, 6, 10, QLatin1Char('0')));
        insert->Step();
    }
    engine.CommitTransaction();
    return connection;
}

// A quarter of the rows pass, a tenth of those have the amount: 2,500 rows.
const char* kCondition = "State = \"CA\" AND Amount > 900";

// Each iteration constructs, filters and opens a fresh table, so the timed work covers the whole
// open and not just a cached count.
void WwFilterOpen(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    for (auto _ : state) {
        TwwTable table;
        table.SetConnection(&connection);
        table.SetTableName("Orders");
        table.wwFilter.SetText(kCondition);
        table.Open();
        benchmark::DoNotOptimize(table.RecordCount());
    }
}
BENCHMARK(WwFilterOpen)->Unit(benchmark::kMillisecond);

// The floor: the engine's own count and row ids for the same condition.
void RawSqlFilter(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    for (auto _ : state) {
        // The statement is prepared inside the loop so that compiling the query is counted, just
        // as the table's open must count it.
        const auto statement = connection.Engine().Native().Prepare(
            "SELECT rowid FROM Orders WHERE State = 'CA' AND Amount > 900 ORDER BY OrderId");
        int rows = 0;
        while (statement->Step()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(RawSqlFilter)->Unit(benchmark::kMillisecond);

// Every record through the handler (the engine cannot see into it).
void OnFilterOpen(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    for (auto _ : state) {
        TwwTable table;
        table.SetConnection(&connection);
        table.SetTableName("Orders");
        table.SetOnFilterOptions(ofoEnabled);
        // The handler fetches both fields for every record and accepts a record only when the
        // state is CA and the amount exceeds 900.
        table.SetOnFilter([](TwwTable& t, bool& accept) {
            accept = t.GetFilterFieldValue("State").Value().toString() == u"CA" &&
                     t.GetFilterFieldValue("Amount").Value().toDouble() > 900;
        });
        table.Open();
        benchmark::DoNotOptimize(table.RecordCount());
    }
}
BENCHMARK(OnFilterOpen)->Unit(benchmark::kMillisecond);

// The floor for reading every row's values once.
void RawSqlReadAll(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    for (auto _ : state) {
        const auto statement = connection.Engine().Native().Prepare("SELECT * FROM Orders ORDER BY OrderId");
        int rows = 0;
        // Every row is read, and the test runs in C++ rather than in the engine, which matches the
        // work the handler does.
        while (statement->Step())
            if (statement->Value(1).toString() == u"CA" && statement->Value(2).toDouble() > 900) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(RawSqlReadAll)->Unit(benchmark::kMillisecond);

void TableFindKeyOnIndex(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    TwwTable table;
    table.SetConnection(&connection);
    table.SetTableName("Orders");
    table.Open();
    // The index is chosen after Open, and TableFindKey searches on that index.
    table.SetIndexName("ByClient");
    int i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so i visits every row once before any row repeats:
        // 7919, 15838, 23757, and so on.
        i = (i + 7919) % kRows;
        benchmark::DoNotOptimize(TableFindKey(table, {QStringLiteral("Client %1").arg(i, 6, 10, QLatin1Char('0'))}));
    }
}
BENCHMARK(TableFindKeyOnIndex)->Unit(benchmark::kMicrosecond);

void RawSqlKeyLookup(benchmark::State& state) {
    TADOConnection& connection = Fixture();
    const auto statement = connection.Engine().Native().Prepare("SELECT rowid FROM Orders WHERE Client = ?");
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % kRows;
        statement->Reset();
        statement->Bind(0, QStringLiteral("Client %1").arg(i, 6, 10, QLatin1Char('0')));
        // Only the first Step runs, which is enough to find the single row with that client.
        benchmark::DoNotOptimize(statement->Step());
    }
}
BENCHMARK(RawSqlKeyLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
