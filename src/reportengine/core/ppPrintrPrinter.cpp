// The printer's selection, settings block and document cycle, and the printer setup written into and read
// back from the block. The printer's lock is always taken before its setup's: the setup calls back while it
// holds its own, so the callback never waits for the printer's lock.
#include "reportengine/core/ppPrintrPrinter.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/rtl/Messages.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppTypes.h"

#include <QPainter>

namespace {

const QString kPrinterScreenName = QStringLiteral("Screen");
const QString kPrinterDefaultName = QStringLiteral("Default");

// Switches a setup's notifications off for a scope and on again on every path.
class QuietSetup {
public:
    explicit QuietSetup(TppPrinterSetup& setup) : setup_(setup) { setup_.SetNotificationsEnabled(false); }
    ~QuietSetup() { setup_.SetNotificationsEnabled(true); }
    QuietSetup(const QuietSetup&) = delete;
    QuietSetup& operator=(const QuietSetup&) = delete;

private:
    TppPrinterSetup& setup_;
};

}  // namespace

TppCustomPrinter::TppCustomPrinter() = default;

TppCustomPrinter::~TppCustomPrinter() = default;

// Resolved through the process-wide list on each call, so "Default" follows the system's current
// default and a replaced list is consulted.
std::shared_ptr<TppPrinterInfo> TppCustomPrinter::GetPrinterInfo() const {
    const std::lock_guard guard(lock_);
    return GlobalPrinterList().GetPrinterInfo(printerName_);
}

QString TppCustomPrinter::GetPrinterName() const {
    const std::lock_guard guard(lock_);
    // A chosen "Default" answers the list name of the current default, which is empty when that
    // matches no entry.
    return printerName_ == kPrinterDefaultName ? GlobalPrinterList().GetDefaultPrinterName() : printerName_;
}

void TppCustomPrinter::SetPrinterName(const QString& name) {
    const std::lock_guard guard(lock_);
    // The printer cannot change while a document is open; the call is ignored.
    if (printing_) return;
    TppPrinterList& list = GlobalPrinterList();
    // Reads the system's default again, so "Default" resolves to the printer that is default now.
    if (name == kPrinterDefaultName) list.GetDefaultPrinterName();
    // A printer that could not be reached stays chosen: it may be back at the next job, which asks again.
    std::shared_ptr<TppPrinterInfo> info = list.GetPrinterInfo(name);
    // A name with no entry and no default printer falls back to the screen entry; when even that
    // is missing, nothing changes.
    if (!info) info = list.GetPrinterInfo(kPrinterScreenName);
    if (info == printerInfo_ || !info) return;
    // The previous printer's context and settings block are dropped before switching.
    if (printerInfo_) ReleaseHandles();
    // Stores the entry's own name, so a chosen "Default" is kept as the resolved printer's name
    // from here on.
    printerName_ = info->Name();
    printerInfo_ = std::move(info);
}

void TppCustomPrinter::ReleaseHandles() {
    const std::lock_guard guard(lock_);
    // An open document keeps its context and block; they can be dropped only after it ends.
    if (printing_) return;
    hasContext_ = false;
    devMode_.reset();
    devModeFetched_ = false;
}

// A printer that could not be reached is asked again at the next request.
void TppCustomPrinter::EnsureDevMode() {
    // Fetched with a block: nothing to do. Fetched without one: asked again, unless a document is
    // open, whose settings must not change under it.
    if (devModeFetched_ && (devMode_ || printing_)) return;
    devModeFetched_ = true;
    const std::shared_ptr<TppPrinterInfo> info = GetPrinterInfo();
    if (!info || info->Name() == kPrinterScreenName) return;
    // The driver's default block; its default source is kept to map the "Default" bin both ways.
    devMode_ = prn::DefaultDeviceMode(info->Name());
    if (devMode_) defaultSource_ = devMode_->dmDefaultSource;
}

std::optional<prn::DeviceMode> TppCustomPrinter::GetDevModeCopy() {
    const std::lock_guard guard(lock_);
    EnsureDevMode();
    return devMode_;
}

void TppCustomPrinter::SetDevMode(const prn::DeviceMode& mode) {
    const std::lock_guard guard(lock_);
    // While a document is open the next page takes the new block.
    if (!printing_) hasContext_ = false;
    devMode_ = mode;
    // Marked fetched so EnsureDevMode keeps this block rather than reading the driver's default
    // over it.
    devModeFetched_ = true;
}

