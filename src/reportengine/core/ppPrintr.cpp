// The printer list and each printer's tidied capabilities, read from the printer catalogue.
#include "reportengine/core/ppPrintr.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "reportengine/core/ppPrintrPapers.h"
#include "reportengine/core/ppUtils.h"

namespace {

// NormalisePapers always leaves a paper of this name as the last entry of the four paper lists.
const QString kCustomPaperName = QStringLiteral("Custom");
const QString kDefaultName = QStringLiteral("Default");
const QString kScreenName = QStringLiteral("Screen");

// An index past the end appends instead. This lands at the right position only when the index
// equals the size, which holds because NormalisePapers fills its rows in ascending order.
void ppSetOrAppend(QStringList& list, int index, const QString& text) {
    if (index < list.size()) list[index] = text;
    else list.append(text);
}

// Looks for the custom code among the codes first. Failing that, it takes the first name
// containing "CUSTOM" or "USER" in any case, such as "User Defined". It returns -1 when neither is
// found.
int ppCustomPaperIndex(const QStringList& codes, const QStringList& names) {
    const int byCode = codes.indexOf(QString::number(kCustomPaperCode));
    if (byCode >= 0) return byCode;
    for (int i = 0; i < names.size(); ++i) {
        const QString upper = names[i].toUpper();
        if (upper.contains(QLatin1String("CUSTOM")) || upper.contains(QLatin1String("USER"))) return i;
    }
    return -1;
}

}  // namespace

// When there are more names than codes, the extra names are dropped. When there are fewer, every
// driver name is discarded and rebuilt from the codes. A code with no known name becomes its size
// text, or "Unknown: " plus the code when no size was reported.
void TppPrinterCapabilities::NormalisePapers() {
    if (PaperNames.size() > PaperCodes.size()) {
        PaperNames = PaperNames.mid(0, PaperCodes.size());
    } else if (PaperNames.size() < PaperCodes.size()) {
        PaperNames.clear();
        for (int i = 0; i < PaperCodes.size(); ++i) {
            QString name = PaperNameOfCode(PaperCodes[i].toInt());
            if (name == QLatin1String("Unknown")) {
                name = i < PaperWidths.size() && i < PaperHeights.size()
                           ? PaperSizeText(PaperWidths[i].toInt(), PaperHeights[i].toInt())
                           : QStringLiteral("Unknown: ") + PaperCodes[i];
            }
            PaperNames.append(name);
        }
    }
    // A custom paper the driver already has is renamed "Custom". Otherwise one is appended with
    // kCustomPaperCode, and the next loop gives it its size from PaperSizeOfCode.
    int custom = ppCustomPaperIndex(PaperCodes, PaperNames);
    if (custom >= 0 && custom < PaperNames.size()) {
        PaperNames[custom] = kCustomPaperName;
    } else {
        custom = PaperNames.size();
        PaperNames.append(kCustomPaperName);
        PaperCodes.append(QString::number(kCustomPaperCode));
    }
    // Rows the driver gave no size for take the size that PaperSizeOfCode holds for their code.
    for (int i = 0; i < PaperCodes.size(); ++i) {
        if (i < PaperWidths.size() && i < PaperHeights.size()) continue;
        const QSize size = PaperSizeOfCode(PaperCodes[i].toInt());
        ppSetOrAppend(PaperWidths, i, QString::number(size.width()));
        ppSetOrAppend(PaperHeights, i, QString::number(size.height()));
    }
    // Sizes a driver reports beyond its last paper describe none; left in place they would pair the wrong
    // sizes with the papers once the custom paper moves to the end.
    PaperWidths = PaperWidths.mid(0, PaperCodes.size());
    PaperHeights = PaperHeights.mid(0, PaperCodes.size());
    // The loop walks backwards so that removing a row never shifts one still to be visited. custom
    // is decremented when a row before it goes, so it keeps pointing at the custom row. That row
    // is kept even with a zero size.
    for (int i = PaperNames.size() - 1; i >= 0; --i) {
        const bool sizeless = PaperWidths[i] == QLatin1String("0") || PaperHeights[i] == QLatin1String("0");
        if (!sizeless || PaperNames[i] == kCustomPaperName) continue;
        for (QStringList* list : {&PaperNames, &PaperCodes, &PaperWidths, &PaperHeights}) list->removeAt(i);
        if (i < custom) --custom;
    }
    // Moves the custom row to the end of all four lists together, so each index still names one
    // paper across the lists.
    for (QStringList* list : {&PaperNames, &PaperCodes, &PaperWidths, &PaperHeights})
        list->move(custom, list->size() - 1);
}

