// The descriptions of the text components.
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppRTTI.h"

#include <functional>

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// Static registrations make both text descriptions known as soon as this unit is loaded.
const TraUnitRegistration<TraTppCustomTextRTTI> customTextUnitRegistration;
const TraUnitRegistration<TraTppDBTextRTTI> dbTextUnitRegistration;

const QString kGetTextEvent = QStringLiteral("OnGetText");

// The DB text's generation state, read-only.
struct DBTextState {
    // name is matched without regard to case, and code is the type the property reports.
    const char* name;
    DataCode code;
    // read computes the value from the live text component each time it is asked.
    std::function<QVariant(TppDBText&)> read;
};

// Every entry is listed by GetPropList, described by GetPropRec, read by GetPropValue and refused
// by SetPropValue.
const DBTextState dbTextStates[] = {
    {"AlreadyPrinted", DataCode::Boolean, [](TppDBText& t) { return QVariant(t.AlreadyPrinted()); }},
    {"FieldValue", DataCode::Variant, [](TppDBText& t) { return t.GetFieldValue(); }},
    {"FirstPage", DataCode::Integer, [](TppDBText& t) { return QVariant(t.FirstPage()); }},
    {"PriorValue", DataCode::String, [](TppDBText& t) { return QVariant(t.PriorValue()); }},
    {"PriorValueSame", DataCode::Boolean, [](TppDBText& t) { return QVariant(t.PriorValueSame()); }},
};

// A linear scan of the table. It returns null when the name matches no entry, which sends callers
// on to the base class.
const DBTextState* FindDBTextState(const QString& name) {
    for (const DBTextState& state : dbTextStates)
        if (name.compare(QLatin1String(state.name), Qt::CaseInsensitive) == 0) return &state;
    return nullptr;
}

}  // namespace

void TraTppCustomTextRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppPrintableRTTI::GetEventList(cls, list);
    // OnFormat is taken out of the printable's events and OnGetText is added, so text components
    // list OnGetText but not OnFormat.
    RemoveStringFromList(list, QStringLiteral("OnFormat"));
    AddPropToList(list, kGetTextEvent);
}

bool TraTppCustomTextRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (name.compare(kGetTextEvent, Qt::CaseInsensitive) != 0) return TraTppPrintableRTTI::GetPropRec(cls, name, rec);
    // OnGetText is reported through the engine's text event id.
    EventToRec(kGetTextEvent, reportengine::kEventGetText, rec, true);
    return true;
}

std::unique_ptr<TraParamList> TraTppCustomTextRTTI::GetParams(const QString& name) const {
    if (name.compare(kGetTextEvent, Qt::CaseInsensitive) != 0) return TraTppPrintableRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // One string parameter named Text, with no type name.
    params->AddParam(QStringLiteral("Text"), DataCode::String, nullptr, QString(), false, true);
    return params;
}

void TraTppDBTextRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomTextRTTI::GetPropList(cls, list);
    // The state names follow the inherited text properties, in the table's order.
    for (const DBTextState& state : dbTextStates) AddPropToList(list, QLatin1String(state.name));
}

bool TraTppDBTextRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    const DBTextState* state = FindDBTextState(name);
    if (!state) return TraTppCustomTextRTTI::GetPropRec(cls, name, rec);
    // The record is built from the table entry, so its name has the table's spelling whatever case
    // the caller used.
    InitPropRec(QLatin1String(state->name), state->code, true, rec);
    return true;
}

bool TraTppDBTextRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* text = dynamic_cast<TppDBText*>(object);
    const DBTextState* state = FindDBTextState(name);
    // An object that is not a TppDBText, or a name outside the table, is left to the base class.
    if (!text || !state) return TraTppCustomTextRTTI::GetPropValue(object, name, value);
    value = state->read(*text);
    return true;
}

bool TraTppDBTextRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    // Returning false refuses a write to any state name, so these values can only be read. Other
    // names go to the base class.
    if (FindDBTextState(name)) return false;
    return TraTppCustomTextRTTI::SetPropValue(object, name, value);
}
