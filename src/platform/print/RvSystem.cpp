// A job's run: setup, generation with header and footer events, then preview or printer.
#include "platform/print/RvSystem.h"

#include "platform/print/BaseReport.h"
#include "platform/print/RvPlainPreview.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvStatusWindow.h"
#include "platform/printcatalog/PrintDriver.h"
#include "platform/rtl/Exceptions.h"

TRvSystem::TRvSystem() = default;
TRvSystem::~TRvSystem() = default;

// The setup runs first, then generation; pages that were not printed while being made are printed
// afterwards from the stored pages.
void TRvSystem::Execute() {
    Cancelled = false;
    pages_.reset();
    pageCount_ = 0;
    // The override is called for the four steps in order with the same form holder, so it can keep
    // its window from one step to the next; Cancelled is checked only after the last step.
    if (SystemSetups.Contains(ssAllowSetup) && OverrideSetup) {
        std::unique_ptr<QWidget> form;
        for (TOverrideMode mode : {omCreate, omShow, omWait, omFree}) OverrideSetup(*this, mode, form);
        if (Cancelled) return;
    }
    if (DefaultDest == rdPreview) {
        // Without a printer, every page stays in the store for the preview.
        Generate(nullptr);
        Preview();
        return;
    }
    TRvRenderPrinter printer;
    UseSettings(printer);
    Generate(&printer);
    // When taking was refused, the whole job is in pages_ and is printed from there.
    if (!printer.Taking()) {
        PrintPages(*pages_);
        return;
    }
    const QString reason = printer.FinishTaking();
    if (!reason.isEmpty()) throw Exception(reason);
}

void TRvSystem::UseSettings(TRvRenderPrinter& printer) const {
    printer.Copies = SystemPrinter.Copies;
    printer.Collate = SystemPrinter.Collate;
    printer.Selection = SystemPrinter.Selection;
    printer.PrintWhat = SystemPrinter.PrintWhat;
}

void TRvSystem::Generate(TRvRenderPrinter* printer) {
    prn::RvStatusWindow status(TitleStatus);
    status.Show();
    TBaseReport report(prn::CurrentRvPrinter().Mode());
    // The status line is updated before the header event of each page.
    report.PageStarted = [this, &report, &status] {
        status.ShowPage(StatusFormat, report.CurrentPage());
        if (OnPrintHeader) OnPrintHeader(report);
    };
    report.PageEnding = [this, &report] {
        if (OnPrintFooter) OnPrintFooter(report);
    };
    if (printer) {
        printer->OnPrintPage = [this, &status](int page) { status.ShowPage(StatusPrinting, page); };
        // On the first page, and on every later page while taking keeps being refused, StartTaking
        // is tried with the report's total; it answers false when the printer does not take the
        // page.
        report.PageDone = [this, printer, &report](prn::RvPage& page, int number) {
            if (!printer->Taking() && !printer->StartTaking(report.TotalPages())) return false;
            const QString reason = printer->Take(page, number, report.Mode(), SystemPrinter.Title);
            // Raising ends generation; the catch below still runs OnAfterPrint.
            if (!reason.isEmpty()) throw Exception(reason);
            return true;
        };
    }
    try {
        if (OnBeforePrint) OnBeforePrint(report);
        report.Begin();
        if (OnPrint) OnPrint(report);
        else if (OnPrintPage)
            while (OnPrintPage(report)) report.NewPage();
        // The page count is read before Finish.
        pageCount_ = report.CurrentPage();
        std::shared_ptr<prn::RvPageStore> pages = report.Finish();
        pages->title = SystemPrinter.Title;
        pages_ = std::move(pages);
    } catch (...) {
        if (OnAfterPrint) OnAfterPrint(report);
        throw;
    }
    // The callback holds the status window, which ends with this call.
    if (printer) printer->OnPrintPage = nullptr;
    if (OnAfterPrint) OnAfterPrint(report);
}

void TRvSystem::Preview() {
    if (!OverridePreview) {
        prn::RvPlainPreview window(*this);
        window.ShowModal();
        return;
    }
    std::unique_ptr<QWidget> form;
    // Same four steps as the setup override, sharing one form holder.
    for (TOverrideMode mode : {omCreate, omShow, omWait, omFree}) OverridePreview(*this, mode, form);
}

void TRvSystem::PrintPages(const prn::RvPageStore& pages) {
    prn::RvStatusWindow status(TitleStatus);
    status.Show();
    TRvRenderPrinter printer;
    UseSettings(printer);
    printer.OnPrintPage = [this, &status](int page) { status.ShowPage(StatusPrinting, page); };
    // A selection that names no page of the report would otherwise end as if it had printed.
    if (printer.PrintOrder(int(pages.pages.size())).isEmpty()) throw Exception(prn::NoPageChosenText());
    const QString reason = printer.Render(pages);
    if (!reason.isEmpty()) throw Exception(reason);
}
