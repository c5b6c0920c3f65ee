// The layouts other windows print, each at about 100, 1,000 and 5,000 pages (the argument) printed to PDF through
// the test catalogue without the print and cancel dialogs, beside the floor of drawing the same texts with QPainter
// straight onto a QPdfWriter: the task list over bench/support's task table, the booking details of as many
// bookings of the cached database of 1,000,000 bookings (bench/support/MillionBookings) a page each, and long group,
// search and booking lists. Target: each 1,000 pages in under 10 s and at most 2 x the floor, the time per page the
// same at every size.
#include "PrintoutBench.h"
#include "booking/BookingInfoList.h"
#include "core/util/DvLists.h"
#include "data/module/DataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/ListView.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/RBBookingDetails.h"
#include "reports/RBBookingList.h"
#include "reports/RBFindList.h"
#include "reports/RBGroupBookings.h"
#include "reports/RBTaskList.h"
#include "support/MillionBookings.h"
#include "support/RecordedPages.h"
#include "support/TaskTable.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <cmath>

namespace {

// Rows that fill about the pages asked for (the benchmark's argument) of the list layouts: 50 a page.
int ListRows(const benchmark::State& state) { return int(state.range(0)) * 50; }

struct Unattended {
    bench_reports::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};

    // The report prints on the catalogue's printer without its dialogs.
    static void Prepare(TppReport& report) {
        report.PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        report.SetDeviceType(QStringLiteral("Printer"));
        report.SetShowPrintDialog(false);
        report.SetShowCancelDialog(false);
    }

    void Check(benchmark::State& state, TppReport& report) const {
        if (QDir(printer.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty())
            state.SkipWithError("no PDF was written");
        bench_reports::CountPages(state, report.GetPageCount());
    }
};

// A list view of the group booking window's or the booking list dialog's rows.
void FillList(TListView& list, bool captionFirst, int rows) {
    for (int i = 0; i < rows; ++i) {
        TListItem& item = list.AddItem();
        const QStringList texts{QStringLiteral("Mar %1 2026  9:00 am").arg(1 + i % 28),
                                QStringLiteral("11:00 am"),
                                million_bookings::ResourceName(1 + i % 200),
                                QStringLiteral("Client %1").arg(i),
                                QStringLiteral("Ok"),
                                QString::number(100000 + i)};
        if (captionFirst) item.SetCaption(texts[0]);
        for (int t = captionFirst ? 1 : 0; t < texts.size(); ++t) item.AddSubItem(texts[t]);
    }
}

void PrintTaskList(benchmark::State& state) {
    Unattended job;
    TADOQuery tasks;
    tasks.SetConnection(&TaskTable(ListRows(state)));
    tasks.SQL.SetText(QStringLiteral("select * from Tasks order by TaskId"));
    tasks.Open();
    TRBTaskListForm layout;
    Unattended::Prepare(*layout.Report);
    layout.ADOQuery.Clone(tasks);
    for (auto _ : state) layout.PrintReport();
    job.Check(state, *layout.Report);
}

// The floor: the task list's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintTaskListOntoPdf(benchmark::State& state) {
    Unattended job;
    TADOQuery tasks;
    tasks.SetConnection(&TaskTable(ListRows(state)));
    tasks.SQL.SetText(QStringLiteral("select * from Tasks order by TaskId"));
    tasks.Open();
    TRBTaskListForm layout;
    Unattended::Prepare(*layout.Report);
    layout.ADOQuery.Clone(tasks);
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { layout.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

// The first bookings of the cached database, as many as the pages asked for, each its own item.
void FillDetails(TBookingInfoList& list, int bookings) {
    TADOQuery rows;
    rows.SetConnection(&million_bookings::OpenedCopy(false).ADOConnection);
    rows.SQL.SetText(QStringLiteral("select * from Bookings where BookingId <= %1").arg(bookings));
    rows.Open();
    for (; !rows.Eof(); rows.Next()) list.LoadFromDataSet(rows);
}

void PrintBookingDetails(benchmark::State& state) {
    Unattended job;
    TData& data = million_bookings::OpenedCopy(false);
    TBookingInfoList list(data);
    FillDetails(list, int(state.range(0)));
    TRBBookingDetailsForm layout(data.Udf1Field.get(), data.Udf2Field.get());
    Unattended::Prepare(*layout.Report);
    layout.SetList(&list);
    layout.SetNewPagePerBooking(true);
    for (auto _ : state) layout.PrintReport();
    job.Check(state, *layout.Report);
    state.counters["bookings"] = list.Count();
}

// The floor: the layout's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintBookingDetailsOntoPdf(benchmark::State& state) {
    Unattended job;
    TData& data = million_bookings::OpenedCopy(false);
    TBookingInfoList list(data);
    FillDetails(list, int(state.range(0)));
    TRBBookingDetailsForm layout(data.Udf1Field.get(), data.Udf2Field.get());
    Unattended::Prepare(*layout.Report);
    layout.SetList(&list);
    layout.SetNewPagePerBooking(true);
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { layout.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

void PrintGroupBookings(benchmark::State& state) {
    Unattended job;
    TListView list(nullptr);
    FillList(list, true, ListRows(state));
    TRBGroupBookingsForm layout;
    Unattended::Prepare(*layout.Report);
    layout.SetListView(&list);
    layout.SetShowStatus(true);
    for (auto _ : state) {
        layout.Report->Reset();
        layout.Report->Print();
    }
    job.Check(state, *layout.Report);
}

// The floor: the layout's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintGroupBookingsOntoPdf(benchmark::State& state) {
    Unattended job;
    TListView list(nullptr);
    FillList(list, true, ListRows(state));
    TRBGroupBookingsForm layout;
    Unattended::Prepare(*layout.Report);
    layout.SetListView(&list);
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] {
        layout.Report->Reset();
        layout.Report->Print();
    });
    bench_support::PaintRecordedFloor(state, pages);
}

