// Floating-point numbers as text.
#include "platform/rtl/FloatFormat.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// The value rounded to significant digits: the digits without trailing zeros and the decimal exponent
// of the first one (value = d.ddd x 10^exponent).
struct Significant {
    // At least one digit is always kept: 1000 gives "1" with exponent 3.
    QString digits;
    int exponent = 0;
};

Significant SignificantDigits(double magnitude, int precision) {
    // The 'e' format with precision - 1 decimals gives that many significant digits, with the
    // precision clamped to 1..18. For example, 1234.56 at precision 4 gives "1.235e+03", which
    // becomes digits "1235" with exponent 3.
    const QString e = QString::number(magnitude, 'e', qBound(1, precision, 18) - 1);  // "1.2345e+03"
    const qsizetype mark = e.indexOf(u'e');
    Significant result;
    result.digits = e.left(mark).remove(u'.');
    result.exponent = e.mid(mark + 1).toInt();
    while (result.digits.size() > 1 && result.digits.endsWith(u'0')) result.digits.chop(1);
    return result;
}

QString WithDecimalSeparator(QString text, const TFormatSettings& s) { return text.replace(u'.', s.DecimalSeparator); }

// A plain non-negative number text ("1234.50") with its digits grouped by three and the settings' separators.
QString Grouped(const QString& plain, const TFormatSettings& s) {
    const qsizetype point = plain.indexOf(u'.');
    const qsizetype intLength = point < 0 ? plain.size() : point;
    QString result;
    for (qsizetype i = 0; i < intLength; ++i) {
        result += plain[i];
        const qsizetype left = intLength - 1 - i;
        // left counts the integer digits that still follow. A separator goes in whenever that
        // count is a positive multiple of three: "1234567.5" becomes "1,234,567.5".
        if (left > 0 && left % 3 == 0) result += s.ThousandSeparator;
    }
    return result + WithDecimalSeparator(plain.mid(intLength), s);
}

// Only digits count, so signs, separators, letters and the currency string are ignored. "0.00" and
// "$0.00" are zero, and this is what keeps a negative value that rounds away from showing a minus.
bool IsAllZero(const QString& plain) {
    for (QChar c : plain)
        if (c.isDigit() && c != u'0') return false;
    return true;
}

// The magnitude with fixed decimals, as a plain number text ("1234.50"): read to the precision's significant
// digits first, then rounded half away from zero, so that 2.675 shows as 2.68 as it was typed rather than as
// 2.67 from the binary value just below it.
QString Fixed(double magnitude, int decimals, int precision = 15) {
    decimals = qBound(0, decimals, 18);
    // This test catches zero, and also NaN, since NaN fails every comparison. Both give zeros
    // padded to the decimals.
    if (!(magnitude > 0)) return QString::number(0.0, 'f', decimals);
    const Significant sig = SignificantDigits(magnitude, precision);
    // For 0.00123, the exponent is -3 and point is -2, so the fraction becomes "00" + "123". For
    // 1.2e5, the digits are "12" and point is 6, so the integer part is padded with zeros to
    // "120000".
    const int point = sig.exponent + 1;  // digits before the decimal point
    QString intPart;
    QString fraction;
    if (point <= 0) {
        intPart = QStringLiteral("0");
        fraction = QString(-point, u'0') + sig.digits;
    } else {
        intPart = sig.digits.left(point).leftJustified(point, u'0');
        fraction = sig.digits.mid(point);
    }
    // Only the first dropped digit decides the rounding. Because the magnitude is used, half
    // rounds away from zero for negatives too. With 2.675 and 2 decimals, the fraction "675" has
    // '5' at place 2, so the number rounds up.
    const bool up = fraction.size() > decimals && fraction[decimals] >= u'5';
    QString number = intPart + fraction.left(decimals).leftJustified(decimals, u'0');
    // The carry runs leftwards over the integer and fraction digits together. 9.995 gives "999",
    // and each '9' turns to '0'. At i < 0 a '1' is prepended, giving "1000", which becomes
    // "10.00".
    for (qsizetype i = number.size() - 1; up; --i) {
        if (i < 0) {
            number.prepend(u'1');
            break;
        }
        if (number[i] == u'9') {
            number[i] = u'0';
        } else {
            number[i] = QChar(number[i].unicode() + 1);
            break;
        }
    }
    qsizetype lead = 0;
    while (lead < number.size() - decimals - 1 && number[lead] == u'0') ++lead;
    number.remove(0, lead);
    // With zero decimals there is no point: 0.5 rounds to "1".
    return decimals == 0 ? number : number.left(number.size() - decimals) + u'.' + number.right(decimals);
}

