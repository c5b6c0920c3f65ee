// The slot of the printer catalogue, empty until the system's catalogue is installed.
#include "platform/printcatalog/PrinterCatalog.h"

#include "platform/rtl/Messages.h"

namespace prn {

namespace {

// Answers every query with nothing, and keeps the base class's answers for OutputFolder,
// IsFilePrinter and Outage, so ProceedDespiteOutage passes without a dialog while this catalogue
// is the one in use.
class EmptyPrinterCatalog : public PrinterCatalog {
public:
    QList<PrinterEntry> Printers() const override { return {}; }
    QString DefaultPrinterName() const override { return {}; }
    std::optional<DriverCapabilities> Capabilities(const QString&) const override { return std::nullopt; }
    std::optional<DeviceDefaults> Defaults(const QString&) const override { return std::nullopt; }
};

std::shared_ptr<PrinterCatalog> MakeEmptyPrinterCatalog() { return std::make_shared<EmptyPrinterCatalog>(); }

}  // namespace

rtl::ServiceSlot<PrinterCatalog>& PrinterCatalogSlot() {
    // A function-local static, so the slot is built on the first call and shared by every later
    // one; it is handed the empty catalogue's factory.
    static rtl::ServiceSlot<PrinterCatalog> slot(&MakeEmptyPrinterCatalog);
    return slot;
}

// Returns true without asking when Outage is empty; otherwise it shows the outage with a note
// appended, and any answer but Cancel counts as going on.
bool ProceedDespiteOutage() {
    const QString outage = CurrentPrinterCatalog().Outage();
    if (outage.isEmpty()) return true;
    return MessageDlg(outage + QStringLiteral("\n\nThe printers listed are those it named before."), mtWarning,
                      {mbOK, mbCancel}) != mrCancel;
}

}  // namespace prn
