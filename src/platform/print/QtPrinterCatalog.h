// The system's printers as the print system reports them through Qt.
#pragma once

#include "platform/printcatalog/PrinterCatalog.h"

namespace prn {

// The system's queues, then the file printer "Print to PDF" unless a queue of that name exists already, so that a
// machine without any queue can still print. The file printer is the default when the system names none.
class QtPrinterCatalog : public PrinterCatalog {
public:
    QList<PrinterEntry> Printers() const override;
    QString DefaultPrinterName() const override;
    std::optional<DriverCapabilities> Capabilities(const QString& printerName) const override;
    std::optional<DeviceDefaults> Defaults(const QString& printerName) const override;
    bool IsFilePrinter(const QString& printerName) const override;
};

// "Print to PDF".
QString FilePrinterName();

// Makes the system's printers the ones the program sees and prints on; run once at start-up.
void InstallSystemPrinterCatalog();

}  // namespace prn
