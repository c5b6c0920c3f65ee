// Encoding, decoding and arithmetic of TDateTime values.
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

// Julian day of 30 December 1899, day 0.
constexpr qint64 kJulianDayOfEpoch = 2415019;

// Milliseconds of the value counted from day 0 at midnight, rounded to the nearest millisecond.
// Negative values hold the date in the whole part and the time, positive, in the fraction.
qint64 TotalMilliseconds(TDateTime value) {
    // Example -1.25: day -1, fraction 0.25 and ms 21600000 give -86400000 - 21600000 = -108000000.
    const double day = std::trunc(value);
    const double fraction = std::fabs(value - day);
    qint64 ms = std::llround(fraction * MSecsPerDay);
    return static_cast<qint64>(day) * 86400000LL + (value < 0 ? -ms : ms);
}

void SplitDayAndTime(TDateTime value, qint64& day, int& msOfDay) {
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * MSecsPerDay);
    day = static_cast<qint64>(whole);
    // 0.99999999999 rounds to 86400000 ms, so the value moves to the next day at 0 ms; for
    // negative values that day is one further from 0.
    if (ms >= 86400000) {  // rounding reached the next midnight
        ms -= 86400000;
        day += value < 0 ? -1 : 1;
    }
    msOfDay = static_cast<int>(ms);
}

TDateTime Compose(qint64 day, int msOfDay) {
    // For a negative day the time is subtracted, so Compose(-1, 21600000) gives -1.25.
    const double time = msOfDay / MSecsPerDay;
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since it indexes the table; February has 29 days under the Gregorian
    // rule, so in 2000 but not in 1900.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // The range check runs first, so DaysInAMonth is asked only with a month from 1 to 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
    // Julian days are shifted so that 30 December 1899 is 0 and 1 January 1900 is 2.
    result = static_cast<double>(QDate(year, month, day).toJulianDay() - kJulianDayOfEpoch);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || millisecond < 0 ||
        millisecond >= 1000)
        return false;
    // The time is summed in whole milliseconds, at most 86399999, then divided into a fraction;
    // 12:00 gives 0.5.
    result = (((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime result;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, millisecond);
    // Before day 0 the time counts away from the date, as in Compose.
    return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // The day comes from SplitDayAndTime's rounding, so a time within half a millisecond of
    // midnight decodes as the next date.
    QDate(QDate::fromJulianDay(d + kJulianDayOfEpoch)).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // All four parts come from the rounded milliseconds of the day: 45296789 gives 12:34:56.789.
    hour = ms / 3600000;
    minute = ms / 60000 % 60;
    second = ms / 1000 % 60;
    millisecond = ms % 1000;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
}

TDateTime DateOf(TDateTime value) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // The whole day after rounding, so DateOf and DecodeDate agree on the date.
    return static_cast<double>(d);
}

TDateTime TimeOf(TDateTime value) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // Always 0 or more and below 1, even for negative values.
    return ms / MSecsPerDay;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    qint64 day, timeDay;
    int dateMs, timeMs;
    SplitDayAndTime(date, day, dateMs);
    SplitDayAndTime(time, timeDay, timeMs);
    // Only the day of date and the milliseconds of time are used; the whole part of time and the
    // time of date are dropped.
    return Compose(day, timeMs);
}

namespace {

// The parts of a date or a time of day, for the routines that answer one of them.
struct DateParts {
    int year, month, day;
};
DateParts DatePartsOf(TDateTime value) {
    DateParts parts{};
    DecodeDate(value, parts.year, parts.month, parts.day);
    return parts;
}

struct TimeParts {
    int hour, minute, second, millisecond;
};
TimeParts TimePartsOf(TDateTime value) {
    TimeParts parts{};
    DecodeTime(value, parts.hour, parts.minute, parts.second, parts.millisecond);
    return parts;
}

}  // namespace

int YearOf(TDateTime value) { return DatePartsOf(value).year; }
int MonthOf(TDateTime value) { return DatePartsOf(value).month; }
int DayOf(TDateTime value) { return DatePartsOf(value).day; }
int HourOf(TDateTime value) { return TimePartsOf(value).hour; }
int MinuteOf(TDateTime value) { return TimePartsOf(value).minute; }

// ISO Monday 1 to Sunday 7, shifted: Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
int DayOfWeek(TDateTime value) { return DayOfTheWeek(value) % 7 + 1; }

int DayOfTheWeek(TDateTime value) { return DateTimeToQDate(value).dayOfWeek(); }

TDateTime IncMonth(TDateTime value, int months) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    // Months are counted from year 0: 31 January 2024 plus 1 gives total 24289, which is February
    // 2024, and the day is clamped to 29; EncodeDate throws when the year leaves 1 to 9999.
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    d = std::min(d, DaysInAMonth(y, m));
    const TDateTime date = EncodeDate(y, m, d);
    const TDateTime time = TimeOf(value);
    // The original time of day is put back with the same sign rule as EncodeDateTime.
    return date < 0 ? date - time : date + time;
}

int DaysBetween(TDateTime a, TDateTime b) {
    // The difference in rounded milliseconds is divided down, so values 1.9 days apart count as 1.
    return static_cast<int>(std::llabs(TotalMilliseconds(a) - TotalMilliseconds(b)) / 86400000LL);
}

TDateTime StartOfTheMonth(TDateTime value) { return EncodeDate(YearOf(value), MonthOf(value), 1); }

TDateTime EndOfTheMonth(TDateTime value) {
    const int y = YearOf(value), m = MonthOf(value);
    return EncodeDate(y, m, DaysInAMonth(y, m)) + EncodeTime(23, 59, 59, 999);
}

int CompareDateTime(TDateTime a, TDateTime b) {
    const qint64 ma = TotalMilliseconds(a), mb = TotalMilliseconds(b);
    // Both values are compared as rounded milliseconds, so differences below half a millisecond
    // vanish.
    return ma < mb ? -1 : ma > mb ? 1 : 0;
}

// Only the rounded whole days are compared.
int CompareDate(TDateTime a, TDateTime b) { return CompareDateTime(DateOf(a), DateOf(b)); }

int CompareTime(TDateTime a, TDateTime b) { return CompareDateTime(TimeOf(a), TimeOf(b)); }

bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }
bool SameDate(TDateTime a, TDateTime b) { return CompareDate(a, b) == 0; }
bool SameTime(TDateTime a, TDateTime b) { return CompareTime(a, b) == 0; }

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // The time stamp's Date is the day number plus DateDelta, so day 0 gives 693594.
    return {ms, static_cast<int>(d + DateDelta)};
}

// The reverse of DateTimeToTimeStamp: DateDelta is taken off the Date, and Compose applies the
// sign rule for days before 0.
TDateTime TimeStampToDateTime(const TTimeStamp& stamp) { return Compose(stamp.Date - DateDelta, stamp.Time); }

TDateTime Now() { return rtl::CurrentClock().Now(); }
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

QDate DateTimeToQDate(TDateTime value) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    // The same rounding as DecodeDate, so both give the same date.
    return QDate::fromJulianDay(d + kJulianDayOfEpoch);
}

QTime DateTimeToQTime(TDateTime value) {
    qint64 d;
    int ms;
    SplitDayAndTime(value, d, ms);
    return QTime::fromMSecsSinceStartOfDay(ms);
}

TDateTime QDateToDateTime(const QDate& date) { return static_cast<double>(date.toJulianDay() - kJulianDayOfEpoch); }

TDateTime QTimeToDateTime(const QTime& time) { return time.msecsSinceStartOfDay() / MSecsPerDay; }
