// The daily list of all 200 resources of the cached database of 1,000,000 bookings (bench/support/MillionBookings)
// over its first days (210 days make about 1,000 pages; the argument is the pages wanted), printed to PDF through
// the test catalogue without the print and cancel dialogs, the lines read a span of days at a time as the pages need
// them; beside the floor of drawing the same lines of text with QPainter straight onto a QPdfWriter. Then the
// layout's reading of all those lines beside the same rows read by the engine alone. Target: the 1,000 pages in under
// 10 s of CPU and at most 2 x the floor, the time per page the same at 100 and at 5,000 pages.
#include "PrintoutBench.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "reportengine/core/ppPrintr.h"
#include "reports/RBDailyList.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFontMetricsF>
#include <QTime>
#include <algorithm>

namespace {

// The days that make about the pages asked for.
int DaysFor(int pages) { return std::max(1, pages * 21 / 100); }

TDateTime FirstDay() { return million_bookings::FirstDay(); }

QList<int> AllResourceIds() {
    QList<int> ids;
    for (int id = 1; id <= million_bookings::kResources; ++id) ids << id;
    return ids;
}

struct DailyListJob {
    bench_reports::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    TReportSetup setup;
    TResourceList resources;
    std::unique_ptr<TRBDailyListForm> form;

    explicit DailyListJob(int pages) {
        for (const int id : AllResourceIds()) resources.Add(million_bookings::ResourceName(id), id, QString());
        bench_reports::UseBandedSetup(setup);
        setup.ResourcesSelection = QStringLiteral("all");
        setup.SortBy = QStringLiteral("Time");
        setup.DateSettings.AllDay = true;
        setup.PrintDescription = true;
        form = std::make_unique<TRBDailyListForm>(million_bookings::OpenedCopy(false).ADOConnection);
        form->SetReportSetup(&setup);
        form->SetResources(&resources);
        form->SetStartDate(FirstDay());
        form->SetEndDate(FirstDay() + DaysFor(pages));
        form->SetDeviceName(QStringLiteral("Printer"));
        form->Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        // The benchmark prints unattended.
        form->Report->SetShowPrintDialog(false);
        form->Report->SetShowCancelDialog(false);
    }
};

void PrintDailyList(benchmark::State& state) {
    DailyListJob job(int(state.range(0)));
    job.form->LoadBookings();
    for (auto _ : state) job.form->PrintReport();
    if (QDir(job.printer.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty())
        state.SkipWithError("no PDF was written");
    bench_reports::CountPages(state, job.form->Report->GetPageCount());
}

QString Time(TDateTime time) {
    return QTime::fromMSecsSinceStartOfDay(int(std::lround(time * 86400000.0)) % 86400000)
        .toString(QStringLiteral("h:mm ap"));
}

// The floor: a title, each day's date and column heads, and a line of start, end, resource, client and
// description for every booking of the day, in columns, a new page when the page is full.
void PaintDailyListOntoPdf(benchmark::State& state) {
    DailyListJob job(int(state.range(0)));
    job.form->LoadBookings();
    const TDateDataList entries = job.form->Entries();
    bench_support::OutputFolder output;
    int pages = 0;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        QPdfWriter writer(output.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(9 * 600 / 72);
        QFont title = body;
        title.setPixelSize(12 * 600 / 72);
        title.setBold(true);
        const double row = QFontMetricsF(body, &writer).height();
        const double left = 150;
        const double bottom = 11 * 600 - 150 - 2 * row;
        const double columns[] = {left, left + 600, left + 1200, left + 2000, left + 3000};
        double y = 0;
        pages = 0;
        const auto newPage = [&] {
            if (pages++ > 0) writer.newPage();
            painter.setFont(title);
            painter.drawText(QPointF(left, 150 + row), QStringLiteral("Bookings for all resources"));
            painter.setFont(body);
            painter.drawText(QPointF(left, bottom + 2 * row), QStringLiteral("Page %1").arg(pages));
            y = 150 + 3 * row;
        };
        const auto line = [&](std::initializer_list<QString> texts) {
            if (pages == 0 || y > bottom) newPage();
            int column = 0;
            for (const QString& text : texts) painter.drawText(QPointF(columns[column++], y), text);
            y += row;
        };
        TDateTime day = -1;
        for (const TDateData& entry : entries) {
            if (entry.StartDate != day) {
                day = entry.StartDate;
                line({FormatDateTime(QStringLiteral("mmm d"), day)});
                line({QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Resource"),
                      QStringLiteral("Client"), QStringLiteral("Description")});
            }
            line({Time(entry.StartTime), entry.EndTime == 0 ? QStringLiteral("midnight") : Time(entry.EndTime),
                  entry.ResourceName, entry.Client, entry.Description});
        }
    }
    bench_reports::CountPages(state, pages);
}

// Every line read, a span of days at a time, as the report's pages would.
void LoadDailyList(benchmark::State& state) {
    DailyListJob job(int(state.range(0)));
    size_t lines = 0;
    for (auto _ : state) {
        job.form->LoadBookings();
        lines = job.form->Entries().size();
    }
    state.counters["lines"] = double(lines);
}

// The floor of the load: the same bookings read by the engine alone through one prepared statement.
void RawDailyListRows(benchmark::State& state) {
    const auto statement = million_bookings::PeriodRowsStatement(
        million_bookings::OpenedCopy(false).ADOConnection.Engine().Native(), AllResourceIds());
    int rows = 0;
    for (auto _ : state)
        rows = million_bookings::ReadPeriodRows(*statement, FirstDay(), FirstDay() + DaysFor(int(state.range(0))) - 1);
    state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK(PrintDailyList)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintDailyListOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadDailyList)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawDailyListRows)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
