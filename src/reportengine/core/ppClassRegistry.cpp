// The component registry: the registry's procedures, set before and cleared after the class unit's own
// registrations, and the class unit's start-up, which registers the report's component classes in palette order.
#include "reportengine/core/ppClassRegistry.h"

#include "platform/rtl/Exceptions.h"
#include "reportengine/core/ppBarCode.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppCtrlsCalc.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppRegion.h"
#include "reportengine/core/ppRichText.h"
#include "reportengine/core/ppSubRpt.h"
#include "reportengine/core/ppUtilsRegList.h"
#include "reportengine/core/ppVar.h"

#include <utility>

using reportengine::EngineClass;

namespace {

// The installed register and unregister procedures; an empty std::function means none is
// installed, and RegisterReportComponent and UnregisterReportComponent then throw EComponentError.
struct RegistrationProcs {
    TppRegisterComponentProc registerProc;
    TppUnregisterComponentProc unregisterProc;
};

// A function-local static, built on its first call, so the units' constructors can reach it
// whatever order statics start in.
RegistrationProcs& Procs() {
    static RegistrationProcs procs;
    return procs;
}

// A plain pointer, so that it outlives every unit's shutdown until the registry unit frees it.
TppRegList*& Registry() {
    // Starts null; GetComponentRegistry creates the list on first use and the registry unit frees
    // it.
    static TppRegList* registry = nullptr;
    return registry;
}

// Frees the TppRegComponent held at the index, then removes its line, so the list never holds a
// freed entry.
void FreeEntry(TppRegList& registry, int index) {
    reportengine::EngineObject::FreeObject(static_cast<TppRegComponent*>(registry.GetObject(index)));
    registry.Delete(index);
}

// The registration procedure the registry unit installs. For example, registering TppLabel a
// second time frees its old entry, unregisters the class, and adds a new entry after all the
// others.
void RegisterProc(const EngineClass& componentClass, const QString& paletteGroup, int position, int hintTextNumber,
                  const QString& hint, void* resourceModule) {
    TppRegList& registry = *GetComponentRegistry();
    // Registered again: the entry is replaced and moves to the end.
    if (const int index = registry.IndexOf(componentClass.Name()); index >= 0) {
        FreeEntry(registry, index);
        // The class registration goes with the freed entry; RegisterClass below makes it again for
        // the new entry.
        reportengine::UnregisterClass(componentClass);
    }
    // The entry belongs to the registry list and is freed only through FreeEntry.
    auto* entry = new TppRegComponent;
    entry->ComponentClass = &componentClass;
    entry->PaletteGroup = paletteGroup;
    entry->PalettePosition = position;
    entry->HintTextNumber = hintTextNumber;
    entry->Hint = hint;
    entry->ResourceModule = resourceModule;
    reportengine::RegisterClass(componentClass);
    registry.AddObject(componentClass.Name(), entry);
}

// A null class is ignored. Registry() is read rather than GetComponentRegistry, so no list is
// created just to find nothing, while the class is unregistered either way.
void UnregisterProc(const EngineClass* componentClass) {
    if (!componentClass) return;
    reportengine::UnregisterClass(*componentClass);
    TppRegList* registry = Registry();
    if (!registry) return;
    if (const int index = registry->IndexOf(componentClass->Name()); index >= 0) FreeEntry(*registry, index);
}

// The registry unit: it starts before the class unit and ends after it.
struct RegistryUnit {
    // The pair of replaced procedures is dropped.
    RegistryUnit() { SetComponentRegistrationProcs(RegisterProc, UnregisterProc); }
    // The procedures are cleared first, so a later register or unregister call throws instead of
    // using a freed list. The pointer is nulled before the entries are freed, and entries go from
    // the last one down, so each Delete removes the tail.
    ~RegistryUnit() {
        SetComponentRegistrationProcs(nullptr, nullptr);
        if (TppRegList* registry = std::exchange(Registry(), nullptr)) {
            while (registry->Count() > 0) FreeEntry(*registry, registry->Count() - 1);
            delete registry;
        }
    }
};
// Defined before classUnit in this file, so C++ constructs it first and destroys it last; the
// class unit's calls depend on the procedures it installs.
const RegistryUnit registryUnit;

// The class comes through its StaticClass function, so it is fetched when ClassUnit runs and not
// when the table is built. hint is the hint text number; the hint string and resource module keep
// their defaults.
struct PaletteEntry {
    const EngineClass& (*componentClass)();
    const char* group;
    int position;
    int hint;
};

// The component classes of the palette in registration order.
const PaletteEntry kPalette[] = {
    {&TppLabel::StaticClass, "Standard Components", 0, 172},
    {&TppMemo::StaticClass, "Standard Components", 1, 175},
    {&TppRichText::StaticClass, "Standard Components", 2, 351},
    {&TppSystemVariable::StaticClass, "Standard Components", 3, 491},
    {&TppVariable::StaticClass, "Standard Components", 4, 492},
    {&TppImage::StaticClass, "Standard Components", 5, 170},
    {&TppShape::StaticClass, "Standard Components", 6, 178},
    {&TppLine::StaticClass, "Standard Components", 7, 174},
    {&TppBarCode::StaticClass, "Standard Components", 8, 460},
    {&TppDBText::StaticClass, "Data Components", 0, 167},
    {&TppDBMemo::StaticClass, "Data Components", 1, 166},
    {&TppDBRichText::StaticClass, "Data Components", 2, 352},
    {&TppDBCalc::StaticClass, "Data Components", 3, 164},
    {&TppDBImage::StaticClass, "Data Components", 4, 165},
    {&TppDBBarCode::StaticClass, "Data Components", 5, 461},
    {&TppRegion::StaticClass, "Advanced Components", 0, 368},
    {&TppSubReport::StaticClass, "Advanced Components", 1, 369},
};

// The class unit's registrations.
struct ClassUnit {
    // TppGroup and TppCalc are registered as classes only, with no palette entry. Each palette
    // entry goes through RegisterReportComponent, which throws if the registry unit has not
    // installed its procedures.
    ClassUnit() {
        reportengine::RegisterClass(TppGroup::StaticClass());
        for (const PaletteEntry& entry : kPalette)
            RegisterReportComponent(entry.componentClass(), QLatin1String(entry.group), entry.position, entry.hint);
        // Read only: older streams hold it, and their bands turn it into a variable.
        reportengine::RegisterClass(TppCalc::StaticClass());
    }
    // Mirrors the constructor; UnregisterReportComponent still finds its procedure because
    // registryUnit is destroyed after this unit.
    ~ClassUnit() {
        reportengine::UnregisterClass(TppGroup::StaticClass());
        for (const PaletteEntry& entry : kPalette) UnregisterReportComponent(entry.componentClass());
        reportengine::UnregisterClass(TppCalc::StaticClass());
    }
};
const ClassUnit classUnit;

}  // namespace

