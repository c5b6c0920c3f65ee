// TraTppPrintableRTTI: a printable's properties and events by name.
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppPrintable.h"

#include <QStringList>
#include <algorithm>
#include <functional>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

const TraUnitRegistration<TraTppPrintableRTTI> printableUnitRegistration;

// One described property: how it reads and, unless read-only, how it is written.
struct PrintableProp {
    const char* name;
    DataCode code;
    const char* typeName;
    std::function<QVariant(TppPrintable&)> read;
    std::function<void(TppPrintable&, const QVariant&)> write;
};

// Wraps a const getter so that its value goes into a QVariant of the getter's own type: bool,
// qint32 or QString.
template <class T>
std::function<QVariant(TppPrintable&)> ReadsOf(T (TppPrintable::*getter)() const) {
    return [getter](TppPrintable& printable) { return QVariant::fromValue((printable.*getter)()); };
}

// The table is built once, on the first call, as a function-local static. FindPrintableProp
// returns pointers into it, and those pointers stay valid for as long as the program runs.
// GetPropList offers the names in table order.
const std::vector<PrintableProp>& PrintableProps() {
    using P = TppPrintable;
    // Each write helper converts the QVariant with toBool, toInt, toFloat or toString. A value
    // that does not convert arrives as false, 0 or an empty string. The setter is called through a
    // member pointer, so a subclass's override of a virtual setter is the one that runs.
    auto boolean = [](void (P::*setter)(bool)) {
        return [setter](P& printable, const QVariant& value) { (printable.*setter)(value.toBool()); };
    };
    auto integer = [](void (P::*setter)(qint32)) {
        return [setter](P& printable, const QVariant& value) { (printable.*setter)(value.toInt()); };
    };
    auto single = [](void (P::*setter)(float)) {
        return [setter](P& printable, const QVariant& value) { (printable.*setter)(value.toFloat()); };
    };
    auto text = [](void (P::*setter)(const QString&)) {
        return [setter](P& printable, const QVariant& value) { (printable.*setter)(value.toString()); };
    };
    // Left, Top, Width and Height are read in Units. Each read converts the stored thousandths
    // again and widens the float to a double.
    auto singleRead = [](float (P::*getter)() const) {
        return [getter](P& printable) { return QVariant(double((printable.*getter)())); };
    };
    // An entry whose write is nullptr is read-only. GetPropRec reports it as such, and
    // SetPropValue refuses it. For DataPipeline, a value that holds no TppDataPipeline reaches
    // SetDataPipeline as null.
    static const std::vector<PrintableProp> props = {
        {"Alignment", DataCode::Enumerated, "TAlignment", [](P& p) { return QVariant(int(p.Alignment())); },
         [](P& p, const QVariant& v) { p.SetAlignment(TAlignment(v.toInt())); }},
        {"AutoSize", DataCode::Boolean, "", ReadsOf(&P::AutoSize), boolean(&P::SetAutoSize)},
        {"Caption", DataCode::String, "", [](P& p) { return QVariant(p.GetCaption()); }, text(&P::SetCaption)},
        {"DataField", DataCode::String, "", ReadsOf(&P::DataField), text(&P::SetDataField)},
        {"DataPipeline", DataCode::ClassReference, "TppDataPipeline",
         [](P& p) { return QVariant::fromValue(static_cast<EngineObject*>(p.DataPipeline())); },
         [](P& p, const QVariant& v) { p.SetDataPipeline(dynamic_cast<TppDataPipeline*>(v.value<EngineObject*>())); }},
        {"DefaultPropEditType", DataCode::Enumerated, "TppPropEditType",
         [](P& p) { return QVariant(int(p.DefaultPropEditType())); }, nullptr},
        {"DefaultPropHint", DataCode::String, "", [](P& p) { return QVariant(p.GetDefaultPropHint()); }, nullptr},
        {"DefaultPropName", DataCode::String, "", ReadsOf(&P::DefaultPropName), nullptr},
        {"Description", DataCode::String, "", [](P& p) { return QVariant(p.GetDescription()); }, nullptr},
        {"DrawComponent", DataCode::Boolean, "", ReadsOf(&P::DrawComponent), nullptr},
        {"Font", DataCode::ClassReference, "TFont",
         [](P& p) { return QVariant::fromValue(static_cast<EngineObject*>(p.Font())); },
         [](P& p, const QVariant& v) {
             // Unlike DataPipeline, a value that is not a TppFont leaves the font as it was. A
             // matching font has its attributes taken over by SetFont.
             if (auto* font = dynamic_cast<TppFont*>(v.value<EngineObject*>())) p.SetFont(font);
         }},
        {"GenerationComplete", DataCode::Boolean, "", ReadsOf(&P::GenerationComplete), nullptr},
        {"Height", DataCode::Single, "", singleRead(&P::Height), single(&P::SetHeight)},
        {"Left", DataCode::Single, "", singleRead(&P::Left), single(&P::SetLeft)},
        {"LookupPipeline", DataCode::Boolean, "", [](P& p) { return QVariant(p.LookupPipeline); }, nullptr},
        {"mmHeight", DataCode::Integer, "", ReadsOf(&P::mmHeight), nullptr},
        {"mmLeft", DataCode::Integer, "", ReadsOf(&P::mmLeft), nullptr},
        {"mmTop", DataCode::Integer, "", ReadsOf(&P::mmTop), nullptr},
        {"mmWidth", DataCode::Integer, "", ReadsOf(&P::mmWidth), nullptr},
        {"OutOfSpace", DataCode::Boolean, "", ReadsOf(&P::OutOfSpace), nullptr},
        {"OverFlow", DataCode::Boolean, "", ReadsOf(&P::OverFlow), nullptr},
        {"ParentHeight", DataCode::Boolean, "", ReadsOf(&P::ParentHeight), boolean(&P::SetParentHeight)},
        {"ParentWidth", DataCode::Boolean, "", ReadsOf(&P::ParentWidth), boolean(&P::SetParentWidth)},
        {"ReprintOnOverFlow", DataCode::Boolean, "", ReadsOf(&P::ReprintOnOverFlow), boolean(&P::SetReprintOnOverFlow)},
        {"ResetOnCompute", DataCode::Boolean, "", ReadsOf(&P::ResetOnCompute), nullptr},
        {"ShiftWithParent", DataCode::Boolean, "", ReadsOf(&P::ShiftWithParent), boolean(&P::SetShiftWithParent)},
        {"SpaceUsed", DataCode::Integer, "", ReadsOf(&P::SpaceUsed), nullptr},
        {"spHeight", DataCode::Integer, "", ReadsOf(&P::spHeight), integer(&P::SetspHeight)},
        {"spLeft", DataCode::Integer, "", ReadsOf(&P::spLeft), integer(&P::SetspLeft)},
        {"spTop", DataCode::Integer, "", ReadsOf(&P::spTop), integer(&P::SetspTop)},
        {"spWidth", DataCode::Integer, "", ReadsOf(&P::spWidth), integer(&P::SetspWidth)},
        {"StretchWithParent", DataCode::Boolean, "", ReadsOf(&P::StretchWithParent), boolean(&P::SetStretchWithParent)},
        {"Text", DataCode::String, "", [](P& p) { return QVariant(p.GetText()); }, text(&P::SetText)},
        {"Top", DataCode::Single, "", singleRead(&P::Top), single(&P::SetTop)},
        {"Units", DataCode::Enumerated, "TppUnitType", [](P& p) { return QVariant(int(p.Units())); },
         [](P& p, const QVariant& v) { p.SetUnits(TppUnitType(v.toInt())); }},
        {"Visible", DataCode::Boolean, "", ReadsOf(&P::Visible), boolean(&P::SetVisible)},
        {"Width", DataCode::Single, "", singleRead(&P::Width), single(&P::SetWidth)},
        {"WordWrap", DataCode::Boolean, "", ReadsOf(&P::WordWrap), boolean(&P::SetWordWrap)},
        {"ZOrder", DataCode::Integer, "", [](P& p) { return QVariant(p.ZOrder); }, nullptr},
    };
    return props;
}

