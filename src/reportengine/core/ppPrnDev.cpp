// The printer device's job, pages, copies and status texts; the drawing itself is the shared page painting.
#include "reportengine/core/ppPrnDev.h"

#include "reportengine/core/PagePainting.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppTypes.h"
#include "reportengine/core/ppTypesTexts.h"

#include "platform/printcatalog/PrintDriver.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Indexes of engine texts used by UpdateStatus. Two of them are format texts: kPrintingPageOfText
// takes four arguments (page, page count, document, printer) and kPrintingPageText takes three.
constexpr int kAccessingDataText = 2;
constexpr int kPrintingPageText = 27;
constexpr int kPrintingPageOfText = 28;

}  // namespace

const EngineClass& TppPrinterDevice::StaticClass() {
    // The inner lambda runs once. It registers the class info with TppRasterDevice as its parent
    // and marks it creatable, and later calls get that same object.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppPrinterDevice"), &TppRasterDevice::StaticClass());
        reportengine::ClassBuilder<TppPrinterDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

const TppDeviceClass& TppPrinterDevice::DeviceClass() {
    // DeviceName() returns the name built here, "Printer".
    static const TppDeviceClass deviceClass{StaticClass(), QStringLiteral("Printer")};
    return deviceClass;
}

// The device owns its TppPrinter for its whole life; Printer() hands out a reference to it.
TppPrinterDevice::TppPrinterDevice(EngineComponent* owner)
    : TppRasterDevice(owner), printer_(std::make_unique<TppPrinter>()) {}

TppPrinterDevice::~TppPrinterDevice() = default;

void TppPrinterDevice::StartJob() {
    // A second StartJob while a job runs is ignored. Resetting firstPageOfJob_ and
    // remainingPasses_ makes the first page of this job read the collation setting again.
    if (Busy()) return;
    TppRasterDevice::StartJob();
    UpdateStatus(nullptr);
    printer_->StartDocument();
    firstPageOfJob_ = true;
    remainingPasses_ = 1;
}

void TppPrinterDevice::EndJob() {
    // EndJob does nothing while collated passes remain, because JobFinished then asks for the
    // pages again.
    if (!Busy() || !JobFinished()) return;
    // Pages chosen of which the report has none would otherwise end the job as if it had printed.
    const TppPageRequest& request = PageRequest();
    // firstPageOfJob_ is still true only if no page was started during the whole job.
    const bool noneChosen =
        firstPageOfJob_ && !JobCancelled() && (request.PageSetting() != psAll || request.PageRange() != prAll);
    // The job is over whether or not the print system took the document; a refusal then reaches the caller.
    try {
        printer_->EndDocument();
    } catch (...) {
        canvas_ = nullptr;
        surface_.reset();
        TppRasterDevice::EndJob();
        throw;
    }
    canvas_ = nullptr;
    surface_.reset();
    TppRasterDevice::EndJob();
    // This is thrown only after the device has fully ended its job.
    if (noneChosen) throw EPrintError(prn::NoPageChosenText());
}

void TppPrinterDevice::Cancel() {
    // Cancel ends the document at once, skipping the pass and busy checks that EndJob makes.
    printer_->EndDocument();
    canvas_ = nullptr;
    surface_.reset();
    TppRasterDevice::Cancel();
}

bool TppPrinterDevice::JobFinished() {
    // Example with 3 collated copies: StartPagePrint sets remainingPasses_ to 3. The first check
    // drops it to 2 and re-requests the pages, the second drops it to 1 and re-requests, and the
    // third returns true, so there are three passes in all.
    if (remainingPasses_ <= 1) return true;
    --remainingPasses_;
    RequestPages();
    return false;
}

void TppPrinterDevice::ReceivePage(TppPage& page) {
    TppRasterDevice::ReceivePage(page);
    // Pages are skipped when no job runs, when the job was cancelled, or when the page is not
    // among the requested ones.
    if (!Busy() || JobCancelled() || !RequestedPage()) return;
    UpdateStatus(&page);
    if (MessagePage()) return;
    const TppPrinterSetup& own = printer_->GetPrinterSetup();
    // Collated copies come from whole passes, and delegated copies come from the printer, so
    // either way each page is drawn once here. Otherwise the page's own Copies is used: with a
    // value of 2, each page is printed twice in a row.
    const int copies = own.Collation() || own.DelegateCopies() ? 1 : page.PrinterSetup()->Copies();
    for (int copy = 0; copy < copies; ++copy) {
        StartPagePrint(page);
        for (int index = 0; index < page.GetDrawCommandCount(); ++index) {
            // This is reset before every command; DrawCommand sets it only for the standard kinds.
            paintedShared_ = false;
            page.GetDrawCommand(index)->Draw(this);
            // Kinds that paint themselves may cover any part of the page.
            if (!paintedShared_) paintState_.PaintedAnywhere();
        }
        EndPagePrint(page);
    }
}

void TppPrinterDevice::StartPagePrint(TppPage& page) {
    // Collation is read on the first page only, so the pass count is fixed for the whole job.
    if (firstPageOfJob_) {
        const TppPrinterSetup& own = printer_->GetPrinterSetup();
        if (own.Collation()) remainingPasses_ = own.Copies();
        firstPageOfJob_ = false;
    }
    // Each page's own setup is applied before its page starts, so pages in one job may differ in
    // paper or orientation.
    printer_->SetPrinterSetup(*page.PrinterSetup());
    printer_->StartPage();
    canvas_ = printer_->GetCanvas().Painter();
    surface_.reset();
    // Without a painter no surface is made, and DrawCommand then refuses every command.
    if (canvas_) {
        surface_.emplace(*canvas_, printer_->PixelsPerInch(reportengine::kHorizontal),
                         printer_->PixelsPerInch(reportengine::kVertical), printer_->IsColorPrinter());
        surface_->State = &paintState_;
    }
    paintState_.StartPage();
    const reportengine::Rect offsets = printer_->GetPageOffsets();
    // The offsets are negated so that positions measured from the paper's corner land inside the
    // printable area. With a left offset of 50 pixels, a command at 300 pixels is drawn at 250.
    pageOffsetX_ = -offsets.Left;
    pageOffsetY_ = -offsets.Top;
    if (OnStartPagePrinted) OnStartPagePrinted(this, &page);
}

void TppPrinterDevice::EndPagePrint(TppPage& page) {
    printer_->EndPage();
    canvas_ = nullptr;
    surface_.reset();
    if (OnEndPagePrinted) OnEndPagePrinted(this, &page);
}

void TppPrinterDevice::UpdateStatus(const TppPage* page) {
    // A null page means the job is starting, so the status shows the accessing-data text.
    if (!page) {
        SetStatus(EngineText(kAccessingDataText));
        return;
    }
    // When there is no publisher, or the last page has been published, the total page count is
    // known and the page-of text is used.
    const bool completed = !Publisher() || Publisher()->LastPagePublished();
    const QString document = page->DocumentName;
    const QString printer = printer_->GetPrinterName();
    // A message page keeps what the cancel dialog shows.
    if (MessagePage() && !completed) SetStatus(CancelDialog ? CancelDialog->StatusText() : QString());
    else if (completed)
        SetStatus(EngineTextFormat(kPrintingPageOfText, {QString::number(page->AbsolutePageNo),
                                                         QString::number(page->AbsolutePageCount), document, printer}));
    else SetStatus(EngineTextFormat(kPrintingPageText, {QString::number(page->AbsolutePageNo), document, printer}));
}

void TppPrinterDevice::CalcDrawRect(TppDrawCommand& command) {
    // The cached surface is preferred; before a page starts, the printer itself supplies the
    // resolution.
    const reportengine::PrinterResolution* resolution =
        surface_ ? static_cast<const reportengine::PrinterResolution*>(&*surface_) : printer_.get();
    const auto pixels = [resolution](qint32 value, int axis) {
        return int(ConvertFromMMThousandths(value, utPrinterPixels, axis, resolution));
    };
    command.DrawRectLeft = pixels(command.Left, reportengine::kHorizontal) + pageOffsetX_;
    command.DrawRectTop = pixels(command.Top, reportengine::kVertical) + pageOffsetY_;
    // Right and bottom are converted from left plus width and top plus height, not from a
    // converted width, so each edge is rounded on its own.
    command.DrawRectRight = pixels(command.Left + command.Width, reportengine::kHorizontal) + pageOffsetX_;
    command.DrawRectBottom = pixels(command.Top + command.Height, reportengine::kVertical) + pageOffsetY_;
}

bool TppPrinterDevice::DrawCommand(TppDrawCommand* command) {
    if (!canvas_ || !surface_ || !command) return false;
    CalcDrawRect(*command);
    reportengine::PaintSurface& surface = *surface_;
    // The kinds are tried in this order and the first match paints; any other kind returns false
    // and leaves paintedShared_ unset.
    if (auto* text = dynamic_cast<TppDrawText*>(command)) reportengine::PaintText(surface, *text);
    else if (auto* shape = dynamic_cast<TppDrawShape*>(command)) reportengine::PaintShape(surface, *shape);
    else if (auto* line = dynamic_cast<TppDrawLine*>(command)) reportengine::PaintLine(surface, *line);
    else if (auto* image = dynamic_cast<TppDrawImage*>(command)) reportengine::PaintImage(surface, *image);
    else return false;
    paintedShared_ = true;
    return true;
}
