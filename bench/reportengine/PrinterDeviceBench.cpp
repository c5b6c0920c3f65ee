// Printing to PDF through the printer device over the test catalogue at 600 dpi, at 100, 1,000 and 5,000 pages
// so the cost per page can be compared: pages of a simple banded layout (a header label, 40 detail texts, a
// shaded shape, a line and a "Page n of m" footer) built by hand and published to the device; the same report
// made of bands, labels and DB texts over a JIT pipeline, generated in two passes and printed with DeviceType
// "Printer"; beside the floor of painting the same texts and shapes straight onto a QPdfWriter. Target: the
// report's 1,000 pages in under 10 s on one core, the time per page flat within 20 %.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppReportComponent.h"
#include "support/PrinterToPdf.h"

#include <benchmark/benchmark.h>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using reportengine::EnginePtr;

namespace {

// Rows per page, shared by the hand-built pages, the report's pipeline and the floor; PrintReport
// sizes its pipeline at count times this so that each page holds exactly this many detail rows.
constexpr int kDetailRows = 40;
constexpr int kRowHeight = 5000;  // thousandths of a millimetre
constexpr int kLeft = 20000;

// Makes a transparent text one row high at kLeft, 80 mm wide by default, and attaches it to the
// page through SetPage.
TppDrawText* AddText(TppPage& page, const QString& words, int top, int width = 80000) {
    auto* text = new TppDrawText(nullptr);
    text->Text = words;
    text->Font.Name = QStringLiteral("DejaVu Sans");
    text->Left = kLeft;
    text->Top = top;
    text->Width = width;
    text->Height = kRowHeight;
    text->Transparent = true;
    text->SetPage(&page);
    return text;
}

// Absolute and relative numbers are set to the same values because the pages form one document;
// FirstPage and LastPage follow from no, so with count 100 only page 1 is first and only page 100
// is last.
void BuildPage(TppPage& page, TppPrinterSetup& setup, int no, int count) {
    page.AbsolutePageNo = page.PageNo = no;
    page.AbsolutePageCount = page.PageCount = count;
    page.Final = true;
    page.FirstPage = no == 1;
    page.LastPage = no == count;
    page.DocumentName = QStringLiteral("Bookings");
    page.SetPrinterSetup(&setup);
    AddText(page, QStringLiteral("Bookings of the week"), 15000);
    // The shaded shape covers the whole detail area: 40 rows of 5000 from 25000 down to 225000, so
    // the line at 230000 falls just below it.
    auto* band = new TppDrawShape(nullptr);
    band->Left = kLeft;
    band->Top = 25000;
    band->Width = 170000;
    band->Height = kDetailRows * kRowHeight;
    band->Brush.Color = 0xC0C0C0;
    band->SetPage(&page);
    // Row r sits at 25000 + r * 5000, and the guest number is no * 100 + row, so page 3 starts
    // with guest 300.
    for (int row = 0; row < kDetailRows; ++row)
        AddText(page, QStringLiteral("Room %1 booked by guest %2").arg(row + 1).arg(no * 100 + row),
                25000 + row * kRowHeight);
    auto* line = new TppDrawLine(nullptr);
    line->Left = kLeft;
    line->Top = 230000;
    line->Width = 170000;
    line->Height = 2000;
    line->Weight = 1;
    line->SetPage(&page);
    AddText(page, QStringLiteral("Page %1 of %2").arg(no).arg(count), 270000);
}

// The test catalogue's printers writing PDF, listed afresh for the engine.
struct PdfPrinters {
    // Declared before list, so the printer exists first when the list is built and is destroyed
    // only after the list.
    bench_support::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> list{PrinterListSlot(), std::make_shared<TppPrinterList>()};
};

void PrintThroughDevice(benchmark::State& state) {
    const int count = int(state.range(0));
    PdfPrinters printers;
    EnginePtr<TppPrinterSetup> setup(new TppPrinterSetup(nullptr));
    setup->SetPrinterName(QStringLiteral("Office Laser"));
    setup->SetPaperName(QStringLiteral("A4"));
    EnginePtr<reportengine::EngineComponent> owner(new reportengine::EngineComponent(nullptr));
    EnginePtr<TppPublisher> publisher(new TppPublisher(nullptr));
    // Each page is built fresh, so no draw commands carry from one page to the next; the loop
    // stops early once the publisher reports the device's request granted.
    publisher->OnNeedPages = [&](TppPublisher*, TppPageRequest*) {
        for (int no = 1; no <= count; ++no) {
            EnginePtr<TppPage> page(new TppPage(nullptr));
            BuildPage(*page, *setup, no, count);
            publisher->PublishPage(*page);
            if (publisher->RequestGranted()) return;
        }
    };
    auto* device = new TppPrinterDevice(owner.get());
    // psAll asks for every page, so the handler normally runs through all count pages.
    device->PageRequest().SetPageSetting(psAll);
    device->SetPublisher(publisher.get());
    device->Printer().SetPrinterSetup(*setup);
    for (auto _ : state) {
        // Reset comes before each request so that every iteration publishes the document from its
        // first page.
        publisher->Reset();
        device->RequestPages();
    }
    bench_support::CountPages(state, count);
}

template <class Kind>
Kind* AddComponent(TppBand* band, qint32 top, qint32 height, qint32 width = 80000) {
    // The component is made under the band's owner and placed 10000 left of kLeft, the width of
    // each margin PrintReport sets.
    auto* component = new Kind(band->Owner());
    component->SetBand(band);
    component->SetmmLeft(kLeft - 10000);
    component->SetmmTop(top);
    component->SetmmWidth(width);
    component->SetmmHeight(height);
    return component;
}

// A4 with 10 mm margins: a 25 mm header, 40 rows of 5 mm and a 51 mm footer fill a page.
void PrintReport(benchmark::State& state) {
    const int count = int(state.range(0));
    PdfPrinters printers;
    EnginePtr<TppCommunicator> form(new TppCommunicator(nullptr));
    auto* report = new TppReport(form.get());
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetPrinterName(QStringLiteral("Office Laser"));
    setup->SetPaperName(QStringLiteral("A4"));
    setup->SetUnits(utMMThousandths);
    // The four margins go through member pointers, after SetUnits, so 10000 is read in thousandths
    // of a millimetre.
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                        &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(10000);
    setup->SetDocumentName(QStringLiteral("Bookings"));
    report->SetPassSetting(psTwoPass);
    report->SetDeviceType(QStringLiteral("Printer"));
    auto* pipeline = new TppJITPipeline(form.get());
    // Forty records fill one page, so count * 40 records should give count pages, which the check
    // after printing confirms.
    pipeline->RecordCount = count * kDetailRows;
    pipeline->DefineField(QStringLiteral("Booking"), dtString, 40);
    pipeline->OnGetFieldValue = [pipeline](const QString&) -> QVariant {
        // Rows count from InitialIndex, so the first record is row 0 whatever index the pipeline
        // starts at; row 41 gives "Room 2 booked by guest 141", the same wording the hand-built
        // pages use.
        const int row = pipeline->RecordIndex() - pipeline->InitialIndex;
        return QStringLiteral("Room %1 booked by guest %2").arg(row % kDetailRows + 1).arg(row + 100);
    };
    report->SetDataPipeline(pipeline);
    const auto band = [&](TppBand* made, qint32 height) {
        made->SetReport(report);
        made->SetmmHeight(height);
        return made;
    };
    TppBand* header = band(new TppHeaderBand(form.get()), 25000);
    TppBand* detail = band(new TppDetailBand(form.get()), kRowHeight);
    TppBand* footer = band(new TppFooterBand(form.get()), 51000);
    AddComponent<TppLabel>(header, 5000, kRowHeight)->SetCaption(QStringLiteral("Bookings of the week"));
    // The shade sits in the header, 12 mm from its top, 10 mm high and 170 mm wide, filled silver
    // like the hand-built shape.
    auto* shade = AddComponent<TppShape>(header, 12000, 10000, 170000);
    TppDrawBrush silver;
    silver.Color = 0xC0C0C0;
    shade->SetBrush(silver);
    auto* booking = AddComponent<TppDBText>(detail, 0, kRowHeight);
    booking->SetDataPipeline(pipeline);
    booking->SetDataField(QStringLiteral("Booking"));
    AddComponent<TppLine>(footer, 5000, 2000, 170000);
    // The footer label asks the report for its page number and count each time its text is needed.
    AddComponent<TppLabel>(footer, 30000, kRowHeight)->OnGetText = [report](reportengine::EngineObject*,
                                                                            QString& text) {
        text = QStringLiteral("Page %1 of %2").arg(report->GetPageNo()).arg(report->GetPageCount());
    };
    // Each iteration generates and prints the whole report; with Iterations(1) it runs once per
    // size.
    for (auto _ : state) report->Print();
    // A mismatch means the band heights or margins no longer fit forty rows on a page, so the
    // timing is not per page as claimed.
    if (report->GetPageCount() != count) state.SkipWithError("the report did not make the pages it was sized for");
    bench_support::CountPages(state, count);
}

void PaintStraightOntoPdf(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir folder;
    // 600 dots per inch over 25.4 mm per inch, divided by 1000, gives about 0.0236 pixels per
    // thousandth; kLeft 20000 becomes about 472 pixels.
    const double pixels = 600 / 25.4 / 1000;  // per thousandth of a millimetre
    for (auto _ : state) {
        // A new writer each iteration rewrites the same file in the temporary folder, so only the
        // last document stays on disk.
        QPdfWriter writer(folder.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins let page coordinates convert straight into painter pixels without an
        // offset.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        for (int no = 1; no <= count; ++no) {
            // The writer already begins on a page, so a new one is needed only before the second
            // and later pages.
            if (no > 1) writer.newPage();
            painter.drawText(QPointF(kLeft * pixels, 15000 * pixels), QStringLiteral("Bookings of the week"));
            painter.fillRect(QRectF(kLeft * pixels, 25000 * pixels, 170000 * pixels, kDetailRows * kRowHeight * pixels),
                             QColor(192, 192, 192));
            for (int row = 0; row < kDetailRows; ++row)
                painter.drawText(QPointF(kLeft * pixels, (25000 + row * kRowHeight) * pixels),
                                 QStringLiteral("Room %1 booked by guest %2").arg(row + 1).arg(no * 100 + row));
            // The line runs from 20000 to 190000, the same 170 mm width as the device's line.
            painter.drawLine(QPointF(kLeft * pixels, 230000 * pixels), QPointF(190000 * pixels, 230000 * pixels));
            painter.drawText(QPointF(kLeft * pixels, 270000 * pixels),
                             QStringLiteral("Page %1 of %2").arg(no).arg(count));
        }
    }
    bench_support::CountPages(state, count);
}

}  // namespace

// One iteration per size, since each run prints a whole document of up to 5,000 pages.
BENCHMARK(PrintThroughDevice)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PrintReport)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PaintStraightOntoPdf)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
