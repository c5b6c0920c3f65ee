// The DB calc's description.
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppRTTITable.h"

using reportengine::DataCode;
using reportengine::DescribedEvent;
using reportengine::DescribedProperty;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// Constructed during static initialisation of this unit, before any code in it runs a lookup.
const TraUnitRegistration<TraTppDBCalcRTTI> dbCalcUnitRegistration;

const reportengine::DescriptionTable<TppDBCalc>& DBCalcTable() {
    // A function-local static, so the table is built once on first use and shared by every lookup
    // below. Each row gives the name, data code, enumeration type name, a null pointer, a flag, a
    // getter and a setter. The getters return QVariant, and DBCalcType goes through int both ways.
    // The single event, OnCalc, is described with the kEventCalc id and no parameters.
    static const reportengine::DescriptionTable<TppDBCalc> table(
        {
            {"Divisor", DataCode::Double, QString(), nullptr, false, [](TppDBCalc& c) { return QVariant(c.Divisor()); },
             [](TppDBCalc& c, const QVariant& v) { c.SetDivisor(v.toDouble()); }},
            {"Value", DataCode::Variant, QString(), nullptr, true, [](TppDBCalc& c) { return QVariant(c.Value()); },
             [](TppDBCalc& c, const QVariant& v) { c.SetValue(v.toDouble()); }},
            {"DBCalcType", DataCode::Enumerated, QStringLiteral("TppDBCalcType"), nullptr, false,
             [](TppDBCalc& c) { return QVariant(int(c.DBCalcType())); },
             [](TppDBCalc& c, const QVariant& v) { c.SetDBCalcType(TppDBCalcType(v.toInt())); }},
        },
        {DescribedEvent{"OnCalc", reportengine::kEventCalc, {}}});
    return table;
}

// Case-insensitive, so "clear", "Clear" and "CLEAR" all name the same method.
bool IsDBCalcMethod(const QString& name, const char* method) {
    return name.compare(QLatin1String(method), Qt::CaseInsensitive) == 0;
}

// These three names are answered here, never by the table or by the DB text description.
bool IsAnyDBCalcMethod(const QString& name) {
    return IsDBCalcMethod(name, "Clear") || IsDBCalcMethod(name, "GetLookAheadKey") ||
           IsDBCalcMethod(name, "GetLookAheadValue");
}

}  // namespace

// The base list comes first. Of the table's rows only Value is added here, followed by the three
// methods.
void TraTppDBCalcRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppDBTextRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("Value"));
    for (const char* method : {"Clear", "GetLookAheadKey", "GetLookAheadValue"})
        AddMethodToList(list, QLatin1String(method));
}

void TraTppDBCalcRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppDBTextRTTI::GetEventList(cls, list);
    AddPropToList(list, QStringLiteral("OnCalc"));
}

// Method names are matched first, so a method is never looked up as a property. Otherwise the
// table's record wins and the DB text description is asked only when the table does not know the
// name.
bool TraTppDBCalcRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (IsAnyDBCalcMethod(name)) {
        MethodToRec(name, true, rec);
        return true;
    }
    return DBCalcTable().PropRec(*this, name, rec) || TraTppDBTextRTTI::GetPropRec(cls, name, rec);
}

// Parameter layout per method: Clear has none, GetLookAheadKey has only Result, and
// GetLookAheadValue has aLookAheadKey then Result. CallMethod depends on this order, reading the
// key at index 0 and writing Result at the last index (1 for GetLookAheadValue, 0 for
// GetLookAheadKey).
std::unique_ptr<TraParamList> TraTppDBCalcRTTI::GetParams(const QString& name) const {
    if (!IsAnyDBCalcMethod(name)) {
        if (auto params = DBCalcTable().Params(name)) return params;
        return TraTppDBTextRTTI::GetParams(name);
    }
    auto params = std::make_unique<TraParamList>();
    if (IsDBCalcMethod(name, "GetLookAheadValue"))
        params->AddParam(QStringLiteral("aLookAheadKey"), DataCode::String, nullptr, QString(), true, false);
    if (!IsDBCalcMethod(name, "Clear"))
        params->AddParam(QStringLiteral("Result"), DataCode::String, nullptr, QString(), false, false);
    return params;
}

// Objects that are not TppDBCalc, and names other than the three methods, go to the DB text
// description unchanged. Clear only arms the reset and writes no parameter.
bool TraTppDBCalcRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* calc = dynamic_cast<TppDBCalc*>(object);
    if (!calc || !IsAnyDBCalcMethod(name)) return TraTppDBTextRTTI::CallMethod(object, name, params);
    if (IsDBCalcMethod(name, "Clear")) calc->SetResetOnCompute();
    else if (IsDBCalcMethod(name, "GetLookAheadKey")) params.SetParamValue(params.Count() - 1, calc->LookAheadKey());
    else params.SetParamValue(params.Count() - 1, calc->GetLookAheadValue(params.GetParamValue(0).toString()));
    return true;
}

// The table is tried first; the base answers only names the table does not hold.
bool TraTppDBCalcRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    return DBCalcTable().Value(object, name, value) || TraTppDBTextRTTI::GetPropValue(object, name, value);
}

// The table's return says the name was its own, and written says whether the value was stored. A
// name found in the table never falls through to the base, even when nothing was written.
bool TraTppDBCalcRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    bool written = false;
    if (DBCalcTable().SetValue(object, name, value, written)) return written;
    return TraTppDBTextRTTI::SetPropValue(object, name, value);
}
