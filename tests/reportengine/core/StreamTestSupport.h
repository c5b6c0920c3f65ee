// Writing a component to stream bytes and reading bytes back, for the stream tests.
#pragma once

#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"

inline QByteArray WriteStream(reportengine::EngineComponent* root, reportengine::EngineComponent* component,
                              reportengine::EngineComponent* ancestor = nullptr) {
    TMemoryStream stream;
    reportengine::ComponentWriter(stream, root).WriteDescendent(component, ancestor);
    return stream.Memory();
}

// Into component, or into a new one owned by root.
inline reportengine::EngineComponent* ReadStream(const QByteArray& binary, reportengine::EngineComponent* root,
                                                 reportengine::EngineComponent* component = nullptr,
                                                 const reportengine::ReaderHooks& hooks = {}) {
    TMemoryStream stream;
    stream.WriteBuffer(binary.constData(), binary.size());
    stream.SetPosition(0);
    reportengine::ComponentReader reader(stream, root);
    reader.Hooks = hooks;
    return reader.ReadRootComponent(component);
}
