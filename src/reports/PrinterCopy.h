// Copying printer settings between the engine's printer setups and printers.
#pragma once

class TppPrinter;
class TppPrinterSetup;

// Printer name, orientation, paper name, bin name and the four margins, in that order, each through the target's
// own setter and converted between the two setups' units.
void CopyPrinterSetup(const TppPrinterSetup& from, TppPrinterSetup& to);
// The source's printer and its settings block; a printer the target does not know leaves it on "Screen".
void CopyReportPrinter(TppPrinter& from, TppPrinter& to);

// A length in inches (as paper setups keep margins) in the setup's own unit along the axis, and back.
float InchesToSetupUnits(double inches, int axis, const TppPrinterSetup& setup);
double SetupUnitsToInches(float value, int axis, const TppPrinterSetup& setup);
