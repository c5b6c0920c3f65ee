// The purge and the compaction over a copy of the cached database of 1,000,000 bookings (bench/support/
// MillionBookings), plain file. Purge: the bookings ending in the first year (about a tenth, scattered over the
// whole table) deleted through admin::PurgeBookings (rows read a page at a time, deletions committed in batches,
// every deleted row rendered into the log text), beside one raw DELETE of the same rows through the engine.
// Compaction: TData::CompactDatabase of the whole file beside a plain copy of it. No speed target: each should stay
// within a small multiple of its raw figure.
#include "admin/LogFile.h"
#include "admin/Purge.h"
#include "data/module/DataModule.h"
#include "platform/sql/Connection.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

namespace {

const QString kWork = QDir::temp().filePath(QStringLiteral("tavorin-purge-bench.tvd"));

TDateTime LastPurgedDay() { return million_bookings::FirstDay() + 365; }

// A fresh copy of the cached file, made outside the measured time.
void FreshCopy(benchmark::State& state) {
    state.PauseTiming();
    QFile::remove(kWork);
    QFile::copy(million_bookings::DatabasePath(false), kWork);
    state.ResumeTiming();
}

void PurgeBookings(benchmark::State& state) {
    int purged = 0;
    qint64 logBytes = 0;
    for (auto _ : state) {
        FreshCopy(state);
        state.PauseTiming();
        TData data;
        data.ConnectDatabase(kWork, {});
        state.ResumeTiming();
        admin::LogFile log;
        log.Create(kWork + QStringLiteral(".log"));
        admin::PurgeMonitor monitor;
        monitor.log = &log;
        purged = admin::PurgeBookings(data.ADOConnection, LastPurgedDay(), monitor).purged;
        logBytes = log.Size();
    }
    state.counters["purged"] = purged;
    state.counters["logMB"] = double(logBytes) / 1e6;
}

void RawDelete(benchmark::State& state) {
    int deleted = 0;
    for (auto _ : state) {
        FreshCopy(state);
        sql::Connection connection(million_bookings::ConnectionString(kWork, false));
        deleted = connection.Execute(
            QStringLiteral("delete from Bookings where BookingEnd < %1").arg(static_cast<int>(LastPurgedDay()) + 1));
    }
    state.counters["deleted"] = deleted;
}

void CompactDatabase(benchmark::State& state) {
    for (auto _ : state) {
        FreshCopy(state);
        TData data;
        data::CompactRequest request;
        request.FileName = kWork;
        request.KeepBackup = false;
        benchmark::DoNotOptimize(data.CompactDatabase(request));
    }
    state.counters["MB"] = double(QFile(kWork).size()) / 1e6;
}

void PlainCopy(benchmark::State& state) {
    const QString copy = kWork + QStringLiteral(".copy");
    for (auto _ : state) {
        FreshCopy(state);
        QFile::remove(copy);
        QFile::copy(kWork, copy);
    }
    QFile::remove(copy);
    QFile::remove(kWork);
}

}  // namespace

BENCHMARK(PurgeBookings)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawDelete)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CompactDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
