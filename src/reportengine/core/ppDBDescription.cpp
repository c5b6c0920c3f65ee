// The run-time descriptions of the pipelines and their fields: traversal state, field access by name and the
// pipeline events with their engine event ids.
#include "platform/db/DataSource.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDBPipe.h"

#include <algorithm>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;

// Lets a TDataSource pointer travel inside a QVariant. The DataSource getter and setter of the DB
// pipeline description rely on it for QVariant::fromValue and value<TDataSource*>().
Q_DECLARE_METATYPE(TDataSource*)

namespace {

// There is one namespace-scope object for each of the three description classes. Each is
// constructed during static initialization, before main runs.
const TraUnitRegistration<TraTppDataPipelineRTTI> dataPipelineUnitRegistration;
const TraUnitRegistration<TraTppFieldRTTI> fieldUnitRegistration;
const TraUnitRegistration<TraTppDBPipelineRTTI> dbPipelineUnitRegistration;

// Compares case-insensitively, so "fieldvalues" and "FIELDVALUES" both match "FieldValues".
// Because the described names are read as Latin-1, they must stay plain ASCII.
bool DescribedNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

// N is deduced from the array, so the name tables can grow without a separate count. The result is
// true as soon as any entry matches, under the same case-insensitive rule as DescribedNameIs.
template <std::size_t N>
bool IsAmong(const QString& name, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* described) { return DescribedNameIs(name, described); });
}

// Pairs a script-visible event name with the id handed unchanged to EventToRec.
struct PipelineEventName {
    const char* name;
    int id;
};

// GetPropRec scans this table in order before any property name. An event name therefore wins over
// a property of the same name, and the first matching entry supplies the id.
const PipelineEventName pipelineEvents[] = {
    {"OnRecordPositionChange", 37},
    {"OnMasterRecordPositionChange", 38},
    {"OnTraversal", 39},
    {"OnGotoBookmark", 40},
    {"OnDataChange", 41},
    {"OnFirst", 42},
    {"OnNext", 43},
    {"OnPrior", 44},
    {"OnLast", 45},
    {"OnOpen", 46},
    {"OnClose", 47},
};

// GetPropRec checks these read-only flags before the writable SkipWhenNoRecords and Visible. Every
// name here also appears in pipelineProperties, so GetPropValue reaches it.
const char* const pipelineReadOnlyBooleans[] = {"Active",      "BOF",        "DataTraversed", "EOF",
                                                "FirstRecord", "LastRecord", "NoRecords"};
const char* const pipelineReadOnlyIntegers[] = {"TraversalCount", "FieldCount", "LinkCount"};
// These are listed as properties but served through GetParams and CallMethod with one argument and
// a trailing Result parameter.
const char* const pipelineIndexed[] = {"FieldValues", "FieldObjects", "Fields", "Links"};
// Gates GetPropValue and SetPropValue. It holds every pipeline property except the indexed ones
// and GetFieldValue. GetPropValue's final else treats any name that gets that far as DataView, so
// a name added here needs its own branch.
const char* const pipelineProperties[] = {
    "Active",         "BOF",        "DataTraversed", "EOF",          "SkipWhenNoRecords",  "Visible",
    "TraversalCount", "FieldCount", "LinkCount",     "CurrentField", "MasterDataPipeline", "DataView",
    "FirstRecord",    "LastRecord", "NoRecords"};

// A field value as the description hands it out: a missing value is the data type's empty value.
QVariant DescribedFieldValue(TppDataPipeline& pipeline, const QString& fieldName) {
    // A non-null value is returned untouched. Only a null value goes on to the data-type switch.
    const QVariant value = pipeline.GetFieldValue(fieldName);
    if (!value.isNull()) return value;
    // Null booleans become false, and null numeric, date and time types become the integer 0. Null
    // text types become an empty QString, and any other type returns the original null variant.
    // For example, a null dtMemo field yields "" and a null dtDateTime yields 0, not a date.
    switch (pipeline.GetFieldDataType(fieldName)) {
        case dtBoolean: return false;
        case dtDate:
        case dtTime:
        case dtDateTime:
        case dtInteger:
        case dtSingle:
        case dtDouble:
        case dtExtended:
        case dtCurrency:
        case dtLongint: return 0;
        case dtChar:
        case dtString:
        case dtMemo: return QString();
        default: return value;
    }
}

