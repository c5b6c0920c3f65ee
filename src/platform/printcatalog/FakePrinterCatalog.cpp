// The test catalogue's fixed printers and its switches.
#include "platform/printcatalog/FakePrinterCatalog.h"

namespace prn {

// Each paper code and size sits at the same index as its name, and each bin code at the index of
// its bin name: for the laser, A4 is code 9, 2100 by 2970, and Tray 1 is bin 1.
FakePrinterCatalog::FakePrinterCatalog() {
    FakePrinter laser =
        MakePrinter(QStringLiteral("Office Laser"), {"Letter", "Legal", "A4", "Envelope DL"}, {1, 5, 9, 27},
                    {QSize(2159, 2794), QSize(2159, 3556), QSize(2100, 2970), QSize(1100, 2200)},
                    {"Automatically Select", "Tray 1", "Manual Feed"}, {7, 1, 4});
    laser.entry.location = QStringLiteral("Office");
    laser.capabilities.maxCopies = 999;
    FakePrinter colour = MakePrinter(QStringLiteral("Front Desk Colour"), {"Letter", "A4", "A5"}, {1, 9, 11},
                                     {QSize(2159, 2794), QSize(2100, 2970), QSize(1480, 2100)}, {"Tray 2"}, {2});
    // Marked as a network colour printer; unlike the laser, its maximum copy count is left unset.
    colour.entry.local = false;
    colour.entry.location = QStringLiteral("Front desk");
    colour.capabilities.colour = true;
    // Listed with the laser first, which is also the default.
    printers_ = {laser, colour};
    defaultPrinter_ = laser.entry.name;
}

// The lists are taken as given, without checking that their lengths agree; the DeviceMode
// functions check each index against the lists.
FakePrinter FakePrinterCatalog::MakePrinter(const QString& name, QStringList paperNames, QList<int> paperCodes,
                                            QList<QSize> paperSizes, QStringList binNames, QList<int> binCodes) {
    FakePrinter printer;
    printer.entry.name = name;
    printer.capabilities.paperNames = std::move(paperNames);
    printer.capabilities.paperCodes = std::move(paperCodes);
    printer.capabilities.paperSizes = std::move(paperSizes);
    printer.capabilities.binNames = std::move(binNames);
    printer.capabilities.binCodes = std::move(binCodes);
    printer.capabilities.resolution = kResolution;
    return printer;
}

QList<PrinterEntry> FakePrinterCatalog::Printers() const {
    QList<PrinterEntry> entries;
    // Entries come in the order the printers are stored.
    for (const FakePrinter& printer : printers_) entries.append(printer.entry);
    return entries;
}

QString FakePrinterCatalog::DefaultPrinterName() const { return defaultPrinter_; }

std::optional<DriverCapabilities> FakePrinterCatalog::Capabilities(const QString& printerName) const {
    // A failing printer answers none before the lookup, even though it is still listed.
    if (failing_.contains(printerName)) return std::nullopt;
    for (const FakePrinter& printer : printers_)
        if (printer.entry.name == printerName) return printer.capabilities;
    return std::nullopt;
}

std::optional<DeviceDefaults> FakePrinterCatalog::Defaults(const QString& printerName) const {
    // Gives none for a printer that cannot be reached; otherwise gives the stored defaults or a
    // default-constructed set.
    if (!Capabilities(printerName)) return std::nullopt;
    return defaults_.value(printerName);
}

void FakePrinterCatalog::SetFailing(const QString& name, bool failing) {
    // Any name can be marked, listed or not.
    if (failing) failing_.insert(name);
    else failing_.remove(name);
}

}  // namespace prn
