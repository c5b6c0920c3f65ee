// TppRelative in streams: children written inside their parent, the design position and the old "ChildType".
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppRelatv.h"

void TppRelative::GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                              reportengine::EngineComponent* root) {
    // Children are copied before walking, so the callback cannot disturb the loop. Each child
    // precedes the extra stream children.
    const std::vector<TppRelative*> children = children_;
    for (TppRelative* child : children) proc(child);
    GetStreamChildren(proc, root);
}

void TppRelative::DefineProperties(reportengine::Filer& filer) {
    if (StoresDesignPosition()) TppCommunicator::DefineProperties(filer);
    // The old ChildType is read only for classes that publish no property of that name. With no
    // writer given, it is read but never written back.
    if (!ClassType().FindProperty(QStringLiteral("ChildType")))
        filer.DefineProperty(
            QStringLiteral("ChildType"),
            [this](reportengine::ComponentReader& reader) { childType_ = reader.ReadInteger(); }, nullptr, false);
}
