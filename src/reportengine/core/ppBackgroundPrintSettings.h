// TppBackgroundPrintSettings: whether a report may print in the background, and whether the next print does.
#pragma once

#include "reportengine/core/EngineComponent.h"

class TppBackgroundPrintSettings : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppBackgroundPrintSettings)
public:
    TppBackgroundPrintSettings() = default;

    // Copies both flags as they stand; any other source raises the assignment error.
    void Assign(reportengine::EnginePersistent* source) override;

    bool Enabled() const { return enabled_; }
    // Leaves Active as it is.
    void SetEnabled(bool value) { enabled_ = value; }
    bool Active() const { return active_; }
    // Only while Enabled can the next print run in the background.
    void SetActive(bool value) { active_ = value && enabled_; }

private:
    bool enabled_ = false;
    bool active_ = false;
};