bool TppCustomPrinter::GetDC() {
    const std::lock_guard guard(lock_);
    // The context is only a flag: it stays until ReleaseHandles, SetDevMode outside a document, a
    // failed job or a new document clears it.
    if (hasContext_) return true;
    const std::shared_ptr<TppPrinterInfo> info = GetPrinterInfo();
    if (!info || !info->Usable) return false;
    // The screen entry measures at the screen's resolution on both axes and never opens a job.
    if (info->Name() == kPrinterScreenName) {
        if (printing_) throw EPrintError(QStringLiteral("Screen printer does not support printing."));
        const int screen = reportengine::ScreenPixelsPerInch();
        UpdateMetrics({screen, screen, 0, 0, true});
        return hasContext_ = true;
    }
    EnsureDevMode();
    const std::optional<prn::DriverCapabilities> capabilities = prn::CurrentPrinterCatalog().Capabilities(info->Name());
    if (!devMode_ || !capabilities) {
        // Not replaced by the screen: a job must name the printer it could not reach, and the printer list is
        // refreshed before the next job.
        info->Usable = false;
        return false;
    }
    // Resolution and page size come from the block and the driver's capabilities together.
    UpdateMetrics(prn::MeasurePage(*devMode_, *capabilities));
    return hasContext_ = true;
}

void TppCustomPrinter::UpdateMetrics(const prn::PageMetrics& metrics) {
    // The atomics are written along with metrics_, so PixelsPerInch can answer without the lock.
    metrics_ = metrics;
    pixelsPerInchX_ = metrics.PixelsPerInchX;
    pixelsPerInchY_ = metrics.PixelsPerInchY;
}

// Measures first when no other thread holds the printer; otherwise answers what was last measured, so that a
// setup converting under its own lock never waits for the printer.
int TppCustomPrinter::PixelsPerInch(int axis) const {
    // The mutex is recursive, so a thread that already holds it gets it here and measures too.
    std::unique_lock guard(lock_, std::try_to_lock);
    if (guard.owns_lock() && !const_cast<TppCustomPrinter*>(this)->GetDC()) return reportengine::ScreenPixelsPerInch();
    const int measured = axis == reportengine::kVertical ? pixelsPerInchY_.load() : pixelsPerInchX_.load();
    // Before any measurement the values are 0 and the screen's resolution is answered.
    return measured > 0 ? measured : reportengine::ScreenPixelsPerInch();
}

bool TppCustomPrinter::IsColorPrinter() {
    const std::lock_guard guard(lock_);
    // Whether a context can be made or not, the colour flag of the last measurement is answered.
    GetDC();
    return metrics_.Colour;
}

reportengine::Rect TppCustomPrinter::GetPageOffsets() {
    const std::lock_guard guard(lock_);
    GetDC();
    return {};
}

QSize TppCustomPrinter::GetPhysicalSize() {
    const std::lock_guard guard(lock_);
    GetDC();
    return QSize(metrics_.PhysicalWidth, metrics_.PhysicalHeight);
}

QString TppCustomPrinter::Problem() {
    const std::lock_guard guard(lock_);
    const QString name = GetPrinterName();
    // The screen and a "Default" that resolves to no entry cannot print, with a fixed reason.
    if (name == kPrinterScreenName || name.isEmpty())
        return QStringLiteral("Screen printer does not support printing.");
    // The print driver's own reason comes first; only when it has none is reachability tested.
    QString problem = prn::CurrentPrintDriver().PrinterProblem(name);
    if (problem.isEmpty() && !GetDC()) problem = QStringLiteral("The printer \"%1\" cannot be reached.").arg(name);
    return problem;
}

// The printer's entry is read anew; an open document keeps its settings until it ends.
void TppCustomPrinter::JobFailed() {
    // The entry is refreshed even during a document, so the next job asks the print system again.
    if (printerInfo_) printerInfo_->Refresh();
    if (printing_) return;
    // Outside a document the block and context are forgotten, so the next request reads the driver
    // again.
    devMode_.reset();
    devModeFetched_ = false;
    hasContext_ = false;
}

