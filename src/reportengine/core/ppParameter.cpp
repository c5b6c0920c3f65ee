// Report parameters: typed values, the null flag, and the insert mode that adds a parameter on first assignment.
#include "reportengine/core/ppParameter.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WrittenDates.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppTypes.h"

#include <cmath>
#include <limits>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers both classes as statics are constructed.
const reportengine::ClassRegistration<TppParameter> parameterClassRegistration;
const reportengine::ClassRegistration<TppParameterList> parameterListClassRegistration;

// Under Qt 6 only an invalid variant or a null pointer counts, so an empty string or 0 is a value,
// not null.
bool ParameterIsNullValue(const QVariant& value) { return value.isNull(); }

double ParameterTextToNumber(const QString& text) {
    double number = 0;
    // Number parsing comes first, on trimmed text, so "12" reads as 12 and never as a date. Date
    // parsing gets the untrimmed text. Text that is neither, such as "abc", throws EConvertError.
    if (TryStrToFloat(text.trimmed(), number)) return number;
    // The text ParameterToText wrote for a date (month names included) reads back.
    TDateTime date = 0;
    if (rtl::TryReadWrittenDateTime(text, date)) return date;
    throw EConvertError(QStringLiteral("Could not convert variant of type (String) into type (Double)"));
}

double ParameterToNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) return ParameterTextToNumber(value.toString());
    return value.toDouble();
}

QString ParameterToText(const QVariant& value) {
    // Dates are tested first, so they are written as date text rather than as a number. Booleans
    // become "True" and "False", which ParameterToBoolean reads back.
    if (reportengine::VarIsDate(value)) return DateTimeToStr(value.toDouble());
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float || reportengine::VarIsCurrency(value))
        return FloatToStr(value.toDouble());
    return value.toString();
}

// Rounds to the nearest whole number the integer type can hold; anything past its range is refused.
template <typename Integer>
Integer ParameterToInteger(const QVariant& value) {
    // For qint32, low is -2147483648 and high 2147483648. So 2147483647.4 rounds to 2147483647 and
    // passes, while 2147483647.6 rounds to 2147483648 and throws. Ties follow the current rounding
    // mode, by default to even: 2.5 gives 2 and 3.5 gives 4. A NaN fails both comparisons and is
    // refused too.
    const double rounded = std::nearbyint(ParameterToNumber(value));
    constexpr double low = double(std::numeric_limits<Integer>::min());
    constexpr double high = -low;  // the first value past the top, exact in a double
    if (!(rounded >= low && rounded < high))
        throw EConvertError(QStringLiteral("Could not convert variant: the value is out of range for the type"));
    return static_cast<Integer>(rounded);
}

bool ParameterToBoolean(const QVariant& value) {
    // For strings, "true" or "FALSE" in any case and with surrounding spaces are taken as words;
    // anything else is read as a number. So "0" is false, "2" is true and "yes" throws.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return ParameterTextToNumber(text) != 0;
    }
    // A non-string is true when it is numerically nonzero or when QVariant itself calls it true.
    return value.toDouble() != 0 || value.toBool();
}

}  // namespace

// ---- TppParameter

const EngineClass& TppParameter::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppParameter"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppParameter>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("DataType"), reportengine::EngineEnumType<TppDataType>("TppDataType"),
                          &TppParameter::DataType, &TppParameter::SetDataType)
            .Property(QStringLiteral("Value"), &TppParameter::Value, &TppParameter::SetValue);
        return info;
    }();
    return cls;
}

TppParameter::TppParameter(EngineComponent* owner) : TppRelative(owner) {}

TppParameter::~TppParameter() = default;

bool TppParameter::SupportsDataType(TppDataType type) {
    switch (type) {
        case dtBoolean:
        case dtDateTime:
        case dtInteger:
        case dtSingle:
        case dtDouble:
        case dtCurrency:
        case dtString:
        case dtLargeInt: return true;
        default: return false;
    }
}

