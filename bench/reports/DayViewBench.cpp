// The day view and the group day view over the cached database of 1,000,000 bookings
// (bench/support/MillionBookings), printed to PDF through the test catalogue without the print and cancel
// dialogs, the bookings loaded before the clock starts, 8:00 to 18:00 in half hours, at about 100, 1,000 and 5,000
// pages (the argument): the day view of up to 100 resources over 10 days or more (a page each), the group day view
// of 6 resources over as many days (a page each; the largest size is the file's 3,650 days). Each beside the floor
// of making the same painter calls straight onto a QPdfWriter. Target: the 1,000 pages in
// under 10 s, the time per page the same at every size.
#include "PrintoutBench.h"
#include "data/bookings/ResourceBookings.h"
#include "data/module/DataModule.h"
#include "reportengine/core/ppPrintr.h"
#include "reports/RBDayView.h"
#include "reports/RBGroupDayView.h"
#include "reports/RBTimeGrid.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"
#include "support/RecordedPages.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <algorithm>

namespace {

TDateTime FirstDay() { return million_bookings::FirstDay(); }

// The day view's resources and days for about the pages asked for: 10 days of 10 resources make 100 pages, then
// up to 100 resources, then more days.
int DayViewResources(int pages) { return std::clamp(pages / 10, 1, 100); }
int DayViewDays(int pages) { return std::max(1, pages / DayViewResources(pages)); }
constexpr int kGroupResources = 6;

// The layout's inputs: the resources' bookings loaded, every date printed.
template <typename Layout>
struct GridJob {
    bench_reports::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    TReportSetup setup;
    TResourceBookings bookings;
    std::vector<TDateTime> dates;
    Layout form;

    GridJob(int resourceCount, int days) {
        TResourceList resources;
        for (int id = 1; id <= resourceCount; ++id) resources.Add(million_bookings::ResourceName(id), id, QString());
        bench_reports::UseBandedSetup(setup);
        setup.ColSizeType = 2;
        setup.PrintDescription = true;
        setup.BoldClient = true;
        bookings.SetConnection(&million_bookings::OpenedCopy(false).ADOConnection);
        bookings.LoadDays(resources, 30, FirstDay(), FirstDay() + days - 1, EncodeTime(8, 0, 0, 0),
                          EncodeTime(18, 0, 0, 0));
        for (int day = 0; day < days; ++day) dates.push_back(FirstDay() + day);
        form.SetReportSetup(&setup);
        form.SetBookings(&bookings);
        form.SetDates(dates);
        form.SetDeviceName(QStringLiteral("Printer"));
        form.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        // The benchmark prints unattended.
        form.Report->SetShowPrintDialog(false);
        form.Report->SetShowCancelDialog(false);
    }
};

template <typename Layout>
void PrintGrid(benchmark::State& state, GridJob<Layout>& job) {
    // Counted as they end: the group day view's run-time columns leave the report reset after the run.
    int pages = 0;
    job.form.Report->OnEndPage = [&](reportengine::EngineObject*) {
        pages = std::max(pages, job.form.Report->GetPageNo());
    };
    for (auto _ : state) job.form.PrintReport();
    if (QDir(job.printer.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty())
        state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, pages);
}

void PrintDayView(benchmark::State& state) {
    const int pages = int(state.range(0));
    GridJob<TRBDayViewForm> job(DayViewResources(pages), DayViewDays(pages));
    PrintGrid(state, job);
}

void PrintGroupDayView(benchmark::State& state) {
    GridJob<TRBGroupDayViewForm> job(kGroupResources, int(state.range(0)));
    job.form.SetGroupName(QStringLiteral("Group"));
    PrintGrid(state, job);
}

// The floor: the pages the layout printed, recorded once before the clock and painted again with plain QPainter.
template <typename Layout>
void PaintGridFloor(benchmark::State& state, GridJob<Layout>& job) {
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { job.form.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

void PaintDayViewOntoPdf(benchmark::State& state) {
    const int pages = int(state.range(0));
    GridJob<TRBDayViewForm> job(DayViewResources(pages), DayViewDays(pages));
    PaintGridFloor(state, job);
}

void PaintGroupDayViewOntoPdf(benchmark::State& state) {
    GridJob<TRBGroupDayViewForm> job(kGroupResources, int(state.range(0)));
    job.form.SetGroupName(QStringLiteral("Group"));
    PaintGridFloor(state, job);
}

}  // namespace

BENCHMARK(PrintDayView)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintDayViewOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintGroupDayView)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(million_bookings::kDays)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PaintGroupDayViewOntoPdf)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(million_bookings::kDays)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
