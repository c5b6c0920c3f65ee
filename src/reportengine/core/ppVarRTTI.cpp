// The descriptions of the variable and the system variable.
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppVar.h"

#include <cmath>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// One registration object per description class, each built during static initialization of this
// unit.
const TraUnitRegistration<TraTppVariableRTTI> variableUnitRegistration;
const TraUnitRegistration<TraTppSystemVariableRTTI> systemVariableUnitRegistration;

// SaveToCache is the one method this description adds on top of its table, and IsSaveToCache
// matches it ignoring case, so "savetocache" resolves to the same method.
const QString kSaveToCache = QStringLiteral("SaveToCache");

bool IsSaveToCache(const QString& name) { return name.compare(kSaveToCache, Qt::CaseInsensitive) == 0; }

// Builds the parameter list that OnCalc and OnReset share: one Variant parameter named Value.
void AddValueParam(TraParamList& params) {
    params.AddParam(QStringLiteral("Value"), DataCode::Variant, nullptr, QString(), false, true);
}

}  // namespace

const reportengine::DescriptionTable<TppVariable>& TraTppVariableRTTI::Table() {
    using V = TppVariable;
    using E = reportengine::Entries<V>;
    const auto date = [](V& v) { return reportengine::DateVariant(v.AsDateTime()); };
    const auto setDate = [](V& v, const QVariant& x) { v.SetAsDateTime(x.toDouble()); };
    // Built once on the first call. AsCurrency keeps a scaled integer: setting 12.3456 stores
    // llround(123456.0) = 123456, which reads back as 123456 / 10000 = 12.3456, and digits past
    // the fourth decimal are rounded away. CalcComponent and ResetComponent take only
    // TppCommunicator objects.
    static const reportengine::DescriptionTable<V> table(
        {
            E::Of(
                "AsBoolean", DataCode::Boolean, false, [](V& v) { return QVariant(v.AsBoolean()); },
                [](V& v, const QVariant& x) { v.SetAsBoolean(x.toBool()); }),
            E::Of(
                "AsChar", DataCode::Char, false, [](V& v) { return QVariant(QString(QLatin1Char(v.AsChar()))); },
                [](V& v, const QVariant& x) {
                    const QString text = x.toString();
                    // Only the first character is kept, and an empty string sets character 0.
                    // QChar::toLatin1 also yields 0 for a character outside Latin-1.
                    v.SetAsChar(text.isEmpty() ? 0 : text.at(0).toLatin1());
                }),
            E::Of(
                "AsCurrency", DataCode::Currency, false,
                [](V& v) { return reportengine::CurrencyVariant(static_cast<double>(v.AsCurrency()) / 10000.0); },
                [](V& v, const QVariant& x) { v.SetAsCurrency(std::llround(x.toDouble() * 10000.0)); }),
            E::Of("AsDateTime", DataCode::DateTime, false, date, setDate),
            E::Of("AsDate", DataCode::Date, false, date, setDate),
            E::Of(
                "AsDouble", DataCode::Double, false, [](V& v) { return QVariant(v.AsDouble()); },
                [](V& v, const QVariant& x) { v.SetAsDouble(x.toDouble()); }),
            E::Of(
                "AsExtended", DataCode::Extended, false,
                [](V& v) { return QVariant(static_cast<double>(v.AsExtended())); },
                [](V& v, const QVariant& x) { v.SetAsExtended(x.toDouble()); }),
            E::Of(
                "AsInteger", DataCode::Integer, false, [](V& v) { return QVariant(v.AsInteger()); },
                [](V& v, const QVariant& x) { v.SetAsInteger(x.toInt()); }),
            E::Of(
                "AsSingle", DataCode::Single, false, [](V& v) { return QVariant(v.AsSingle()); },
                [](V& v, const QVariant& x) { v.SetAsSingle(x.toFloat()); }),
            E::Of(
                "AsString", DataCode::String, false, [](V& v) { return QVariant(v.AsString()); },
                [](V& v, const QVariant& x) { v.SetAsString(x.toString()); }),
            E::Of("AsTime", DataCode::Time, false, date, setDate),
            E::Of(
                "Value", DataCode::Variant, false, [](V& v) { return v.Value(); },
                [](V& v, const QVariant& x) { v.SetValue(x); }),
            E::Of(
                "CalcOrder", DataCode::Integer, false, [](V& v) { return QVariant(v.CalcOrder()); },
                [](V& v, const QVariant& x) { v.SetCalcOrder(x.toInt()); }),
            E::Class(
                "CalcComponent", TppCommunicator::StaticClass(), false,
                [](V& v) { return reportengine::ObjectValue(v.CalcComponent()); },
                [](V& v, const QVariant& x) { v.SetCalcComponent(reportengine::ObjectOf<TppCommunicator>(x)); }),
            E::Class(
                "ResetComponent", TppCommunicator::StaticClass(), false,
                [](V& v) { return reportengine::ObjectValue(v.ResetComponent()); },
                [](V& v, const QVariant& x) { v.SetResetComponent(reportengine::ObjectOf<TppCommunicator>(x)); }),
            E::Enum(
                "CalcType", "TppVarEventType", false, [](V& v) { return QVariant(int(v.CalcType())); },
                [](V& v, const QVariant& x) { v.SetCalcType(TppVarEventType(x.toInt())); }),
            E::Enum(
                "ResetType", "TppVarEventType", false, [](V& v) { return QVariant(int(v.ResetType())); },
                [](V& v, const QVariant& x) { v.SetResetType(TppVarEventType(x.toInt())); }),
            E::Enum(
                "DataType", "TppDataType", false, [](V& v) { return QVariant(int(v.DataType())); },
                [](V& v, const QVariant& x) { v.SetDataType(TppDataType(x.toInt())); }),
        },
        {
            reportengine::DescribedEvent{"OnCalc", reportengine::kEventCalc, AddValueParam},
            reportengine::DescribedEvent{"OnReset", reportengine::kEventVariableReset, AddValueParam},
        });
    return table;
}

