// TppOutlineReportSettings: the report's outline as a whole (present, shown, with page nodes).
#pragma once

#include "reportengine/core/ppOutlineSettings.h"

class TppOutlineReportSettings : public TppOutlineSettings {
    REPORTENGINE_CLASS(TppOutlineReportSettings)
public:
    explicit TppOutlineReportSettings(TppRelative* report) : TppOutlineSettings(report) {}

    // Copies CreatePageNodes and Enabled, then CreateNode with one notice; Visible stays the target's own
    // while the outline stays enabled.
    void Assign(reportengine::EnginePersistent* source) override;

    bool CreatePageNodes() const { return createPageNodes_; }
    void SetCreatePageNodes(bool value);
    bool Enabled() const { return enabled_; }
    // Switching the outline off also hides it.
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    // Only an enabled outline can be shown; no notice, as nothing generated changes.
    void SetVisible(bool value) { visible_ = value && enabled_; }

private:
    bool createPageNodes_ = true;
    bool enabled_ = true;
    bool visible_ = true;
};