void TppCustomPrinter::StartDocument() {
    const std::lock_guard guard(lock_);
    if (printing_) return;
    // printing_ is set before measuring, so GetDC throws for the screen instead of measuring it.
    printing_ = true;
    failed_ = false;
    pageNumber_ = 0;
    pageStarted_ = false;
    // Forces GetDC to measure from the current block rather than keep an earlier measurement.
    hasContext_ = false;
    try {
        if (!GetDC()) {
            printing_ = false;
            // printing_ is cleared first; Problem then names why the printer cannot print now.
            throw EPrintError(Problem());
        }
        QString reason;
        job_ = prn::CurrentPrintDriver().StartDocument(*devMode_, DocumentName, OutputFileName, reason);
        if (!job_) throw EPrintError(reason);
    } catch (...) {
        printing_ = false;
        JobFailed();
        throw;
    }
}

void TppCustomPrinter::StartPage() {
    const std::lock_guard guard(lock_);
    if (!printing_ || pageStarted_) return;
    pageStarted_ = true;
    // Each page takes the block as it is now, so SetDevMode during a document applies from this
    // page on.
    const QString reason = job_->StartPage(*devMode_);
    if (!reason.isEmpty()) {
        // Marks the document failed, so EndDocument drops it instead of handing over the earlier
        // pages.
        failed_ = true;
        JobFailed();
        throw EPrintError(reason);
    }
    // Metrics and the page number change only once the page was accepted.
    UpdateMetrics(job_->Metrics());
    ++pageNumber_;
}

void TppCustomPrinter::EndPage() {
    const std::lock_guard guard(lock_);
    if (!pageStarted_) return;
    pageStarted_ = false;
    job_->EndPage();
}

void TppCustomPrinter::EndDocument() {
    const std::lock_guard guard(lock_);
    if (!printing_) return;
    // An open page is closed before the document ends.
    EndPage();
    QString reason;
    // A failed document is aborted and raises nothing more here; otherwise the driver's reason for
    // refusing the end is collected.
    if (job_ && failed_) job_->Abort();
    else if (job_) reason = job_->EndDocument();
    // State is reset before any throw, so a new document can start even after an error.
    job_.reset();
    printing_ = false;
    pageNumber_ = 0;
    hasContext_ = false;
    if (!reason.isEmpty()) {
        JobFailed();
        throw EPrintError(reason);
    }
}

QPainter* TppCustomPrinter::PagePainter() {
    const std::lock_guard guard(lock_);
    // Null outside a page; the canvas's Painter passes this on.
    return pageStarted_ ? &job_->Painter() : nullptr;
}

TppPrinterCanvas& TppCustomPrinter::GetCanvas() {
    const std::lock_guard guard(lock_);
    // Made on first request rather than in the constructor, because the canvas reads the printer's
    // resolution when made.
    if (!canvas_) canvas_ = std::make_unique<TppPrinterCanvas>(*this);
    return *canvas_;
}

std::unique_ptr<TppPrinterCanvas> TppCustomPrinter::CreateCanvas() const {
    // The canvas takes its printer by non-const reference, hence the cast.
    return std::make_unique<TppPrinterCanvas>(const_cast<TppCustomPrinter&>(*this));
}

// A printer whose settings or papers cannot be read, as when its print system went down before they were read
// once, opens no dialog and says so.
bool TppCustomPrinter::ShowPropertiesDialog() {
    const std::lock_guard guard(lock_);
    std::optional<prn::DeviceMode> copy = GetDevModeCopy();
    // Without a block or readable capabilities no dialog is opened.
    if (!copy || !prn::CurrentPrinterCatalog().Capabilities(copy->PrinterName)) {
        MessageDlg(QStringLiteral("Could not open printer ") + GetPrinterName(), mtError, {mbOK});
        return false;
    }
    // The dialog edits a copy; the block changes only when the dialog is confirmed.
    if (!prn::CurrentPrintDriver().ShowPropertiesDialog(*copy)) return false;
    SetDevMode(*copy);
    // The confirmed copy becomes the block, then the change is announced.
    if (OnDevModeChange) OnDevModeChange(this);
    return true;
}

TppPrinter::TppPrinter() : setup_(new TppPrinterSetup(nullptr)) {
    // Either kind of setup change writes the setup into the settings block through SetupChanged.
    setup_->OnPageDefChange = [this](TppPrinterSetup*) { SetupChanged(); };
    setup_->OnSettingsChange = [this](TppPrinterSetup*) { SetupChanged(); };
    // The setup converts its units at this printer's resolution.
    setup_->OnGetPrinter = [this](TppPrinterSetup*, const reportengine::PrinterResolution*& printer) {
        printer = this;
    };
}

