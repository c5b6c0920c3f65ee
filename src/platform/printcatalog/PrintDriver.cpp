// The slot of the print driver, refusing every document until the system's driver is installed.
#include "platform/printcatalog/PrintDriver.h"

namespace prn {

namespace {

// Held by the slot until another driver is installed; it opens no document and reports the same
// reason for every printer.
class NoPrintDriver : public PrintDriver {
public:
    std::unique_ptr<PrintJob> StartDocument(const DeviceMode&, const QString&, const QString&,
                                            QString& reason) override {
        reason = QStringLiteral("No print system is available");
        return nullptr;
    }
    // The dialog never confirms, so the mode is left as it was.
    bool ShowPropertiesDialog(DeviceMode&) override { return false; }
    QString PrinterProblem(const QString&) override { return QStringLiteral("No print system is available"); }
};

std::shared_ptr<PrintDriver> MakeNoPrintDriver() { return std::make_shared<NoPrintDriver>(); }

}  // namespace

// The text that Execute and PrintPages raise when no page is chosen.
QString NoPageChosenText() { return QStringLiteral("None of the pages chosen is in the report."); }

rtl::ServiceSlot<PrintDriver>& PrintDriverSlot() {
    // Built on the first call with the refusing driver's factory; every later call returns this
    // same slot.
    static rtl::ServiceSlot<PrintDriver> slot(&MakeNoPrintDriver);
    return slot;
}

}  // namespace prn
