// How field values travel between pipelines, the dataset layer and the components: the QVariant convention.
#pragma once

#include <QLatin1StringView>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>

// Values are QVariants, told apart by their type id:
// - Null is an invalid QVariant, which is what the dataset layer answers for a null field;
// - Unassigned (a value nobody set, such as a handler's untouched result) holds nullptr (QMetaType::Nullptr);
//   it answers isNull() as Null does, so code that treats both alike tests isNull(), and VarIsUnassigned
//   tells them apart where it matters;
// - Boolean is bool; byte, word and long word are quint8, quint16 and quint32; integers are int, large
//   integers qint64; floating-point numbers double; texts QString;
// - a date, time or date-time is a reportengine::DateValue and currency a reportengine::CurrencyValue, so
//   neither is mistaken for a plain double; both convert to double (toDouble), the date as its TDateTime day
//   count, and QVariant::compare orders two values of the same one.
namespace reportengine {

struct DateValue {
    double dateTime = 0;
    friend auto operator<=>(const DateValue&, const DateValue&) = default;
};

struct CurrencyValue {
    double amount = 0;
    friend auto operator<=>(const CurrencyValue&, const CurrencyValue&) = default;
};

inline QVariant NullValue() { return QVariant(); }
inline QVariant UnassignedValue() { return QVariant::fromValue(nullptr); }
inline bool VarIsUnassigned(const QVariant& value) { return value.typeId() == QMetaType::Nullptr; }
// Null in the strict sense: not Unassigned.
inline bool VarIsNull(const QVariant& value) { return !value.isValid(); }
QVariant DateVariant(double dateTime);

// Whether a pipeline asks for the field a layout spells so, in any case: no folded copy of the name is made, as
// handlers answer for every text of every record.
inline bool IsFieldNamed(const QString& asked, QLatin1StringView name) {
    return asked.compare(name, Qt::CaseInsensitive) == 0;
}
QVariant CurrencyVariant(double amount);
bool VarIsDate(const QVariant& value);
bool VarIsCurrency(const QVariant& value);

}  // namespace reportengine

Q_DECLARE_METATYPE(reportengine::DateValue)
Q_DECLARE_METATYPE(reportengine::CurrencyValue)