void PrintBookingList(benchmark::State& state) {
    Unattended job;
    TListView list(nullptr);
    FillList(list, false, ListRows(state));
    TRBBookingListForm layout;
    Unattended::Prepare(*layout.Report);
    layout.SetDeviceName(QStringLiteral("Printer"));
    layout.SetListView(&list);
    for (auto _ : state) layout.PrintReport();
    job.Check(state, *layout.Report);
}

// The floor: the layout's own pages, recorded once before the clock and painted again with plain QPainter.
void PaintBookingListOntoPdf(benchmark::State& state) {
    Unattended job;
    TListView list(nullptr);
    FillList(list, false, ListRows(state));
    TRBBookingListForm layout;
    Unattended::Prepare(*layout.Report);
    layout.SetDeviceName(QStringLiteral("Printer"));
    layout.SetListView(&list);
    const bench_support::RecordedDocument pages = bench_support::RecordPrintout([&] { layout.PrintReport(); });
    bench_support::PaintRecordedFloor(state, pages);
}

// "Print All" of a search that found as many bookings: their ids, one line each of the statement.
void FoundIds(TDvIntegerList& ids, int count) {
    for (int id = 1; id <= count; ++id) ids.Add(id);
}

void PrintSearchResults(benchmark::State& state) {
    Unattended job;
    TDvIntegerList ids;
    FoundIds(ids, ListRows(state));
    TRBFindListForm layout(million_bookings::OpenedCopy(false).ADOConnection);
    Unattended::Prepare(*layout.Report);
    layout.SetBookingIds(&ids);
    for (auto _ : state) layout.PrintReport();
    job.Check(state, *layout.Report);
}

// The search results' statement alone, opened and read to its end.
void OpenSearchResults(benchmark::State& state) {
    TDvIntegerList ids;
    FoundIds(ids, ListRows(state));
    TRBFindListForm layout(million_bookings::OpenedCopy(false).ADOConnection);
    layout.SetBookingIds(&ids);
    int rows = 0;
    for (auto _ : state) {
        layout.Query.Close();
        layout.Query.SQL.SetText(layout.BookingsSql());
        layout.Query.Open();
        for (rows = 0; !layout.Query.Eof(); layout.Query.Next()) ++rows;
    }
    state.counters["rows"] = rows;
}

// The floor: the same pages drawn straight onto a QPdfWriter: the title, the column heads and 48 rows a page of
// start ("mmm dd yy hh:mm"), end (its time alone on the same day), resource, client and description, in the
// report's 10-point face and 0.2-inch rows.
void PaintSearchResultsOntoPdf(benchmark::State& state) {
    TADOQuery rows;
    rows.SetConnection(&million_bookings::OpenedCopy(false).ADOConnection);
    rows.SQL.SetText(QStringLiteral("select [Bookings].BookingStart, [Bookings].BookingEnd, [Resources].ResourceName, "
                                    "[Bookings].Client, [Bookings].Description from [Resources], [Bookings] "
                                    "where [Resources].ResourceId = [Bookings].ResourceId and [Bookings].BookingId "
                                    "<= %1")
                         .arg(ListRows(state)));
    rows.Open();
    struct Line {
        TDateTime start, end;
        QString resource, client, description;
    };
    std::vector<Line> lines;
    for (; !rows.Eof(); rows.Next())
        lines.push_back({rows.Fields()[0]->AsDateTime(), rows.Fields()[1]->AsDateTime(), rows.Fields()[2]->AsString(),
                         rows.Fields()[3]->AsString(), rows.Fields()[4]->AsString()});
    constexpr int kRowsPerPage = 48;
    constexpr double kFirstRow = 516, kRow = 120;
    const double columns[] = {150, 990, 1830, 2610, 3510};
    const QString full = QStringLiteral("mmm dd yy hh:mm");
    const QFont body = bench_reports::FloorFont(QStringLiteral("Liberation Sans"), 83);
    const QFont title = bench_reports::FloorFont(QStringLiteral("Liberation Sans"), 100, true);
    bench_support::OutputFolder output;
    int pages = 0;
    const auto heap = bench_reports::HeapAsWhilePrinting();
    for (auto _ : state) {
        bench_reports::LetterPdf pdf(output.filePath(QStringLiteral("floor.pdf")), body);
        QPainter& painter = pdf.painter;
        const auto text = [&](int column, double top, const QString& shown) {
            pdf.TextAt(columns[column], top, shown);
        };
        pages = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i % kRowsPerPage);
            if (row == 0) {
                if (pages++ > 0) pdf.writer.newPage();
                painter.setFont(title);
                pdf.TextAt(2108, 150, QStringLiteral("Booking Summary"));
                painter.setFont(body);
                const QString heads[] = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Resource"),
                                         QStringLiteral("Client"), QStringLiteral("Description")};
                for (int column = 0; column < 5; ++column) text(column, 396, heads[column]);
            }
            const Line& line = lines[i];
            const double top = kFirstRow + row * kRow;
            text(0, top, FormatDateTime(full, line.start));
            text(1, top,
                 FormatDateTime(std::floor(line.start) != std::floor(line.end) ? full : QStringLiteral("hh:mm"),
                                line.end));
            text(2, top, line.resource);
            text(3, top, line.client);
            text(4, top, line.description);
        }
    }
    bench_reports::CountPages(state, pages);
}

}  // namespace

BENCHMARK(PrintTaskList)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintTaskListOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintBookingDetails)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintBookingDetailsOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintGroupBookings)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintGroupBookingsOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintSearchResults)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenSearchResults)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintSearchResultsOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintBookingList)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintBookingListOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
