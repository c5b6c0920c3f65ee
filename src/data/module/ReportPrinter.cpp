// Making and keeping the report printer.
#include "data/module/ReportPrinter.h"

#include "platform/rtl/Exceptions.h"

namespace data {

rtl::ServiceSlot<ReportPrinterFactory>& ReportPrinterFactorySlot() {
    // The default factory has no Make, so Get raises until start-up installs a factory in the
    // slot.
    static rtl::ServiceSlot<ReportPrinterFactory> slot([] { return std::make_shared<ReportPrinterFactory>(); });
    return slot;
}

TppPrinter* ReportPrinterHolder::Get() {
    // The printer is made once and reused. If Make returns null, printer_ stays empty and the next
    // Get calls Make again.
    if (!printer_) {
        const auto make = CurrentReportPrinterFactory().Make;
        if (!make) throw EInvalidOperation(QStringLiteral("No report printer is available"));
        printer_ = make();
    }
    return printer_.get();
}

}  // namespace data
