// TField and its typed classes: conversions between the stored value and texts, numbers and dates.
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"

#include <cmath>

TField::TField(TFieldType dataType, int size) : dataType_(dataType), size_(size) {}

TField::~TField() = default;

// Each display setter below stores its value and then calls this; a field not yet attached to a
// dataset only stores the value.
void TField::LayoutChanged() const {
    if (dataSet_) dataSet_->FieldLayoutChanged();
}

void TField::SetDisplayLabel(const QString& label) {
    displayLabel_ = label;
    LayoutChanged();
}

// A width of zero or less counts as not set, so the type's DefaultDisplayWidth is used instead.
int TField::DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(); }

void TField::SetDisplayWidth(int width) {
    displayWidth_ = width;
    LayoutChanged();
}

void TField::SetVisible(bool visible) {
    visible_ = visible;
    LayoutChanged();
}

void TField::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    LayoutChanged();
}

void TField::SetDisplayFormat(const QString& format) {
    displayFormat_ = format;
    LayoutChanged();
}

// A field with no dataset reports -1, and SetIndex below then does nothing.
int TField::Index() const { return dataSet_ ? dataSet_->FieldIndex(this) : -1; }

void TField::SetIndex(int index) {
    if (dataSet_) dataSet_->MoveField(this, index);
}

// A detached field reads as a null value, while SetValue on a detached field raises.
QVariant TField::Value() const {
    if (!dataSet_) return {};
    return dataSet_->GetFieldValue(*this);
}

// A null value goes through as it is, so Normalize never sees null; any other value is converted
// by the typed Normalize, which can raise before the dataset is touched.
void TField::SetValue(const QVariant& value) {
    if (!dataSet_) DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(fieldName_));
    dataSet_->SetFieldValue(*this, value.isNull() ? QVariant() : Normalize(value));
}

QVariant TField::OldValue() const { return dataSet_ ? dataSet_->GetOldFieldValue(*this) : QVariant(); }

// The base field stores whatever it is given; typed fields override this to convert and check.
QVariant TField::Normalize(const QVariant& value) const { return value; }

void TField::RaiseConvert(const QString& typeWord, const QString& text) const {
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, typeWord));
}

void TField::RaiseRange(const QVariant& value, double min, double max) const {
    throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                             .arg(value.toString(), fieldName_, FloatToStr(min), FloatToStr(max)));
}

// Unlike Text(), the OnGetText handler is not called here.
QString TField::AsString() const {
    const QVariant value = Value();
    return value.isNull() ? QString() : FormatText(value, false);
}

void TField::SetAsString(const QString& text) { SetValue(text); }

// Null reads as 0. A double is rounded with llround, halves away from zero, so 2.5 gives 3 and
// -2.5 gives -3.
qint64 TField::AsInteger() const {
    const QVariant value = Value();
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return StrToInt64(value.toString());
    if (value.typeId() == QMetaType::Double) return static_cast<qint64>(std::llround(value.toDouble()));
    return value.toLongLong();
}

double TField::AsFloat() const {
    const QVariant value = Value();
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return StrToFloat(value.toString());
    return value.toDouble();
}

TDateTime TField::AsDateTime() const {
    const QVariant value = Value();
    if (value.isNull()) return 0;
    // A date the program wrote by the user's patterns (month names included) reads back.
    if (value.typeId() == QMetaType::QString) return rtl::ReadWrittenDateTime(value.toString());
    return value.toDouble();
}

void TField::SetAsDateTime(TDateTime value) { SetValue(value); }

// Text is trimmed and must be True or False in any letter case, otherwise RaiseConvert throws; a
// number is true when it is not zero.
bool TField::AsBoolean() const {
    const QVariant value = Value();
    if (value.isNull()) return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        RaiseConvert(QStringLiteral("boolean value"), text);
    }
    return value.toDouble() != 0;
}

QString TField::FormatText(const QVariant& value, bool) const { return value.toString(); }

// The handler gets the displayText flag, so it can write different texts for browsing and editing;
// const_cast is there because the handler takes a modifiable field.
QString TField::DisplayText() const {
    const QVariant value = Value();
    QString text = value.isNull() ? QString() : FormatText(value, true);
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, true);
    return text;
}

