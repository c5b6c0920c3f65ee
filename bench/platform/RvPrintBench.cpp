// A job of the second print engine printed to PDF through the test catalogue at 600 dpi: pages of tabbed rows
// (a bold heading row, 50 rows of four tabbed columns, a rule and a "Page n of m" footer through the page-count
// placeholder) recorded by the report system and written by the render printer, at 100 and 1,000 pages; beside
// the floor of drawing the same rows with QPainter straight onto a QPdfWriter, and the recording alone.
// Target: 1,000 pages recorded and written in under 10 s.
#include "platform/print/BaseReport.h"
#include "platform/print/RvSystem.h"
#include "support/PrinterToPdf.h"

#include <benchmark/benchmark.h>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int kRowsPerPage = 50;
constexpr double kTabs[] = {0.75, 2.5, 4.25, 6.0};

QString Cell(int row, int column) {
    switch (column) {
        case 0: return QStringLiteral("Room %1").arg(row % 40 + 1);
        case 1: return QStringLiteral("Guest %1").arg(row);
        case 2: return QStringLiteral("%1:00").arg(8 + row % 10);
        default: return QStringLiteral("Booking %1").arg(row * 7);
    }
}

// Binds the events of a job of count pages to the system.
void BindTabbedJob(TRvSystem& system, int count) {
    system.OnPrintHeader = [](TBaseReport& report) {
        report.SetFont("Arial", 12);
        report.SetBold(true);
        report.ClearTabs();
        for (double tab : kTabs) report.SetTab(tab, pjLeft, 1.6);
        report.SetTopOfPage();
        for (const char* label : {"Resource", "Client", "Starts", "Reference"}) report.PrintTab(label);
        report.NewLine();
        report.SetBold(false);
    };
    system.OnPrintPage = [count](TBaseReport& report) {
        report.SetFont("Arial", 10);
        const int first = (report.CurrentPage() - 1) * kRowsPerPage;
        for (int row = first; row < first + kRowsPerPage; ++row) {
            for (int column = 0; column < 4; ++column) report.PrintTab(Cell(row, column));
            report.NewLine();
        }
        return report.CurrentPage() < count;
    };
    system.OnPrintFooter = [](TBaseReport& report) {
        report.SetFont("Arial", 10);
        const double rule = report.SectionBottom() - 2 * report.LineHeight();
        report.MoveTo(report.SectionLeft(), rule);
        report.LineTo(report.SectionRight(), rule);
        report.PrintFooter(QStringLiteral("Page %1 of %2").arg(report.CurrentPage()).arg(TBaseReport::TotalPagesText()),
                           pjLeft);
    };
}

void PrintTabbedJob(benchmark::State& state) {
    const int count = int(state.range(0));
    bench_support::PrinterToPdf printer;
    TRvSystem system;
    system.DefaultDest = rdPrinter;
    BindTabbedJob(system, count);
    for (auto _ : state) system.Execute();
    bench_support::CountPages(state, count);
}

// The pages only, kept in memory: what the preview waits for.
void RecordTabbedJob(benchmark::State& state) {
    const int count = int(state.range(0));
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalogSlot(
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>());
    TRvSystem system;
    BindTabbedJob(system, count);
    for (auto _ : state) {
        TBaseReport report(prn::DefaultDeviceMode("Office Laser"));
        report.PageStarted = [&] { system.OnPrintHeader(report); };
        report.PageEnding = [&] { system.OnPrintFooter(report); };
        report.Begin();
        while (system.OnPrintPage(report)) report.NewPage();
        benchmark::DoNotOptimize(report.Finish());
    }
    bench_support::CountPages(state, count);
}

void PaintTabbedRowsOntoPdf(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir folder;
    constexpr double dpi = 600;
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(int(dpi));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont heading(QStringLiteral("Arial"));
        heading.setPixelSize(int(12 * dpi / 72));
        heading.setBold(true);
        QFont body(QStringLiteral("Arial"));
        body.setPixelSize(int(10 * dpi / 72));
        const double line = QFontMetricsF(body).lineSpacing();
        for (int no = 1; no <= count; ++no) {
            if (no > 1) writer.newPage();
            painter.setFont(heading);
            double y = 0.5 * dpi + QFontMetricsF(heading).ascent();
            const char* labels[] = {"Resource", "Client", "Starts", "Reference"};
            for (int column = 0; column < 4; ++column)
                painter.drawText(QPointF(kTabs[column] * dpi, y), QString::fromLatin1(labels[column]));
            y += QFontMetricsF(heading).lineSpacing();
            painter.setFont(body);
            const int first = (no - 1) * kRowsPerPage;
            for (int row = first; row < first + kRowsPerPage; ++row, y += line)
                for (int column = 0; column < 4; ++column)
                    painter.drawText(QPointF(kTabs[column] * dpi, y), Cell(row, column));
            painter.drawLine(QPointF(0.5 * dpi, 10 * dpi), QPointF(8 * dpi, 10 * dpi));
            painter.drawText(QPointF(0.5 * dpi, 10.45 * dpi), QStringLiteral("Page %1 of %2").arg(no).arg(count));
        }
    }
    bench_support::CountPages(state, count);
}

}  // namespace

BENCHMARK(PrintTabbedJob)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RecordTabbedJob)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintTabbedRowsOntoPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
