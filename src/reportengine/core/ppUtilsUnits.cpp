// The unit conversions, the page definition and version numbers.
#include "reportengine/core/ppUtilsUnits.h"

#include "platform/rtl/NumberParse.h"
#include "platform/rtl/ScreenService.h"

#include <cmath>
#include <limits>

namespace {

// The factor in double arithmetic: the intermediate values are double, the factor stays the single one.
constexpr double kUnitsFactor = double(reportengine::kInchesPerMM);

using reportengine::RoundLength;

// The value is already whole after trunc, so RoundLength only clamps it to the 32-bit range.
qint32 TruncateLength(double value) { return RoundLength(std::trunc(value)); }

double PrinterPixelsPerInch(int axis, const reportengine::PrinterResolution* printer) {
    // Any axis other than kVertical asks the printer for the horizontal resolution; without a
    // printer the screen's resolution serves both axes.
    const int vertical = axis == reportengine::kVertical ? reportengine::kVertical : reportengine::kHorizontal;
    return printer ? printer->PixelsPerInch(vertical) : reportengine::ScreenPixelsPerInch();
}

}  // namespace

qint32 reportengine::RoundLength(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negated comparison, so that NaN, which compares false, also lands on the
    // minimum.
    if (!(rounded > double(std::numeric_limits<qint32>::min()))) return std::numeric_limits<qint32>::min();
    if (rounded > double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    return qint32(rounded);
}

namespace reportengine {

int ScreenPixelsPerInch() { return rtl::CurrentScreenService().PixelsPerInch(); }

}  // namespace reportengine

float ConvertFromMMThousandths(qint32 value, TppUnitType unit, int axis,
                               const reportengine::PrinterResolution* printer) {
    // Pixels round to whole pixels and inches to four decimals; millimetres and thousandths are
    // not rounded. 25400 thousandths at 96 pixels per inch: 25.4 * 0.03937 * 96 is about 95.9998,
    // so 96 pixels, and about 0.999998 inches, so 1.0.
    const double mm = value / 1000.0;
    switch (unit) {
        case utScreenPixels: return float(std::nearbyint(mm * kUnitsFactor * reportengine::ScreenPixelsPerInch()));
        case utInches: return float(std::nearbyint(mm * kUnitsFactor * 10000) / 10000);
        case utMillimeters: return float(mm);
        case utPrinterPixels: return float(std::nearbyint(mm * kUnitsFactor * PrinterPixelsPerInch(axis, printer)));
        case utMMThousandths: return float(value);
    }
    return 0;
}

// The inverse direction: 1.0 inch gives 1 / 0.03937 * 1000 = 25400.05, rounded to 25400;
// thousandths are truncated instead of rounded.
qint32 ConvertToMMThousandths(TppUnitType unit, int axis, const reportengine::PrinterResolution* printer, float value) {
    const double x = value;
    switch (unit) {
        case utScreenPixels: return RoundLength(x / reportengine::ScreenPixelsPerInch() / kUnitsFactor * 1000);
        case utInches: return RoundLength(x / kUnitsFactor * 1000);
        case utMillimeters: return RoundLength(x * 1000);
        case utPrinterPixels: return RoundLength(x / PrinterPixelsPerInch(axis, printer) / kUnitsFactor * 1000);
        case utMMThousandths: return TruncateLength(x);
    }
    return 0;
}

float ScreenPixelsToUnits(qint32 value, TppUnitType unit, int axis, const reportengine::PrinterResolution* printer) {
    // Goes through whole thousandths, so the result carries the rounding of both conversions.
    return ConvertFromMMThousandths(ConvertToMMThousandths(utScreenPixels, axis, printer, float(value)), unit, axis,
                                    printer);
}

qint32 UnitsToScreenPixels(TppUnitType unit, int axis, const reportengine::PrinterResolution* printer, float value) {
    // ConvertFromMMThousandths already gives whole pixels; the truncation only turns the float
    // into a clamped integer.
    return TruncateLength(
        ConvertFromMMThousandths(ConvertToMMThousandths(unit, axis, printer, value), utScreenPixels, axis, printer));
}

float TenthsMMToUnits(qint32 value, TppUnitType unit, int axis, const reportengine::PrinterResolution* printer) {
    // Widened first: a length past 21 km in tenths would overflow as thousandths.
    const double thousandths = double(value) * 100;
    switch (unit) {
        case utScreenPixels:
        case utPrinterPixels: return ConvertFromMMThousandths(RoundLength(thousandths), unit, axis, printer);
        case utInches:
            // Inches take the screen-pixel route: 215900 thousandths are 816 whole pixels at 96
            // pixels per inch, and 816 pixels are 215900 thousandths again, shown as 8.5 inches.
            return ScreenPixelsToUnits(UnitsToScreenPixels(utMMThousandths, axis, printer, float(thousandths)),
                                       utInches, axis, printer);
        case utMillimeters: return float(std::nearbyint(value / 10.0));
        case utMMThousandths: return float(thousandths);
    }
    return 0;
}

qint32 UnitsToTenthsMM(TppUnitType unit, int axis, const reportengine::PrinterResolution* printer, float value) {
    switch (unit) {
        case utScreenPixels:
        // The integer division drops the fraction toward zero.
        case utPrinterPixels: return ConvertToMMThousandths(unit, axis, printer, value) / 100;
        case utInches:
            // 8.5 inches at 96 pixels per inch: 215900 thousandths, 816 whole pixels, back to
            // 215900 thousandths, and divided by 100 gives 2159.
            return TruncateLength(ScreenPixelsToUnits(UnitsToScreenPixels(utInches, axis, printer, value),
                                                      utMMThousandths, axis, printer) /
                                  100.0);
        // Millimetres are multiplied and rounded: 216 gives 2160 tenths, so 2159 shown as 216
        // millimetres comes back as 2160.
        case utMillimeters: return RoundLength(double(value) * 10);
        case utMMThousandths: return RoundLength(double(value) / 100);
    }
    return 0;
}

qint32 VersionToNumber(const QString& text) {
    const QString head = text.left(20);
    QString number;
    for (QChar c : head) {
        // Only digits and dots from the start count, at most 19 of them; the first other character
        // ends the number.
        if (number.size() >= 19 || !((c >= u'0' && c <= u'9') || c == u'.')) break;
        number += c;
    }
    const qsizetype dot = number.indexOf(u'.');
    if (dot >= 0) number.remove(dot, 1);
    while (number.size() < 4) number += u'0';
    return StrToInt(number);
}

reportengine::Rect TppPageDef::GetPrintableRect() const {
    // Right and bottom are the page size less the opposite margins, all in thousandths of a
    // millimetre.
    return {mmMarginLeft, mmMarginTop, mmWidth - mmMarginRight, mmHeight - mmMarginBottom};
}

qint32 TppPageDef::GetSpPrintableWidth() const {
    // Always with the screen's resolution and no printer; widths use the horizontal axis and the
    // height the vertical one.
    return TruncateLength(ConvertFromMMThousandths(GetPrintableWidth(), utScreenPixels, reportengine::kHorizontal));
}

qint32 TppPageDef::GetSpWidth() const {
    return TruncateLength(ConvertFromMMThousandths(mmWidth, utScreenPixels, reportengine::kHorizontal));
}

qint32 TppPageDef::GetSpHeight() const {
    return TruncateLength(ConvertFromMMThousandths(mmHeight, utScreenPixels, reportengine::kVertical));
}

bool TppPageDef::IsEqual(const TppPageDef& other) const {
    return mmHeight == other.mmHeight && mmWidth == other.mmWidth && mmMarginLeft == other.mmMarginLeft &&
           mmMarginRight == other.mmMarginRight && mmMarginTop == other.mmMarginTop &&
           mmMarginBottom == other.mmMarginBottom;
}
