// A preview for headless tests: its viewer is a screen device on the report's publisher; a modal show
// activates the form, which prints the report, and then closes it.
#pragma once

#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppForms.h"

namespace reportengine::testing {

class ScreenPreviewer : public TppCustomPreviewer {
    REPORTENGINE_CLASS(ScreenPreviewer)
public:
    explicit ScreenPreviewer(EngineComponent* owner);
    void ReportChanged() override;
    void Show() override { ++shown; }
    int ShowModal() override;
    void Close() override {}
    void SetModalResult(int) override {}
    TppScreenDevice* Screen() const { return screen_; }
    int shown = 0;

protected:
    ~ScreenPreviewer() override = default;

private:
    TppScreenDevice* screen_;
};

}  // namespace reportengine::testing