// A linear search that ignores letter case, so "left" and "LEFT" both find "Left". "Left",
// "mmLeft" and "spLeft" stay three distinct entries. The result is null when no name matches.
const PrintableProp* FindPrintableProp(const QString& name) {
    const auto& props = PrintableProps();
    auto found = std::find_if(props.begin(), props.end(), [&](const PrintableProp& prop) {
        return name.compare(QLatin1String(prop.name), Qt::CaseInsensitive) == 0;
    });
    return found == props.end() ? nullptr : &*found;
}

// carriesDrawCommand tells GetParams whether the handler receives the draw command as its single
// parameter.
struct PrintableEvent {
    const char* name;
    qint32 id;
    bool carriesDrawCommand;
};
constexpr PrintableEvent printableEvents[] = {{"OnPrint", reportengine::kEventPrint, false},
                                              {"OnDrawCommandCreate", reportengine::kEventDrawCommandCreate, true},
                                              {"OnDrawCommandClick", reportengine::kEventDrawCommandClick, true}};

// Matches event names the same way as FindPrintableProp, ignoring case, and returns null when none
// matches.
const PrintableEvent* FindPrintableEvent(const QString& name) {
    for (const PrintableEvent& event : printableEvents)
        if (name.compare(QLatin1String(event.name), Qt::CaseInsensitive) == 0) return &event;
    return nullptr;
}

}  // namespace

