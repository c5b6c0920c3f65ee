// The month view of 100, 1,000 and 5,000 months from Jan 1940 (the argument, one page each) printed to PDF through
// the test catalogue: one resource with a booking every day and a bar from Thursday afternoon to Tuesday morning
// every week, loaded in month mode before the clock starts; beside the floor of painting the same recorded pages
// straight onto a QPdfWriter. Target: the 1,000 pages in under 10 s, the time per page the same at
// every size.
#include "PrintoutBench.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "grids/MonthGrid.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "reports/ReportSetup.h"
#include "reports/RvMonthView.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

const TDateTime kFirstMonth = EncodeDate(1940, 1, 1);

struct MonthViewJob {
    QTemporaryDir folder;
    TADOConnection connection;
    TReportSetup setup;
    TResourceDateBookings bookings;
    TRvSystem system;
    std::unique_ptr<TRvMonthView> view;

    explicit MonthViewJob(int months) {
        const TDateTime lastMonth = IncMonth(kFirstMonth, months - 1);
        const QString path = QDir(folder.path()).filePath(QStringLiteral("month.tvd"));
        TData().CreateDatabase(path, false);
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        connection.LoginPrompt = false;
        connection.Open();
        connection.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceId, ResourceName, MaxBookDays) "
                           "VALUES (1, 'Room A', 0)"));
        connection.BeginTrans();
        auto insert = connection.Engine().Prepare(QStringLiteral(
            "INSERT INTO Bookings (BookingId, ResourceId, Trans, Client, Description, BookingStart, BookingEnd) "
            "VALUES (:Id, 1, 0, :Client, 'weekly meeting', :Start, :End)"));
        int id = 0;
        const auto add = [&](TDateTime start, TDateTime end) {
            insert->Reset();
            insert->Bind(0, ++id);
            insert->Bind(1, QStringLiteral("client %1").arg(id));
            insert->Bind(2, start);
            insert->Bind(3, end);
            insert->Step();
        };
        TMonthGridInfo last;
        last.SetFirstDayOfWeek(1);
        last.ComputeMonthLayout(lastMonth);
        for (TDateTime day = EncodeDate(1939, 12, 25); day <= last.LastShownDate; day += 1) {
            add(day + 9 / 24.0, day + 10 / 24.0);
            if (DayOfWeek(day) == 5) add(day + 14 / 24.0, day + 5 + 10 / 24.0);
        }
        connection.CommitTrans();
        setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("Arial");
        setup.FontSize = setup.HeaderFooter.HeaderFontSize = 10;
        setup.TitleFontSize = 14;
        setup.PrintStartTime = setup.PrintDescription = true;
        setup.HeaderFooter.PrintFooter = true;
        setup.HeaderFooter.Footer = QStringLiteral(";&page of &pages");
        setup.PaperSetup.MarginTop = setup.PaperSetup.MarginBottom = setup.PaperSetup.MarginLeft =
            setup.PaperSetup.MarginRight = 0.5;
        TMonthGridInfo first;
        first.SetFirstDayOfWeek(1);
        first.ComputeMonthLayout(kFirstMonth);
        TResourceList resources;
        resources.Add(QStringLiteral("Room A"), 1, QString());
        bookings.SetConnection(&connection);
        bookings.LoadBookings(resources, data::DateListMode::MonthCells, first.FirstShownDate, last.LastShownDate);
        view = std::make_unique<TRvMonthView>();
        view->System = &system;
        view->SetReportSetup(setup);
        view->SetFirstDayOfWeek(1);
        view->FirstMonth = kFirstMonth;
        view->LastMonth = lastMonth;
        view->Bookings = &bookings;
        view->SetDestination(rdPrinter);
    }
};

void PrintMonthView(benchmark::State& state) {
    bench_reports::PrinterToPdf printer;
    MonthViewJob job(int(state.range(0)));
    for (auto _ : state) job.view->Print();
    bench_reports::CountPages(state, job.system.PageCount());
}

// The floor: the month view's recorded pages, made once before the clock, painted onto a plain QPdfWriter by the
// very routine that paints them on the printer.
void PaintMonthViewOntoPdf(benchmark::State& state) {
    bench_reports::PrinterToPdf printer;
    MonthViewJob job(int(state.range(0)));
    job.view->SetDestination(rdPreview);
    // Recorded once, without a preview window, for the pages to paint.
    job.system.OverridePreview = [](TRvSystem&, TOverrideMode, std::unique_ptr<QWidget>&) {};
    job.view->Print();
    const prn::RvPageStore& store = *job.system.PageStore();
    bench_support::OutputFolder output;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        constexpr int dpi = 600;
        QPdfWriter writer(output.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QSizeF(store.pageWidth, store.pageHeight), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (qsizetype no = 0; no < store.pages.size(); ++no) {
            if (no > 0) writer.newPage();
            prn::PaintRvPage(painter, store.pages[no], dpi);
        }
    }
    bench_reports::CountPages(state, int(store.pages.size()));
}

}  // namespace

BENCHMARK(PrintMonthView)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintMonthViewOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
