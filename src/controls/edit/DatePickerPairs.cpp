// Keeping a pair of date or time pickers in order.
#include "controls/edit/DatePickerPairs.h"

#include "controls/edit/DateTimePicker.h"
#include "platform/rtl/DateUtils.h"

namespace controls {

void KeepDatesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged) {
    // While the changed picker's entry is unfinished, nothing moves.
    if ((firstChanged ? first : last).EntryInProgress()) return;
    const TDateTime from = DateOf(first.Date()), to = DateOf(last.Date());
    // Only the day parts are compared, so equal days with different times count as in order. If
    // first is changed to 10 March while last is on 5 March, last becomes 10 March.
    if (from <= to) return;
    if (firstChanged) last.SetDate(from);
    else first.SetDate(to);
}

void KeepTimesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged) {
    if ((firstChanged ? first : last).EntryInProgress()) return;
    // Only the time of day is compared and moved; the dates play no part.
    const TDateTime from = TimeOf(first.Time()), to = TimeOf(last.Time());
    if (from <= to) return;
    if (firstChanged) last.SetTime(from);
    else first.SetTime(to);
}

}  // namespace controls
