// The auto-search criterion's description for scripts: its values and DisableCriteria.
#include "reportengine/core/ppAutoSearchField.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

const TraUnitRegistration<TraTppAutoSearchFieldRTTI> autoSearchFieldUnitRegistration;

// The whole name is compared, ignoring case: "value" and "VALUE" both match "Value", but "Values"
// does not.
bool CriterionNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The inherited names come first, then the DisableCriteria method, then the three value properties
// in the order Value, Values, ValueCount.
void TraTppAutoSearchFieldRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppFieldRTTI::GetPropList(cls, list);
    AddMethodToList(list, QStringLiteral("DisableCriteria"));
    for (const char* name : {"Value", "Values", "ValueCount"}) AddPropToList(list, QLatin1String(name));
}

// Returns true for the four names handled here. Any other name is passed to the field description,
// and its answer is returned.
bool TraTppAutoSearchFieldRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (CriterionNameIs(name, "Value")) InitPropRec(name, DataCode::Variant, true, rec);
    else if (CriterionNameIs(name, "ValueCount")) InitPropRec(name, DataCode::Integer, true, rec);
    else if (CriterionNameIs(name, "Values")) ArrayPropToRec(name, rec);
    else if (CriterionNameIs(name, "DisableCriteria")) MethodToRec(name, false, rec);
    else return TraTppFieldRTTI::GetPropRec(cls, name, rec);
    return true;
}

// DisableCriteria takes no parameters. Values takes Index, read by CallMethod from position 0, and
// returns Result, which is written to the last position.
std::unique_ptr<TraParamList> TraTppAutoSearchFieldRTTI::GetParams(const QString& name) const {
    if (CriterionNameIs(name, "DisableCriteria")) return std::make_unique<TraParamList>();
    if (!CriterionNameIs(name, "Values")) return TraTppFieldRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
    params->AddParam(QStringLiteral("Result"), DataCode::Variant, nullptr, QString(), false, false);
    return params;
}

// If the object is not a TppAutoSearchField, both names fall through to the field description. An
// expression piece that does not convert raises EConvertError out of Values, and that exception is
// not caught here.
bool TraTppAutoSearchFieldRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* field = dynamic_cast<TppAutoSearchField*>(object);
    if (field && CriterionNameIs(name, "DisableCriteria")) field->DisableCriteria();
    else if (field && CriterionNameIs(name, "Values"))
        params.SetParamValue(params.Count() - 1, field->Values(params.GetParamValue(0).toInt()));
    else return TraTppFieldRTTI::CallMethod(object, name, params);
    return true;
}

// Value is Values(0), so it is an empty text when no value was entered.
bool TraTppAutoSearchFieldRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* field = dynamic_cast<TppAutoSearchField*>(object);
    if (field && CriterionNameIs(name, "Value")) value = field->Value();
    else if (field && CriterionNameIs(name, "ValueCount")) value = field->ValueCount();
    else return TraTppFieldRTTI::GetPropValue(object, name, value);
    return true;
}
