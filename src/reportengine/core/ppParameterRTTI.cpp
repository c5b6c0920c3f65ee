// The parameter list's description.
#include "reportengine/core/ppParameter.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// A namespace-scope constant, so it is constructed during static initialisation, before any code
// in main runs.
const TraUnitRegistration<TraTppParameterListRTTI> parameterListUnitRegistration;

// The indexed properties take one key (an Index or a Name) and hand back a Result; CallMethod
// serves them the same way as the methods.
const char* const kParameterIndexed[] = {"Items", "ItemsByIndex", "Values"};
// AddName and Add both end in TppParameterList::Add; AddName takes only the name, while Add also
// takes a data type and a value.
const char* const kParameterMethods[] = {"AddName", "Add", "Clear", "InList", "Remove"};

// Names match without regard to case, so a script's "count" or "COUNT" both find Count.
bool ParameterNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

template <size_t N>
bool ParameterNameAmong(const QString& name, const char* const (&names)[N]) {
    for (const char* described : names)
        if (ParameterNameIs(name, described)) return true;
    return false;
}

// The parameter goes into the variant as a base-class object pointer; a null parameter gives a
// variant that holds a null pointer.
QVariant ParameterObject(TppParameter* parameter) { return QVariant::fromValue(static_cast<EngineObject*>(parameter)); }

// The parameter class is attached only to class-reference parameters and the type name only to
// enumerated ones; the flag after the type name is the negation of result, so a Result is marked
// apart from the inputs.
void AddParameterParam(TraParamList& params, const char* name, DataCode code, bool result = false) {
    params.AddParam(QLatin1String(name), code,
                    code == DataCode::ClassReference ? &TppParameter::StaticClass() : nullptr,
                    code == DataCode::Enumerated ? QStringLiteral("TppDataType") : QString(), !result, false);
}

}  // namespace

void TraTppParameterListRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppRelativeRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("Count"));
    AddPropToList(list, QStringLiteral("InsertMode"));
    for (const char* name : kParameterIndexed) AddPropToList(list, QLatin1String(name));
    for (const char* name : kParameterMethods) AddMethodToList(list, QLatin1String(name));
}

bool TraTppParameterListRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // Count passes true where InsertMode passes false, which matches SetPropValue, where Count can
    // never be written.
    if (ParameterNameIs(name, "Count")) InitPropRec(name, DataCode::Integer, true, rec);
    else if (ParameterNameIs(name, "InsertMode")) InitPropRec(name, DataCode::Boolean, false, rec);
    else if (ParameterNameAmong(name, kParameterIndexed)) ArrayPropToRec(name, rec);
    else if (ParameterNameAmong(name, kParameterMethods)) MethodToRec(name, true, rec);
    else return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    return true;
}

// The layouts: Clear takes nothing; ItemsByIndex takes Index, every other entry takes Name; Add
// adds DataType and Value; the Result is a variant for Values, a Boolean for InList, absent for
// Remove and a parameter reference for the rest. Add thus has four slots: Name, DataType, Value,
// Result.
std::unique_ptr<TraParamList> TraTppParameterListRTTI::GetParams(const QString& name) const {
    if (!ParameterNameAmong(name, kParameterIndexed) && !ParameterNameAmong(name, kParameterMethods))
        return TraTppRelativeRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // With no slots, CallMethod sees a null first value and a last index of -1, and the Clear
    // branch uses neither.
    if (ParameterNameIs(name, "Clear")) return params;
    if (ParameterNameIs(name, "ItemsByIndex")) AddParameterParam(*params, "Index", DataCode::Integer);
    else AddParameterParam(*params, "Name", DataCode::String);
    if (ParameterNameIs(name, "Add")) {
        AddParameterParam(*params, "DataType", DataCode::Enumerated);
        AddParameterParam(*params, "Value", DataCode::Variant);
    }
    if (ParameterNameIs(name, "Values")) AddParameterParam(*params, "Result", DataCode::Variant, true);
    else if (ParameterNameIs(name, "InList")) AddParameterParam(*params, "Result", DataCode::Boolean, true);
    else if (!ParameterNameIs(name, "Remove")) AddParameterParam(*params, "Result", DataCode::ClassReference, true);
    return params;
}

bool TraTppParameterListRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* list = dynamic_cast<TppParameterList*>(object);
    // Objects that are not parameter lists go to the base description, even when the name is one
    // of this class's.
    if (!list || (!ParameterNameAmong(name, kParameterIndexed) && !ParameterNameAmong(name, kParameterMethods)))
        return TraTppRelativeRTTI::CallMethod(object, name, params);
    // CallMethod relies on GetParams's layout: the key is always the first slot and the Result is
    // always the last.
    const QVariant first = params.Count() > 0 ? params.GetParamValue(0) : QVariant();
    const int last = params.Count() - 1;
    if (ParameterNameIs(name, "Clear")) {
        list->Clear();
    } else if (ParameterNameIs(name, "Remove")) {
        list->Remove(first.toString());
    } else if (ParameterNameIs(name, "InList")) {
        params.SetParamValue(last, list->InList(first.toString()));
    } else if (ParameterNameIs(name, "Values")) {
        params.SetParamValue(last, list->GetValue(first.toString()));
    } else if (ParameterNameIs(name, "Items")) {
        // A missing name in insert mode yields the list's spare parameter; without insert mode,
        // the EParameterError from GetItemForName is passed on to the caller.
        params.SetParamValue(last, ParameterObject(list->GetItemForName(first.toString())));
    } else if (ParameterNameIs(name, "ItemsByIndex")) {
        // The index is checked here, so an out-of-range index yields a null object instead of
        // reaching ItemsByIndex: with Count 3, index 3 or -1 gives null.
        const int index = first.toInt();
        params.SetParamValue(
            last, ParameterObject(index >= 0 && index < list->Count() ? list->ItemsByIndex(index) : nullptr));
    } else if (ParameterNameIs(name, "AddName")) {
        params.SetParamValue(last, ParameterObject(list->Add(first.toString())));
    } else {
        // Only Add reaches this branch; its DataType slot arrives as the enumeration's ordinal and
        // is cast back, and its Value slot is passed on unchanged.
        TppParameter* added =
            list->Add(first.toString(), TppDataType(params.GetParamValue(1).toInt()), params.GetParamValue(2));
        params.SetParamValue(last, ParameterObject(added));
    }
    return true;
}

// Only Count and InsertMode are read here; the indexed entries are served through CallMethod.
bool TraTppParameterListRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* list = dynamic_cast<TppParameterList*>(object);
    if (list && ParameterNameIs(name, "Count")) value = list->Count();
    else if (list && ParameterNameIs(name, "InsertMode")) value = list->InsertMode;
    else return TraTppRelativeRTTI::GetPropValue(object, name, value);
    return true;
}

bool TraTppParameterListRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* list = dynamic_cast<TppParameterList*>(object);
    // Count cannot be written: the call returns false without asking the base description.
    if (list && ParameterNameIs(name, "Count")) return false;
    if (!list || !ParameterNameIs(name, "InsertMode")) return TraTppRelativeRTTI::SetPropValue(object, name, value);
    // Any value that QVariant converts to true, such as a nonzero integer, turns insert mode on.
    list->InsertMode = value.toBool();
    return true;
}
