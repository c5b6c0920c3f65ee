// Class descriptions of the report stand-ins.
#include "ReportObjects.h"

const reportengine::EngineClass& TestReport::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestReport"), &TppCommunicator::StaticClass());
    return cls;
}

const reportengine::EngineClass& TestBand::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestBand"), &TppBand::StaticClass());
    return cls;
}

const reportengine::EngineClass& TestRegion::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestRegion"), &TppComponent::StaticClass());
    return cls;
}
