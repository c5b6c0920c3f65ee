// TppOutlineSettings: whether a report, subreport or group makes a node in the report's outline; a changed
// setting reaches the participant through its outline interface.
#pragma once

#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppViewerServices.h"

class TppRelative;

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
