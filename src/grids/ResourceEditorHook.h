// The resource editor that the grids open for one resource; the main window installs it.
#pragma once

#include "platform/rtl/ServiceSlot.h"

#include <QtGlobal>
#include <functional>

namespace grids {

struct ResourceEditorWindow {
    // Shows the resource editor for one resource in single-resource mode and returns when it closed.
    std::function<void(qint32 resourceId)> Show;
};

// The installed editor; while it has none a header click opens nothing.
rtl::ServiceSlot<ResourceEditorWindow>& ResourceEditorSlot();
inline ResourceEditorWindow& CurrentResourceEditor() { return ResourceEditorSlot().Current(); }

void ShowResourceEditor(qint32 resourceId);

}  // namespace grids
