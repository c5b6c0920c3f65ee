// The week view of the cached database of 1,000,000 bookings (bench/support/MillionBookings) from 08:00 to 18:00 in
// half-hour slots at about 100, 1,000 and 5,000 pages (the argument): 20 resources over 5 weeks, all 200 over 5 and
// over 25 weeks, a page per resource and week; printed to PDF through the test catalogue without the print and cancel
// dialogs, the bookings loaded before the clock starts; beside the floor of drawing the same texts and rectangles
// with QPainter straight onto a QPdfWriter. Target: the 1,000 pages in under 10 s, the time per page the same at
// every size.
#include "PrintoutBench.h"
#include "data/bookings/ResourceBookings.h"
#include "data/module/DataModule.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reportengine/core/ppPrintr.h"
#include "reports/RBTimeGrid.h"
#include "reports/RBWeekView.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFontMetricsF>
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

// The floor: for every resource and week a page with the title, the heading row and a row of eight rectangles
// and texts for every slot (the time, then each day's first client), and the footer.
void PaintWeekViewOntoPdf(benchmark::State& state) {
    WeekViewJob job(int(state.range(0)));
    const TResourceBookings& bookings = job.bookings;
    const int slots = bookings.SlotTimes.Count();
    bench_support::OutputFolder output;
    int pages = 0;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        constexpr double dpi = 600;
        QPdfWriter writer(output.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(int(dpi));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(int(9 * dpi / 72));
        QFont bold = body;
        bold.setBold(true);
        QFont title = body;
        title.setPixelSize(int(12 * dpi / 72));
        const double row = QFontMetricsF(body, &writer).height() + 2;
        const double left = dpi / 4;
        const double timeWidth = dpi * 0.6;
        const double column = (8 * dpi - timeWidth) / 7;
        const auto cell = [&](double x, double y, double width, const QString& text, const QFont& font,
                              const QColor& colour) {
            painter.fillRect(QRectF(x, y, width, row), colour);
            painter.drawRect(QRectF(x, y, width, row));
            painter.setFont(font);
            painter.drawText(QRectF(x + 2, y, width - 4, row), Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        pages = 0;
        for (int resource = 0; resource < bookings.ResourceCount; ++resource) {
            const TDayListBookings* days = bookings.GetResourceDays(resource);
            for (int week = 0; week < job.weeks; ++week) {
                if (pages++ > 0) writer.newPage();
                const TDateTime first = FirstDay() + 7 * week;
                painter.setFont(title);
                painter.drawText(QPointF(left, dpi / 4 + row),
                                 bookings.Resources.GetItem(resource)->ResourceName + QStringLiteral("   ") +
                                     FormatDateTime(QStringLiteral("mmm dd"), first) + QStringLiteral(" - ") +
                                     FormatDateTime(QStringLiteral("mmm dd yyyy"), first + 6));
                double y = dpi / 4 + 2.5 * row;
                cell(left, y, timeWidth, QStringLiteral("Time"), body, Qt::lightGray);
                for (int day = 0; day < 7; ++day)
                    cell(left + timeWidth + day * column, y, column,
                         FormatDateTime(QStringLiteral("ddd mmm dd"), first + day), body, Qt::lightGray);
                for (int slot = 0; slot < slots; ++slot) {
                    y += row;
                    cell(left, y, timeWidth, GridSlotTimeText(bookings.SlotTimes, slot, false), body, Qt::lightGray);
                    for (int day = 0; day < 7; ++day) {
                        const TBookingCell* booked = days->GetDay(7 * week + day)->GetCell(slot);
                        const QString client = booked && booked->Clients.Count() > 0 ? booked->Clients[0] : QString();
                        cell(left + timeWidth + day * column, y, column, client, bold,
                             booked ? Qt::lightGray : Qt::white);
                    }
                }
                painter.setFont(body);
                painter.drawText(QPointF(left, 10.5 * dpi), QStringLiteral("Page %1").arg(pages));
            }
        }
    }
    bench_reports::CountPages(state, pages);
}

}  // namespace

BENCHMARK(PrintWeekView)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintWeekViewOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
