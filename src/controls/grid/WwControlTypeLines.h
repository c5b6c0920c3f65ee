// Reading the ControlType list line by line, as the grid and the record view dialog both do.
#pragma once

#include <QStringList>
#include <functional>

class TStrings;

namespace controls {

// The ";"-separated parts of the first line of the field (name compared exactly, at least a kind) that accept
// takes; empty when none.
QStringList FirstControlTypeLine(const TStrings& lines, const QString& fieldName,
                                 const std::function<bool(const QStringList&)>& accept);
// The values of the field's first "CheckBox" line (field;CheckBox;checked;unchecked); false without one.
bool GetCheckBoxValues(const TStrings& lines, const QString& fieldName, QString& checked, QString& unchecked);

}  // namespace controls
