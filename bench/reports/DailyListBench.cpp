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
#include <functional>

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

// The floor: the same pages drawn straight onto a QPdfWriter. A title naming the days, a footer "Page n of m", and in
// rows of the report's body line (10.5 points) from 57.5 points down, 66 to a page: each day's heading (a blank row,
// the date, a blank row, the column heads), again at the top of each page the day goes on to, and a line of start,
// end, resource, client and description for every booking of the day, in columns.
void PaintDailyListOntoPdf(benchmark::State& state) {
    DailyListJob job(int(state.range(0)));
    job.form->LoadBookings();
    const TDateDataList entries = job.form->Entries();
    const QString title = QStringLiteral("Bookings for all resources, ") +
                          FormatDateTime(QStringLiteral("ddd mmm d"), FirstDay()) + QStringLiteral(" - ") +
                          FormatDateTime(QStringLiteral("ddd mmm d"), FirstDay() + DaysFor(int(state.range(0))) - 1);
    constexpr double kRow = 87.5, kBodyTop = 479.17;
    constexpr int kRowsPerPage = 66, kHeadingRows = 4;
    // The pages the lines take, for the footer's count: a day's heading and its first line go together.
    const auto paginate =
        [&entries](const std::function<void(int page, int row, const TDateData& entry, bool heading)>& place) {
            int page = 0, row = kRowsPerPage;
            TDateTime day = -1;
            for (const TDateData& entry : entries) {
                const bool newDay = entry.StartDate != day;
                day = entry.StartDate;
                if (row + (newDay ? kHeadingRows + 1 : 1) > kRowsPerPage) {
                    ++page;
                    row = 0;
                    place(page, row, entry, true);
                    row += kHeadingRows;
                } else if (newDay) {
                    place(page, row, entry, true);
                    row += kHeadingRows;
                }
                place(page, row++, entry, false);
            }
            return page;
        };
    const int pageCount = paginate([](int, int, const TDateData&, bool) {});
    const QFont body = bench_reports::FloorFont(QStringLiteral("DejaVu Sans"), 9 * 600 / 72);
    const QFont heading = bench_reports::FloorFont(QStringLiteral("DejaVu Sans"), 12 * 600 / 72, true);
    bench_support::OutputFolder output;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        bench_reports::LetterPdf pdf(output.filePath(QStringLiteral("floor.pdf")), body);
        QPainter& painter = pdf.painter;
        const double left = 150;
        const double columns[] = {left, left + 600, left + 1200, left + 2000, left + 3000};
        int painted = 0;
        const auto text = [&](int row, int column, const QString& shown) {
            pdf.TextAt(columns[column], kBodyTop + row * kRow, shown);
        };
        paginate([&](int page, int row, const TDateData& entry, bool dayHeading) {
            if (page != painted) {
                if (painted++ > 0) pdf.writer.newPage();
                painter.setFont(heading);
                pdf.TextAt(1300, 150, title);
                painter.setFont(body);
                pdf.TextAt(left, 6319, QStringLiteral("Page %1 of %2").arg(page).arg(pageCount));
            }
            if (dayHeading) {
                text(row + 1, 0, FormatDateTime(QStringLiteral("mmm d"), entry.StartDate));
                const QString heads[] = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Resource"),
                                         QStringLiteral("Client"), QStringLiteral("Description")};
                for (int column = 0; column < 5; ++column) text(row + 3, column, heads[column]);
                return;
            }
            text(row, 0, Time(entry.StartTime));
            text(row, 1, entry.EndTime == 0 ? QStringLiteral("midnight") : Time(entry.EndTime));
            text(row, 2, entry.ResourceName);
            text(row, 3, entry.Client);
            text(row, 4, entry.Description);
        });
    }
    bench_reports::CountPages(state, pageCount);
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
