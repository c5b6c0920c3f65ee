// What the date writer and the date readers share: a format pattern walked token by token, the names a month or a
// weekday goes by, two-digit years in their window and the order of the short date format.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace rtl {

// One token of a format pattern (see FormatDateTime for the letters).
struct DatePatternToken {
    enum Part {
        Year,
        Month,  // an m run that is no minute
        Day,    // d to dddddd: numbers, names, or the short (5) and long (6) date formats
        Hour,
        Minute,  // n, or an m run right after an h
        Second,
        Millisecond,
        Time,         // t: the short time format, tt: the long one
        DateAndTime,  // c
        AmPm,         // "am/pm", text as written
        AP,           // "a/p", text as written
        AmPmStrings,  // "ampm": the settings' AM and PM strings
        DateSeparator,
        TimeSeparator,
        Literal,  // text: a quoted text without its quotes, or characters that are no pattern letter
    };
    Part part;
    qsizetype count;  // letters or separators in the run
    QStringView text;
    // Hour: an AM/PM designator follows before the next hour, so the hour is on the 12-hour clock.
    bool twelveHour = false;
};

// Hands the pattern's tokens to visit from left to right, letters compared without regard to case; false as soon
// as visit answers false.
bool WalkDatePattern(QStringView pattern, const std::function<bool(const DatePatternToken&)>& visit);

// The names a month (1-12) or a weekday (1 = Sunday ... 7 = Saturday) goes by: the settings' long and short names,
// then the English ones (and "Sept").
QStringList MonthNameForms(int month, const TFormatSettings& settings);
QStringList DayNameForms(int dayOfWeek, const TFormatSettings& settings);
// The month or weekday whose name the text starts with, in any case, the longest name winning; 0 when none.
// length receives the length of the name.
int MonthNameAt(QStringView text, const TFormatSettings& settings, qsizetype& length);
int DayNameAt(QStringView text, const TFormatSettings& settings, qsizetype& length);

// A year of one or two digits in its century: with an epoch year (above 0) the hundred years from it, otherwise the
// settings' TwoDigitYearCenturyWindow years before now (0: this century).
int WindowedYear(int year, const TFormatSettings& settings, int epoch = 0);

// The order of day, month and year in the short date format.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
DateOrder ShortDateOrder(const TFormatSettings& settings);

}  // namespace rtl
