// Binding an engine form to the window it owns.
#include "reportengine/dialogs/ppFormWindow.h"

namespace reportengine {

void BindFormWindow(TppEngineForm& form, TppForm& window) {
    const auto forward = [&form](TppEngineForm::TNotifyEvent TppEngineForm::*callback) {
        return [&form, callback](QObject*) {
            if (form.*callback) (form.*callback)(&form);
        };
    };
    window.ActivateNotify = forward(&TppEngineForm::ActivateNotify);
    window.CloseNotify = forward(&TppEngineForm::CloseNotify);
    window.DestroyNotify = forward(&TppEngineForm::DestroyNotify);
    // The engine form's DoCancel may be overridden; the window's cancel goes through it.
    window.CancelNotify = [&form](QObject*) { form.DoCancel(); };
}

void ReleaseFormWindow(TppForm* window) {
    if (!window) return;
    window->ActivateNotify = nullptr;
    window->CancelNotify = nullptr;
    window->CloseNotify = nullptr;
    window->DestroyNotify = nullptr;
    delete window;
}

}  // namespace reportengine
