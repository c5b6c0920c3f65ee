// The duration list, the utilization and the client use at about 100, 1,000 and 5,000 pages each (the argument),
// printed to PDF through the test catalogue without the print and cancel dialogs, beside the floor of drawing the
// same texts with QPainter straight onto a QPdfWriter. Over the cached database of 1,000,000 bookings
// (bench/support/MillionBookings): the duration list of all 200 resources over 24, 240 and 1,200 days (its rows
// read inside the clock), the utilization of 43 resources a page (the 200 with bookings and empty ones added to this
// run's copy) over four weeks, and the client use of all resources over 0.4, 4 and 20 days with one client per page
// (and over a year from the plain and the encrypted copy).
// The duration list also prints with the outline on, to show its cost per page stays flat. Target: each 1,000
// pages in under 10 s and at most 2 x the floor, the time per page the same at every size.
#include "ListFloor.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppPrintr.h"
#include "reports/RBClientUse.h"
#include "reports/RBDurationList.h"
#include "reports/RBUtilization.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"
#include "support/RecordedPages.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <algorithm>

namespace {

// The days of the duration list that make about the pages asked for (240 make about 1,000).
int DurationDays(int pages) { return std::max(1, pages * 24 / 100); }
// The resources of the utilization that make about the pages asked for: 43 a page.
int UtilizationResources(int pages) { return pages * 43; }
// The days of the client use that make about the pages asked for (4 make about 1,000).
double ClientUseDays(int pages) { return pages * 4 / 1000.0; }

TDateTime FirstDay() { return million_bookings::FirstDay(); }

TData& Data() { return million_bookings::OpenedCopy(false); }

// The setup, printer and resources every job shares; the layout prints unattended.
struct Job {
    bench_reports::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    TReportSetup setup;
    TResourceList resources;

    explicit Job(int resourceCount = million_bookings::kResources) {
        for (int id = 1; id <= resourceCount; ++id) resources.Add(ResourceName(id), id, QString());
        bench_reports::UseBandedSetup(setup);
        setup.ResourcesSelection = QStringLiteral("all");
        setup.SortBy = QStringLiteral("Time");
        setup.DateSettings.AllDay = true;
    }

    static QString ResourceName(int id) {
        return id <= million_bookings::kResources ? million_bookings::ResourceName(id)
                                                  : QStringLiteral("Spare %1").arg(id, 6, 10, QLatin1Char('0'));
    }

    void Unattended(TRBLayoutForm& form) {
        form.SetReportSetup(&setup);
        form.SetDeviceName(QStringLiteral("Printer"));
        form.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        form.Report->SetShowPrintDialog(false);
        form.Report->SetShowCancelDialog(false);
    }

    bool Printed() const {
        return !QDir(printer.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty();
    }
};

QString Time(TDateTime value) { return FormatDateTime(QStringLiteral("h:mm am/pm"), value); }

// ---- duration list

struct DurationJob : Job {
    TRBDurationListForm form{Data().ADOConnection};
    explicit DurationJob(int pages) {
        Unattended(form);
        form.SetResources(&resources);
        form.SetStartDate(FirstDay());
        form.SetEndDate(FirstDay() + DurationDays(pages));
    }
};

void PrintDurationList(benchmark::State& state) {
    DurationJob job(int(state.range(0)));
    for (auto _ : state) job.form.PrintReport();
    if (!job.Printed()) state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form.Report->GetPageCount());
}

// The same with the report's outline on, the engine's default (the layouts switch it off): a node per page.
void PrintDurationListWithOutline(benchmark::State& state) {
    DurationJob job(int(state.range(0)));
    job.form.Report->OutlineSettings()->SetEnabled(true);
    for (auto _ : state) job.form.PrintReport();
    if (!job.Printed()) state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form.Report->GetPageCount());
}

