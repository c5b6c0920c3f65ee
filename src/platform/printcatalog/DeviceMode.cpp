// The driver's default settings block and the page measured from a block.
#include "platform/printcatalog/DeviceMode.h"

#include <cmath>

namespace prn {

namespace {

// A length in tenths of a millimetre is divided by this to give inches.
constexpr double kTenthsPerInch = 254.0;

// Letter's 2159 tenths at 600 dpi gives 1295400 / 254 = 5100 pixels; A4's 2100 gives 4960.6, which
// rounds to 4961.
int TenthsToPixels(int tenths, int pixelsPerInch) {
    return int(std::lround(double(tenths) * pixelsPerInch / kTenthsPerInch));
}

}  // namespace

std::optional<DeviceMode> DefaultDeviceMode(const QString& printerName) {
    const PrinterCatalog& catalog = CurrentPrinterCatalog();
    const std::optional<DriverCapabilities> capabilities = catalog.Capabilities(printerName);
    if (!capabilities) return std::nullopt;
    // A printer that gives no defaults is treated as one whose defaults are all unset.
    const DeviceDefaults defaults = catalog.Defaults(printerName).value_or(DeviceDefaults{});
    DeviceMode mode;
    mode.PrinterName = printerName;
    // dmCopies and dmDuplex keep their values of 1 and one-sided.
    mode.dmFields = DM_ORIENTATION | DM_COPIES | DM_DUPLEX;
    mode.dmOrientation = defaults.orientation.value_or(DMORIENT_PORTRAIT);
    std::optional<int> paperCode = defaults.paperCode;
    if (!paperCode && !capabilities->paperCodes.isEmpty()) paperCode = capabilities->paperCodes.first();
    if (paperCode) {
        mode.dmFields |= DM_PAPERSIZE;
        mode.dmPaperSize = *paperCode;
        const qsizetype index = capabilities->paperCodes.indexOf(*paperCode);
        // Width and length are filled only when the size list reaches the code's index; their
        // field bits are not set, so PaperSizeTenths finds the size through the code.
        if (index >= 0 && index < capabilities->paperSizes.size()) {
            mode.dmPaperWidth = capabilities->paperSizes[index].width();
            mode.dmPaperLength = capabilities->paperSizes[index].height();
        }
    }
    if (!capabilities->binCodes.isEmpty()) {
        mode.dmFields |= DM_DEFAULTSOURCE;
        // A default bin is used only when the printer lists it.
        mode.dmDefaultSource = defaults.binCode && capabilities->binCodes.contains(*defaults.binCode)
                                   ? *defaults.binCode
                                   : capabilities->binCodes.first();
    }
    return mode;
}

DeviceMode ModeOnPrinter(const DeviceMode& previous, const QString& printerName) {
    // An unreachable printer gets only its name and, below, the orientation.
    DeviceMode mode = DefaultDeviceMode(printerName).value_or(DeviceMode{.PrinterName = printerName});
    mode.dmOrientation = previous.dmOrientation;
    if (const auto capabilities = CurrentPrinterCatalog().Capabilities(printerName);
        capabilities && capabilities->paperCodes.contains(previous.dmPaperSize)) {
        mode.dmFields |= DM_PAPERSIZE;
        mode.dmPaperSize = previous.dmPaperSize;
    }
    return mode;
}

QSize PaperSizeTenths(const DeviceMode& mode, const DriverCapabilities& capabilities) {
    const QSize given(mode.dmPaperWidth, mode.dmPaperLength);
    const quint32 sizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    // The block's own size wins only when both field bits are set and both sides are positive.
    if ((mode.dmFields & sizeFields) == sizeFields && !given.isEmpty()) return given;
    const qsizetype index = capabilities.paperCodes.indexOf(mode.dmPaperSize);
    if (index >= 0 && index < capabilities.paperSizes.size()) return capabilities.paperSizes[index];
    // QSize() is (-1, -1), so a block holding no size gives an invalid size.
    return given.isEmpty() ? QSize() : given;
}

PageMetrics MeasurePage(const DeviceMode& mode, const DriverCapabilities& capabilities) {
    PageMetrics metrics;
    metrics.PixelsPerInchX = metrics.PixelsPerInchY = capabilities.resolution;
    metrics.Colour = capabilities.colour;
    QSize paper = PaperSizeTenths(mode, capabilities);
    // Landscape swaps the sides before converting, so Letter at 600 dpi measures 6600 by 5100.
    if (mode.dmOrientation == DMORIENT_LANDSCAPE) paper.transpose();
    metrics.PhysicalWidth = TenthsToPixels(paper.width(), metrics.PixelsPerInchX);
    metrics.PhysicalHeight = TenthsToPixels(paper.height(), metrics.PixelsPerInchY);
    return metrics;
}

}  // namespace prn