QString TField::Text() const {
    const QVariant value = Value();
    QString text = value.isNull() ? QString() : FormatText(value, false);
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, false);
    return text;
}

// An OnSetText handler takes over completely. Without one, empty text clears a number, date or
// boolean field, while string, wide string and memo fields store the empty text.
void TField::SetText(const QString& text) {
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    if (text.isEmpty() && dataType_ != ftString && dataType_ != ftWideString && dataType_ != ftMemo) {
        Clear();
        return;
    }
    SetAsString(text);
}

// Control characters below the space are refused, except tab.
bool TField::IsValidChar(QChar ch) const { return ch.unicode() >= 32 || ch == u'\t'; }

// Calculated and lookup fields can only be written while the dataset is in dsCalcFields; other
// fields follow the dataset's own CanModify.
bool TField::CanModify() const {
    if (readOnly_ || !dataSet_) return false;
    if (fieldKind_ == fkCalculated || fieldKind_ == fkLookup) return dataSet_->State() == dsCalcFields;
    return dataSet_->CanModify();
}

void TField::FocusControl() {
    if (dataSet_) dataSet_->FocusField(*this);
}

// Text fields keep their text as given; the engine refuses a text longer than the column.
QVariant TStringField::Normalize(const QVariant& value) const {
    // Booleans become the same words AsBoolean reads back, and doubles go through FloatToStr.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::Double) return FloatToStr(value.toDouble());
    return value.toString();
}

// Digits, signs, the locale's decimal separator and the exponent letter are allowed, so a
// thousands separator cannot be typed.
bool TNumericField::IsValidChar(QChar ch) const {
    return ch.isDigit() || ch == u'+' || ch == u'-' || ch == FormatSettings.DecimalSeparator || ch == u'E' ||
           ch == u'e';
}

// AsString ignores display and edit formats and gives the plain number.
QString TNumericField::AsString() const {
    const QVariant value = Value();
    return value.isNull() ? QString() : PlainText(value);
}

QString TNumericField::FormatText(const QVariant& value, bool displayText) const {
    // Display text uses DisplayFormat; edit text uses EditFormat, falling back to DisplayFormat
    // when EditFormat is empty; with no format at all, PlainText is used.
    const QString format = displayText || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    if (format.isEmpty()) return PlainText(value);
    return FormatFloat(format, value.toDouble());
}

TIntegerField::TIntegerField(TFieldType type, double min, double max) : TNumericField(type), min_(min), max_(max) {
    SetAlignment(taRightJustify);
}

// Text is trimmed and must parse whole, true becomes -1, and a double is rounded. With min_ 0 and
// max_ 100, " 42 " gives 42, while 100.6 rounds to 101 and raises the range error.
QVariant TIntegerField::Normalize(const QVariant& value) const {
    qint64 number = 0;
    if (value.typeId() == QMetaType::QString) {
        if (!TryStrToInt64(value.toString().trimmed(), number))
            RaiseConvert(QStringLiteral("integer value"), value.toString());
    } else if (value.typeId() == QMetaType::Bool) {
        number = value.toBool() ? -1 : 0;
    } else if (value.typeId() == QMetaType::Double) {
        number = static_cast<qint64>(std::llround(value.toDouble()));
    } else {
        bool ok = false;
        number = value.toLongLong(&ok);
        if (!ok) RaiseConvert(QStringLiteral("integer value"), value.toString());
    }
    if (number < min_ || number > max_) RaiseRange(number, min_, max_);
    return number;
}

QString TIntegerField::PlainText(const QVariant& value) const { return QString::number(value.toLongLong()); }

TFloatField::TFloatField(TFieldType type) : TNumericField(type) { SetAlignment(taRightJustify); }

// Text is trimmed and parsed, true becomes -1.0, and any other type must convert to a double or
// RaiseConvert throws.
QVariant TFloatField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::QString) {
        double number = 0;
        if (!TryStrToFloat(value.toString().trimmed(), number))
            RaiseConvert(QStringLiteral("floating point value"), value.toString());
        return number;
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) RaiseConvert(QStringLiteral("floating point value"), value.toString());
    return number;
}

QString TFloatField::PlainText(const QVariant& value) const {
    // General format with Precision significant digits.
    return FloatToStrF(value.toDouble(), ffGeneral, Precision, 0);
}

