// Component classes under the engine's class names, for the name helpers' tests; their own C++ names keep them
// apart from the engine's classes.
#pragma once

#include "reportengine/core/EngineComponent.h"

class NamedLabel : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(NamedLabel)
public:
    using EngineComponent::EngineComponent;
};

class NamedBoldLabel : public NamedLabel {
    REPORTENGINE_CLASS(NamedBoldLabel)
public:
    using NamedLabel::NamedLabel;
};

class NamedShape : public reportengine::EngineComponent {
    REPORTENGINE_CLASS(NamedShape)
public:
    using EngineComponent::EngineComponent;
};

inline const reportengine::EngineClass& NamedLabel::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TppLabel"), &EngineComponent::StaticClass());
    return cls;
}

inline const reportengine::EngineClass& NamedBoldLabel::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TppBoldLabel"), &NamedLabel::StaticClass());
    return cls;
}

inline const reportengine::EngineClass& NamedShape::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TppShape"), &EngineComponent::StaticClass());
    return cls;
}