// std::exchange installs the new procedures and gives back the old ones, so a caller can restore
// them by passing the returned pair back in. Passing empty functions uninstalls them.
std::pair<TppRegisterComponentProc, TppUnregisterComponentProc> SetComponentRegistrationProcs(
    TppRegisterComponentProc registerProc, TppUnregisterComponentProc unregisterProc) {
    RegistrationProcs& procs = Procs();
    return {std::exchange(procs.registerProc, std::move(registerProc)),
            std::exchange(procs.unregisterProc, std::move(unregisterProc))};
}

void RegisterReportComponent(const EngineClass& componentClass, const QString& paletteGroup, int position,
                             int hintTextNumber, const QString& hint, void* resourceModule) {
    // This happens before the registry unit's constructor has run or after its destructor has run.
    if (!Procs().registerProc) throw EComponentError(QStringLiteral("Unable to register component classes."));
    Procs().registerProc(componentClass, paletteGroup, position, hintTextNumber, hint, resourceModule);
}

void UnregisterReportComponent(const EngineClass& componentClass) {
    if (!Procs().unregisterProc) throw EComponentError(QStringLiteral("Unable to unregister component classes."));
    Procs().unregisterProc(&componentClass);
}

// Creates the list lazily on the first call; later calls get the same list.
TppRegList* GetComponentRegistry() {
    TppRegList*& registry = Registry();
    if (!registry) registry = new TppRegList;
    return registry;
}
