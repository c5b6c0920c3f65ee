// The ControlType list's lines by field.
#include "controls/grid/WwControlTypeLines.h"

#include "platform/rtl/StringList.h"

namespace controls {

QStringList FirstControlTypeLine(const TStrings& lines, const QString& fieldName,
                                 const std::function<bool(const QStringList&)>& accept) {
    for (int i = 0; i < lines.Count(); ++i) {
        // Lines with fewer than two parts are skipped before accept is called, so accept always
        // sees at least a field and a kind.
        const QStringList parts = lines[i].split(QLatin1Char(';'));
        if (parts.size() >= 2 && parts[0] == fieldName && accept(parts)) return parts;
    }
    return {};
}

bool GetCheckBoxValues(const TStrings& lines, const QString& fieldName, QString& checked, QString& unchecked) {
    const QStringList parts = FirstControlTypeLine(lines, fieldName, [](const QStringList& line) {
        // Requiring more than three parts makes parts[2] and parts[3] safe to read below. A
        // CheckBox line that is too short is passed over in favour of a later full one.
        return line.size() > 3 && line[1] == QLatin1String("CheckBox");
    });
    if (parts.isEmpty()) return false;
    checked = parts[2];
    unchecked = parts[3];
    return true;
}

}  // namespace controls
