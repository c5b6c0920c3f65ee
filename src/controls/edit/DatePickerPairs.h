// Pairs of date pickers that a change of one keeps in order, and the dates the queries over them write.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QString>

class TwwDBDateTimePicker;

namespace controls {

// A date as queries write it between # signs: month/day/year with a literal slash whatever the
// locale, no leading zeros ("3/7/2004").
QString UsDateText(TDateTime date);
// A day as a bound of a query, between # signs as UsDateText writes it; after the last day a date literal can
// name (Dec 31 9999) as its day number, so that a query up to that day still runs.
QString DateBound(TDateTime day);
// The day after lastDate as the upper bound of a query (DateBound).
QString DayAfterBound(TDateTime lastDate);

// When the changed picker would put the first date after the last, the other picker moves to the same date.
void KeepDatesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged);
// The same for the time parts of two time pickers.
void KeepTimesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged);

}  // namespace controls
