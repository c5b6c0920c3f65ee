// Lengths of the rich edit between twips and the user's unit.
#include "controls/richedit/WwRichEdit.h"

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kCentimetresPerInch = 2.537;

}  // namespace

QString TwwCustomRichEdit::UnitsToText(double x) const {
    return FloatToStr(x) + (MeasurementUnits == muCentimeters ? QStringLiteral(" cm") : QStringLiteral("''"));
}

// Moves x away from zero by two thirds of a step, then cuts it toward zero onto the grid. For x
// 0.49 at 8 steps: 0.49 + 0.0833 gives 573 thousandths, and 573 - 573 % 125 gives 500, so "0.5''".
// The C++ remainder keeps the sign, so -0.49 gives -0.5. With 100 steps the grid is hundredths.
QString TwwCustomRichEdit::UnitsToTextSnapped(int Steps, double x) const {
    const int steps = Steps != 0 ? Steps : MeasurementUnits == muCentimeters ? 20 : 8;
    const double away = 1 / (1.5 * steps);
    const double moved = x < 0 ? x - away : x + away;
    const long long thousandths = static_cast<long long>(std::trunc(moved * 1000));
    const long long grid = std::max(1000 / steps, 1);
    return UnitsToText(double(thousandths - thousandths % grid) / 1000);
}

bool TwwCustomRichEdit::TryTextToTwips(const QString& text, int& twips) const {
    QString number = text;
    while (!number.isEmpty() && QStringLiteral(" 'cmCM").contains(number.back())) number.chop(1);
    double value = 0;
    if (!TryStrToFloat(number, value) || !std::isfinite(value)) return false;
    // "2.5 cm" gives 2.5 × 1440 / 2.537 = 1418.99, cut to 1418; "1.5''" gives 2160.
    const double result =
        std::trunc(value * kTwipsPerInch / (MeasurementUnits == muCentimeters ? kCentimetresPerInch : 1));
    // Values outside the int range are rejected instead of being cast.
    if (std::fabs(result) > std::numeric_limits<int>::max()) return false;
    twips = int(result);
    return true;
}

int TwwCustomRichEdit::TextToTwips(const QString& text) const {
    int twips = 0;
    if (!TryTextToTwips(text, twips))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return twips;
}

double TwwCustomRichEdit::TwipsToUnits(int t) const {
    double units = t / kTwipsPerInch;
    if (MeasurementUnits == muCentimeters) units *= kCentimetresPerInch;
    // Rounded to hundredths: 1418 twips in centimetres give 0.9847 × 2.537 = 2.498, shown as 2.5.
    return std::round(units * 100) / 100;
}
