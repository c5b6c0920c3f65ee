// Puts the system's printers into the catalogue slot and its document side into the driver slot.
#include "platform/print/QtPrintDriver.h"
#include "platform/print/QtPrinterCatalog.h"

namespace prn {

void InstallSystemPrinterCatalog() {
    PrinterCatalogSlot().Install(std::make_shared<QtPrinterCatalog>());
    PrintDriverSlot().Install(std::make_shared<QtPrintDriver>());
}

}  // namespace prn
