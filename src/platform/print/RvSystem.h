// TRvSystem: a print job of the second print engine. It offers the setup, generates the pages through its events
// under a status window, then previews them or prints them.
#pragma once

#include "platform/print/RvRenderPrinter.h"
#include "platform/ui/EnumSet.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class TBaseReport;
class TRvRenderPreview;

enum TReportDest { rdPreview, rdPrinter };
enum TSystemSetup { ssAllowSetup };
using TSystemSetups = ui::SetOf<TSystemSetup>;
enum TSystemOption { soPreviewModal };
using TSystemOptions = ui::SetOf<TSystemOption>;
// The steps of a setup or preview window the report system asks its override for, in this order.
enum TOverrideMode { omCreate = 0, omShow = 1, omWait = 2, omFree = 3 };

class TRvSystem {
public:
    TRvSystem();
    ~TRvSystem();
    TRvSystem(const TRvSystem&) = delete;
    TRvSystem& operator=(const TRvSystem&) = delete;

    TReportDest DefaultDest = rdPreview;
    TSystemSetups SystemSetups{ssAllowSetup};
    TSystemOptions SystemOptions{soPreviewModal};
    QString TitleSetup = QStringLiteral("Output Options");
    QString TitleStatus = QStringLiteral("Report Status");
    QString TitlePreview = QStringLiteral("Report Preview");
    // %p stands for the page number.
    QString StatusFormat = QStringLiteral("Generating page %p");
    QString StatusPrinting = QStringLiteral("Printing page %p");

    struct {
        double MarginPercent = 0;
    } SystemPreview;
    struct {
        QString Title = QStringLiteral("ReportPrinter Report");
        int Copies = 1;
        bool Collate = false;
        // The pages to print ("1,3,5-12"); blank prints all.
        QString Selection;
        prn::PagesToPrint PrintWhat = prn::PagesToPrint::All;
    } SystemPrinter;

    using TReportEvent = std::function<void(TBaseReport& report)>;
    TReportEvent OnBeforePrint;
    // Draws the whole job, calling NewPage between pages.
    TReportEvent OnPrint;
    // Draws one page; answers whether more pages follow. Used when OnPrint is not assigned.
    std::function<bool(TBaseReport& report)> OnPrintPage;
    TReportEvent OnPrintHeader;
    TReportEvent OnPrintFooter;
    TReportEvent OnAfterPrint;
    using TPreviewEvent = std::function<void(TRvRenderPreview& preview)>;
    TPreviewEvent OnPreviewSetup;
    TPreviewEvent OnPreviewShow;
    // The setup and preview windows in place of the engine's: asked to create, show, wait for and free the
    // window, which they keep in form.
    using TOverrideEvent = std::function<void(TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form)>;
    TOverrideEvent OverridePreview;
    TOverrideEvent OverrideSetup;

    // Set by a setup window that was cancelled: the run ends without pages.
    bool Cancelled = false;

    // Runs the job: the setup (through OverrideSetup when setups are allowed; none without it), the pages, then
    // the preview or the printer; a printed job's pages go to the printer as they are made when they print in that
    // order. Raises when the printer refuses the job.
    void Execute();

    // The pages of the last run; none of those that went to the printer as they were made.
    std::shared_ptr<const prn::RvPageStore> PageStore() const { return pages_; }
    // The number of pages the last run made.
    int PageCount() const { return pageCount_; }
    // Prints the pages on the engine's printer with the system's copies, collation and selection; raises when the
    // selection names none of them or the printer refuses the job.
    void PrintPages(const prn::RvPageStore& pages);

private:
    // Makes the pages; with a printer, hands each to it as it is made when its copies and selection allow.
    void Generate(TRvRenderPrinter* printer);
    void Preview();
    void UseSettings(TRvRenderPrinter& printer) const;

    std::shared_ptr<const prn::RvPageStore> pages_;
    int pageCount_ = 0;
};
