// Stream helpers of the engine's classes: looking ahead in a component reader for a named property, integers
// that older streams stored as floats, and lengths as defined properties.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace reportengine {
class ComponentReader;
class Filer;
}  // namespace reportengine

class TppHReaderUtils {
public:
    // Reads names of the current property list, skipping every other value, until one equal to name (case
    // matters) is read: the reader then stands at its value. False at the end of the list.
    static bool FindProperty(reportengine::ComponentReader& reader, const QString& name);
    // The identifier value of the named property without what precedes its last "." ("Form1.Pipe" gives
    // "Pipe"); empty when the property is missing or holds no identifier. The reader stays where it was.
    static QString ReadIdentValue(reportengine::ComponentReader& reader, const QString& name);
};

// An integer, or a float truncated toward zero; a float beyond the integer range raises EReadError.
int ReadIntegerOrFloat(reportengine::ComponentReader& reader);

// A length in thousandths of a millimetre as a defined property: written always without an ancestor, else when
// it differs from the ancestor's; read with ReadIntegerOrFloat into store.
void DefineLength(reportengine::Filer& filer, const QString& name, qint32 value, std::optional<qint32> ancestorValue,
                  const std::function<void(qint32)>& store);
