// The report's outline settings.
#include "reportengine/core/ppOutlineReportSettings.h"

using reportengine::EngineClass;

namespace {

const reportengine::ClassRegistration<TppOutlineReportSettings> outlineReportSettingsRegistration;

}  // namespace

const EngineClass& TppOutlineReportSettings::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        using Settings = TppOutlineReportSettings;
        // No declared defaults: all are written, after the inherited CreateNode.
        static EngineClass info(QStringLiteral("TppOutlineReportSettings"), &TppOutlineSettings::StaticClass());
        // CreateNode comes from the base class record.
        reportengine::ClassBuilder<Settings>(info)
            .Property(QStringLiteral("CreatePageNodes"), &Settings::CreatePageNodes, &Settings::SetCreatePageNodes)
            .Property(QStringLiteral("Enabled"), &Settings::Enabled, &Settings::SetEnabled)
            .Property(QStringLiteral("Visible"), &Settings::Visible, &Settings::SetVisible);
        return info;
    }();
    return cls;
}

// The class's own fields are copied first, so that the base Assign, which copies CreateNode and
// notifies the participant, sends a single notice for all of them. A source that is not outline
// settings reaches the base and its error.
void TppOutlineReportSettings::Assign(reportengine::EnginePersistent* source) {
    if (auto* other = dynamic_cast<TppOutlineReportSettings*>(source)) {
        createPageNodes_ = other->createPageNodes_;
        enabled_ = other->enabled_;
        // A disabled outline is never shown.
        if (!enabled_) visible_ = false;
    }
    TppOutlineSettings::Assign(source);
}

// The participant is told unless it is being read or loaded.
void TppOutlineReportSettings::SetCreatePageNodes(bool value) {
    createPageNodes_ = value;
    NotifyParticipant();
}

// Turning the outline back on leaves Visible false until it is set again.
void TppOutlineReportSettings::SetEnabled(bool value) {
    enabled_ = value;
    if (!value) visible_ = false;
    NotifyParticipant();
}
