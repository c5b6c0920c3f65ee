// Booking times and periods as text.
#include "data/layout/BookingTimeText.h"

#include "data/layout/BookingRow.h"
#include "platform/rtl/DateTimeFormat.h"

QString ClockFormat(bool Use24Hour, const QString& twelveHour) {
    return Use24Hour ? QStringLiteral("hh:mm") : twelveHour;
}

QString TimeFormatFor(bool Use24Hour) { return ClockFormat(Use24Hour, QStringLiteral("h:mm am/pm")); }

QString FormatBookingTime(bool Use24Hour, TDateTime Time) {
    // The whole value is compared, so a date at midnight is not 0 and is formatted with the usual
    // pattern.
    if (Time == 0) return Use24Hour ? QStringLiteral("24:00") : QStringLiteral("midnight");
    return FormatDateTime(TimeFormatFor(Use24Hour), Time);
}

QString FormatBookingSpan(const QString& TimeFormat, bool Compact, TDateTime StartDateTime, TDateTime EndDateTime) {
    const bool sameDate = data::DayNumber(StartDateTime) == data::DayNumber(EndDateTime);
    // Compact drops the date only when both ends fall on one date; otherwise dates are shown.
    if (Compact && sameDate)
        return FormatDateTime(TimeFormat, StartDateTime) + " to " + FormatDateTime(TimeFormat, EndDateTime);
    const QString dateAndTime = QStringLiteral("mmm d ") + TimeFormat;
    // Either end off midnight shows times; the end's date is left out when it is the start's date.
    if (data::MsOfDay(StartDateTime) != 0 || data::MsOfDay(EndDateTime) != 0)
        return FormatDateTime(dateAndTime, StartDateTime) + " to " +
               FormatDateTime(sameDate ? TimeFormat : dateAndTime, EndDateTime);
    QString text = FormatDateTime(QStringLiteral("mmm d"), StartDateTime);
    // Midnight to midnight: one day back gives the last covered day, e.g. Jan 5 00:00 to Jan 7
    // 00:00 reads "Jan 5 to Jan 6 All Day", Jan 5 to Jan 6 00:00 just "Jan 5 All Day".
    const TDateTime lastDay = EndDateTime - 1;
    if (data::DayNumber(lastDay) > data::DayNumber(StartDateTime))
        text += " to " + FormatDateTime(QStringLiteral("mmm d"), lastDay);
    return text + " All Day";
}
