// The background print settings; Enabled is published first so that reading Active finds it set.
#include "reportengine/core/ppBackgroundPrintSettings.h"

using reportengine::EngineClass;

namespace {

// Registers the class with the engine when the file's statics are initialised.
const reportengine::ClassRegistration<TppBackgroundPrintSettings> backgroundPrintSettingsRegistration;

}  // namespace

const EngineClass& TppBackgroundPrintSettings::StaticClass() {
    // The description is built once, on the first call. Local static initialisation is thread-safe
    // in C++, so concurrent first calls build it only once.
    static const EngineClass& cls = []() -> const EngineClass& {
        using Settings = TppBackgroundPrintSettings;
        static EngineClass info(QStringLiteral("TppBackgroundPrintSettings"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<Settings>(info)
            .Creatable()
            .Property(QStringLiteral("Enabled"), &Settings::Enabled, &Settings::SetEnabled)
            .Default(0)
            .Property(QStringLiteral("Active"), &Settings::Active, &Settings::SetActive)
            .Default(0);
        return info;
    }();
    return cls;
}

void TppBackgroundPrintSettings::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppBackgroundPrintSettings*>(source);
    if (!other) {
        EnginePersistent::Assign(source);
        return;
    }
    // Both fields are copied directly rather than through SetActive, so Active takes the source's
    // value without being checked against Enabled again.
    enabled_ = other->enabled_;
    active_ = other->active_;
}