// The cacheable's properties are listed first; this class's own follow in table order.
void TraTppPrintableRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppCacheableRTTI::GetPropList(cls, list);
    for (const PrintableProp& prop : PrintableProps()) AddPropToList(list, QLatin1String(prop.name));
}

// The three event names join the list through the same AddPropToList call that properties use.
void TraTppPrintableRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppCacheableRTTI::GetEventList(cls, list);
    for (const PrintableEvent& event : printableEvents) AddPropToList(list, QLatin1String(event.name));
}

const EngineClass& TraTppPrintableRTTI::GetRefClass() const { return TppPrintable::StaticClass(); }

// Events are looked up before properties, so an event name never reaches the property table or the
// cacheable's lookup. The record's name comes from the table's spelling, not the caller's.
bool TraTppPrintableRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (const PrintableEvent* event = FindPrintableEvent(name)) {
        EventToRec(QLatin1String(event->name), event->id, rec, true);
        return true;
    }
    const PrintableProp* prop = FindPrintableProp(name);
    if (!prop) return TraTppCacheableRTTI::GetPropRec(cls, name, rec);
    InitPropRec(QLatin1String(prop->name), prop->code, !prop->write, rec);
    rec.TypeName = QLatin1String(prop->typeName);
    // Only two entries are class references. "Font" gets the TppFont class, and any other one gets
    // the pipeline class.
    if (prop->code == DataCode::ClassReference)
        rec.ClassType = prop->name == QLatin1String("Font") ? &TppFont::StaticClass() : &TppDataPipeline::StaticClass();
    return true;
}

// OnPrint gets an empty parameter list. The two draw-command events get one parameter,
// aDrawCommand, typed as EngineObject. Names that are not printable events go to the cacheable.
std::unique_ptr<TraParamList> TraTppPrintableRTTI::GetParams(const QString& name) const {
    const PrintableEvent* event = FindPrintableEvent(name);
    if (!event) return TraTppCacheableRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    if (event->carriesDrawCommand)
        params->AddParam(QStringLiteral("aDrawCommand"), DataCode::ClassReference, &EngineObject::StaticClass(),
                         QString(), false, false);
    return params;
}

// An object that is not a TppPrintable, or a name that is not in the table, is passed to the
// cacheable. Event names are not in the table, so they go there too.
bool TraTppPrintableRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* printable = dynamic_cast<TppPrintable*>(object);
    const PrintableProp* prop = FindPrintableProp(name);
    if (!printable || !prop) return TraTppCacheableRTTI::GetPropValue(object, name, value);
    value = prop->read(*printable);
    return true;
}

// For example, ("spLeft", 96) calls SetspLeft(96). A name found in the table but read-only, such
// as "mmLeft", returns false here and is never offered to the cacheable.
bool TraTppPrintableRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* printable = dynamic_cast<TppPrintable*>(object);
    const PrintableProp* prop = FindPrintableProp(name);
    if (!printable || !prop) return TraTppCacheableRTTI::SetPropValue(object, name, value);
    if (!prop->write) return false;
    prop->write(*printable, value);
    return true;
}