// Date and currency are tested before the type switch. Unsigned 32-bit maps to dtInteger, whose
// conversion refuses anything above 2147483647. Types not listed give dtNotKnown.
TppDataType TppParameter::VarTypeToDataType(const QVariant& value) {
    if (reportengine::VarIsDate(value)) return dtDateTime;
    if (reportengine::VarIsCurrency(value)) return dtCurrency;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar: return dtInteger;
        case QMetaType::Float: return dtSingle;
        case QMetaType::Double: return dtDouble;
        case QMetaType::QString: return dtString;
        case QMetaType::Bool: return dtBoolean;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return dtLargeInt;
        default: return dtNotKnown;
    }
}

// Every supported type except dtString and dtBoolean is converted through a double. Parsing and
// range failures propagate as EConvertError, and an unsupported type returns the value unchanged.
QVariant TppParameter::ConvertToDataType(const QVariant& value, TppDataType type) {
    switch (type) {
        case dtBoolean: return ParameterToBoolean(value);
        case dtDateTime: return reportengine::DateVariant(ParameterToNumber(value));
        case dtInteger: return ParameterToInteger<qint32>(value);
        case dtSingle: return static_cast<float>(ParameterToNumber(value));
        case dtDouble: return ParameterToNumber(value);
        case dtCurrency: return reportengine::CurrencyVariant(ParameterToNumber(value));
        case dtLargeInt: return ParameterToInteger<qint64>(value);
        case dtString: return ParameterToText(value);
        default: return value;
    }
}

void TppParameter::SetDataType(TppDataType value) {
    // An unsupported type is refused before anything changes.
    if (!SupportsDataType(value))
        throw EParameterError(QStringLiteral("TppParameter.SetDataType: %1 data type is not supported")
                                  .arg(reportengine::EnumName(value)));
    // While reading or loading, the stored value is kept and only the type changes. dataType_ is
    // set only after the conversion, so a conversion that throws, say "abc" to dtInteger, leaves
    // both type and value as they were.
    if (value != dataType_ && !(ComponentState() & (reportengine::csReading | reportengine::csLoading))) {
        // An empty string converts as 0: "" to dtInteger gives 0, and to dtBoolean false. When the
        // new type is dtString, a non-string zero becomes an empty string rather than "0": integer
        // 0 gives "", integer 5 gives "5".
        if (dataType_ == dtString && value_.toString().isEmpty()) value_ = ConvertToDataType(0, value);
        else if (value == dtString)
            value_ =
                (value_.typeId() != QMetaType::QString && value_.toDouble() == 0) ? QString() : ParameterToText(value_);
        else value_ = ConvertToDataType(value_, value);
    }
    dataType_ = value;
}

void TppParameter::SetValue(const QVariant& value) {
    // A null value sets the flag, keeps the previous value_ and does not fire OnChange. Any other
    // value is converted to the current type before OnChange runs.
    isNull_ = ParameterIsNullValue(value);
    if (isNull_) return;
    value_ = ConvertToDataType(value, dataType_);
    DoChange();
}

TStrings& TppParameter::PickList() {
    // Created on first use, so a parameter without choices holds no list.
    if (!pickList_) pickList_ = std::make_unique<TStringList>();
    return *pickList_;
}

void TppParameter::SetPickList(const TStrings& value) { PickList().Assign(value); }

void TppParameter::DoChange() {
    if (OnChange) OnChange(this);
}

void TppParameter::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppParameter*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    SetName(other->Name());
    // The type is copied before SetValue, so the value is converted to the source's type. isNull_
    // is restored afterwards because SetValue resets it from the value and fires this parameter's
    // OnChange.
    dataType_ = other->dataType_;
    isNull_ = other->isNull_;
    SetValue(other->value_);
    isNull_ = other->isNull_;
    // With no source pick list, an existing one is emptied, not freed.
    if (other->pickList_) SetPickList(*other->pickList_);
    else if (pickList_) pickList_->Clear();
}

// ---- TppParameterList

const EngineClass& TppParameterList::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppParameterList"), &TppRelative::StaticClass());
        reportengine::ClassBuilder<TppParameterList>(info).Creatable();
        return info;
    }();
    return cls;
}

// The list keeps one unowned spare parameter for insert mode from construction on.
TppParameterList::TppParameterList(EngineComponent* owner) : TppRelative(owner) { MakeSpare(); }

TppParameterList::~TppParameterList() = default;

void TppParameterList::Dismantle() {
    // The spare is not a child, so it is freed here rather than with the children.
    EngineObject::FreeObject(spare_);
    spare_ = nullptr;
    TppRelative::Dismantle();
}

