// TppOutlineSettings: whether a report, subreport or group makes a node in the report's outline, and the
// interface through which a changed setting reaches that participant.
#pragma once

#include "reportengine/core/EngineComponent.h"

#include <vector>

class TppOutlineSettings;
class TppRelative;

// Implemented by the report, subreports and groups: the outline walks a report through it. A participant
// answers none of the walk's questions until it has nested participants or settings of its own.
class IppOutlineParticipant {
public:
    virtual ~IppOutlineParticipant() = default;
    // The participants nested inside, in order.
    virtual std::vector<IppOutlineParticipant*> GetOutlineChildren() { return {}; }
    // The participant whose children hold this one, searched from the main report.
    virtual IppOutlineParticipant* GetOutlineParent() { return nullptr; }
    // The class of the node creator the outline makes for this participant; none: a report's.
    virtual const reportengine::EngineClass* GetNodeCreatorClass() const { return nullptr; }
    virtual TppOutlineSettings* GetOutlineSettings() { return nullptr; }
    // A drill-down subreport that does not expand all its parts: the outline cannot follow its pages.
    virtual bool IsUnexpandedDrillDown() const { return false; }
    // One of the participant's outline settings changed.
    virtual void OutlineSettingsChanged() = 0;
};

class TppOutlineSettings : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppOutlineSettings)
public:
    // The participant owns the settings.
    explicit TppOutlineSettings(TppRelative* participant);

    // Copies CreateNode and tells the participant; any other source raises the assignment error.
    void Assign(reportengine::EnginePersistent* source) override;

    bool CreateNode() const { return createNode_; }
    void SetCreateNode(bool value);

    TppRelative* Participant() const { return participant_; }

protected:
    // Tells the participant, unless it is being read or loaded.
    void NotifyParticipant();

private:
    TppRelative* participant_;
    bool createNode_ = true;
};
