// The week view of the cached database of 1,000,000 bookings (bench/support/MillionBookings) from 08:00 to 18:00 in
// half-hour slots at about 100, 1,000 and 5,000 pages (the argument): 20 resources over 5 weeks, all 200 over 5 and
// over 25 weeks, a page per resource and week; printed to PDF through the test catalogue without the print and cancel
// dialogs, the bookings loaded before the clock starts; beside the floor of making the same painter calls straight
// onto a QPdfWriter. Target: the 1,000 pages in under 10 s, the time per page the same at
// every size.
#include "PrintoutBench.h"
#include "data/bookings/ResourceBookings.h"
#include "data/module/DataModule.h"
#include "platform/db/ADOConnection.h"
#include "reportengine/core/ppPrintr.h"
#include "reports/RBWeekView.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"
#include "support/RecordedPages.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <algorithm>

namespace {

// The resources and weeks for about the pages asked for: 5 weeks of up to all 200 resources, then more weeks.
int WeekViewResources(int pages) { return std::clamp(pages / 5, 1, million_bookings::kResources); }
int WeekViewWeeks(int pages) { return std::max(1, pages / WeekViewResources(pages)); }
constexpr int kSlotMinutes = 30;

TDateTime FirstDay() { return million_bookings::FirstDay(); }

struct WeekViewJob {
    bench_reports::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    TReportSetup setup;
    TResourceList resources;
    TResourceBookings bookings;
    std::unique_ptr<TRBWeekViewForm> form;
    int weeks = 0;
    bool loaded = false;

    explicit WeekViewJob(int pages) : weeks(WeekViewWeeks(pages)) {
        for (int id = 1; id <= WeekViewResources(pages); ++id)
            resources.Add(million_bookings::ResourceName(id), id, QString());
        bench_reports::UseBandedSetup(setup);
        setup.BoldClient = true;
        setup.PrintDescription = true;
        bookings.SetConnection(&million_bookings::OpenedCopy(false).ADOConnection);
        loaded = bookings.LoadDays(resources, kSlotMinutes, FirstDay(), FirstDay() + 7 * weeks - 1,
                                   EncodeTime(8, 0, 0, 0), EncodeTime(18, 0, 0, 0));
        form = std::make_unique<TRBWeekViewForm>();
        form->SetReportSetup(&setup);
        form->SetBookings(&bookings);
        form->SetFirstDayOfWeek(1);
        form->SetDeviceName(QStringLiteral("Printer"));
        form->Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        // The benchmark prints unattended.
        form->Report->SetShowPrintDialog(false);
        form->Report->SetShowCancelDialog(false);
    }
};

void PrintWeekView(benchmark::State& state) {
    WeekViewJob job(int(state.range(0)));
    if (!job.loaded) state.SkipWithError("the bookings did not load");
    for (auto _ : state) job.form->PrintReport();
    if (QDir(job.printer.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty())
        state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form->Report->GetPageCount());
}

// The floor: the week view's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintWeekViewOntoPdf(benchmark::State& state) {
    WeekViewJob job(int(state.range(0)));
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { job.form->PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

}  // namespace

BENCHMARK(PrintWeekView)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintWeekViewOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