TppPrinter::~TppPrinter() = default;

void TppPrinter::SetPrinterSetup(TppPrinterSetup& setup) {
    const std::lock_guard guard(lock_);
    // A change announced earlier is written first, so the comparison below sees the current block.
    ApplyPendingSetup();
    const std::shared_ptr<TppPrinterInfo> info = GetPrinterInfo();
    const bool differs =
        info ? info->Name() != setup.PrinterDescription() || !setup_->IsEqual(setup) : !setup_->IsEqual(setup);
    if (!differs) return;
    // The printer name is switched only outside a document; the rest of the setup is still taken.
    if (!Printing() && setup_->PrinterName() != setup.PrinterName()) setup_->SetPrinterName(setup.PrinterName());
    {
        // Notifications are off while assigning, so the whole assignment is written once by
        // ApplySetup below.
        QuietSetup quiet(*setup_);
        setup_->Assign(&setup);
    }
    ApplySetup();
}

QSize TppPrinter::GetPaperSizeTenths() {
    const std::lock_guard guard(lock_);
    QuietSetup quiet(*setup_);
    const TppUnitType units = setup_->Units();
    const qint32 width = UnitsToTenthsMM(units, reportengine::kHorizontal, this, setup_->PaperWidth());
    const qint32 height = UnitsToTenthsMM(units, reportengine::kVertical, this, setup_->PaperHeight());
    // Landscape swaps the sizes: width 2970 and height 2100 tenths in landscape give QSize(2100,
    // 2970).
    return setup_->Orientation() == poLandscape ? QSize(height, width) : QSize(width, height);
}

void TppPrinter::SetupChanged() {
    // Set before trying the lock, so a thread holding the printer sees it in ApplySetup's loop or
    // at the next ApplyPendingSetup.
    applyPending_ = true;
    const std::unique_lock guard(lock_, std::try_to_lock);
    // Runs under the setup's lock and must not block; when another thread holds the printer, the
    // write is left to it.
    if (guard.owns_lock()) ApplyPendingSetup();
}

void TppPrinter::ApplyPendingSetup() {
    if (applyPending_) ApplySetup();
}

void TppPrinter::ApplySetup() {
    const std::lock_guard guard(lock_);
    // Repeats while a change arrived during the write, so the block never keeps a setup older than
    // the last one announced.
    do {
        applyPending_ = false;
        WriteSetup();
    } while (applyPending_);
}

void TppPrinter::WriteSetup() {
    // Nothing the setup announces during the write re-enters SetupChanged.
    QuietSetup quiet(*setup_);
    SetPrinterName(setup_->PrinterName());
    DocumentName = setup_->DocumentName();
    OutputFileName = setup_->OutputFileName();
    std::optional<prn::DeviceMode> mode = GetDevModeCopy();
    // No block, as for the screen or an unreachable printer: nothing to write.
    if (!mode) return;
    const QString paperName = setup_->PaperName();
    const int paperCode = setup_->GetPaperCode();
    if (paperName == QStringLiteral("Custom")) mode->dmFormName = paperName;
    mode->dmFields = prn::DM_ORIENTATION | prn::DM_PAPERSIZE | prn::DM_COPIES | prn::DM_DUPLEX;
    // The driver makes the copies only when it is delegated them uncollated: Copies 3 with
    // collation off gives 3, with collation on 1.
    mode->dmCopies = setup_->DelegateCopies() && !setup_->Collation() ? setup_->Copies() : 1;
    // The setup's values are shifted by one: 0 is written as 1, and GetPrinterSetup subtracts the
    // 1 again.
    mode->dmDuplex = int(setup_->Duplex()) + 1;
    mode->dmOrientation = int(setup_->Orientation()) + 1;
    mode->dmPaperSize = paperCode;
    // A custom or user paper also carries its size, in tenths of a millimetre and portrait-wise.
    if (paperName == QStringLiteral("Custom") || paperCode == prn::DMPAPER_USER) {
        mode->dmFields |= prn::DM_PAPERLENGTH | prn::DM_PAPERWIDTH;
        const QSize tenths = GetPaperSizeTenths();
        mode->dmPaperWidth = tenths.width();
        mode->dmPaperLength = tenths.height();
    }
    if (const std::shared_ptr<TppPrinterInfo> info = GetPrinterInfo()) {
        const TppPrinterCapabilities& capabilities = info->GetCapabilities();
        // Bin names and codes are parallel lists; the bound check guards a code list shorter than
        // the names.
        const qsizetype bin = capabilities.BinNames.indexOf(setup_->BinName());
        if (bin >= 0 && bin < capabilities.BinCodes.size()) {
            mode->dmDefaultSource =
                setup_->BinName() == kPrinterDefaultName ? DefaultSource() : capabilities.BinCodes[bin].toInt();
            mode->dmFields |= prn::DM_DEFAULTSOURCE;
        }
    }
    // Stored through SetDevMode, so an open document takes it at its next page.
    SetDevMode(*mode);
}

