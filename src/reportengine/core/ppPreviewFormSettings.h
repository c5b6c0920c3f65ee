// TppPreviewFormSettings: how a report's preview window opens (window state and zoom).
#pragma once

#include "platform/rtl/WindowState.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppTypes.h"

#include <functional>

class TppPreviewFormSettings : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppPreviewFormSettings)
public:
    using TppPreviewFormSettingsEvent = std::function<void(TppPreviewFormSettings* Sender)>;

    TppPreviewFormSettings() = default;

    // Copies the three values without a change notice.
    void CopyValues(const TppPreviewFormSettings& source);

    TWindowState WindowState() const { return windowState_; }
    // Stores and notifies, also when the value is unchanged.
    void SetWindowState(TWindowState value);
    TppZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSettingType value);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Kept within 25 to 250; switches the zoom to zsPercentage and notifies twice.
    void SetZoomPercentage(int value);

    // Applies the settings to an open preview.
    TppPreviewFormSettingsEvent OnChange;

private:
    void DoChange();

    TWindowState windowState_ = wsNormal;
    TppZoomSettingType zoomSetting_ = zsWholePage;
    int zoomPercentage_ = 100;
};
