// The report module's template: the module is copied aside while its definition is read, then takes the module
// read (or its own copy back after a failure); components whose names the module's owner already holds are
// renamed.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppTemplate.h"
#include "reportengine/core/ppUtils.h"

using reportengine::ComponentReader;
using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers TppReportModuleTemplate with the engine's class list when this static object is built,
// at program start.
const reportengine::ClassRegistration<TppReportModuleTemplate> moduleTemplateRegistration;

}  // namespace

// The function-local static builds the class record once, on first call, with TppTemplate's record
// as its parent.
const EngineClass& TppReportModuleTemplate::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppReportModuleTemplate"), &TppTemplate::StaticClass());
    return cls;
}

// Components read from a stream are owned by the module's owner if it has one, else by the module
// itself; a null module leaves Root null.
TppReportModuleTemplate::TppReportModuleTemplate(EngineComponent* module) : TppTemplate(module) {
    Root = module && module->Owner() ? module->Owner() : module;
}

// Frees any copy or read module still held, as when a load never reached AfterLoad; std::exchange
// clears each field before its object is freed.
TppReportModuleTemplate::~TppReportModuleTemplate() {
    EngineComponent::FreeObject(std::exchange(savedModule_, nullptr));
    EngineComponent::FreeObject(std::exchange(newModule_, nullptr));
}

// A new, unowned instance of the module's exact class, or null if what Create makes is not an
// EngineComponent; Module() must not be null.
EngineComponent* TppReportModuleTemplate::NewOfModuleClass() const {
    return dynamic_cast<EngineComponent*>(Module()->ClassType().Create(nullptr));
}

// Only communicators carry design states; any other component is left as it is.
void TppReportModuleTemplate::SetLoading(EngineComponent* component, bool loading) const {
    auto* communicator = dynamic_cast<TppCommunicator*>(component);
    if (!communicator) return;
    if (loading) communicator->AddDesignState(reportengine::kDesignFromTemplate);
    else communicator->RemoveDesignState(reportengine::kDesignFromTemplate);
}

// The base's result is not used. False is returned, with nothing saved, when there is no module or
// no copy can be made. If Assign throws, the copy is freed and savedModule_ stays null, so
// AfterLoad returns at once. Only a completed copy sets savedModule_.
bool TppReportModuleTemplate::BeforeLoad() {
    TppTemplate::BeforeLoad();
    if (!Module()) return false;
    Root = Module()->Owner() ? Module()->Owner() : Module();
    savedTag_ = Module()->Tag();
    EngineComponent* saved = NewOfModuleClass();
    if (!saved) return false;
    SetLoading(saved, true);
    try {
        saved->Assign(Module());
    } catch (...) {
        EngineComponent::FreeObject(saved);
        throw;
    }
    savedModule_ = saved;
    SetLoading(Module(), true);
    return true;
}

// Classes are compared by the identity of their class records, so a subclass of the module's class
// does not count. Once one module is taken, every later one is freed.
void TppReportModuleTemplate::ComponentRead(EngineComponent* component) {
    // One module of the module's class is the definition; anything else the stream adds to the owner is dropped.
    if (!component || &component->ClassType() != &Module()->ClassType() || newModule_) {
        EngineComponent::FreeObject(component);
        return;
    }
    newModule_ = component;
}

// Acts only while the reader's root is the module's owner. A name held by another of the owner's
// components gets a unique one, from the module when it is a communicator, else built from the
// class name.
void TppReportModuleTemplate::ReaderSetName(ComponentReader& reader, EngineComponent* component, QString& name) {
    TppTemplate::ReaderSetName(reader, component, name);
    EngineComponent* owner = Module()->Owner();
    if (!owner || reader.Root() != owner) return;
    EngineComponent* holder = owner->FindComponent(name);
    if (!holder || holder == component) return;
    if (auto* module = dynamic_cast<TppCommunicator*>(Module())) module->CreateUniqueName(component, name);
    else name = GetUniqueComponentName(owner, ClassNameWithoutT(component), component);
}

// With no saved copy, BeforeLoad did not finish, so there is nothing to undo and the base
// AfterLoad is not called either. A successful load that read no module of the class also restores
// the saved copy. If taking the new module throws, the copy is assigned back and the base is told
// the load failed. The Tag is set after the Assign so that the module keeps the tag it had before
// the load.
void TppReportModuleTemplate::AfterLoad(bool success) {
    if (!savedModule_) return;
    EngineComponent* source = success && newModule_ ? newModule_ : savedModule_;
    // The module's own content comes back whatever the hand-over does.
    try {
        Module()->Assign(source);
    } catch (...) {
        if (source != savedModule_) Module()->Assign(savedModule_);
        success = false;
    }
    EngineComponent::FreeObject(std::exchange(savedModule_, nullptr));
    EngineComponent::FreeObject(std::exchange(newModule_, nullptr));
    Module()->SetTag(savedTag_);
    SetLoading(Module(), false);
    TppTemplate::AfterLoad(success);
}

// The fresh instance is freed whether Assign succeeds or throws. If none can be made, only the
// base New runs.
void TppReportModuleTemplate::New() {
    if (EngineComponent* fresh = NewOfModuleClass()) {
        try {
            Module()->Assign(fresh);
        } catch (...) {
            EngineComponent::FreeObject(fresh);
            throw;
        }
        EngineComponent::FreeObject(fresh);
    }
    TppTemplate::New();
}
