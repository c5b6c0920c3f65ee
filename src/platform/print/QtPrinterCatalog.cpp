// Reads printers, papers and limits from Qt's print support and each queue's trays from the print system itself
// (Qt lists none), and adds the file printer.
#include "platform/print/QtPrinterCatalog.h"

#include "platform/print/CupsQueues.h"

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

bool SystemQueueExists(const QString& name) { return !QPrinterInfo::printerInfo(name).isNull(); }

}  // namespace

QList<PrinterEntry> QtPrinterCatalog::Printers() const {
    QList<PrinterEntry> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        printers.append({info.printerName(), !info.isRemote(), info.location()});
    if (!SystemQueueExists(FilePrinterName())) printers.append({FilePrinterName(), true, QString()});
    return printers;
}

QString QtPrinterCatalog::DefaultPrinterName() const {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? FilePrinterName() : name;
}

bool QtPrinterCatalog::IsFilePrinter(const QString& printerName) const {
    return printerName == FilePrinterName() && !SystemQueueExists(printerName);
}

QString FilePrinterName() { return QStringLiteral("Print to PDF"); }

std::optional<DriverCapabilities> QtPrinterCatalog::Capabilities(const QString& printerName) const {
    if (IsFilePrinter(printerName)) return FilePrinterCapabilities();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return std::nullopt;
    DriverCapabilities capabilities;
    for (const QPageSize& page : info.supportedPageSizes()) AddQueuePaper(capabilities, page);
    const QueueTrays trays = ReadQueueTrays(printerName);
    for (qsizetype i = 0; i < trays.names.size(); ++i) {
        capabilities.binNames.append(trays.names[i]);
        capabilities.binCodes.append(kFirstQueueBin + int(i));
        capabilities.binOptions.append(trays.options[i]);
    }
    const QPrinter printer(info, QPrinter::HighResolution);
    // Qt tells only whether the printer makes the copies itself, not up to how many.
    capabilities.maxCopies = printer.supportsMultipleCopies() ? kManyCopies : 1;
    capabilities.colour = info.supportedColorModes().contains(QPrinter::Color);
    capabilities.resolution = printer.resolution();
    return capabilities;
}

std::optional<DeviceDefaults> QtPrinterCatalog::Defaults(const QString& printerName) const {
    if (IsFilePrinter(printerName)) {
        // A PDF printer starts on the paper of the user's country.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        return DeviceDefaults{1, printer.pageLayout().pageSize().windowsId()};
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return std::nullopt;
    DeviceDefaults defaults;
    const QPrinter printer(info, QPrinter::HighResolution);
    defaults.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (info.defaultPageSize().isValid()) defaults.paperCode = info.defaultPageSize().windowsId();
    const QueueTrays trays = ReadQueueTrays(printerName);
    if (const qsizetype tray = trays.options.indexOf(trays.defaultOption); tray >= 0)
        defaults.binCode = kFirstQueueBin + int(tray);
    return defaults;
}

}  // namespace prn
