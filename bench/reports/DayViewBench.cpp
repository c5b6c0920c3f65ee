// The day view and the group day view over the cached database of 1,000,000 bookings
// (bench/support/MillionBookings), printed to PDF through the test catalogue without the print and cancel
// dialogs, the bookings loaded before the clock starts, 8:00 to 18:00 in half hours, at about 100, 1,000 and 5,000
// pages (the argument): the day view of up to 100 resources over 10 days or more (a page each), the group day view
// of 6 resources over as many days (a page each; the largest size is the file's 3,650 days). Each beside the floor
// of drawing the same texts and rectangles with QPainter straight onto a QPdfWriter. Target: the 1,000 pages in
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

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFontMetricsF>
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

// The floor: per page a title, a heading row of framed cells and a framed row of cells per slot (silver when
// booked), each with its text: the slot time, then the first client of each column's cell.
struct FloorPainter {
    QPdfWriter writer;
    QPainter painter;
    QFont body{QStringLiteral("DejaVu Sans")};
    QFont title{QStringLiteral("DejaVu Sans")};
    double row = 0;
    int pages = 0;

    explicit FloorPainter(const QString& path) : writer(path) {
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        painter.begin(&writer);
        body.setPixelSize(9 * 600 / 72);
        title.setPixelSize(12 * 600 / 72);
        row = QFontMetricsF(body, &writer).height() + 12;
    }

    void Cell(double left, double top, double width, bool silver, const QString& text) {
        const QRectF box(left, top, width, row);
        painter.fillRect(box, silver ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
        painter.drawRect(box);
        painter.drawText(box.adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    // One page: the heading texts, then per slot the time and a cell per column.
    void Page(const QString& heading, const QStringList& headings,
              const std::function<const TBookingCell*(int column, int slot)>& cell, int slots) {
        if (pages++ > 0) writer.newPage();
        painter.setFont(title);
        painter.drawText(QRectF(150, 150, 4800, row * 1.5), Qt::AlignCenter, heading);
        painter.setFont(body);
        const double timeWidth = 450;
        const double width = (4800 - timeWidth) / headings.size();
        double top = 150 + row * 1.5;
        Cell(150, top, timeWidth, true, QStringLiteral("Time"));
        for (int c = 0; c < headings.size(); ++c) Cell(150 + timeWidth + c * width, top, width, true, headings[c]);
        for (int slot = 0; slot < slots; ++slot) {
            top += row;
            Cell(150, top, timeWidth, true, QString::number(slot));
            for (int c = 0; c < headings.size(); ++c) {
                const TBookingCell* booking = cell(c, slot);
                Cell(150 + timeWidth + c * width, top, width, GridCellColor(booking),
                     booking && booking->Clients.Count() > 0 ? booking->Clients[0] : QString());
            }
        }
        painter.drawText(QPointF(150, 6400), QStringLiteral("Page %1").arg(pages));
    }
};

const TBookingCell* CellOf(const TResourceBookings& bookings, int resource, int day, int slot) {
    return bookings.GetResourceDays(resource)->GetDay(day)->GetCell(slot);
}

void PaintDayViewOntoPdf(benchmark::State& state) {
    const int asked = int(state.range(0));
    GridJob<TRBDayViewForm> job(DayViewResources(asked), DayViewDays(asked));
    bench_support::OutputFolder output;
    const int slots = job.bookings.GetResourceDays(0)->GetDay(0)->GetCount();
    int pages = 0;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        FloorPainter floor(output.filePath(QStringLiteral("floor.pdf")));
        for (int r = 0; r < job.bookings.ResourceCount; ++r)
            for (int d = 0; d < int(job.dates.size()); ++d)
                floor.Page(
                    job.bookings.Resources.GetItem(r)->ResourceName, {QStringLiteral("Client")},
                    [&](int, int slot) { return CellOf(job.bookings, r, d, slot); }, slots);
        pages = floor.pages;
    }
    bench_reports::CountPages(state, pages);
}

void PaintGroupDayViewOntoPdf(benchmark::State& state) {
    GridJob<TRBGroupDayViewForm> job(kGroupResources, int(state.range(0)));
    bench_support::OutputFolder output;
    const int slots = job.bookings.GetResourceDays(0)->GetDay(0)->GetCount();
    QStringList names;
    for (int r = 0; r < job.bookings.ResourceCount; ++r) names << job.bookings.Resources.GetItem(r)->ResourceName;
    int pages = 0;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        FloorPainter floor(output.filePath(QStringLiteral("floor.pdf")));
        for (int d = 0; d < int(job.dates.size()); ++d)
            floor.Page(
                QStringLiteral("Group"), names, [&](int r, int slot) { return CellOf(job.bookings, r, d, slot); },
                slots);
        pages = floor.pages;
    }
    bench_reports::CountPages(state, pages);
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