// Only custom pipelines know aliases. On any other pipeline the alias is used as the field name
// itself.
QString FieldNameForAlias(TppDataPipeline& pipeline, const QString& alias) {
    auto* custom = dynamic_cast<TppCustomDataPipeline*>(&pipeline);
    return custom ? custom->GetFieldNameForAlias(alias) : alias;
}

}  // namespace

// ---- TraTppDataPipelineRTTI

void TraTppDataPipelineRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Base-class names are added first, then this class's plain and indexed properties, then
    // GetFieldValue as a method.
    TraTppRelativeRTTI::GetPropList(cls, list);
    for (const char* name : pipelineProperties) AddPropToList(list, QLatin1String(name));
    for (const char* name : pipelineIndexed) AddPropToList(list, QLatin1String(name));
    AddMethodToList(list, QStringLiteral("GetFieldValue"));
}

const EngineClass& TraTppDataPipelineRTTI::GetRefClass() const { return TppDataPipeline::StaticClass(); }

// Resolution order is events, then own properties, then the base class. Any name handled here
// returns true. Unknown names get the base class's answer.
bool TraTppDataPipelineRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    for (const PipelineEventName& event : pipelineEvents) {
        if (DescribedNameIs(name, event.name)) {
            EventToRec(name, event.id, rec, false);
            return true;
        }
    }
    // The third InitPropRec argument is the read-only flag. Only SkipWhenNoRecords and Visible
    // pass false among the plain properties.
    if (IsAmong(name, pipelineReadOnlyBooleans)) InitPropRec(name, DataCode::Boolean, true, rec);
    else if (DescribedNameIs(name, "SkipWhenNoRecords") || DescribedNameIs(name, "Visible"))
        InitPropRec(name, DataCode::Boolean, false, rec);
    else if (IsAmong(name, pipelineReadOnlyIntegers)) InitPropRec(name, DataCode::Integer, true, rec);
    else if (DescribedNameIs(name, "CurrentField")) ClassPropToRec(name, TppField::StaticClass(), rec, true);
    else if (DescribedNameIs(name, "MasterDataPipeline"))
        ClassPropToRec(name, TppDataPipeline::StaticClass(), rec, false);
    else if (DescribedNameIs(name, "DataView")) ClassPropToRec(name, EngineComponent::StaticClass(), rec, true);
    else if (IsAmong(name, pipelineIndexed)) ArrayPropToRec(name, rec);
    else if (DescribedNameIs(name, "GetFieldValue")) MethodToRec(name, true, rec);
    else return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    return true;
}

// The parameter layout is always the key argument first and Result last. For example, "Links"
// gives Index:Integer and Result referencing TppMasterFieldLink, while "FieldValues" gives
// FieldName:String and a Variant Result. Names other than these five get the base class's list.
std::unique_ptr<TraParamList> TraTppDataPipelineRTTI::GetParams(const QString& name) const {
    const bool byName = DescribedNameIs(name, "FieldValues") || DescribedNameIs(name, "FieldObjects") ||
                        DescribedNameIs(name, "GetFieldValue");
    const bool byIndex = DescribedNameIs(name, "Fields") || DescribedNameIs(name, "Links");
    if (!byName && !byIndex) return TraTppRelativeRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    if (byName) params->AddParam(QStringLiteral("FieldName"), DataCode::String, nullptr, QString(), true, false);
    else params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
    if (DescribedNameIs(name, "FieldObjects") || DescribedNameIs(name, "Fields"))
        params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppField::StaticClass(), QString(), false,
                         false);
    else if (DescribedNameIs(name, "Links"))
        params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppMasterFieldLink::StaticClass(),
                         QString(), false, false);
    else params->AddParam(QStringLiteral("Result"), DataCode::Variant, nullptr, QString(), false, false);
    return params;
}

