// Reads the queues and each one's trays from the print system itself (Qt lists no trays, and waits long on a system
// that does not answer), papers and limits from Qt's print support, and adds the file printer.
#include "platform/print/QtPrinterCatalog.h"

#include "platform/print/CupsQueues.h"

#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace prn {

namespace {

constexpr int kManyCopies = 9999;
constexpr int kFilePrinterResolution = 1200;
// The first code of a device's own bins; a queue's trays are numbered from here in the order it lists them.
constexpr int kFirstQueueBin = 256;

int TenthsOfMillimetre(qreal millimetres) { return int(std::lround(millimetres * 10.0)); }

void AddCatalogPaper(DriverCapabilities& capabilities, const QPageSize& page) {
    const QSizeF millimetres = page.size(QPageSize::Millimeter);
    capabilities.paperNames.append(page.name());
    capabilities.paperCodes.append(page.windowsId());
    capabilities.paperSizes.append(
        QSize(TenthsOfMillimetre(millimetres.width()), TenthsOfMillimetre(millimetres.height())));
}

// A queue's paper is chosen for a job by the name the print system gives it.
void AddQueuePaper(DriverCapabilities& capabilities, const QPageSize& page) {
    AddCatalogPaper(capabilities, page);
    capabilities.paperOptions.append(page.key().isEmpty() ? QString() : QStringLiteral("media=") + page.key());
}

// The common office papers and envelopes.
DriverCapabilities FilePrinterCapabilities() {
    DriverCapabilities capabilities;
    for (const QPageSize::PageSizeId id :
         {QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::A3, QPageSize::A4, QPageSize::A5,
          QPageSize::B5, QPageSize::Envelope10, QPageSize::EnvelopeDL})
        AddCatalogPaper(capabilities, QPageSize(id));
    capabilities.maxCopies = 1;
    capabilities.colour = true;
    capabilities.resolution = kFilePrinterResolution;
    return capabilities;
}

// How long a list just read stands for the system's, so that one dialog's questions ask once.
constexpr int kListFreshMs = 1000;

}  // namespace

bool QtPrinterCatalog::ReadQueues() const {
    {
        const std::lock_guard guard(lock_);
        if (known_.listed && !fresh_.hasExpired()) return true;
    }
    const PrintDestinations destinations = ReadDestinations();
    const std::lock_guard guard(lock_);
    if (!destinations.answer.Fine()) return false;
    known_.listed = true;
    known_.queues.clear();
    known_.defaultName.clear();
    for (const PrintDestination& destination : destinations.list) {
        known_.queues.append({destination.name, !destination.remote, destination.location});
        if (destination.isDefault) known_.defaultName = destination.name;
    }
    fresh_ = QDeadlineTimer(kListFreshMs);
    return true;
}

bool QtPrinterCatalog::IsQueue(const QString& name) const {
    ReadQueues();
    const std::lock_guard guard(lock_);
    for (const PrinterEntry& queue : known_.queues)
        if (queue.name == name) return true;
    return false;
}

QList<PrinterEntry> QtPrinterCatalog::Printers() const {
    ReadQueues();
    QList<PrinterEntry> printers;
    {
        const std::lock_guard guard(lock_);
        printers = known_.queues;
    }
    if (!IsQueue(FilePrinterName())) printers.append({FilePrinterName(), true, QString()});
    return printers;
}

QString QtPrinterCatalog::DefaultPrinterName() const {
    ReadQueues();
    const std::lock_guard guard(lock_);
    return known_.defaultName.isEmpty() ? FilePrinterName() : known_.defaultName;
}

bool QtPrinterCatalog::IsFilePrinter(const QString& printerName) const {
    return printerName == FilePrinterName() && !IsQueue(printerName);
}

QString QtPrinterCatalog::Outage() const { return PrintSystemOutage(); }

QString FilePrinterName() { return QStringLiteral("Print to PDF"); }

namespace {

// A queue's papers and limits from Qt's print support, its trays from the print system; none when Qt knows no queue
// of the name. An instance of a queue has the queue's.
std::optional<DriverCapabilities> ReadCapabilities(const QString& printerName) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QueueOf(printerName));
    if (info.isNull()) return std::nullopt;
    DriverCapabilities capabilities;
    for (const QPageSize& page : info.supportedPageSizes()) AddQueuePaper(capabilities, page);
    const QueueTrays trays = ReadQueueTrays(printerName);
    for (qsizetype i = 0; i < trays.names.size(); ++i) {
        capabilities.binNames.append(trays.names[i]);
        capabilities.binCodes.append(kFirstQueueBin + int(i));
        capabilities.binOptions.append(trays.options[i]);
    }
    // Asking Qt waited on the print system, maybe past the application's end.
    if (AskingEnded()) return std::nullopt;
    const QPrinter printer(info, QPrinter::HighResolution);
    // Qt tells only whether the printer makes the copies itself, not up to how many.
    capabilities.maxCopies = printer.supportsMultipleCopies() ? kManyCopies : 1;
    capabilities.colour = info.supportedColorModes().contains(QPrinter::Color);
    capabilities.resolution = printer.resolution();
    return capabilities;
}

std::optional<DeviceDefaults> ReadDefaults(const QString& printerName) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QueueOf(printerName));
    if (info.isNull()) return std::nullopt;
    if (AskingEnded()) return std::nullopt;
    DeviceDefaults defaults;
    const QPrinter printer(info, QPrinter::HighResolution);
    defaults.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (info.defaultPageSize().isValid()) defaults.paperCode = info.defaultPageSize().windowsId();
    const QueueTrays trays = ReadQueueTrays(printerName);
    if (const qsizetype tray = trays.options.indexOf(trays.defaultOption); tray >= 0)
        defaults.binCode = kFirstQueueBin + int(tray);
    return defaults;
}

// Asks Qt's print support, which waits long on a print system that does not answer, briefly; else what the print
// system told before stands.
template <typename Value>
std::optional<Value> ReadBriefly(std::function<std::optional<Value>()> read, std::mutex& lock,
                                 QHash<QString, Value>& known, const QString& printerName) {
    auto value = std::make_shared<std::optional<Value>>();
    if (AskBriefly([value, read = std::move(read)] { *value = read(); })) {
        const std::lock_guard guard(lock);
        if (*value) known.insert(printerName, **value);
        return *value;
    }
    const std::lock_guard guard(lock);
    const auto found = known.constFind(printerName);
    return found != known.constEnd() ? std::optional(*found) : std::nullopt;
}

}  // namespace

std::optional<DriverCapabilities> QtPrinterCatalog::Capabilities(const QString& printerName) const {
    if (IsFilePrinter(printerName)) return FilePrinterCapabilities();
    return ReadBriefly<DriverCapabilities>([printerName] { return ReadCapabilities(printerName); }, lock_,
                                           known_.capabilities, printerName);
}

std::optional<DeviceDefaults> QtPrinterCatalog::Defaults(const QString& printerName) const {
    if (IsFilePrinter(printerName)) {
        // A PDF printer starts on the paper of the user's country; the print system is not asked, so that writing
        // a file never waits for it.
        const bool usPaper = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        return DeviceDefaults{1, QPageSize(usPaper ? QPageSize::Letter : QPageSize::A4).windowsId()};
    }
    return ReadBriefly<DeviceDefaults>([printerName] { return ReadDefaults(printerName); }, lock_, known_.defaults,
                                       printerName);
}

}  // namespace prn
