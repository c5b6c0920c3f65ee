// The shared class routines.
#include "reportengine/core/ppClassUtilities.h"

#include "platform/rtl/StringList.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppStretchable.h"
#include "reportengine/core/ppUtils.h"

namespace reportengine {

namespace {

// Adds the description when useDescriptions is set and the Name otherwise.
void AddCandidate(TppComponent* candidate, TStrings& list, bool useDescriptions) {
    list.Add(useDescriptions ? candidate->GetDescription() : candidate->Name());
}

}  // namespace

// Only the objects held directly by each band of a TppCustomReport are visited; objects that are
// not memos are skipped.
void ConvertMemoTabStops(EngineObject* report) {
    auto* custom = dynamic_cast<TppCustomReport*>(report);
    if (!custom) return;
    for (int b = 0; b < custom->GetBandCount(); ++b) {
        TppBand* band = custom->GetBands(b);
        for (int i = 0; i < band->GetObjectCount(); ++i)
            if (auto* memo = dynamic_cast<TppCustomMemo*>(band->GetObjects(i)))
                LocalizeDecimalSeparators(memo->mmTabStopPositions());
    }
}

// The list is appended to and not cleared. Nothing is added for a component outside a band.
// Candidates follow the band's object order, and the component itself is left out.
void GetDrillDownCandidates(EngineObject* component, TStrings& list, bool useDescriptions) {
    auto* self = dynamic_cast<TppComponent*>(component);
    if (!self || !self->Band()) return;
    TppBand* band = self->Band();
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        TppComponent* candidate = band->GetObjects(i);
        if (candidate != self && candidate->CanDrillDown()) AddCandidate(candidate, list, useDescriptions);
    }
}

// Only stretchables are offered. When the asking component is itself stretchable,
// CanShiftRelativeTo drops the candidates that would close a loop; otherwise every other
// stretchable of the band is offered.
void GetShiftRelativeToCandidates(EngineObject* stretchable, TStrings& list, bool useDescriptions) {
    auto* self = dynamic_cast<TppComponent*>(stretchable);
    if (!self || !self->Band()) return;
    TppBand* band = self->Band();
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        auto* candidate = dynamic_cast<TppStretchable*>(band->GetObjects(i));
        if (!candidate || candidate == self) continue;
        if (dynamic_cast<TppStretchable*>(self) && !CanShiftRelativeTo(self, candidate)) continue;
        AddCandidate(candidate, list, useDescriptions);
    }
}

// Walks the candidate's ShiftRelativeTo chain. For example, if A shifts relative to B and B shifts
// relative to C, asking whether C may shift relative to A walks A, B, C, reaches C and answers
// false. A candidate equal to the component fails at the first step.
bool CanShiftRelativeTo(const TppComponent* component, const TppStretchable* candidate) {
    if (!candidate) return true;
    if (component && component->IsRegion() && candidate->Region() == component) return false;
    for (const TppStretchable* link = candidate; link; link = link->ShiftRelativeTo())
        if (link == component) return false;
    return true;
}

// Returns null when the container is not a communicator or the class does not create an
// EngineComponent.
EngineObject* CreateComponentWithUniqueName(EngineComponent* container, const EngineClass& componentClass) {
    auto* communicator = dynamic_cast<TppCommunicator*>(container);
    if (!communicator) return nullptr;
    // No report designer is part of the program, so the class's constructor makes the component.
    auto* component = dynamic_cast<EngineComponent*>(componentClass.Create(nullptr));
    if (!component) return nullptr;
    QString name;
    communicator->CreateUniqueName(component, name);
    component->SetName(name);
    EngineComponent* holder = container->Owner() ? container->Owner() : container;
    // Insertion comes before CreateUserName, because that routine numbers the name among the
    // component's Owner, which is only the holder after this call.
    holder->InsertComponent(component);
    if (auto* named = dynamic_cast<TppCommunicator*>(component)) {
        QString userName;
        communicator->CreateUserName(component, userName);
        named->SetUserName(userName);
    }
    return component;
}

// The prefix must match with case. For example, prefix "Label" with user name "Label12" gives 12
// and true; "Label" or "LabelX" gives 0 and false.
bool GetUserNameNumber(const QString& prefix, const EngineObject* communicator, qint32& number) {
    const auto* named = dynamic_cast<const TppCommunicator*>(communicator);
    if (!named || !named->GetUserName().startsWith(prefix, Qt::CaseSensitive)) return false;
    bool isNumber = false;
    number = named->GetUserName().mid(prefix.size()).toInt(&isNumber);
    if (!isNumber) number = 0;
    return number > 0;
}

}  // namespace reportengine
