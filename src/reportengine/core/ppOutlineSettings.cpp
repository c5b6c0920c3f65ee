// The outline settings of a report part.
#include "reportengine/core/ppOutlineSettings.h"

#include "reportengine/core/ppRelatv.h"

using reportengine::EngineClass;

namespace {

const reportengine::ClassRegistration<TppOutlineSettings> outlineSettingsRegistration;

}  // namespace

const EngineClass& TppOutlineSettings::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        // No declared default: CreateNode is always written.
        static EngineClass info(QStringLiteral("TppOutlineSettings"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<TppOutlineSettings>(info).Property(
            QStringLiteral("CreateNode"), &TppOutlineSettings::CreateNode, &TppOutlineSettings::SetCreateNode);
        return info;
    }();
    return cls;
}

// The pointer is held, not owned, because the participant owns the settings.
TppOutlineSettings::TppOutlineSettings(TppRelative* participant) : participant_(participant) {}

void TppOutlineSettings::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppOutlineSettings*>(source);
    if (!other) {
        EnginePersistent::Assign(source);
        return;
    }
    // Every copy or set notifies, even when the value does not change.
    createNode_ = other->createNode_;
    NotifyParticipant();
}

void TppOutlineSettings::SetCreateNode(bool value) {
    createNode_ = value;
    NotifyParticipant();
}

void TppOutlineSettings::NotifyParticipant() {
    // No notice is sent while the participant is being read or loaded, or when there is no
    // participant.
    if (!participant_ || (participant_->ComponentState() & (reportengine::csReading | reportengine::csLoading))) return;
    // The participant is held as a TppRelative, and only one that also implements
    // IppOutlineParticipant is told, found by a cross-cast.
    if (auto* outline = dynamic_cast<IppOutlineParticipant*>(participant_)) outline->OutlineSettingsChanged();
}
