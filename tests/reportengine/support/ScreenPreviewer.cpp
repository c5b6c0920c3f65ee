// The headless test preview.
#include "reportengine/support/ScreenPreviewer.h"

#include "reportengine/core/ppProd.h"

namespace reportengine::testing {

// The class description is built on the first call only: the static lambda runs once, marking the
// class creatable in its builder and deriving it from the custom previewer's class.
const EngineClass& ScreenPreviewer::StaticClass() {
    static EngineClass cls(QStringLiteral("ScreenPreviewer"), &TppCustomPreviewer::StaticClass());
    static const bool made = [] {
        ClassBuilder<ScreenPreviewer>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

ScreenPreviewer::ScreenPreviewer(EngineComponent* owner)
    : TppCustomPreviewer(owner), screen_(new TppScreenDevice(this)) {}

// Ties the screen device to the new report's publisher, or detaches it when the report is cleared.
void ScreenPreviewer::ReportChanged() { screen_->SetPublisher(Report() ? Report()->Publisher() : nullptr); }

// A modal show counts as a show, fires the activate and then the close notification, frees the
// form and returns 1, so nothing may touch the form after this call returns.
int ScreenPreviewer::ShowModal() {
    ++shown;
    if (ActivateNotify) ActivateNotify(this);
    if (CloseNotify) CloseNotify(this);
    Free();
    return 1;
}

}  // namespace reportengine::testing
