// Dates written into Jet SQL text: the #month/day/year# literals the tokenizer reads back.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QString>

namespace sql {

// The day of date as a Jet date literal, "#3/7/2004#": month/day/year with a literal slash whatever the user's
// settings, no leading zeros, no time of day.
QString DateLiteral(TDateTime date);
// A day as a bound of a query: its DateLiteral up to the last day a literal can name (Dec 31 9999), its day number
// after it, so that a query up to that day still runs.
QString DateBound(TDateTime day);
// The day after lastDate as the upper bound of a query (DateBound).
QString DayAfterBound(TDateTime lastDate);

}  // namespace sql
