// The slot of the resource editor that the grids open for one resource.
#include "grids/ResourceEditorHook.h"

namespace grids {

rtl::ServiceSlot<ResourceEditorWindow>& ResourceEditorSlot() {
    static rtl::ServiceSlot<ResourceEditorWindow> slot([] { return std::make_shared<ResourceEditorWindow>(); });
    return slot;
}

void ShowResourceEditor(qint32 resourceId) {
    // A copy: the editor may install another while it is open.
    if (const auto show = CurrentResourceEditor().Show) show(resourceId);
}

}  // namespace grids
