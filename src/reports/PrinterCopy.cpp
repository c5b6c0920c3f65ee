// The two copy helpers over the engine's printer setup and printer.
#include "reports/PrinterCopy.h"

#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"

namespace {

float PrinterCopyLength(float value, int axis, const TppPrinterSetup& from, const TppPrinterSetup& to) {
    if (from.Units() == to.Units()) return value;
    const qint32 thousandths = ConvertToMMThousandths(from.Units(), axis, from.GetConversionPrinter(), value);
    return ConvertFromMMThousandths(thousandths, to.Units(), axis, to.GetConversionPrinter());
}

}  // namespace

void CopyPrinterSetup(const TppPrinterSetup& from, TppPrinterSetup& to) {
    to.SetPrinterName(from.PrinterName());
    to.SetOrientation(from.Orientation());
    to.SetPaperName(from.PaperName());
    to.SetBinName(from.BinName());
    to.SetMarginTop(PrinterCopyLength(from.MarginTop(), reportengine::kVertical, from, to));
    to.SetMarginBottom(PrinterCopyLength(from.MarginBottom(), reportengine::kVertical, from, to));
    to.SetMarginLeft(PrinterCopyLength(from.MarginLeft(), reportengine::kHorizontal, from, to));
    to.SetMarginRight(PrinterCopyLength(from.MarginRight(), reportengine::kHorizontal, from, to));
}

void CopyReportPrinter(TppPrinter& from, TppPrinter& to) {
    const std::optional<prn::DeviceMode> mode = from.GetDevModeCopy();
    to.SetPrinterName(from.GetPrinterName());
    if (mode) to.SetDevMode(*mode);
}
