// Binding an engine form to the window it owns.
#include "reportengine/dialogs/ppFormWindow.h"

#include <utility>

namespace reportengine {

void BindFormWindow(TppEngineForm& form, TppForm& window) {
    const auto forward = [&form](TppEngineForm::TNotifyEvent TppEngineForm::*callback) {
        return [&form, callback](QObject*) {
            if (form.*callback) (form.*callback)(&form);
        };
    };
    window.ActivateNotify = forward(&TppEngineForm::ActivateNotify);
    window.CloseNotify = forward(&TppEngineForm::CloseNotify);
    // A window that goes away by itself tells it once: the engine form's own end does not tell it again.
    window.DestroyNotify = [&form](QObject*) {
        const TppEngineForm::TNotifyEvent notify = std::exchange(form.DestroyNotify, nullptr);
        if (notify) notify(&form);
    };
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
