// The engine dialogs this library offers, registered for the abstract classes the engine asks for while one of
// these lives: the program holds one from start-up to shutdown.
#pragma once

namespace reportengine {

class EngineDialogFormsRegistration {
public:
    EngineDialogFormsRegistration();
    ~EngineDialogFormsRegistration();
    EngineDialogFormsRegistration(const EngineDialogFormsRegistration&) = delete;
    EngineDialogFormsRegistration& operator=(const EngineDialogFormsRegistration&) = delete;
};

}  // namespace reportengine
