// Routines the engine's classes share: memo tab stops in the locale's form, the components offered as drill-down
// and ShiftRelativeTo targets, components created with unique names, and the number behind a numbered user name.
#pragma once

#include <QString>

class TStrings;
class TppCommunicator;
class TppComponent;
class TppStretchable;
namespace reportengine {
class EngineClass;
class EngineComponent;
class EngineObject;
}  // namespace reportengine

namespace reportengine {

// The first point of every memo tab stop becomes the locale's decimal separator; nothing for other objects.
void ConvertMemoTabStops(EngineObject* report);
// The other components of the component's band that can drill down, by description or Name.
void GetDrillDownCandidates(EngineObject* component, TStrings& list, bool useDescriptions);
// The stretchables of the component's band it may shift relative to, by description or Name.
void GetShiftRelativeToCandidates(EngineObject* stretchable, TStrings& list, bool useDescriptions);
// No target is always allowed; a region's own objects and targets whose chain reaches the component are not.
bool CanShiftRelativeTo(const TppComponent* component, const TppStretchable* candidate);
// A component of the class named uniquely by the container and inserted into the container's owner (or the
// container); none for a container that is no communicator.
EngineObject* CreateComponentWithUniqueName(EngineComponent* container, const EngineClass& componentClass);
// The positive number after the prefix at the start of the communicator's user name.
bool GetUserNameNumber(const QString& prefix, const EngineObject* communicator, qint32& number);

}  // namespace reportengine
