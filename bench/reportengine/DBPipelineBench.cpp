// Walking a 100,000-row query through TppDBPipeline as the report engine does (First, Next until EOF, three
// field values per record by name), beside the plain dataset walk reading the same three fields: the
// pipeline's cost over the dataset it wraps. Goal: the pipeline walk within 3 x the plain walk.
#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/sql/Connection.h"
#include "reportengine/core/ppDBPipe.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The rows the setup inserts and the count each walk must reach; PipelineWalk skips with an error
// on any other count.
constexpr int kRows = 100000;

// Builds the file once per process in a temporary folder and keeps the connection open; later
// calls find it connected and return it, so both walks read the same rows.
TADOConnection& PipelineBenchDatabase() {
    static QTemporaryDir dir;
    static TADOConnection connection;
    if (connection.Connected()) return connection;
    const QString path = QDir(dir.path()).filePath("pipeline.tvd");
    sql::Connection::CreateDatabase({path, {}});
    connection.ConnectionString = "Data Source=" + path;
    connection.Open();
    connection.Execute(
        "CREATE TABLE Bookings (BookingId INTEGER NOT NULL PRIMARY KEY, Client TEXT(30) NOT NULL, "
        "BookingStart DATETIME NOT NULL, Amount DOUBLE)");
    sql::Connection& engine = connection.Engine();
    // One transaction around all 100,000 inserts, so they reach the disk in a single commit
    // instead of one per row.
    engine.BeginTransaction();
    const auto insert = engine.Prepare("INSERT INTO Bookings VALUES (:Id, :Client, :Start, :Amount)");
    for (int i = 0; i < kRows; ++i) {
        insert->Reset();
        insert->Bind(0, i);
        insert->Bind(1, QStringLiteral("Client %1").arg(i));
        // Day numbers with 50 rows per day from day 45000, plus an hour of 0 to 9 from i % 10; for
        // example, i = 123 gives 45002 + 3/24.
        insert->Bind(2, 45000 + i / 50 + (i % 10) / 24.0);
        insert->Bind(3, i * 0.5);
        insert->Step();
    }
    engine.CommitTransaction();
    return connection;
}

// The source is declared after the query, so it is destroyed first and never outlives the dataset
// it points at.
struct OpenQuery {
    TADOQuery query;
    TDataSource source;
    OpenQuery() {
        query.SetConnection(&PipelineBenchDatabase());
        query.SQL.SetText("SELECT BookingId, Client, BookingStart FROM Bookings ORDER BY BookingId");
        query.Open();
        source.SetDataSet(&query);
    }
};

// The floor for the pipeline walk: the three fields are looked up by name once, before timing, and
// then read on each record.
void PlainDataSetWalk(benchmark::State& state) {
    OpenQuery open;
    TField& id = open.query.FieldByName("BookingId");
    TField& client = open.query.FieldByName("Client");
    TField& start = open.query.FieldByName("BookingStart");
    for (auto _ : state) {
        qint64 records = 0;
        for (open.query.First(); !open.query.Eof(); open.query.Next()) {
            benchmark::DoNotOptimize(id.Value());
            benchmark::DoNotOptimize(client.Value());
            benchmark::DoNotOptimize(start.Value());
            ++records;
        }
        benchmark::DoNotOptimize(records);
    }
    // Both walks count kRows items per iteration, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(PlainDataSetWalk)->Unit(benchmark::kMillisecond);

void PipelineWalk(benchmark::State& state) {
    OpenQuery open;
    reportengine::EnginePtr<TppDBPipeline> pipeline(new TppDBPipeline(nullptr));
    pipeline->SetDataSource(&open.source);
    pipeline->Open();
    for (auto _ : state) {
        qint64 records = 0;
        pipeline->First();
        // The last record is read before Next sets EOF, so every row is counted before the loop
        // breaks.
        while (!pipeline->StateContains(TppDataPipeline::NoRecords)) {
            benchmark::DoNotOptimize(pipeline->GetFieldValue("BookingId"));
            benchmark::DoNotOptimize(pipeline->GetFieldValue("Client"));
            benchmark::DoNotOptimize(pipeline->GetFieldValue("BookingStart"));
            ++records;
            pipeline->Next();
            if (pipeline->GetEOF()) break;
        }
        if (records != kRows) state.SkipWithError("the pipeline did not deliver every row");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(PipelineWalk)->Unit(benchmark::kMillisecond);

}  // namespace