// The floor: the duration list's own pages (each booking's description as the report wraps it), recorded once
// before the clock and painted again with plain QPainter.
void PaintDurationListOntoPdf(benchmark::State& state) {
    DurationJob job(int(state.range(0)));
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { job.form.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

// The rows alone, every span read once as a pass of the report reads them.
void ReadDurationList(benchmark::State& state) {
    DurationJob job(int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) rows = job.form.Rows().size();
    state.counters["rows"] = double(rows);
}

// ---- utilization

// Adds the empty resources up to the count to this run's copy, those not added yet.
int AddSpareResources(int count) {
    static int added = million_bookings::kResources;
    if (added >= count) return count;
    const sql::Database& database = Data().ADOConnection.Engine().Native();
    database.Exec(QStringLiteral("BEGIN"));
    const auto insert = database.Prepare(QStringLiteral(
        "INSERT INTO Resources (ResourceId, ResourceName, Description, MaxBookDays) VALUES (?, ?, '', 0)"));
    for (int id = added + 1; id <= count; ++id) {
        insert->Reset();
        insert->Bind(0, id);
        insert->Bind(1, Job::ResourceName(id));
        insert->Step();
    }
    database.Exec(QStringLiteral("COMMIT"));
    added = count;
    return count;
}

struct UtilizationJob : Job {
    TRBUtilizationForm form{Data().ADOConnection, Data().DatabaseSettings.get()};
    explicit UtilizationJob(int pages) : Job(AddSpareResources(UtilizationResources(pages))) {
        Unattended(form);
        form.SetResources(&resources);
        form.SetStartDate(FirstDay());
        form.SetEndDate(FirstDay() + 28);
        form.SetStartTime(EncodeTime(8, 0, 0, 0));
        form.SetEndTime(EncodeTime(17, 0, 0, 0));
    }
};

void PrintUtilization(benchmark::State& state) {
    UtilizationJob job(int(state.range(0)));
    // Loaded before the clock, as the floor does, so both sides time the pages alone.
    job.form.LoadStatistics();
    for (auto _ : state) job.form.PrintReport();
    if (!job.Printed()) state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form.Report->GetPageCount());
}

// The floor: the utilization's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintUtilizationOntoPdf(benchmark::State& state) {
    UtilizationJob job(int(state.range(0)));
    job.form.LoadStatistics();
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { job.form.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

// ---- client use

struct ClientUseJob : Job {
    TData& data;
    TRBClientUseForm form{data.ADOConnection, data.DatabaseSettings.get()};
    explicit ClientUseJob(int pages, bool encrypted = false) : data(million_bookings::OpenedCopy(encrypted)) {
        setup.OneClientPerPage = true;
        setup.PrintDescription = true;
        Unattended(form);
        form.SetResources(&resources);
        form.SetStartDateTime(FirstDay());
        form.SetEndDateTime(FirstDay() + ClientUseDays(pages));
    }
};

void PrintClientUse(benchmark::State& state) {
    ClientUseJob job(int(state.range(0)));
    for (auto _ : state) {
        job.form.LoadData();
        job.form.PrintReport();
    }
    if (!job.Printed()) state.SkipWithError("no PDF was written");
    state.counters["lines"] = double(job.form.Entries().size());
    bench_reports::CountPages(state, job.form.Report->GetPageCount());
}

// A year of every resource's bookings (about 100,000 lines on 5,000 pages), read from the plain copy (0) or the
// encrypted one (1), whose statements decrypt every page they read: each batch of clients reads the whole year.
void PrintClientUseYear(benchmark::State& state) {
    ClientUseJob job(0, state.range(0) != 0);
    job.form.SetEndDateTime(FirstDay() + 365);
    for (auto _ : state) {
        job.form.LoadData();
        job.form.PrintReport();
    }
    if (!job.Printed()) state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form.Report->GetPageCount());
}

// The lines' texts alone in columns (no underlined headings, no summary rule): a lighter reference than the floor.
void PaintClientUseLinesOntoPdf(benchmark::State& state) {
    ClientUseJob job(int(state.range(0)));
    job.form.LoadData();
    const auto& entries = job.form.Entries();
    bench_reports::PaintListFloor(
        state, QStringLiteral("Client Use for all resources"), {0, 0.3, 1.5, 2.6, 3.2, 4.3},
        [&entries](const bench_reports::ListLineSink& line) {
            QString client;
            int count = 0;
            int total = 0;
            const auto footer = [&] {
                if (count > 0) line({QString(), QString(), QString(), TRBClientUseForm::MinutesText(total)}, false);
            };
            for (const auto& entry : entries) {
                if (entry->Client.compare(client, Qt::CaseInsensitive) != 0 || count == 0) {
                    footer();
                    client = entry->Client;
                    count = total = 0;
                    line({QStringLiteral("Client: ") + client}, true);
                    line({QString(), QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Time"),
                          QStringLiteral("Resource"), QStringLiteral("Description")},
                         false);
                }
                total += entry->Mins;
                line({QString::number(++count),
                      FormatDateTime(QStringLiteral("mmm d yy h:mm am/pm"), entry->StartDateTime),
                      Time(entry->EndDateTime), TRBClientUseForm::MinutesText(entry->Mins), entry->ResourceName,
                      entry->Description},
                     false);
            }
            footer();
        });
}

// The floor: the client use's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintClientUseOntoPdf(benchmark::State& state) {
    ClientUseJob job(int(state.range(0)));
    job.form.LoadData();
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { job.form.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

}  // namespace

BENCHMARK(PrintDurationList)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintDurationListOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintDurationListWithOutline)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadDurationList)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintUtilization)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintUtilizationOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintClientUse)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintClientUseYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintClientUseLinesOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintClientUseOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