// Relies on the layout built by GetParams: it reads the key from slot 0 and writes the answer into
// the last slot.
bool TraTppDataPipelineRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* pipeline = dynamic_cast<TppDataPipeline*>(object);
    // Non-pipeline objects and names this class does not serve are handed to the base class
    // unchanged.
    if (!pipeline || (!IsAmong(name, pipelineIndexed) && !DescribedNameIs(name, "GetFieldValue")))
        return TraTppRelativeRTTI::CallMethod(object, name, params);
    const QVariant argument = params.GetParamValue(0);
    QVariant result;
    if (DescribedNameIs(name, "FieldValues")) {
        // FieldValues translates the alias first, then replaces a null value with the type's empty
        // value. So a null dtInteger field yields 0.
        result = DescribedFieldValue(*pipeline, FieldNameForAlias(*pipeline, argument.toString()));
    } else if (DescribedNameIs(name, "GetFieldValue")) {
        // Unlike FieldValues, GetFieldValue takes the field name as given and returns the raw
        // value, so a null stays null.
        result = pipeline->GetFieldValue(argument.toString());
    } else if (DescribedNameIs(name, "FieldObjects")) {
        // On a pipeline that is not a TppCustomDataPipeline, FieldObjects always yields a null
        // object reference.
        auto* custom = dynamic_cast<TppCustomDataPipeline*>(pipeline);
        result = QVariant::fromValue(
            static_cast<EngineObject*>(custom ? custom->GetFieldForAlias(argument.toString()) : nullptr));
    } else {
        // toInt gives 0 for a non-numeric argument, so such a call reads item 0 when it exists.
        const int index = argument.toInt();
        const bool fields = DescribedNameIs(name, "Fields");
        const int count = fields ? pipeline->GetFieldCount() : pipeline->GetLinkCount();
        EngineObject* item = nullptr;
        // The range check keeps GetFields and GetLinks from seeing bad indexes. For example, with
        // 3 fields, indexes 0 to 2 return a field, while 3 or -1 return a null reference.
        if (index >= 0 && index < count)
            item = fields ? static_cast<EngineObject*>(pipeline->GetFields(index)) : pipeline->GetLinks(index);
        result = QVariant::fromValue(item);
    }
    // Count() - 1 is the Result slot only because GetParams always appends Result last.
    params.SetParamValue(params.Count() - 1, result);
    return true;
}

bool TraTppDataPipelineRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* pipeline = dynamic_cast<TppDataPipeline*>(object);
    // Any name outside pipelineProperties, including events and indexed names, goes to the base
    // class.
    if (!pipeline || !IsAmong(name, pipelineProperties)) return TraTppRelativeRTTI::GetPropValue(object, name, value);
    if (DescribedNameIs(name, "Active")) value = pipeline->Active();
    else if (DescribedNameIs(name, "BOF")) value = pipeline->GetBOF();
    else if (DescribedNameIs(name, "EOF")) value = pipeline->GetEOF();
    else if (DescribedNameIs(name, "DataTraversed")) value = pipeline->DataTraversed();
    else if (DescribedNameIs(name, "FirstRecord")) value = pipeline->StateContains(TppDataPipeline::FirstRecord);
    else if (DescribedNameIs(name, "LastRecord")) value = pipeline->StateContains(TppDataPipeline::LastRecord);
    else if (DescribedNameIs(name, "NoRecords")) value = pipeline->StateContains(TppDataPipeline::NoRecords);
    else if (DescribedNameIs(name, "SkipWhenNoRecords")) value = pipeline->SkipWhenNoRecords();
    else if (DescribedNameIs(name, "Visible")) value = pipeline->Visible();
    else if (DescribedNameIs(name, "TraversalCount")) value = pipeline->TraversalCount();
    else if (DescribedNameIs(name, "FieldCount")) value = pipeline->GetFieldCount();
    else if (DescribedNameIs(name, "LinkCount")) value = pipeline->GetLinkCount();
    else if (DescribedNameIs(name, "CurrentField"))
        value = QVariant::fromValue(static_cast<EngineObject*>(pipeline->GetCurrentField()));
    else if (DescribedNameIs(name, "MasterDataPipeline"))
        value = QVariant::fromValue(static_cast<EngineObject*>(pipeline->MasterDataPipeline()));
    else value = QVariant::fromValue(static_cast<EngineObject*>(nullptr));  // no data views in this system
    return true;
}

// Only SkipWhenNoRecords, Visible and MasterDataPipeline can be written. The other described
// properties return false here and are not passed to the base class.
bool TraTppDataPipelineRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* pipeline = dynamic_cast<TppDataPipeline*>(object);
    if (!pipeline || !IsAmong(name, pipelineProperties)) return TraTppRelativeRTTI::SetPropValue(object, name, value);
    if (DescribedNameIs(name, "SkipWhenNoRecords")) pipeline->SetSkipWhenNoRecords(value.toBool());
    else if (DescribedNameIs(name, "Visible")) pipeline->SetVisible(value.toBool());
    else if (DescribedNameIs(name, "MasterDataPipeline"))
        pipeline->SetMasterDataPipeline(dynamic_cast<TppDataPipeline*>(value.value<EngineObject*>()));
    else return false;  // the others are read-only
    return true;
}

// ---- TraTppFieldRTTI