// Extra names or codes beyond the shorter list are dropped. When no bin is named exactly
// "Default", one with code "7" is put first.
void TppPrinterCapabilities::NormaliseBins() {
    const int count = std::min(BinNames.size(), BinCodes.size());
    BinNames = BinNames.mid(0, count);
    BinCodes = BinCodes.mid(0, count);
    if (!BinNames.contains(kDefaultName)) {
        BinNames.prepend(kDefaultName);
        BinCodes.prepend(QStringLiteral("7"));
    }
}

TppPrinterInfo::TppPrinterInfo(const QString& name, const QString& driver, const QString& device, const QString& port,
                               bool local)
    : name_(name), driver_(driver), device_(device), port_(port), local_(local) {}

TppPrinterInfo::~TppPrinterInfo() = default;

// The result is empty when the device or the port is null, as it is for the "Default" and "Screen"
// entries.
QString TppPrinterInfo::GetDescription() const {
    const std::lock_guard<std::mutex> guard(lock_);
    if (device_.isNull() || port_.isNull()) return QString();
    return QStringLiteral("%1 on %2").arg(device_, port_);
}

// Capabilities are read on the first call only, under the lock. The returned reference stays
// usable after a Refresh, because Refresh keeps the old object alive in retired_.
TppPrinterCapabilities& TppPrinterInfo::GetCapabilities() {
    const std::lock_guard<std::mutex> guard(lock_);
    if (!capabilities_) capabilities_ = ReadCapabilities();
    return *capabilities_;
}

// Retires instead of freeing, so references already handed out stay valid. The next
// GetCapabilities call reads the printer afresh.
void TppPrinterInfo::Refresh() {
    const std::lock_guard<std::mutex> guard(lock_);
    if (capabilities_) retired_.push_back(std::move(capabilities_));
    Usable = true;
}

std::unique_ptr<TppPrinterCapabilities> TppPrinterInfo::ReadCapabilities() const {
    auto capabilities = std::make_unique<TppPrinterCapabilities>(name_);
    // A printer that cannot be reached reports nothing; normalising still gives it "Custom" and "Default".
    if (const std::optional<prn::DriverCapabilities> driver = prn::CurrentPrinterCatalog().Capabilities(device_)) {
        capabilities->PaperNames = driver->paperNames;
        for (const int code : driver->paperCodes) capabilities->PaperCodes.append(QString::number(code));
        for (const QSize& size : driver->paperSizes) {
            capabilities->PaperWidths.append(QString::number(size.width()));
            capabilities->PaperHeights.append(QString::number(size.height()));
        }
        capabilities->BinNames = driver->binNames;
        for (const int code : driver->binCodes) capabilities->BinCodes.append(QString::number(code));
        // A maximum of two copies or fewer leaves MultipleCopies untouched here.
        capabilities->MultipleCopies = driver->maxCopies > 2;
    }
    capabilities->NormalisePapers();
    capabilities->NormaliseBins();
    return capabilities;
}

// The screen entry has "Screen" as both its name and its device, with neither driver nor port.
TppScreenPrinterInfo::TppScreenPrinterInfo() : TppPrinterInfo(kScreenName, QString(), kScreenName, QString(), true) {}

std::unique_ptr<TppPrinterCapabilities> TppScreenPrinterInfo::ReadCapabilities() const {
    auto capabilities = std::make_unique<TppPrinterCapabilities>(Name());
    capabilities->BinCodes = QStringList{QStringLiteral("7")};
    capabilities->BinNames = QStringList{kDefaultName};
    // Not normalised: "Custom" stays first with no size.
    for (const int code : {kCustomPaperCode, 1, 5, 8, 8, 9, 17, 39, 40, 19, 20, 21, 22, 23}) {
        const QSize size = PaperSizeOfCode(code);
        capabilities->PaperCodes.append(QString::number(code));
        capabilities->PaperNames.append(PaperNameOfCode(code));
        capabilities->PaperWidths.append(QString::number(size.width()));
        capabilities->PaperHeights.append(QString::number(size.height()));
    }
    return capabilities;
}

