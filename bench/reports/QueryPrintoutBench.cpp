// The query printout of a result of 30 columns and 1,500, 15,000 and 75,000 rows (four column sets: about 100,
// 1,000 and 5,000 pages, the argument) printed to PDF through the test catalogue, the dataset opened and closed by
// the job; beside the floor of making the job's recorded painter calls again straight on a QPdfWriter. Target:
// the 1,000 pages in under 10 s, the time per page the same at every size; peak_MB: the memory the job adds at its
// peak, which should not grow with the pages.
#include "PrintoutBench.h"
#include "admin/RvPrintQueryForm.h"
#include "data/module/DataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "support/RecordedPages.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kColumns = 30;
// The rows that make about the pages asked for: 15 a page.
int RowsFor(int pages) { return pages * 15; }

struct WideResult {
    QTemporaryDir folder;
    TADOConnection connection;
    TADOQuery query;

    explicit WideResult(int rows) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("wide.tvd"));
        TData().CreateDatabase(path, false);
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        connection.LoginPrompt = false;
        connection.Open();
        QStringList columns;
        QStringList names;
        for (int c = 1; c <= kColumns; ++c) {
            columns << QStringLiteral("C%1 TEXT(10)").arg(c);
            names << QStringLiteral(":V%1").arg(c);
        }
        connection.Execute(QStringLiteral("CREATE TABLE Wide (%1)").arg(columns.join(", ")));
        connection.BeginTrans();
        auto insert = connection.Engine().Prepare(QStringLiteral("INSERT INTO Wide VALUES (%1)").arg(names.join(", ")));
        for (int r = 1; r <= rows; ++r) {
            insert->Reset();
            for (int c = 0; c < kColumns; ++c) insert->Bind(c, QStringLiteral("r%1c%2").arg(r).arg(c + 1));
            insert->Step();
        }
        connection.CommitTrans();
        query.SetConnection(&connection);
        query.SQL.SetText(QStringLiteral("select * from Wide"));
    }
};

void PrintQueryResult(benchmark::State& state) {
    bench_reports::PrinterToPdf printer;
    WideResult result(RowsFor(int(state.range(0))));
    TRvPrintQueryForm print;
    print.RvSystem.DefaultDest = rdPrinter;
    print.PrintFooter = true;
    print.DataSet = &result.query;
    const bench_reports::PeakMemory memory;
    for (auto _ : state) print.RvSystem.Execute();
    bench_reports::CountPages(state, print.RvSystem.PageCount());
    memory.Count(state);
}

// The floor: the painter calls of the printed job, recorded once before the clock, made again on a QPdfWriter.
void PaintQueryResultOntoPdf(benchmark::State& state) {
    bench_reports::PrinterToPdf printer;
    WideResult result(RowsFor(int(state.range(0))));
    TRvPrintQueryForm print;
    print.RvSystem.DefaultDest = rdPrinter;
    print.PrintFooter = true;
    print.DataSet = &result.query;
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { print.RvSystem.Execute(); });
    bench_support::PaintRecordedFloor(state, pages);
}

}  // namespace

BENCHMARK(PrintQueryResult)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintQueryResultOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