// The base list comes first, then SaveToCache as a method, then twelve accessors by name: the
// eleven As properties and Value. Those twelve are also entries of the table.
void TraTppVariableRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTableDescription::GetPropList(cls, list);
    AddMethodToList(list, kSaveToCache);
    for (const char* name : {"AsBoolean", "AsChar", "AsCurrency", "AsDateTime", "AsDate", "AsDouble", "AsExtended",
                             "AsInteger", "AsSingle", "AsString", "AsTime", "Value"})
        AddPropToList(list, QLatin1String(name));
}

// The table itself declares only OnCalc and OnReset. OldOnCalc is removed from whatever the base
// description reports.
void TraTppVariableRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTableDescription::GetEventList(cls, list);
    RemoveStringFromList(list, QStringLiteral("OldOnCalc"));
}

// SaveToCache gets a method record here. Every other name, including the table's properties, is
// answered by the table description.
bool TraTppVariableRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsSaveToCache(name)) return TraTableDescription::GetPropRec(cls, name, rec);
    MethodToRec(kSaveToCache, true, rec);
    return true;
}

// SaveToCache runs here only for a TppVariable and when at least one parameter is given. A call
// with no parameters, or on another object, goes to the base description instead. The first
// parameter is converted with toInt and used as the cache page number.
bool TraTppVariableRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* variable = dynamic_cast<TppVariable*>(object);
    if (!variable || !IsSaveToCache(name) || params.Count() < 1)
        return TraTableDescription::CallMethod(object, name, params);
    variable->SaveToCache(params.GetParamValue(0).toInt());
    return true;
}

// SaveToCache takes a single Integer parameter, aCachePageNo. Every other name gets its parameters
// from the table description, and the caller owns the returned list.
std::unique_ptr<TraParamList> TraTppVariableRTTI::GetParams(const QString& name) const {
    if (!IsSaveToCache(name)) return TraTableDescription::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    params->AddParam(QStringLiteral("aCachePageNo"), DataCode::Integer, nullptr, QString(), false, false);
    return params;
}

// A system variable's table describes only VarType and declares no events.
const reportengine::DescriptionTable<TppSystemVariable>& TraTppSystemVariableRTTI::Table() {
    using S = TppSystemVariable;
    static const reportengine::DescriptionTable<S> table(
        {
            reportengine::Entries<S>::Enum(
                "VarType", "TppVarType", false, [](S& s) { return QVariant(int(s.VarType())); },
                [](S& s, const QVariant& x) { s.SetVarType(TppVarType(x.toInt())); }),
        },
        {});
    return table;
}
