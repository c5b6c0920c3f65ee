// How the filter dialog treats each field type, and the literals it writes into filter and SQL texts.
#pragma once

#include "platform/db/DbTypes.h"

#include <QString>

namespace dialogs {

// Small integer, integer, word and auto-increment.
bool IsWholeNumberType(TFieldType type);
// Float, currency and BCD.
bool IsFractionType(TFieldType type);
bool IsTemporalType(TFieldType type);
bool IsBlobType(TFieldType type);
// The numeric and date types whose values the window checks (time only when the search writes SQL).
bool IsCheckedType(TFieldType type, bool bySQL);
// Types compared without the upper-case function: numbers, Booleans, dates and times.
bool IsPlainCompareType(TFieldType type);
// The field types offered: all but binary ones.
bool IsSearchableType(TFieldType type);

// text in single quotes, each quote inside doubled: it cannot end the literal early.
QString QuotedLiteral(const QString& text);
// A number (or, for a Boolean, a truth word) as it stands; anything else quoted, so that a value that is no
// number compares as text and never becomes part of the statement.
QString NumberLiteral(const QString& text);

}  // namespace dialogs