QString TFloatField::FormatText(const QVariant& value, bool displayText) const {
    const QString format = displayText || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    if (!format.isEmpty()) return FormatFloat(format, value.toDouble());
    // With no explicit format, a currency field shows the currency format when browsing and a
    // fixed number when editing, both with CurrencyDecimals places.
    if (Currency)
        return FloatToStrF(value.toDouble(), displayText ? ffCurrency : ffFixed, Precision,
                           FormatSettings.CurrencyDecimals);
    return PlainText(value);
}

QVariant TBCDField::Normalize(const QVariant& value) const {
    // Values are kept to four decimal places: 1.23456 times 10000 is 12345.6, which rounds to
    // 12346 and gives back 1.2346.
    return std::round(TFloatField::Normalize(value).toDouble() * 10000.0) / 10000.0;
}

QString TBooleanField::TrueText() const {
    // DisplayValues holds two texts separated by ';': with "Yes;No", TrueText is "Yes" and
    // FalseText is "No".
    return DisplayValues.isEmpty() ? QStringLiteral("True") : DisplayValues.section(u';', 0, 0);
}

QString TBooleanField::FalseText() const {
    return DisplayValues.isEmpty() ? QStringLiteral("False") : DisplayValues.section(u';', 1, 1);
}

// Text is compared to TrueText and FalseText without regard to case, so with "Yes;No" the text "
// no " stores false; any other text raises.
QVariant TBooleanField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(TrueText(), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(FalseText(), Qt::CaseInsensitive) == 0) return false;
        RaiseConvert(QStringLiteral("boolean value"), text);
    }
    return value.toDouble() != 0;
}

void TBooleanField::SetAsString(const QString& text) {
    // Only fully empty text clears the field; text made only of blanks still goes to Normalize.
    if (text.isEmpty()) {
        Clear();
        return;
    }
    SetValue(text);
}

QString TBooleanField::FormatText(const QVariant& value, bool) const {
    return value.toDouble() != 0 ? TrueText() : FalseText();
}

// Text is first read as a date with time, then as a time alone; any other value is taken as a
// TDateTime number.
QVariant TDateTimeField::Normalize(const QVariant& value) const {
    if (value.typeId() == QMetaType::QString) {
        TDateTime result = 0;
        const QString text = value.toString().trimmed();
        if (!rtl::TryReadWrittenDateTime(text, result) && !rtl::TryReadWrittenTime(text, result))
            RaiseConvert(QStringLiteral("date and time"), value.toString());
        return result;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) RaiseConvert(QStringLiteral("date and time"), value.toString());
    return number;
}

void TDateTimeField::SetAsString(const QString& text) {
    // Text made only of blanks clears the field too, unlike the boolean field.
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    SetValue(text);
}

QString TDateTimeField::FormatText(const QVariant& value, bool displayText) const {
    // Edit text, and display text with no DisplayFormat, both use DateTimeToStr.
    if (displayText && !DisplayFormat().isEmpty()) return FormatDateTime(DisplayFormat(), value.toDouble());
    return DateTimeToStr(value.toDouble());
}

// A value held as text is encoded to UTF-8 bytes.
QByteArray TBlobField::AsBytes() const {
    const QVariant value = Value();
    return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
}

QVariant TBlobField::Normalize(const QVariant& value) const {
    return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
}

// Browsing shows the kind of data, in capitals when there is some.
QString TBlobField::FormatText(const QVariant& value, bool displayText) const {
    // Edit text is the bytes decoded as UTF-8.
    if (!displayText) return QString::fromUtf8(value.toByteArray());
    const bool empty = value.toByteArray().isEmpty();
    if (DataType() == ftGraphic) return empty ? QStringLiteral("(Graphic)") : QStringLiteral("(GRAPHIC)");
    return empty ? QStringLiteral("(Blob)") : QStringLiteral("(BLOB)");
}

// Bytes are decoded as UTF-8 so that a memo always stores text, the reverse of the blob field.
QVariant TMemoField::Normalize(const QVariant& value) const {
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

QString TMemoField::FormatText(const QVariant& value, bool displayText) const {
    if (!displayText) return value.toString();
    // Display text is only a marker, "(MEMO)" once the memo holds text.
    return value.toString().isEmpty() ? QStringLiteral("(Memo)") : QStringLiteral("(MEMO)");
}
