// The preview form settings, their stored names and the enumerated types they publish.
#include "reportengine/core/ppPreviewFormSettings.h"

#include "reportengine/core/ppRTTI.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EnumTypeInfo;

namespace {

// The bounds SetZoomPercentage clamps to. For example, 10 is stored as 25 and 400 as 250.
constexpr int kMinZoomPercentage = 25;
constexpr int kMaxZoomPercentage = 250;

// Built once on the first call and returned by reference, so the registration below and the
// ZoomSetting property share one type info.
const EnumTypeInfo& ZoomSettingTypeInfo() {
    static const EnumTypeInfo info{QStringLiteral("TppZoomSettingType"), reportengine::EnumNames<TppZoomSettingType>()};
    return info;
}

// The window state names are spelled out here, since they are not taken from a type helper as the
// zoom names are.
const EnumTypeInfo& WindowStateTypeInfo() {
    static const EnumTypeInfo info{
        QStringLiteral("TWindowState"),
        {QStringLiteral("wsNormal"), QStringLiteral("wsMinimized"), QStringLiteral("wsMaximized")}};
    return info;
}

const reportengine::ClassRegistration<TppPreviewFormSettings> previewFormSettingsRegistration;

// The enumerated types the settings publish.
struct PreviewFormSettingsEnumTypes {
    // Registers both enum types under their own names when the file's statics are constructed. The
    // destructor removes them in reverse order.
    PreviewFormSettingsEnumTypes() {
        RegisterEnumType(ZoomSettingTypeInfo().name, ZoomSettingTypeInfo());
        RegisterEnumType(WindowStateTypeInfo().name, WindowStateTypeInfo());
    }
    ~PreviewFormSettingsEnumTypes() {
        UnregisterEnumType(WindowStateTypeInfo().name);
        UnregisterEnumType(ZoomSettingTypeInfo().name);
    }
};
const PreviewFormSettingsEnumTypes previewFormSettingsEnumTypes;

}  // namespace

// The lambda runs once, guarded by the function-local static. The defaults declared for the three
// properties (wsNormal, zsWholePage, 100) are the same as the member initialisers in the header.
const EngineClass& TppPreviewFormSettings::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppPreviewFormSettings"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<TppPreviewFormSettings>(info)
            .Creatable()
            .EnumProperty(QStringLiteral("WindowState"), WindowStateTypeInfo(), &TppPreviewFormSettings::WindowState,
                          &TppPreviewFormSettings::SetWindowState)
            .Default(wsNormal)
            .EnumProperty(QStringLiteral("ZoomSetting"), ZoomSettingTypeInfo(), &TppPreviewFormSettings::ZoomSetting,
                          &TppPreviewFormSettings::SetZoomSetting)
            .Default(zsWholePage)
            .Property(QStringLiteral("ZoomPercentage"), &TppPreviewFormSettings::ZoomPercentage,
                      &TppPreviewFormSettings::SetZoomPercentage)
            .Default(100);
        return info;
    }();
    return cls;
}

// Assigns the fields directly rather than through the setters. So no OnChange fires, the
// percentage is not clamped again and the zoom setting is not switched.
void TppPreviewFormSettings::CopyValues(const TppPreviewFormSettings& source) {
    windowState_ = source.windowState_;
    zoomPercentage_ = source.zoomPercentage_;
    zoomSetting_ = source.zoomSetting_;
}

// With no OnChange set, every change is silent.
void TppPreviewFormSettings::DoChange() {
    if (OnChange) OnChange(this);
}

void TppPreviewFormSettings::SetWindowState(TWindowState value) {
    windowState_ = value;
    DoChange();
}

void TppPreviewFormSettings::SetZoomSetting(TppZoomSettingType value) {
    zoomSetting_ = value;
    DoChange();
}

// Clamps first, then switches the zoom setting, whose setter notifies once already; the second
// notice follows. For example, 300 stores 250 and sets zsPercentage, and a listener is called
// twice, both times seeing the new values.
void TppPreviewFormSettings::SetZoomPercentage(int value) {
    zoomPercentage_ = std::clamp(value, kMinZoomPercentage, kMaxZoomPercentage);
    SetZoomSetting(zsPercentage);
    DoChange();
}
