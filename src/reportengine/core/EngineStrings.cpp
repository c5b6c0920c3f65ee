// A string list streamed as an object with its lines as the list value.
#include "reportengine/core/EngineStrings.h"

#include "reportengine/core/EngineFiler.h"

namespace reportengine {

// The class record is built once, named "TStrings" with EnginePersistent as its parent, and every
// call returns that same object.
const EngineClass& EngineStrings::StaticClass() {
    static const EngineClass cls(QStringLiteral("TStrings"), &EnginePersistent::StaticClass());
    return cls;
}

void EngineStrings::Assign(EnginePersistent* source) {
    // Only another EngineStrings has its lines copied; any other source goes to the base class's
    // Assign.
    if (auto* strings = dynamic_cast<EngineStrings*>(source)) {
        lines_.Assign(strings->lines_);
        return;
    }
    EnginePersistent::Assign(source);
}

void EngineStrings::DefineProperties(Filer& filer) {
    const auto* ancestor = dynamic_cast<const EngineStrings*>(filer.Ancestor());
    const QStringList lines = lines_.ToStringList();
    // The reader works on this object's lines, while the writer holds a copy of the lines taken
    // when the property is defined.
    filer.DefineProperty(
        QStringLiteral("Strings"),
        [this](ComponentReader& reader) {
            // The lines are cleared only after the value has been checked as a list start.
            if (reader.ReadValue() != vaList) rtl::ValueReader::InvalidValue();
            lines_.Clear();
            while (!reader.EndOfList()) lines_.Add(reader.ReadString());
            reader.ReadListEnd();
        },
        [lines](ComponentWriter& writer) {
            writer.WriteListBegin();
            for (const QString& line : lines) writer.WriteString(line);
            writer.WriteListEnd();
        },
        ancestor ? ancestor->lines_.ToStringList() != lines : !lines.isEmpty());
}

}  // namespace reportengine
