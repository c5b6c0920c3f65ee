// Dates and times as a user types them: the locale's order and separators, month names, ISO dates, 12- and
// 24-hour times; what cannot be read as one date is refused rather than guessed.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

namespace rtl {

// A date of numbers in the order of the short date format ("5.1.2027", "1/5/2027", the year left out for this
// year), separated by the date separator, "/", ".", "-", "," or blanks; a year of three or four digits first
// reads year, month, day ("2027-01-05"); a month written as a name in any position ("5 Jan 2027",
// "Jan 5, 2027", "5. Januar 2027", "Jan 2027" for its first day). Weekday names are passed over and English
// ordinal endings ("5th") allowed; a lone number of one or two digits is that day of the month of shown
// (0: this month). Two-digit years fall in the epoch's window (epoch 0: the settings'
// TwoDigitYearCenturyWindow, as StrToDate does).
bool TryReadTypedDate(const QString& text, TDateTime& date, const TFormatSettings& settings = FormatSettings,
                      int epoch = 0, TDateTime shown = 0);
// A time of day: hours on the 24-hour clock or with an AM/PM marker (the locale's strings, "am"/"pm", "a"/"p",
// "a.m."/"p.m.", in any case, before or after, with or without a blank), minutes and seconds after the time
// separator, ":" or ".": "21:30", "9:30 pm", "9pm", "21.30".
bool TryReadTypedTime(const QString& text, TDateTime& time, const TFormatSettings& settings = FormatSettings);
// A date, a time, or a date followed by a time; hasDate and hasTime tell which were typed.
bool TryReadTypedDateTime(const QString& text, TDateTime& value, bool& hasDate, bool& hasTime,
                          const TFormatSettings& settings = FormatSettings, int epoch = 0, TDateTime shown = 0);

// Whether a typed name stands for a month (1-12) or a weekday (1 = Sunday ... 7 = Saturday): the beginning
// of its short or long name in the settings or in English, in any case; exact asks for the whole name, a
// trailing dot allowed.
bool TypedMonthNameMatches(int month, const QString& typed, bool exact,
                           const TFormatSettings& settings = FormatSettings);
bool TypedDayNameMatches(int dayOfWeek, const QString& typed, bool exact,
                         const TFormatSettings& settings = FormatSettings);

}  // namespace rtl