void TppParameterList::MakeSpare() {
    spare_ = new TppParameter(nullptr);
    // The handler ties the spare to this list; SpareChanged ignores calls from any other
    // parameter.
    spare_->OnChange = [this](TppParameter* parameter) { SpareChanged(parameter); };
}

// The first non-null value set on the spare adopts it. Its handler is cleared first so later
// changes to the adopted parameter do not come back here. It then joins the list, and a fresh
// spare takes its place. Setting only its type fires no OnChange, so that alone does not adopt it.
void TppParameterList::SpareChanged(TppParameter* parameter) {
    if (parameter != spare_) return;
    parameter->OnChange = nullptr;
    parameter->SetParent(this);
    MakeSpare();
}

// First match in list order, compared without case.
TppParameter* TppParameterList::Find(const QString& name) const {
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* parameter = static_cast<TppParameter*>(GetChild(i));
        if (parameter->Name().compare(name, Qt::CaseInsensitive) == 0) return parameter;
    }
    return nullptr;
}

TppParameter* TppParameterList::Add(const QString& name) {
    // Duplicates are found without case, so adding "date" while "Date" exists throws.
    if (Find(name))
        throw EParameterError(QStringLiteral("TppParameterList.Add: a Parameter named, %1, already exists.").arg(name));
    reportengine::EnginePtr<TppParameter> parameter(new TppParameter(nullptr));
    // Named before it joins the list: a name that is no identifier leaves the list as it was.
    parameter->SetName(name);
    parameter->SetParent(this);
    // Once it is a child, the EnginePtr lets go of it.
    return parameter.release();
}

TppParameter* TppParameterList::Add(const QString& name, TppDataType dataType, const QVariant& value) {
    TppParameter* parameter = Add(name);
    // The type is set before the value, so the value is converted to it. If that conversion
    // throws, the parameter stays in the list with the new type.
    parameter->SetDataType(dataType);
    parameter->SetValue(value);
    return parameter;
}

TppParameter* TppParameterList::GetItemForName(const QString& name) {
    if (TppParameter* parameter = Find(name)) return parameter;
    // Without InsertMode an unknown name throws. With it, the spare is renamed and returned, and
    // it joins the list only when a non-null value is set. For example,
    // GetItemForName("Total")->SetValue(5) adds Total.
    if (!InsertMode)
        throw EParameterError(
            QStringLiteral("TppParameterList.GetItemForName: No parameter named, %1, exists").arg(name));
    spare_->SetName(name);
    return spare_;
}

QVariant TppParameterList::GetValue(const QString& name) {
    TppParameter* parameter = GetItemForName(name);
    // In insert mode an unknown name reads the spare's current value.
    return parameter ? parameter->Value() : QVariant(QString());
}

bool TppParameterList::InList(const QString& name) const { return Find(name) != nullptr; }

void TppParameterList::Remove(const QString& name) { EngineObject::FreeObject(Find(name)); }

void TppParameterList::Clear() { FreeChildren(); }

TppParameter* TppParameterList::ItemsByIndex(int index) const { return static_cast<TppParameter*>(GetChild(index)); }

bool TppParameterList::EqualTo(const TppParameterList& other) const {
    // Order matters: lists holding A, B and B, A differ. Names compare without case, and values
    // with QVariant's equality.
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i) {
        const TppParameter* mine = ItemsByIndex(i);
        const TppParameter* theirs = other.ItemsByIndex(i);
        if (mine->Name().compare(theirs->Name(), Qt::CaseInsensitive) != 0 || mine->DataType() != theirs->DataType() ||
            mine->Value() != theirs->Value() || mine->IsNull() != theirs->IsNull())
            return false;
    }
    return true;
}

void TppParameterList::Assign(reportengine::EnginePersistent* source) {
    // A null source empties the list.
    if (!source) {
        Clear();
        return;
    }
    auto* other = dynamic_cast<TppParameterList*>(source);
    if (!other) {
        TppRelative::Assign(source);
        return;
    }
    // The existing parameters are freed first. Then each source parameter is copied into a new one
    // and added in the source's order.
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        auto* parameter = new TppParameter(nullptr);
        parameter->Assign(other->ItemsByIndex(i));
        parameter->SetParent(this);
    }
}
