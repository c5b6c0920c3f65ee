// Pairs of date pickers that a change of one keeps in order.
#pragma once

class TwwDBDateTimePicker;

namespace controls {

// When the changed picker would put the first date after the last, the other picker moves to the same date;
// a date still being typed in the changed picker moves nothing until its entry ends.
void KeepDatesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged);
// The same for the time parts of two time pickers.
void KeepTimesInOrder(TwwDBDateTimePicker& first, TwwDBDateTimePicker& last, bool firstChanged);

}  // namespace controls
