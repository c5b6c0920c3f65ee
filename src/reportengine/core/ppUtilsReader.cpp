// Look-ahead in component readers and integers stored as floats.
#include "reportengine/core/ppUtilsReader.h"

#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"

#include <cmath>
#include <limits>

bool TppHReaderUtils::FindProperty(reportengine::ComponentReader& reader, const QString& name) {
    while (!reader.EndOfList()) {
        // Each round reads one name; a different name's value is skipped, so the next read is
        // again a name.
        if (reader.ReadStr() == name) return true;
        reader.SkipValue();
    }
    return false;
}

QString TppHReaderUtils::ReadIdentValue(reportengine::ComponentReader& reader, const QString& name) {
    const qint64 start = reader.Position();
    QString ident;
    try {
        if (FindProperty(reader, name) && reader.NextValue() == vaIdent) {
            ident = reader.ReadIdent();
            // Without a "." lastIndexOf gives -1, so the whole identifier is kept.
            ident = ident.mid(ident.lastIndexOf(u'.') + 1);
        }
    } catch (const EStreamError&) {
        // A broken list is reported by the reading that follows.
        ident.clear();
    }
    // Restored on every path, including after a stream error, so the caller reads the list from
    // its start.
    reader.SetPosition(start);
    return ident;
}

void DefineLength(reportengine::Filer& filer, const QString& name, qint32 value, std::optional<qint32> ancestorValue,
                  const std::function<void(qint32)>& store) {
    // The last argument decides the writing: true without an ancestor or when the value differs
    // from the ancestor's.
    filer.DefineProperty(
        name, [store](reportengine::ComponentReader& reader) { store(ReadIntegerOrFloat(reader)); },
        [value](reportengine::ComponentWriter& writer) { writer.WriteInteger(value); },
        !ancestorValue || *ancestorValue != value);
}

int ReadIntegerOrFloat(reportengine::ComponentReader& reader) {
    switch (reader.NextValue()) {
        case vaExtended:
        case vaDouble:
        case vaSingle:
        case vaCurrency: {
            // Truncated toward zero: 2.9 gives 2 and -2.9 gives -2; the range is checked before
            // the cast, which would be undefined for a value outside the int range.
            const double value = std::trunc(reader.ReadFloat());
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                rtl::ValueReader::InvalidValue();
            return static_cast<int>(value);
        }
        default: return reader.ReadInteger();
    }
}
