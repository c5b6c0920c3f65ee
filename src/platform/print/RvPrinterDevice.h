// The second print engine's printer: the catalogue's printers, the one chosen, its copies, collation and the
// settings the next job starts from.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/rtl/ServiceSlot.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace prn {

class RvPrinterDevice {
public:
    // The catalogue's printers in the order it lists them.
    QStringList Printers() const;
    // False, with nothing changed, when the catalogue lists no printer of that name.
    bool SelectPrinter(const QString& name);
    // The printer chosen; the catalogue's default (else its first) until one is chosen; empty without printers.
    QString DeviceName() const;
    // Where the printer stands, as the catalogue tells it.
    QString Port() const;
    bool Local() const;
    // A printer is chosen and the catalogue can reach it.
    bool Ready() const;

    // The chosen printer's settings for the next job: its driver's defaults until changed. None when no printer
    // can be reached.
    std::optional<DeviceMode> Mode() const;
    void SetMode(const DeviceMode& mode);

    int Copies = 1;
    bool Collate = false;

private:
    std::optional<PrinterEntry> Entry() const;

    QString chosen_;
    std::optional<DeviceMode> mode_;
};

// The device every job of the engine prints on; tests install a fresh one.
rtl::ServiceSlot<RvPrinterDevice>& RvPrinterSlot();
inline RvPrinterDevice& CurrentRvPrinter() { return RvPrinterSlot().Current(); }

}  // namespace prn
