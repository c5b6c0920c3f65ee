// The registry of the component classes a report can contain, each under its palette group and position, and
// the two procedures through which the class unit registers them.
#pragma once

#include "reportengine/core/EngineComponent.h"

#include <functional>

class TppRegList;

class TppRegComponent : public reportengine::EngineObject {
public:
    const reportengine::EngineClass* ComponentClass = nullptr;
    QString PaletteGroup;
    int PalettePosition = 0;
    int HintTextNumber = 0;
    QString Hint;
    // The module that holds the class's resources; none here.
    void* ResourceModule = nullptr;
};

using TppRegisterComponentProc =
    std::function<void(const reportengine::EngineClass& componentClass, const QString& paletteGroup, int position,
                       int hintTextNumber, const QString& hint, void* resourceModule)>;
using TppUnregisterComponentProc = std::function<void(const reportengine::EngineClass* componentClass)>;

// Through the registration procedures; EComponentError when none is set.
void RegisterReportComponent(const reportengine::EngineClass& componentClass, const QString& paletteGroup, int position,
                             int hintTextNumber, const QString& hint = QString(), void* resourceModule = nullptr);
void UnregisterReportComponent(const reportengine::EngineClass& componentClass);
// One line per registered class, its name with its TppRegComponent, in the order of registration.
TppRegList* GetComponentRegistry();
// Installs the registration procedures and answers the ones they replace (empty ones stand for none).
std::pair<TppRegisterComponentProc, TppUnregisterComponentProc> SetComponentRegistrationProcs(
    TppRegisterComponentProc registerProc, TppUnregisterComponentProc unregisterProc);
