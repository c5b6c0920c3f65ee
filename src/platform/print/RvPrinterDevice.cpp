// The engine's printer over the printer catalogue in use.
#include "platform/print/RvPrinterDevice.h"

namespace prn {

namespace {

// This builds the device the slot holds until another one is installed.
std::shared_ptr<RvPrinterDevice> MakeRvPrinterDevice() { return std::make_shared<RvPrinterDevice>(); }

}  // namespace

// The slot is built on the first call, with MakeRvPrinterDevice as its maker.
rtl::ServiceSlot<RvPrinterDevice>& RvPrinterSlot() {
    static rtl::ServiceSlot<RvPrinterDevice> slot(&MakeRvPrinterDevice);
    return slot;
}

QStringList RvPrinterDevice::Printers() const {
    QStringList names;
    for (const PrinterEntry& entry : CurrentPrinterCatalog().Printers()) names << entry.name;
    return names;
}

// The chosen printer while the catalogue still lists it; otherwise its default, else its first.
std::optional<PrinterEntry> RvPrinterDevice::Entry() const {
    const QList<PrinterEntry> entries = CurrentPrinterCatalog().Printers();
    const QString fallback = CurrentPrinterCatalog().DefaultPrinterName();
    // The chosen name is tried first, then the default, and an empty name never matches. If the
    // chosen printer has left the catalogue, its default is used; if the default is not listed
    // either, the first printer is used.
    for (const QString& wanted : {chosen_, fallback})
        for (const PrinterEntry& entry : entries)
            if (!wanted.isEmpty() && entry.name == wanted) return entry;
    if (entries.isEmpty()) return std::nullopt;
    return entries.first();
}

bool RvPrinterDevice::SelectPrinter(const QString& name) {
    if (!Printers().contains(name)) return false;
    // Settings made for one printer are dropped on switching to another. Choosing the printer
    // already in use keeps them.
    if (name != DeviceName()) mode_.reset();
    chosen_ = name;
    return true;
}

QString RvPrinterDevice::DeviceName() const {
    const std::optional<PrinterEntry> entry = Entry();
    return entry ? entry->name : QString();
}

QString RvPrinterDevice::Port() const {
    const std::optional<PrinterEntry> entry = Entry();
    return entry ? entry->location : QString();
}

bool RvPrinterDevice::Local() const {
    const std::optional<PrinterEntry> entry = Entry();
    // Without any printer the device counts as local.
    return !entry || entry->local;
}

bool RvPrinterDevice::Ready() const {
    const QString name = DeviceName();
    return !name.isEmpty() && CurrentPrinterCatalog().Capabilities(name).has_value();
}

std::optional<DeviceMode> RvPrinterDevice::Mode() const {
    const QString name = DeviceName();
    // A stored mode is used only while its printer is still the one in use. If the chosen printer
    // has left and the device fell back to the default, the default's driver settings are
    // returned.
    if (mode_ && mode_->PrinterName == name) return mode_;
    return DefaultDeviceMode(name);
}

void RvPrinterDevice::SetMode(const DeviceMode& mode) {
    // A mode for any printer other than the one in use is ignored.
    if (mode.PrinterName == DeviceName()) mode_ = mode;
}

}  // namespace prn