namespace {

// The same table drives the property list, the GetPropValue gate and the refusal in SetPropValue.
const char* const fieldDescribedNames[] = {"AsDouble", "AsPicture", "AsString", "IsNull", "DataPipeline", "Value"};

}  // namespace

// Base properties are listed first, then the six field-value names.
void TraTppFieldRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppRelativeRTTI::GetPropList(cls, list);
    for (const char* name : fieldDescribedNames) AddPropToList(list, QLatin1String(name));
}

const EngineClass& TraTppFieldRTTI::GetRefClass() const { return TppField::StaticClass(); }

// Every field-value property is described as read-only. AsPicture is a class reference typed only
// by the name TPicture, with no EngineClass attached.
bool TraTppFieldRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (DescribedNameIs(name, "AsDouble")) InitPropRec(name, DataCode::Double, true, rec);
    else if (DescribedNameIs(name, "AsString")) InitPropRec(name, DataCode::String, true, rec);
    else if (DescribedNameIs(name, "IsNull")) InitPropRec(name, DataCode::Boolean, true, rec);
    else if (DescribedNameIs(name, "Value")) InitPropRec(name, DataCode::Variant, true, rec);
    else if (DescribedNameIs(name, "DataPipeline")) ClassPropToRec(name, TppDataPipeline::StaticClass(), rec, true);
    else if (DescribedNameIs(name, "AsPicture")) {
        InitPropRec(name, DataCode::ClassReference, true, rec);
        rec.TypeName = QStringLiteral("TPicture");
    } else return TraTppRelativeRTTI::GetPropRec(cls, name, rec);
    return true;
}

bool TraTppFieldRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* field = dynamic_cast<TppField*>(object);
    // Names outside the described set, or objects that are not TppField, fall through to the base
    // class.
    if (!field || !IsAmong(name, fieldDescribedNames)) return TraTppRelativeRTTI::GetPropValue(object, name, value);
    if (DescribedNameIs(name, "AsDouble")) value = field->AsDouble();
    else if (DescribedNameIs(name, "AsString")) value = field->AsString();
    else if (DescribedNameIs(name, "IsNull")) value = field->IsNull();
    else if (DescribedNameIs(name, "Value")) value = field->Value();
    else if (DescribedNameIs(name, "DataPipeline"))
        value = QVariant::fromValue(static_cast<EngineObject*>(field->DataPipeline()));
    else value = QVariant::fromValue(static_cast<void*>(field->AsPicture()));  // TPicture is the caller's type
    return true;
}

bool TraTppFieldRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    // Field-value names are refused with false rather than delegated, matching their read-only
    // descriptions.
    if (IsAmong(name, fieldDescribedNames)) return false;
    return TraTppRelativeRTTI::SetPropValue(object, name, value);
}

// ---- TraTppDBPipelineRTTI

void TraTppDBPipelineRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Inherits the whole data-pipeline list, events excluded, and adds DataSource.
    TraTppDataPipelineRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("DataSource"));
}

const EngineClass& TraTppDBPipelineRTTI::GetRefClass() const { return TppDBPipeline::StaticClass(); }

bool TraTppDBPipelineRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // Every name except DataSource resolves exactly as for a plain data pipeline.
    if (!DescribedNameIs(name, "DataSource")) return TraTppDataPipelineRTTI::GetPropRec(cls, name, rec);
    // Unlike the field's AsPicture, DataSource is writable (read-only flag false) and is typed by
    // the name TDataSource.
    InitPropRec(name, DataCode::ClassReference, false, rec);
    rec.TypeName = QStringLiteral("TDataSource");
    return true;
}

bool TraTppDBPipelineRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* pipeline = dynamic_cast<TppDBPipeline*>(object);
    if (!pipeline || !DescribedNameIs(name, "DataSource"))
        return TraTppDataPipelineRTTI::GetPropValue(object, name, value);
    // Wraps the pointer itself, using the metatype declared at the top of the file.
    value = QVariant::fromValue(pipeline->DataSource());
    return true;
}

bool TraTppDBPipelineRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* pipeline = dynamic_cast<TppDBPipeline*>(object);
    if (!pipeline || !DescribedNameIs(name, "DataSource"))
        return TraTppDataPipelineRTTI::SetPropValue(object, name, value);
    // value<TDataSource*>() yields nullptr when the variant holds something else, and that null is
    // what SetDataSource receives.
    pipeline->SetDataSource(value.value<TDataSource*>());
    return true;
}
