// The two copy helpers over the engine's printer setup and printer.
#include "reports/PrinterCopy.h"

#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"

namespace {

float ConvertLength(float value, int axis, TppUnitType fromUnit, const reportengine::PrinterResolution* fromPrinter,
                    TppUnitType toUnit, const reportengine::PrinterResolution* toPrinter) {
    // Equal units return the value untouched, avoiding a rounding round trip. Otherwise the value
    // passes through the engine's MMThousandths form, using each side's own conversion printer.
    if (fromUnit == toUnit) return value;
    return ConvertFromMMThousandths(ConvertToMMThousandths(fromUnit, axis, fromPrinter, value), toUnit, axis,
                                    toPrinter);
}

// Each setup supplies its own unit and conversion printer, so copying between setups with
// different units keeps the physical length.
float PrinterCopyLength(float value, int axis, const TppPrinterSetup& from, const TppPrinterSetup& to) {
    return ConvertLength(value, axis, from.Units(), from.GetConversionPrinter(), to.Units(), to.GetConversionPrinter());
}

}  // namespace

void CopyPrinterSetup(const TppPrinterSetup& from, TppPrinterSetup& to) {
    to.SetPrinterName(from.PrinterName());
    to.SetOrientation(from.Orientation());
    to.SetPaperName(from.PaperName());
    to.SetBinName(from.BinName());
    // Top and bottom are vertical lengths and left and right are horizontal, so each margin is
    // converted along its own axis.
    to.SetMarginTop(PrinterCopyLength(from.MarginTop(), reportengine::kVertical, from, to));
    to.SetMarginBottom(PrinterCopyLength(from.MarginBottom(), reportengine::kVertical, from, to));
    to.SetMarginLeft(PrinterCopyLength(from.MarginLeft(), reportengine::kHorizontal, from, to));
    to.SetMarginRight(PrinterCopyLength(from.MarginRight(), reportengine::kHorizontal, from, to));
}

float InchesToSetupUnits(double inches, int axis, const TppPrinterSetup& setup) {
    // The inch side needs no conversion printer, so nullptr is passed for it.
    return ConvertLength(float(inches), axis, utInches, nullptr, setup.Units(), setup.GetConversionPrinter());
}

double SetupUnitsToInches(float value, int axis, const TppPrinterSetup& setup) {
    return ConvertLength(value, axis, setup.Units(), setup.GetConversionPrinter(), utInches, nullptr);
}

void CopyReportPrinter(TppPrinter& from, TppPrinter& to) {
    // The settings block is read before the target is renamed. The name is set before the block is
    // applied, so the block goes to the newly named printer. With no block, the target keeps its
    // own.
    const std::optional<prn::DeviceMode> mode = from.GetDevModeCopy();
    to.SetPrinterName(from.GetPrinterName());
    if (mode) to.SetDevMode(*mode);
}
