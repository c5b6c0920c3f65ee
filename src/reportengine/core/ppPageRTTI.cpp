// Descriptions of TppDrawCommand and TppPage.
#include "reportengine/core/ppPageRTTI.h"

#include "reportengine/core/ppPage.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

namespace {

// These two objects register the run-time descriptions of draw commands and pages as statics are
// constructed.
const TraUnitRegistration<TraTppDrawCommandRTTI> drawCommandUnitRegistration;
const TraUnitRegistration<TraTppPageRTTI> pageUnitRegistration;

// Names match without regard to case, so "redrawpage" selects RedrawPage.
bool PageNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- TraTppDrawCommandRTTI

void TraTppDrawCommandRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTComponentRTTI::GetPropList(cls, list);
    // Page, Clickable and RedrawPage are added after all the base's names.
    AddPropToList(list, QStringLiteral("Page"));
    AddPropToList(list, QStringLiteral("Clickable"));
    AddPropToList(list, QStringLiteral("RedrawPage"));
}

const EngineClass& TraTppDrawCommandRTTI::GetRefClass() const { return TppDrawCommand::StaticClass(); }

bool TraTppDrawCommandRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    // Page is described as a writable reference to a TppPage, and Clickable and RedrawPage as
    // read-only booleans. The answer is true for these three and the base's answer otherwise.
    if (PageNameIs(name, "Page")) ClassPropToRec(name, TppPage::StaticClass(), rec, false);
    else if (PageNameIs(name, "Clickable") || PageNameIs(name, "RedrawPage"))
        InitPropRec(name, DataCode::Boolean, true, rec);
    else return TraTComponentRTTI::GetPropRec(cls, name, rec);
    return true;
}

bool TraTppDrawCommandRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    auto* command = dynamic_cast<TppDrawCommand*>(object);
    // Objects that are not draw commands go to the base untouched.
    if (!command) return TraTComponentRTTI::GetPropValue(object, name, value);
    if (PageNameIs(name, "Page")) value = QVariant::fromValue(static_cast<EngineObject*>(command->Page()));
    else if (PageNameIs(name, "Clickable")) value = command->Clickable;
    else if (PageNameIs(name, "RedrawPage")) value = command->RedrawPage;
    else return TraTComponentRTTI::GetPropValue(object, name, value);
    return true;
}

// Writing Page goes through SetPage, so the command leaves its page and joins the new one. A value
// that is no TppPage makes it leave its page only. Writing Clickable is refused with false.
bool TraTppDrawCommandRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    auto* command = dynamic_cast<TppDrawCommand*>(object);
    if (!command) return TraTComponentRTTI::SetPropValue(object, name, value);
    // RedrawPage is marked read-only yet written: the text search marks its highlight commands through it.
    if (PageNameIs(name, "Page")) command->SetPage(dynamic_cast<TppPage*>(value.value<EngineObject*>()));
    else if (PageNameIs(name, "RedrawPage")) command->RedrawPage = value.toBool();
    else if (PageNameIs(name, "Clickable")) return false;
    else return TraTComponentRTTI::SetPropValue(object, name, value);
    return true;
}

// ---- TraTppPageRTTI

void TraTppPageRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTComponentRTTI::GetPropList(cls, list);
    // RemoveDrawCommand is listed as a method, not as a property.
    AddMethodToList(list, QStringLiteral("RemoveDrawCommand"));
}

const EngineClass& TraTppPageRTTI::GetRefClass() const { return TppPage::StaticClass(); }

bool TraTppPageRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!PageNameIs(name, "RemoveDrawCommand")) return TraTComponentRTTI::GetPropRec(cls, name, rec);
    MethodToRec(name, true, rec);
    return true;
}

// A command linked to this page leaves through SetPage, which also clears its page link. One that
// is only a child, with no link to the page, goes through RemoveDrawCommand directly. A null or
// non-command argument removes nothing, and the call still answers true.
bool TraTppPageRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* page = dynamic_cast<TppPage*>(object);
    if (!page || !PageNameIs(name, "RemoveDrawCommand")) return TraTComponentRTTI::CallMethod(object, name, params);
    // A command of this page also forgets the page, so freeing it later does not reach back.
    auto* command = dynamic_cast<TppDrawCommand*>(params.GetParamValue(0).value<EngineObject*>());
    if (command && command->Page() == page) command->SetPage(nullptr);
    else if (command) page->RemoveDrawCommand(command);
    return true;
}

std::unique_ptr<TraParamList> TraTppPageRTTI::GetParams(const QString& name) const {
    if (!PageNameIs(name, "RemoveDrawCommand")) return TraTComponentRTTI::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    // One parameter, aDrawCommand, typed as a reference to any engine object; CallMethod checks
    // for a draw command itself.
    params->AddParam(QStringLiteral("aDrawCommand"), DataCode::ClassReference, &EngineObject::StaticClass(), QString(),
                     false, false);
    return params;
}