// "Default" and "Screen" always take indexes 0 and 1. Refresh then adds the catalogue's printers
// after them.
TppPrinterList::TppPrinterList() {
    infos_.push_back(std::make_shared<TppPrinterInfo>(kDefaultName, QString(), QString(), QString(), true));
    infos_.push_back(std::make_shared<TppScreenPrinterInfo>());
    Refresh();
}

// Printers already listed, matched by name in any letter case, are not added twice. Printers that
// have left the catalogue stay in the list. The lock is recursive because IndexOf and
// GetDefaultPrinterName run while it is held.
void TppPrinterList::Refresh() {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const auto& info : infos_) info->Refresh();
    // Each queue is its own device; the print system needs no driver name to reach it, and where it stands takes
    // the port's place in the printer's description.
    for (const prn::PrinterEntry& printer : prn::CurrentPrinterCatalog().Printers())
        if (IndexOf(printer.name) < 0)
            infos_.push_back(std::make_shared<TppPrinterInfo>(printer.name, QString(), printer.name, printer.location,
                                                              printer.local));
    // Called for its side effect: it stores the catalogue's current default in
    // defaultPrinterName_.
    GetDefaultPrinterName();
}

int TppPrinterList::GetCount() const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return static_cast<int>(infos_.size());
}

// A stored report may spell its printer in another letter case than the print system does now.
int TppPrinterList::IndexOf(const QString& name) const {
    // Takes no lock itself. Refresh and GetPrinterInfo call it while holding lock_.
    for (size_t i = 0; i < infos_.size(); ++i)
        if (TextEqualsIgnoreCase(infos_[i]->Name(), name)) return static_cast<int>(i);
    return -1;
}

// With no catalogue default, the screen becomes the default. A default device that matches no
// entry leaves defaultPrinterName_ empty.
QString TppPrinterList::GetDefaultPrinterName() {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    QString device = prn::CurrentPrinterCatalog().DefaultPrinterName();
    if (device.isEmpty()) device = kScreenName;
    defaultPrinterName_ = DeviceToName(device);
    return defaultPrinterName_;
}

// Devices are compared with case, and the first matching entry wins. An unmatched device gives an
// empty name.
QString TppPrinterList::DeviceToName(const QString& device) const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const auto& info : infos_)
        if (info->Device() == device) return info->Name();
    return QString();
}

// "Default", in any case, stands for the current default printer. For example, "Office on Floor2"
// that matches no name is looked up by the device "Office". It returns null only when even the
// default name is not in the list.
std::shared_ptr<TppPrinterInfo> TppPrinterList::GetPrinterInfo(const QString& name) const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    int index = IndexOf(TextEqualsIgnoreCase(name, kDefaultName) ? defaultPrinterName_ : name);
    // "P on port" names the printer by its device. A name holding "on" without " on" names no device: looked
    // up as one it would resolve to the "Default" entry itself, which has no device to print on.
    const int on = name.indexOf(QLatin1String(" on"));
    if (index < 0 && on > 0) index = IndexOf(DeviceToName(name.left(on)));
    if (index < 0) index = IndexOf(defaultPrinterName_);
    return index < 0 ? nullptr : infos_[index];
}

// Names come in list order, so "Default" and "Screen" come first.
QStringList TppPrinterList::Names() const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    QStringList names;
    for (const auto& info : infos_) names.append(info->Name());
    return names;
}

rtl::ServiceSlot<TppPrinterList>& PrinterListSlot() {
    // Made once even when the background printer and the main thread ask together.
    static rtl::ServiceSlot<TppPrinterList> slot([] { return std::make_shared<TppPrinterList>(); });
    return slot;
}

// A single shared entry that is not part of any TppPrinterList. Its port is null, so its
// description is empty.
TppPrinterInfo& NoPrinterInfo() {
    static TppPrinterInfo info(QStringLiteral("No Printer Installed"), QStringLiteral("None"), QStringLiteral("None"),
                               QString(), true);
    return info;
}
