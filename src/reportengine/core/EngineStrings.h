// A string list streamed as an object: its lines as the list value "Strings", as the class library streams a
// TStrings property ("ColumnPositions.Strings = (...)").
#pragma once

#include "platform/rtl/StringList.h"
#include "reportengine/core/EngineComponent.h"

namespace reportengine {

class EngineStrings : public EnginePersistent {
    REPORTENGINE_CLASS(EngineStrings)
public:
    TStringList& Lines() { return lines_; }
    const TStringList& Lines() const { return lines_; }
    void Assign(EnginePersistent* source) override;
    // Written when the lines differ from the ancestor's (from none without an ancestor).
    void DefineProperties(Filer& filer) override;

private:
    TStringList lines_;
};

}  // namespace reportengine
