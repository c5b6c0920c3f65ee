// Class descriptions of the report stand-ins.
#include "ControlsFixture.h"

// A function-local static registers the class under its name, built on first call, with
// TppCommunicator as parent.
const reportengine::EngineClass& ControlsReport::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("ControlsReport"), &TppCommunicator::StaticClass());
    return cls;
}

// Registered the same way under TppBand.
const reportengine::EngineClass& ControlsBand::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("ControlsBand"), &TppBand::StaticClass());
    return cls;
}
