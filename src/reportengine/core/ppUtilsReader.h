// Reading older streams: looking ahead in a component reader for a named property, and integers that older
// streams stored as floats.
#pragma once

#include <QString>

namespace reportengine {
class ComponentReader;
}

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
