// A form class registered for one scope: the registration found before comes back after it, so that a test
// leaves the engine's own previewer (or any other default) registered for the tests after it.
#pragma once

#include "reportengine/core/ppForms.h"

class ScopedFormClass {
public:
    // None for formClass leaves the abstract class without a form for the scope.
    ScopedFormClass(const reportengine::EngineClass& abstractClass, const reportengine::EngineClass* formClass)
        : abstract_(abstractClass), previous_(FindFormClass(abstractClass)) {
        if (formClass) RegisterFormClass(abstractClass, *formClass);
        else UnregisterFormClass(&abstractClass);
    }
    ScopedFormClass(const reportengine::EngineClass& abstractClass, const reportengine::EngineClass& formClass)
        : ScopedFormClass(abstractClass, &formClass) {}
    ~ScopedFormClass() {
        if (previous_) RegisterFormClass(abstract_, *previous_);
        else UnregisterFormClass(&abstract_);
    }
    ScopedFormClass(const ScopedFormClass&) = delete;
    ScopedFormClass& operator=(const ScopedFormClass&) = delete;

private:
    const reportengine::EngineClass& abstract_;
    const reportengine::EngineClass* previous_;
};