QString Exponent(int exponent, int minDigits, bool alwaysSign) {
    // The minus appears only for negative exponents, and the plus only on request. For example, -5
    // padded to 2 digits gives "E-05", and 3 with alwaysSign gives "E+3".
    const QString sign = exponent < 0 ? QStringLiteral("-") : alwaysSign ? QStringLiteral("+") : QString();
    return u'E' + sign + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

QString General(double magnitude, int precision, int digits, const TFormatSettings& s) {
    if (magnitude == 0) return QStringLiteral("0");
    // A whole number of at most the precision's digits (and exact in a double) reads as those digits: counts and
    // sums are written so on every record of a report.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The table has entries up to 1e15, and the precision bound keeps the index inside it. 12345
    // at precision 15 reads "12345". 1e15 is not below kPowersOfTen[15], so it falls through and
    // ends in the exponent form "1E15".
    if (precision >= 1 && precision <= 15 && magnitude >= 1 && magnitude < kPowersOfTen[precision] &&
        std::floor(magnitude) == magnitude)
        return QString::number(static_cast<qint64>(magnitude));
    const Significant sig = SignificantDigits(magnitude, precision);
    const int e = sig.exponent;
    // Scientific form is used from the precision's exponent up, or below -4. At precision 15 with
    // no exponent digits, 0.00001 has exponent -5 and gives "1E-5", while 0.0001 still reads
    // "0.0001".
    if (e >= precision || e < -4) {
        QString mantissa = sig.digits.left(1);
        if (sig.digits.size() > 1) mantissa += s.DecimalSeparator + sig.digits.mid(1);
        return mantissa + Exponent(e, digits, false);
    }
    // A negative exponent e puts -e - 1 zeros after the point: 0.0012 has e = -3 and gives
    // "0.0012".
    if (e < 0) return u'0' + QString(s.DecimalSeparator) + QString(-e - 1, u'0') + sig.digits;
    // Chopped trailing zeros are restored before the point. At precision 4, 120.0001 gives digits
    // "12" with e = 2, which is padded to "120".
    QString intPart = sig.digits.left(e + 1).leftJustified(e + 1, u'0');
    const QString fraction = sig.digits.mid(e + 1);
    return fraction.isEmpty() ? intPart : intPart + s.DecimalSeparator + fraction;
}

QString CurrencyLayout(const QString& number, bool negative, const TFormatSettings& s) {
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negatives[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                            "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    // Out-of-range settings are clamped to the nearest layout index, never past the tables' ends.
    const char* layout =
        negative ? negatives[qBound(0, s.NegCurrFormat, 15)] : positive[qBound(0, s.CurrencyFormat, 3)];
    QString result;
    // In a layout, '$' stands for the currency string and '1' for the grouped number; blanks, '-'
    // and brackets are copied as they are. With negative layout 8, "-1 $", and the string "kr",
    // the result is "-1,234.50 kr".
    for (const char* p = layout; *p; ++p) {
        if (*p == '$') result += s.CurrencyString;
        else if (*p == '1') result += number;
        else result += QLatin1Char(*p);
    }
    return result;
}

// One section of a picture format, split into its pieces.
struct Picture {
    struct Piece {
        enum Kind { Literal, IntDigit, Point, FracDigit } kind;
        QString text;
    };
    std::vector<Piece> pieces;
    int intDigits = 0;     // digit places before the point
    int minIntDigits = 0;  // from the first 0 before the point on
    int maxDecimals = 0;   // digit places after the point
    int minDecimals = 0;   // up to the last 0 after the point
    bool thousands = false;
    bool hasPoint = false;
};

Picture ParsePicture(const QString& section) {
    Picture p;
    int firstZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // The quotes themselves are not kept. A quote with no partner makes the rest of the
        // section literal.
        if (c == u'\'' || c == u'"') {
            qsizetype end = section.indexOf(c, i + 1);
            if (end < 0) end = section.size();
            p.pieces.push_back({Picture::Piece::Literal, section.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'0' || c == u'#') {
            if (p.hasPoint) {
                p.pieces.push_back({Picture::Piece::FracDigit, {}});
                ++p.maxDecimals;
                // minDecimals follows the last '0' after the point: "0.0#" needs one decimal and
                // allows two.
                if (c == u'0') p.minDecimals = p.maxDecimals;
            } else {
                // firstZero is the place of the first '0' before the point. For "#,#00.0#" there
                // are 4 integer places and the first '0' is at place 2, so two integer digits are
                // always shown.
                if (c == u'0' && firstZero < 0) firstZero = p.intDigits;
                p.pieces.push_back({Picture::Piece::IntDigit, {}});
                ++p.intDigits;
            }
        } else if (c == u'.' && !p.hasPoint) {
            p.hasPoint = true;
            p.pieces.push_back({Picture::Piece::Point, {}});
        } else if (c == u',') {
            // A comma anywhere turns grouping on and adds no piece.
            p.thousands = true;
        } else {
            p.pieces.push_back({Picture::Piece::Literal, QString(c)});
        }
    }
    p.minIntDigits = firstZero < 0 ? 0 : p.intDigits - firstZero;
    return p;
}

QString Render(const Picture& p, const QString& plain, const TFormatSettings& s) {
    const qsizetype point = plain.indexOf(u'.');
    QString intDigits = point < 0 ? plain : plain.left(point);
    QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    // A lone "0" vanishes when no integer place is required: "#.##" shows 0.5 as ".5".
    if (intDigits == u"0" && p.minIntDigits == 0) intDigits.clear();
    intDigits = intDigits.rightJustified(p.minIntDigits, u'0');
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0')) fraction.chop(1);

    const qsizetype length = intDigits.size();
    QString out;
    auto emitIntDigits = [&](qsizetype from, qsizetype to) {  // digits [from, to)
        for (qsizetype j = qMax<qsizetype>(from, 0); j < to; ++j) {
            out += intDigits[j];
            const qsizetype left = length - 1 - j;
            if (p.thousands && left > 0 && left % 3 == 0) out += s.ThousandSeparator;
        }
    };
    int intPlace = 0, fracPlace = 0;
    for (const Picture::Piece& piece : p.pieces) {
        switch (piece.kind) {
            case Picture::Piece::Literal: out += piece.text; break;
            case Picture::Piece::IntDigit: {
                // Places take the digits right-aligned; the first place takes all the surplus ones.
                const qsizetype index = length - p.intDigits + intPlace;
                // For digits "12345" under "#0", place 0 has index 3 and takes digits 0..3,
                // "1234", while place 1 takes "5".
                emitIntDigits(intPlace == 0 ? 0 : index, index + 1);
                ++intPlace;
                break;
            }
            case Picture::Piece::Point:
                // A picture with no integer places puts every integer digit before the point.
                if (p.intDigits == 0) emitIntDigits(0, length);
                // The separator appears only when fraction digits are left: "#.##" shows 2 as "2".
                if (!fraction.isEmpty()) out += s.DecimalSeparator;
                break;
            case Picture::Piece::FracDigit:
                // Places beyond the fraction's digits emit nothing; trailing zeros were already
                // trimmed to the minimum.
                if (fracPlace < fraction.size()) out += fraction[fracPlace];
                ++fracPlace;
                break;
        }
    }
    return out;
}

// Splits at the ";" outside quotes.
QStringList Sections(const QString& format) {
    // The list starts with one empty section, so a format with no ";" is one section. Quote
    // characters stay in the section text for ParsePicture.
    QStringList sections(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

}  // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& s) {
    // NaN and infinities have no digits, so they are answered before the magnitude is used.
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const double magnitude = std::fabs(value);
    QString text;
    switch (format) {
        case ffGeneral: text = General(magnitude, precision, digits, s); break;
        case ffExponent: {
            // The exponent keeps its sign and at most 4 padded digits, the digits argument being
            // clamped to 0..4.
            const QString e = QString::number(magnitude, 'e', qBound(1, precision, 18) - 1);
            const qsizetype mark = e.indexOf(u'e');
            text =
                WithDecimalSeparator(e.left(mark), s) + Exponent(e.mid(mark + 1).toInt(), qBound(0, digits, 4), true);
            break;
        }
        case ffFixed: text = WithDecimalSeparator(Fixed(magnitude, digits, precision), s); break;
        case ffNumber: text = Grouped(Fixed(magnitude, digits, precision), s); break;
        case ffCurrency: {
            const QString plain = Fixed(magnitude, digits, precision);
            // The sign goes into the currency layout instead of a leading minus. It is judged on
            // the rounded text, so -0.001 with 2 decimals shows as positive zero.
            return CurrencyLayout(Grouped(plain, s), value < 0 && !IsAllZero(plain), s);
        }
    }
    // A negative that rounds to all zeros loses its minus.
    return value < 0 && !IsAllZero(text) ? u'-' + text : text;
}

QString FloatToStr(double value, const TFormatSettings& settings) {
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings) {
    // No picture has digits for these; and a number of more than 18 integer digits once read to 15 significant
    // ones has no digits the pictures could show, so it takes the general form as well.
    constexpr int kPictureIntegerDigits = 18;
    // Finite values from 1e18 up have an exponent of 18 or more.
    if (format.isEmpty() || !std::isfinite(value) ||
        (value != 0 && SignificantDigits(std::fabs(value), 15).exponent >= kPictureIntegerDigits))
        return FloatToStr(value, settings);
    const QStringList sections = Sections(format);
    const bool negative = value < 0;
    // An empty second section, as in "0.00;", leaves negatives to the first section with a minus
    // added.
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].isEmpty();
    Picture picture = ParsePicture(sections[ownNegative ? 1 : 0]);
    // The value is rounded to the picture's most decimals at 15 significant digits.
    const QString plain = Fixed(std::fabs(value), picture.maxDecimals);
    if (IsAllZero(plain)) {
        // Any value that rounds to zero uses the third section when it is present and non-empty,
        // else the first. This holds even when the value is negative, so it never shows a minus.
        picture = ParsePicture(sections.size() > 2 && !sections[2].isEmpty() ? sections[2] : sections[0]);
        return Render(picture, Fixed(0, picture.maxDecimals), settings);
    }
    const QString text = Render(picture, plain, settings);
    return negative && !ownNegative ? u'-' + text : text;
}

QString FormatCurr(const QString& format, double value, const TFormatSettings& settings) {
    // The value is rounded to four decimals first: 1.23456 becomes 1.2346 before the picture
    // rounds it again.
    return FormatFloat(format, std::round(value * 10000) / 10000, settings);
}