TppPrinterSetup& TppPrinter::GetPrinterSetup() {
    const std::lock_guard guard(lock_);
    ApplyPendingSetup();
    // With notifications off, the setters below do not call SetupChanged, which would write a
    // half-read setup back into the block.
    QuietSetup quiet(*setup_);
    const std::optional<prn::DeviceMode> mode = GetDevModeCopy();
    if (!mode) return *setup_;
    if (GetPrinterName() != setup_->PrinterDescription()) setup_->SetPrinterName(GetPrinterName());
    if (mode->dmFields & prn::DM_DUPLEX) setup_->SetDuplex(TppDuplexType(mode->dmDuplex - 1));
    if (mode->dmFields & prn::DM_ORIENTATION) setup_->SetOrientation(TPrinterOrientation(mode->dmOrientation - 1));
    const std::shared_ptr<TppPrinterInfo> info = GetPrinterInfo();
    if (!info) return *setup_;
    const TppPrinterCapabilities& capabilities = info->GetCapabilities();
    if (mode->dmFields & prn::DM_PAPERSIZE) {
        // Paper codes are kept as text, so the block's number is searched as its decimal text,
        // e.g. 5 as "5".
        const qsizetype paper = capabilities.PaperCodes.indexOf(QString::number(mode->dmPaperSize));
        if (paper >= 0 && paper < capabilities.PaperNames.size()) {
            setup_->SetPaperName(capabilities.PaperNames[paper]);
            float width = setup_->PaperWidth(), height = setup_->PaperHeight();
            // The named paper's size is looked up starting from the setup's current sizes.
            setup_->GetPaperSizeForName(capabilities.PaperNames[paper], width, height);
            setup_->SetPaperWidth(width);
            setup_->SetPaperHeight(height);
        }
    }
    // A user paper's size is read back from the block's tenths; in landscape the block's
    // portrait-wise length becomes the width.
    if (mode->dmPaperSize == prn::DMPAPER_USER) {
        const TppUnitType units = setup_->Units();
        const float width = TenthsMMToUnits(mode->dmPaperWidth, units, reportengine::kHorizontal, this);
        const float length = TenthsMMToUnits(mode->dmPaperLength, units, reportengine::kVertical, this);
        const bool landscape = setup_->Orientation() == poLandscape;
        setup_->SetPaperWidth(landscape ? length : width);
        setup_->SetPaperHeight(landscape ? width : length);
    }
    if (mode->dmFields & prn::DM_DEFAULTSOURCE) {
        // The driver's own source maps back to the "Default" bin before the code list is searched.
        if (mode->dmDefaultSource == DefaultSource()) {
            setup_->SetBinName(kPrinterDefaultName);
        } else {
            const qsizetype bin = capabilities.BinCodes.indexOf(QString::number(mode->dmDefaultSource));
            if (bin >= 0 && bin < capabilities.BinNames.size()) setup_->SetBinName(capabilities.BinNames[bin]);
        }
    }
    return *setup_;
}

TppPrinter* GlobalPrinter() {
    static std::mutex creating;
    static std::unique_ptr<TppPrinter> printer;
    // Creation is guarded by its own mutex, so two threads never make two printers.
    const std::lock_guard guard(creating);
    // Fewer than three list entries yields none; once made, the printer is kept for the process.
    if (!printer && GlobalPrinterList().GetCount() >= 3) printer = std::make_unique<TppPrinter>();
    return printer.get();
}
