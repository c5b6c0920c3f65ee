// The region's description.
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppRegion.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// Constructed once during static initialization and never referred to again in this file.
const TraUnitRegistration<TraTppCustomRegionRTTI> regionUnitRegistration;

const reportengine::DescriptionTable<TppCustomRegion>& RegionTable() {
    // The table is a function-local static, so it is built on first use and shared by every later
    // call. ObjectCount and MaxStretchable have only getters. ParentWidth alone also has a setter,
    // which writes the value through toBool.
    static const reportengine::DescriptionTable<TppCustomRegion> table(
        {
            {"ObjectCount", DataCode::Integer, QString(), nullptr, true,
             [](TppCustomRegion& r) { return QVariant(r.ObjectCount()); }},
            {"MaxStretchable", DataCode::ClassReference, QString(), &TppStretchable::StaticClass(), true,
             [](TppCustomRegion& r) { return QVariant::fromValue(static_cast<EngineObject*>(r.MaxStretchable())); }},
            {"ParentWidth", DataCode::Boolean, QString(), nullptr, false,
             [](TppCustomRegion& r) { return QVariant(r.ParentWidth()); },
             [](TppCustomRegion& r, const QVariant& v) { r.SetParentWidth(v.toBool()); }},
        },
        {});
    return table;
}

// Matching ignores case, so "objects" and "OBJECTS" both name the Objects method.
bool IsObjectsMethod(const QString& name) { return name.compare(QLatin1String("Objects"), Qt::CaseInsensitive) == 0; }

}  // namespace

// The inherited component entries come first, then the region's three properties, and the Objects
// method last.
void TraTppCustomRegionRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppComponentRTTI::GetPropList(cls, list);
    for (const char* name : {"ObjectCount", "MaxStretchable", "ParentWidth"}) AddPropToList(list, QLatin1String(name));
    AddMethodToList(list, QStringLiteral("Objects"));
}

bool TraTppCustomRegionRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // Objects is checked before the table, so it is described as a method rather than looked up as
    // a property.
    if (IsObjectsMethod(name)) {
        MethodToRec(name, true, rec);
        return true;
    }
    // A name in the region table is answered there, so the component description only sees names
    // the region does not describe.
    return RegionTable().PropRec(*this, name, rec) || TraTppComponentRTTI::GetPropRec(cls, name, rec);
}

std::unique_ptr<TraParamList> TraTppCustomRegionRTTI::GetParams(const QString& name) const {
    if (!IsObjectsMethod(name)) return TraTppComponentRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // Index is the input slot and Result the output slot. CallMethod reads them by position, as 0
    // and 1.
    params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
    params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppComponent::StaticClass(), QString(), false,
                     false);
    return params;
}

bool TraTppCustomRegionRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* region = dynamic_cast<TppCustomRegion*>(object);
    // A non-region object, another name, or a list with no Result slot goes to the base
    // description untouched.
    if (!region || !IsObjectsMethod(name) || params.Count() < 2)
        return TraTppComponentRTTI::CallMethod(object, name, params);
    const int index = params.GetParamValue(0).toInt();
    // An index out of range answers null instead of reaching the bounds-checked at() in Objects.
    // For example, index 3 on a region with 3 objects gives null.
    TppComponent* found = index >= 0 && index < region->ObjectCount() ? region->Objects(index) : nullptr;
    params.SetParamValue(1, QVariant::fromValue(static_cast<EngineObject*>(found)));
    return true;
}

bool TraTppCustomRegionRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    return RegionTable().Value(object, name, value) || TraTppComponentRTTI::GetPropValue(object, name, value);
}

bool TraTppCustomRegionRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    bool written = false;
    // Once the table claims the name, its written flag is the answer and the component description
    // is not asked.
    if (RegionTable().SetValue(object, name, value, written)) return written;
    return TraTppComponentRTTI::SetPropValue(object, name, value);
}
