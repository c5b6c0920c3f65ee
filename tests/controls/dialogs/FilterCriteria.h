// Criteria of the filter dialog as its window fills them in.
#pragma once

#include "controls/dialogs/WwFilterDialog.h"

namespace dialogs_test {

// Builds a single-value criterion. The display name equals the field name, and by default the
// match ignores case and keeps matching records.
inline TwwFieldInfo Value(const QString& field, const QString& value, TwwFilterMatchType type,
                          bool caseSensitive = false, bool nonMatching = false) {
    TwwFieldInfo info;
    info.FieldName = field;
    info.DisplayFieldName = field;
    info.MatchType = type;
    info.FilterValue = value;
    info.CaseSensitive = caseSensitive;
    info.NonMatching = nonMatching;
    return info;
}

// Builds a range criterion from text bounds. The tests leave one bound empty for an open end, for
// example Range("Amount", "", "200").
inline TwwFieldInfo Range(const QString& field, const QString& min, const QString& max) {
    TwwFieldInfo info;
    info.FieldName = field;
    info.DisplayFieldName = field;
    info.MatchType = fdMatchRange;
    info.MinValue = min;
    info.MaxValue = max;
    return info;
}

}  // namespace dialogs_test
