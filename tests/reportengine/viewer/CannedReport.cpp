// The canned report's pages and its print run.
#include "CannedReport.h"

#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPrnDev.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace viewer_testing {

const EngineClass& CannedReport::StaticClass() {
    static const EngineClass cls(QStringLiteral("CannedReport"), &TppProducer::StaticClass());
    return cls;
}

CannedReport::CannedReport(EngineComponent* owner) : TppProducer(owner) {
    PrinterSetup()->SetDocumentName(QStringLiteral("Fixture"));
}

// Publishes one page numbered no; a calculation page carries no commands, while a final page gets
// a "Page<no>" text an inch in, three inches by half an inch, before onFinalPage adds its own
// commands.
void CannedReport::Publish(int no, bool calculation) {
    EnginePtr<TppPage> page(new TppPage(nullptr));
    page->SetPrinterSetup(PrinterSetup());
    page->AbsolutePageNo = page->PageNo = no;
    // In a calculation pass the total is not known yet, so each page counts only up to itself:
    // page 4 of the first pass says 4 of 4.
    page->AbsolutePageCount = page->PageCount = calculation ? no : pageCount;
    page->FirstPage = no == 1;
    page->LastPage = no == pageCount;
    page->Final = !calculation;
    page->Calculation = calculation;
    page->DocumentName = QStringLiteral("Fixture");
    if (!calculation) {
        auto* text = new TppDrawText(nullptr);
        text->Text = QStringLiteral("Page%1").arg(no);
        text->Left = text->Top = 25400;
        text->Width = 3 * 25400;
        text->Height = 25400 / 2;
        text->SetPage(page.get());
        if (onFinalPage) onFinalPage(*page);
    }
    Publisher()->PublishPage(*page);
}

// Every request starts over from page 1, with all calculation pages first when twoPass is set;
// final pages then go out one by one until the publisher reports the request granted, and later
// pages are not published in that run.
void CannedReport::PageRequest(TppPublisher* sender, TppPageRequest* request) {
    TppProducer::PageRequest(sender, request);
    ++generations;
    if (onGenerationStart) onGenerationStart();
    if (twoPass)
        for (int no = 1; no <= pageCount; ++no) Publish(no, true);
    for (int no = 1; no <= pageCount; ++no) {
        Publish(no, false);
        if (Publisher()->RequestGranted()) return;
    }
}

// Only the "Printer" device type prints; the copies change and the failure both come before the
// printer device is made, so a failed run never broadcasts that the print job was freed.
void CannedReport::Print() {
    if (DeviceType() != QStringLiteral("Printer")) return;
    if (changeSetupWhilePrinting) PrinterSetup()->SetCopies(2);
    if (failPrinting) throw EPrintError(QStringLiteral("The printer is out of paper."));
    EnginePtr<TppPrinterDevice> printer(new TppPrinterDevice(nullptr));
    printer->Printer().SetPrinterSetup(*PrinterSetup());
    // All pages are asked for through the shared publisher, which is detached again before the
    // printer device is freed.
    printer->PageRequest().SetPageSetting(psAll);
    printer->SetPublisher(Publisher());
    printer->RequestPages();
    printer->SetPublisher(nullptr);
    BroadcastEvent(this, reportengine::kEventPrintJobFreed, nullptr);
}

}  // namespace viewer_testing
