// What the system tells about its printers: the list, the default, and each printer's papers, bins and limits.
#pragma once

#include "platform/rtl/ServiceSlot.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace prn {

// One printer as the system lists it.
struct PrinterEntry {
    QString name;
    bool local = true;  // false for a printer reached over the network
    QString location;
};

// A printer's capabilities as its driver reports them, before the engine tidies them: entry i of the parallel
// lists describes one paper or one bin, and the lists may disagree in length as a driver's do. Codes are the
// paper-size and paper-source numbers of a device mode; sizes are in tenths of a millimetre.
struct DriverCapabilities {
    QStringList paperNames;
    QList<int> paperCodes;
    QList<QSize> paperSizes;
    QStringList binNames;
    QList<int> binCodes;
    // The print system's job options that choose paper i and bin i ("media=A4", "InputSlot=Lower"); empty where
    // the print system needs none or the printer is no queue of it.
    QStringList paperOptions;
    QStringList binOptions;
    int maxCopies = 1;  // how many copies the printer makes of one page by itself
    bool colour = false;
    int resolution = 0;  // dots per inch
};

// The settings a printer starts a print job with (its device mode): orientation 1 portrait or 2 landscape, a
// paper code and a bin code; each absent when the driver leaves it unset.
struct DeviceDefaults {
    std::optional<int> orientation;
    std::optional<int> paperCode;
    std::optional<int> binCode;
};

class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    // The printers in the order the system lists them.
    virtual QList<PrinterEntry> Printers() const = 0;
    // The name of the system's default printer; empty when it names none.
    virtual QString DefaultPrinterName() const = 0;
    // None when the printer cannot be reached or is unknown.
    virtual std::optional<DriverCapabilities> Capabilities(const QString& printerName) const = 0;
    // A folder that receives every printed document as a PDF file in place of the print system; empty when the
    // printers are real.
    virtual QString OutputFolder() const { return {}; }
    // A printer that writes each document to a PDF file the user names when the job starts.
    virtual bool IsFilePrinter(const QString& /*printerName*/) const { return false; }
    // Why the printers listed are only what was known before, as a sentence (the print system cannot be reached or
    // does not answer); empty when the list is the system's own now.
    virtual QString Outage() const { return {}; }
    // What DefaultDeviceMode starts the printer's device mode from. None when the printer cannot be asked.
    virtual std::optional<DeviceDefaults> Defaults(const QString& printerName) const = 0;
};

// Before a print dialog is used: tells the catalogue's outage, if any, with OK and Cancel; false when the user
// cancels there.
bool ProceedDespiteOutage();

// The catalogue in use. It lists no printers until the program's start-up installs the system's (kept apart so
// that code reading printers needs no widget toolkit); tests install FakePrinterCatalog.
rtl::ServiceSlot<PrinterCatalog>& PrinterCatalogSlot();
inline PrinterCatalog& CurrentPrinterCatalog() { return PrinterCatalogSlot().Current(); }

}  // namespace prn
