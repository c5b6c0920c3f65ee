// Field type classes and literals of the filter dialog.
#include "controls/dialogs/WwFilterTypes.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberParse.h"

#include <QRegularExpression>

namespace dialogs {

bool IsWholeNumberType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

bool IsFractionType(TFieldType type) { return type == ftFloat || type == ftCurrency || type == ftBCD; }

bool IsTemporalType(TFieldType type) { return type == ftDate || type == ftTime || type == ftDateTime; }

bool IsBlobType(TFieldType type) { return type == ftBlob || type == ftMemo || type == ftGraphic; }

// ftTime counts as checked only for SQL searches; every other listed type is checked for both.
bool IsCheckedType(TFieldType type, bool bySQL) {
    if (type == ftTime) return bySQL;
    return IsWholeNumberType(type) || IsFractionType(type) || type == ftBoolean || type == ftDate || type == ftDateTime;
}

// ftBCD, though a fraction type, is left out, so a case-insensitive criterion on it still goes
// through the upper-case function.
bool IsPlainCompareType(TFieldType type) {
    return IsWholeNumberType(type) || type == ftFloat || type == ftCurrency || type == ftBoolean ||
           IsTemporalType(type);
}

bool IsSearchableType(TFieldType type) { return type != ftBlob && type != ftGraphic; }

QString QuotedLiteral(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString NumberLiteral(const QString& text) {
    // Accepts an optional sign, then digits with an optional point and fraction or a point
    // followed by digits, then an optional exponent. 12, -3., .5 and 1e-3 pass; 1,5 and 12abc do
    // not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression truth(QStringLiteral("^(true|false)$"), QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    if (number.match(trimmed).hasMatch() || truth.match(trimmed).hasMatch()) return trimmed;
    // A number typed with the locale's decimal separator ("12,5") is written as SQL writes numbers.
    double value = 0;
    // Example: with ',' as the separator, 12,5 is parsed and written as 12.5. A text that fails to
    // parse, or still fails the pattern after the swap, falls through to quoting.
    if (FormatSettings.DecimalSeparator != u'.' && TryStrToFloat(trimmed, value)) {
        QString written = trimmed;
        written.replace(FormatSettings.DecimalSeparator, u'.');
        if (number.match(written).hasMatch()) return written;
    }
    // Quotes the original text, surrounding blanks included.
    return QuotedLiteral(text);
}

}  // namespace dialogs
